// What the dock windows and window groups ask of the main window (the perspective comes from
// the kit's host). The main window implements it; until one is installed every request falls
// back to the plain widget operations.
#pragma once

#include <QString>
#include <QStringList>
#include <QWidgetList>

class Edit;
class QWidget;

class DockHost {
public:
    virtual ~DockHost();

    // Finds the group of the window and opens it there (made current; with focus).
    virtual void showWindow(QWidget *window, bool focus = false);
    virtual void hideWindow(QWidget *window);
    virtual void toggleWindow(QWidget *window);
    virtual void focusWindow(QWidget *window);
    // Every document window open in the IDE, and the active one.
    virtual QWidgetList openWindows() const;
    virtual QWidget *activeDocument() const { return nullptr; }
    virtual void focusEdit(Edit *edit);
    // Opens the file in the given group (the current one when null); false when it failed.
    virtual bool openTextFile(const QString &path, QWidget *group);
    // The perspectives the main window offers, and the switch of its current one.
    virtual QStringList perspectiveNames() const;
    virtual void setCurrentPerspective(const QString & /*name*/) {}
    // The IDE state: 0 idle, 1 building, 2 running, 3 stopped.
    virtual int ideState() const { return 0; }
    // The widget that owns every group and dock window; null without a main window.
    virtual QWidget *mainWidget() const { return nullptr; }
};

// The installed host, or a default one that does the plain widget operations.
DockHost *dockHost();
// Installs the host (null restores the default); the caller keeps ownership.
void setDockHost(DockHost *host);
