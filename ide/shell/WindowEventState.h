// What the main window remembers between events: where it is in its life, which keys the window
// switcher watches, its geometry outside full screen, the perspective shown, the log that answers
// the locate commands, the project item the user selected and the page the options command opens at.
// The window keeps it as one value; its hosts and event handlers read and write it in place.
#pragma once

#include "project/build/Bookmark.h"

#include <QPointer>
#include <QRect>
#include <QString>

class ProjectElement;
class QAction;
class QWidget;

struct WindowEventState {
    // Set once the window starts to go; the event filter and the timers then do nothing.
    bool destroying = false;
    // Off until start-up shows the window, while a solution loads and while the debugger locates
    // quietly; the state refresh waits for it.
    bool displayOn = false;
    // The window list is refreshed on the next state refresh.
    bool windowListDirty = false;
    // Off while the debugger locates quietly, so showing an editor does not take the focus.
    bool windowFocusing = true;
    // Control is down; a modifier of EditorNext's key is down (the window switcher reads them).
    bool controlKeyHeld = false;
    bool cycleKeyHeld = false;
    // Guards the activation handler against re-entry from the dialogs of its check.
    int activationDepth = 0;
    // A setting changed that takes effect only after a restart.
    bool restartRequired = false;

    // The geometry of the last normal (not minimised, maximised or full-screen) window.
    QRect normalGeometry;
    QString perspective;
    // The full-screen mode's exit command, made when the mode starts.
    QPointer<QAction> fullScreenExitItem;
    // A widget implementing LocateInterface; guarded, since logs come and go.
    QPointer<QWidget> locateTarget;
    ProjectElement *selectedProjectItem = nullptr;
    // What the open-with menu was last prepared for when it was not the item: a link.
    Bookmark selectedLocation;

    // The page the options command opens at.
    QString optionsPage = QStringLiteral("Environment");
};
