// What the IDE editor shows about the code beyond its text: diagnostic marks, tooltips, the
// syntax check and greyed-out skipped code.
#include "ide/editor/kest/KestCodeEdit.h"

#include "ide/language/colouring/CodeSyntaxChecker.h"

void KestCodeEdit::refreshDiagnosticMarks() {}

bool KestCodeEdit::canCheckSyntax() const { return syntaxChecker_ != nullptr; }

void KestCodeEdit::checkSyntax() {}

void KestCodeEdit::getSkippedRanges() { skippedRanges.clear(); }

bool KestCodeEdit::isLineGreyed(int line) const
{
    for (const auto &range : skippedRanges) {
        if (range.first <= line && line <= range.second)
            return true;
    }
    return false;
}

void KestCodeEdit::numberOfLinesChanged(int, int) {}

void KestCodeEdit::showTooltip(const QPoint &) {}
