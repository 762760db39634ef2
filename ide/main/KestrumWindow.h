// The kestrum window for now: the menu bar, toolbars and ribbon built from the user-interface
// description over the command set; a placeholder fills the rest until the real main window
// replaces it.
#pragma once

#include <QMainWindow>

class Actions;
class GUIBuilder;

class KestrumWindow : public QMainWindow {
    Q_OBJECT
public:
    explicit KestrumWindow(GUIBuilder &builder, QWidget *parent = nullptr);
    Actions *actions() const { return m_actions; }

private:
    Actions *m_actions = nullptr;
};
