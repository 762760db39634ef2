// The link between one window's commands and the main window's window operations.
#pragma once

#include <QAction>
#include <QPointer>

class DockHost;

class WindowAction : public QAction {
    Q_OBJECT
public:
    WindowAction(QWidget *window, QObject *parent);
    QWidget *window() const { return m_window; }

public slots:
    void show();
    void hide();
    void toggle();
    void focus();
    // Shows the window when on, hides it otherwise.
    void toggle(bool on);

private:
    DockHost *host() const;

    QPointer<QWidget> m_window;
};
