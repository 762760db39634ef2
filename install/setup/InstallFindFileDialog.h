// Asks where a file or folder is when the installer cannot find it. A path under $(SrcDir)
// asks for the installation folder (kind 1), one under $(DestDir) for the product folder
// (kind 2): typing there changes the macro itself at every keystroke, so the unchanged path
// finds the file at its new place. Any other path asks for the one file (kind 0).
#pragma once

#include <QDialog>
#include <QString>

class InstallMacros;
class QLineEdit;

class InstallFindFileDialog : public QDialog {
    Q_OBJECT
public:
    enum Kind { OneFile = 0, InstallationFolder = 1, ProductFolder = 2 };

    InstallFindFileDialog(QWidget *parent, const QString &path);
    InstallFindFileDialog(QWidget *parent, const QString &path, InstallMacros &macros);

    // The path as the dialog leaves it.
    QString path() const { return m_path; }
    Kind kind() const { return m_kind; }
    QLineEdit *lineEdit() const { return m_edit; }
    // The kind a path (written with macros) asks with.
    static Kind kindFor(const QString &path);

public slots:
    void onOk();
    void onCancel();
    void onBrowse();
    void textChanged(const QString &text);

private:
    void build();

    InstallMacros &m_macros;
    Kind m_kind = OneFile;
    QString m_path;
    QLineEdit *m_edit = nullptr;
};
