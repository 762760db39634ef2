// The launcher's question when several installations could open a file: one radio button per
// installation, the choice made last time for the same product identifier checked, OK or
// Cancel. The choice is remembered in the registry store.
#pragma once

#include <QDialog>
#include <QRadioButton>

#include <vector>

class Installation;
class QButtonGroup;

class KestChooserRadioButton : public QRadioButton {
    Q_OBJECT
public:
    // Text: the product name, a space and the version text.
    KestChooserRadioButton(Installation *installation, QButtonGroup *group, QWidget *parent);
    Installation *installation() const { return m_installation; }

private:
    Installation *m_installation;
};

class KestChooserDialog : public QDialog {
    Q_OBJECT
public:
    // The caller runs the dialog modally; a result of 1 is OK, and then selected() is the
    // chosen installation (none when the list was empty).
    KestChooserDialog(const std::vector<Installation *> &installations, int target, QWidget *parent = nullptr);

    Installation *selected() const { return m_selected; }
    int target() const { return m_target; }

    // "Drevik/Kestrum Launcher/Last Selected/<target>/<entry>", entry "Product" or "Version".
    static QString rememberedKey(int target, const QString &entry);
    // The version as the chooser shows and remembers it.
    static QString versionText(const Installation &installation);

public slots:
    void onOk();
    void onCancel();
    void buttonClicked();

private:
    Installation *m_selected = nullptr;
    int m_target;
};
