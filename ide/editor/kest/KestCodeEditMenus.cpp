// The IDE editor's menus and the commands they reach: the context and margin menus, margin
// clicks, the bookmarks and breakpoints menus, mouse chords, the mini toolbar, the debugger and
// window commands, markup tags, adding the file to a project and comparing with the disk copy.
#include "ide/editor/kest/KestCodeEdit.h"

#include <QContextMenuEvent>
#include <QMouseEvent>

void KestCodeEdit::contextMenuEvent(QContextMenuEvent *event) { event->accept(); }
void KestCodeEdit::showContextMenu(QContextMenuEvent *) {}
void KestCodeEdit::showMarginMenu(QContextMenuEvent *) {}
void KestCodeEdit::executeQuery(const QString &) {}
void KestCodeEdit::compareToDisk() {}
void KestCodeEdit::runScript() {}
void KestCodeEdit::addToWatch() {}
void KestCodeEdit::removeFromWatch() {}
void KestCodeEdit::locateMemory() {}
void KestCodeEdit::quickWatch() {}
void KestCodeEdit::setExpressionBreakpoint() {}
void KestCodeEdit::bold() {}
void KestCodeEdit::italic() {}
void KestCodeEdit::underline() {}
void KestCodeEdit::superscript() {}
void KestCodeEdit::subscript() {}
void KestCodeEdit::bulletList() {}
void KestCodeEdit::numberedList() {}
void KestCodeEdit::listItem() {}
void KestCodeEdit::horizontalLine() {}
void KestCodeEdit::heading1() {}
void KestCodeEdit::heading2() {}
void KestCodeEdit::heading3() {}
void KestCodeEdit::heading4() {}
void KestCodeEdit::heading5() {}
void KestCodeEdit::heading6() {}
void KestCodeEdit::preview(int) {}
void KestCodeEdit::gotoBreakpointMenuAboutToShow() {}
void KestCodeEdit::gotoBookmarkMenuAboutToShow() {}
void KestCodeEdit::addFileToProject(const QString &) {}
void KestCodeEdit::setBookmark(const QString &) {}
void KestCodeEdit::mouseReleaseEvent(QMouseEvent *event) { CodeEdit::mouseReleaseEvent(event); }
void KestCodeEdit::editBreakpoint() {}
void KestCodeEdit::locateDisassembly() {}
QString KestCodeEdit::mouseChordAction(int) { return QString(); }
QString KestCodeEdit::mouseChordName(int) { return QString(); }
QString KestCodeEdit::commandArgument(const QString &text) { return text; }
QString KestCodeEdit::wordAtCaret() const { return QString(); }
QAction *KestCodeEdit::clickAction(Qt::MouseButton, Qt::KeyboardModifiers) { return nullptr; }
void KestCodeEdit::runNavigationAction(QAction *, const QPoint &) {}
void KestCodeEdit::marginClicked(const QPoint &, int) {}
void KestCodeEdit::selectionFinished(const QPoint &) {}
void KestCodeEdit::insertMarkupTag(const char *) {}
QString KestCodeEdit::expressionText() { return QString(); }
