// Dragging a window out of its group: a press on a group (or one of its buttons) and a move
// past the start-drag distance tear the current window off into a floating group that follows
// the pointer; the release docks it into the group under the pointer, or, with Control held
// or over no group, into a new heads-up window. One drag at a time, all on the GUI thread.
#pragma once

#include <QPoint>

class QEvent;
class QMouseEvent;
class QWidget;
class WindowGroup;
class WindowGroupButton;

// The group's event filter hands its mouse and key events here; true consumes them.
bool handleDrag(WindowGroup *group, QEvent *event);
bool beginDragTracking(WindowGroup *group, QMouseEvent *event);
bool dragMove(QMouseEvent *event);
bool dragRelease(QMouseEvent *event);

// Shows every group (empty ones with their "Dock Here" list) so it can take a drop.
void revealAllGroups();
// The visible group under the point: heads-up windows' groups first, then the main window's;
// never the floating group.
WindowGroup *groupAtGlobalPos(const QPoint &globalPos);
// Deletes the heads-up windows of the main widget (null: the one of the drag) that host nothing
// in any perspective.
void pruneHuds(QWidget *mainWidget = nullptr);
// True when the group holds an open editor, or is the site of some dock window in the
// perspective.
bool hostsInPerspective(WindowGroup *group, const QString &perspective);

// From the tear-off to the release.
bool dragInProgress();
WindowGroup *floatingGroup();
WindowGroup *dropTarget();
QWidget *dropIndicator();
// While dragging, a button whose window left its group is hidden and deleted at the release:
// true when the button was queued so.
bool deferButtonDeletion(WindowGroupButton *button);
void forgetDeferredButton(WindowGroupButton *button);
