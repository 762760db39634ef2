// The binary editor's three small dialogs: find a text or hex value, go to an address or line,
// and choose the clipboard format to paste. Each lives for one exec(); find and go-to serve
// repeated searches and jumps until cancelled.
#pragma once

#include <QDialog>

class BinaryEdit;
class KestComboBox;
class QLabel;
class QLineEdit;
class QRadioButton;
class SpinBox;

class BinaryEditFindDialog : public QDialog {
    Q_OBJECT
public:
    explicit BinaryEditFindDialog(BinaryEdit *editor);

    QLineEdit *valueEdit() const { return m_value; }
    QRadioButton *textButton() const { return m_text; }
    QRadioButton *hexButton() const { return m_hex; }
    QLabel *valueLabel() const { return m_label; }

public slots:
    void findNext();
    void upDateSearchType();

protected:
    void keyPressEvent(QKeyEvent *event) override;

private:
    void search();
    void warn(const QString &text);

    BinaryEdit *m_editor;
    QLineEdit *m_value = nullptr;
    QLabel *m_label = nullptr;
    QRadioButton *m_text = nullptr;
    QRadioButton *m_hex = nullptr;
    bool m_keepOpen = false;
};

class BinaryEditGotoDialog : public QDialog {
    Q_OBJECT
public:
    BinaryEditGotoDialog(BinaryEdit *editor, const QString &name, quint32 highestAddress, quint32 lines);

    SpinBox *spinBox() const { return m_spin; }
    QRadioButton *addressButton() const { return m_address; }
    QRadioButton *lineButton() const { return m_line; }

public slots:
    void gotoValue();
    void upDateSearchType();

protected:
    void keyPressEvent(QKeyEvent *event) override;

private:
    BinaryEdit *m_editor;
    SpinBox *m_spin = nullptr;
    QRadioButton *m_address = nullptr;
    QRadioButton *m_line = nullptr;
    quint32 m_highestAddress;
    quint32 m_lines;
};

class BinaryEditPasteDialog : public QDialog {
    Q_OBJECT
public:
    // `result` receives the chosen format's name when the dialog is accepted.
    BinaryEditPasteDialog(QWidget *parent, const QString &name, const QStringList &formats, QString *result);

    KestComboBox *comboBox() const { return m_combo; }

public slots:
    void selectedType();

private:
    QString *m_result;
    KestComboBox *m_combo = nullptr;
};
