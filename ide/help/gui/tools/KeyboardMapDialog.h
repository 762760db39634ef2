// The keyboard map: every named command with the menus it sits in, its keys and its tip, so the
// user can look a key binding up; Report puts a description of all commands on the clipboard.
#pragma once

#include "kit/KestDialog.h"

#include <QList>

#include <functional>

class KestAction;
class KestListView;
class QObject;
class QPushButton;

class KeyboardMapDialog : public KestDialog {
    Q_OBJECT
public:
    // The menu (or menu bar) the GUI builder put an object in; null when none was recorded.
    using MenuParent = std::function<QObject *(QObject *)>;

    // The commands in the command set's order.
    KeyboardMapDialog(QWidget *parent, const QList<KestAction *> &commands, MenuParent menuParent);

    KestListView *list() const { return m_list; }
    QPushButton *closeButton() const { return m_close; }
    QPushButton *reportButton() const { return m_report; }

    // The path of menu titles down to the object, joined by " > ", without "&" and "...".
    QString menuPath(QObject *object) const;
    // What Report puts on the clipboard.
    QString reportText() const;

protected slots:
    void generateReport();

private:
    void fill();

    QList<KestAction *> m_commands;
    MenuParent m_menuParent;
    KestListView *m_list = nullptr;
    QPushButton *m_close = nullptr;
    QPushButton *m_report = nullptr;
};
