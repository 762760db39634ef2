// The caret commands as slots of the widget, which the key maps and menus reach by name, and
// the widget's answers to the window the commands scroll: its top line, visible lines, tab
// size and the shared scroll margins. The go-to-line question is asked here.
#include "ide/editor/CodeEdit.h"

#include <QApplication>
#include <QInputDialog>

#define CODEEDIT_FORWARD(name) \
    void CodeEdit::name() { CodeEditCore::name(); }

CODEEDIT_FORWARD(charLeft)
CODEEDIT_FORWARD(charLeftExtend)
CODEEDIT_FORWARD(charLeftNoWrap)
CODEEDIT_FORWARD(charRight)
CODEEDIT_FORWARD(charRightExtend)
CODEEDIT_FORWARD(charRightNoWrap)
CODEEDIT_FORWARD(wordLeft)
CODEEDIT_FORWARD(wordLeftExtend)
CODEEDIT_FORWARD(wordLeftEnd)
CODEEDIT_FORWARD(wordLeftEndExtend)
CODEEDIT_FORWARD(wordRight)
CODEEDIT_FORWARD(wordRightExtend)
CODEEDIT_FORWARD(wordRightEnd)
CODEEDIT_FORWARD(wordRightEndExtend)
CODEEDIT_FORWARD(lineUp)
CODEEDIT_FORWARD(lineUpExtend)
CODEEDIT_FORWARD(lineDown)
CODEEDIT_FORWARD(lineDownExtend)
CODEEDIT_FORWARD(lineUpChunk)
CODEEDIT_FORWARD(lineDownChunk)
CODEEDIT_FORWARD(pageUp)
CODEEDIT_FORWARD(pageUpExtend)
CODEEDIT_FORWARD(pageDown)
CODEEDIT_FORWARD(pageDownExtend)
CODEEDIT_FORWARD(documentStart)
CODEEDIT_FORWARD(documentStartExtend)
CODEEDIT_FORWARD(documentEnd)
CODEEDIT_FORWARD(documentEndExtend)
CODEEDIT_FORWARD(lineStart)
CODEEDIT_FORWARD(lineStartFirstNonSpace)
CODEEDIT_FORWARD(lineStartToggle)
CODEEDIT_FORWARD(lineStartToggleExtend)
CODEEDIT_FORWARD(lineEnd)
CODEEDIT_FORWARD(lineEndExtend)
CODEEDIT_FORWARD(lineNextEnd)
CODEEDIT_FORWARD(textStart)
CODEEDIT_FORWARD(topOfWindow)
CODEEDIT_FORWARD(topOfWindowExtend)
CODEEDIT_FORWARD(bottomOfWindow)
CODEEDIT_FORWARD(bottomOfWindowExtend)
CODEEDIT_FORWARD(downLine)
CODEEDIT_FORWARD(scrollUp)
CODEEDIT_FORWARD(scrollDown)
CODEEDIT_FORWARD(scrollTop)
CODEEDIT_FORWARD(scrollMiddle)
CODEEDIT_FORWARD(scrollBottom)
CODEEDIT_FORWARD(selectAll)
CODEEDIT_FORWARD(selectLine)
CODEEDIT_FORWARD(selectWord)
CODEEDIT_FORWARD(selectBlock)
CODEEDIT_FORWARD(swapAnchors)
CODEEDIT_FORWARD(limitCursor)
CODEEDIT_FORWARD(matchDelimiter)
CODEEDIT_FORWARD(matchDelimiterExtend)

#undef CODEEDIT_FORWARD

void CodeEdit::scrollWindow(int n) { CodeEditCore::scrollWindow(n); }
void CodeEdit::gotoLine(int line, int column) { CodeEditCore::gotoLine(line, column); }
void CodeEdit::gotoLine(int line) { CodeEditCore::gotoLine(line); }
void CodeEdit::gotoLine(int line, const QString &text) { CodeEditCore::gotoLine(line, text); }
void CodeEdit::gotoLine(int line, int column, const QString &text) { CodeEditCore::gotoLine(line, column, text); }
void CodeEdit::gotoLineAndSelect(int line, const QString &text) { CodeEditCore::gotoLineAndSelect(line, text); }
void CodeEdit::putCursorOn(const QString &text) { CodeEditCore::putCursorOn(text); }
void CodeEdit::putCursorOn(int column, int length) { CodeEditCore::putCursorOn(column, length); }

void CodeEdit::gotoLine()
{
    bool ok = false;
    const int line = QInputDialog::getInt(this, QStringLiteral("Go To Line"), QStringLiteral("Enter line number"),
                                          caret_.line + 1, 1, buffer_.lineCount() + 1, 1, &ok);
    if (ok)
        gotoLine(line, -1);
}

int CodeEdit::viewMarginAbove() const { return fenceEnabled() ? topFenceMargin() : 0; }
int CodeEdit::viewMarginBelow() const { return fenceEnabled() ? bottomFenceMargin() : 0; }
void CodeEdit::beep() { QApplication::beep(); }
