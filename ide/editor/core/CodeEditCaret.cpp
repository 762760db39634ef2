// The caret, scrolling and selection commands without a widget: moves by character, word,
// line, page, window and document with their extending forms, the scroll commands, the
// selection commands, delimiter matching, the go-to-line family and placing the caret on a
// text. The window onto the document (top line, visible lines, tab size) comes through the
// view hooks, so a widget and a plain core behave alike.
#include "ide/editor/core/CodeEditCore.h"

#include "ide/editor/core/CodeEditCommandId.h"
#include "ide/editor/core/KeystrokeMacro.h"
#include "ide/language/colouring/CodeEditParser.h"

#include <algorithm>

namespace {

bool isWhite(QChar c) { return c.isSpace(); }

}  // namespace

void CodeEditCore::recordMacroCommand(int code)
{
    if (!macroRecordingSuppressed())
        KeystrokeMacro::appendCommand(code);
}

void CodeEditCore::setPlainView(int topLine, int visibleLines, int tabSize)
{
    plainTop_ = std::max(0, topLine);
    plainVisible_ = visibleLines;
    plainTab_ = std::max(1, tabSize);
}

void CodeEditCore::setViewTopLine(int line)
{
    plainTop_ = std::clamp(line, 0, std::max(0, buffer_.lineCount() - 1));
}

void CodeEditCore::setRepeatCount(int n)
{
    repeatCount_ = n;
    if (n != 0)
        notifyMessage(QStringLiteral("Argument: %1").arg(n));
}

int CodeEditCore::takeRepeatCount()
{
    const int n = repeatCount_ > 0 ? repeatCount_ : 1;
    repeatCount_ = 0;
    return n;
}

int CodeEditCore::lineLength(int line) const
{
    const CodeTextLine *l = buffer_.lineAt(line);
    return l ? int(l->text.size()) : 0;
}

int CodeEditCore::firstNonSpaceColumn(int line) const
{
    const CodeTextLine *l = buffer_.lineAt(line);
    if (!l)
        return 0;
    int i = 0;
    while (i < l->text.size() && isWhite(l->text[i]))
        ++i;
    return i;
}

CodeBufferPosition CodeEditCore::documentEndPosition() const
{
    const int last = buffer_.lineCount() - 1;
    return last < 0 ? CodeBufferPosition{0, 0} : CodeBufferPosition{last, lineLength(last)};
}

CodeBufferPosition CodeEditCore::toScreenPosition(CodeBufferPosition pos) const
{
    if (pos.column < 0)
        return {-1, -1};
    const CodeTextLine *record = buffer_.lineAt(pos.line);
    const int tab = std::max(1, viewTabSize());
    int screen = 0;
    for (int i = 0; i < pos.column; ++i) {
        if (record && i < record->text.size() && record->text[i] == QLatin1Char('\t'))
            screen = tab * (screen / tab + 1);
        else
            ++screen;
    }
    return {pos.line, screen};
}

CodeBufferPosition CodeEditCore::fromScreenPosition(int line, int screenColumn) const
{
    const CodeTextLine *record = buffer_.lineAt(line);
    if (!record || !record->text.contains(QLatin1Char('\t')))
        return {line, std::max(0, screenColumn)};
    const int tab = std::max(1, viewTabSize());
    int i = 0;
    int j = 0;
    while (j < screenColumn) {
        if (i < record->text.size() && record->text[i] == QLatin1Char('\t'))
            j = tab * (j / tab + 1);
        else
            ++j;
        ++i;
    }
    return {line, i};
}

// Caret placement and visibility.

void CodeEditCore::moveCaretTo(CodeBufferPosition pos, bool unclamped)
{
    const int lines = buffer_.lineCount();
    int line = std::min(std::max(pos.line, 0), std::max(0, lines + viewVisibleLines() - 2));
    int column = std::max(pos.column, 0);
    wanted_ = {line, column};
    if (!virtualSpaceEnabled() && !unclamped) {
        line = std::min(line, std::max(lines - 1, 0));
        column = std::min(column, lineLength(line));
    }
    const CodeBufferPosition target{line, column};
    if (caret_ == target)
        return;
    caret_ = target;
    ensureCaretVisible(false);
}

bool CodeEditCore::testCaretVisible(const CodeBufferPosition &pos, bool centre, bool testOnly)
{
    const int v = viewVisibleLines();
    const int t = viewTopLine();
    const int m1 = viewMarginAbove();
    const int m2 = viewMarginBelow();
    if (v < 1) {
        if (!testOnly)
            setViewTopLine(pos.line - m1);
        return false;
    }
    if (pos.line >= t + m1 && pos.line < t + v - m2)
        return false;
    if (testOnly)
        return true;
    const bool above = pos.line < t + m1;
    const bool margins = m1 > 0 || m2 > 0;
    const bool far = above ? pos.line < t - 5 : pos.line >= (margins ? t + 5 : t + v + 5);
    if ((centre || (editDepth_ > 0 && (editFlags_ & CentreCaret))) && far)
        setViewTopLine(pos.line - v / 2);
    else
        setViewTopLine(above ? pos.line - m1 : pos.line + m2 - v + 1);
    return true;
}

void CodeEditCore::ensureCaretVisible(bool centre)
{
    testCaretVisible(caret_, centre, false);
    beginEdit();
    endEdit();
}

void CodeEditCore::openMove(int macro, int flags)
{
    if (macro > 0)
        recordMacroCommand(macro);
    beginEditOperation(flags, 0);
}

void CodeEditCore::moveCommand(int macro, bool extend, CodeBufferPosition target)
{
    openMove(macro, extend ? ExtendSelection : 0);
    moveCaretTo(target);
    endEditOperation(extend ? ExtendSelection : ClearSelection);
}

// Moves the caret to a line at the screen column of the wanted position, so that the caret
// keeps its column across short lines.
void CodeEditCore::moveCaretToLineOnScreen(int line)
{
    line = std::max(line, 0);
    if (!virtualSpaceEnabled())
        line = std::min(line, std::max(0, buffer_.lineCount() - 1));
    if (line == caret_.line)
        return;
    // The wanted column counts only while it still names where the caret stands; edits that
    // placed the caret themselves leave it behind.
    int column = caret_.column;
    const bool wantedHere = wanted_.line == caret_.line
                            && (wanted_.column == caret_.column
                                || (!virtualSpaceEnabled() && caret_.column == lineLength(caret_.line)
                                    && wanted_.column > caret_.column));
    if (wantedHere)
        column = wanted_.column;
    const int screen = toScreenPosition({caret_.line, column}).column;
    moveCaretTo(fromScreenPosition(line, screen));
}

// Characters.

void CodeEditCore::moveByCharacter(bool left, bool wrap, bool extend, int macro)
{
    const int n = extend ? 1 : takeRepeatCount();
    beginEditOperation(extend ? ExtendSelection : 0, 0);
    for (int i = 0; i < n; ++i) {
        recordMacroCommand(macro);
        if (!extend && hasSelection()) {
            moveCaretTo(left ? selection_.begin() : selection_.finish());
            selection_.clear();
            continue;
        }
        const int length = lineLength(caret_.line);
        if (left) {
            if (caret_.column > 0)
                moveCaretTo({caret_.line, caret_.column - 1}, true);
            else if (wrap && caret_.line > 0)
                moveCaretTo({caret_.line - 1, lineLength(caret_.line - 1)});
        } else if (virtualSpaceEnabled()) {
            moveCaretTo({caret_.line, caret_.column + 1});
        } else if (caret_.column < length) {
            moveCaretTo({caret_.line, caret_.column + 1});
        } else if (wrap && caret_.line < buffer_.lineCount() - 1) {
            moveCaretTo({caret_.line + 1, 0});
        }
    }
    endEditOperation(extend ? ExtendSelection : ClearSelection);
}

void CodeEditCore::charLeft() { moveByCharacter(true, true, false, CmdCharLeft); }
void CodeEditCore::charLeftExtend() { moveByCharacter(true, true, true, CmdCharLeftExtend); }
void CodeEditCore::charLeftNoWrap() { moveByCharacter(true, false, false, CmdCharLeft); }
void CodeEditCore::charRight() { moveByCharacter(false, true, false, CmdCharRight); }
void CodeEditCore::charRightExtend() { moveByCharacter(false, true, true, CmdCharRightExtend); }
void CodeEditCore::charRightNoWrap() { moveByCharacter(false, false, false, CmdCharRight); }

// Words.

CodeBufferPosition CodeEditCore::wordRightFrom(CodeBufferPosition pos) const
{
    const int last = buffer_.lineCount() - 1;
    if (pos.line > last)
        return pos;
    QString text = buffer_.lineText(pos.line);
    int c = std::min(pos.column, int(text.size()));
    int line = pos.line;
    if (c >= text.size()) {
        if (line >= last)
            return pos;
        text = buffer_.lineText(++line);
        c = 0;
    } else if (isWordCharacter(text[c])) {
        while (c < text.size() && isWordCharacter(text[c]))
            ++c;
    } else if (isWhite(text[c])) {
        while (c < text.size() && isWhite(text[c]))
            ++c;
    } else {
        while (c < text.size() && !isWordCharacter(text[c]))
            ++c;
    }
    while (c < text.size() && isWhite(text[c]))
        ++c;
    return {line, c};
}

CodeBufferPosition CodeEditCore::wordLeftFrom(CodeBufferPosition pos, bool toWordEnd) const
{
    const int last = buffer_.lineCount() - 1;
    if (last < 0)
        return pos;
    int line = pos.line;
    int c = 0;
    if (line > last) {
        line = last;
        c = lineLength(line);
    } else if (pos.column == 0) {
        if (line == 0)
            return pos;
        c = lineLength(--line);
    } else {
        c = std::min(pos.column, lineLength(line));
    }
    const QString text = buffer_.lineText(line);
    auto skipWhite = [&] {
        while (c > 0 && isWhite(text[c - 1]))
            --c;
    };
    auto skipWord = [&] {
        while (c > 0 && isWordCharacter(text[c - 1]))
            --c;
    };
    if (!toWordEnd) {
        skipWhite();
        if (c > 0 && isWordCharacter(text[c - 1])) {
            skipWord();
        } else {
            while (c > 0 && !isWordCharacter(text[c - 1]))
                --c;
        }
        return {line, c};
    }
    if (c > 0 && isWordCharacter(text[c - 1])) {
        skipWord();
        skipWhite();
    } else if (c > 0 && isWhite(text[c - 1])) {
        skipWhite();
    } else {
        while (c > 0 && !isWhite(text[c - 1]) && !isWordCharacter(text[c - 1]))
            --c;
        skipWhite();
    }
    return {line, c >= 2 ? c - 1 : 0};
}

void CodeEditCore::wordLeft() { moveCommand(CmdWordLeft, false, wordLeftFrom(caret_, false)); }

void CodeEditCore::wordLeftExtend() { moveCommand(CmdWordLeftExtend, true, wordLeftFrom(caret_, false)); }

void CodeEditCore::wordLeftEnd() { moveCommand(CmdWordLeftEnd, false, wordLeftFrom(caret_, true)); }

void CodeEditCore::wordLeftEndExtend() { moveCommand(CmdWordLeftEndExtend, true, wordLeftFrom(caret_, true)); }

void CodeEditCore::wordRight() { moveCommand(CmdWordRight, false, wordRightFrom(caret_)); }

void CodeEditCore::wordRightExtend() { moveCommand(CmdWordRightExtend, true, wordRightFrom(caret_)); }

void CodeEditCore::wordRightEnd() { wordRight(); }
void CodeEditCore::wordRightEndExtend() { wordRightExtend(); }

// Lines, pages and the document.

void CodeEditCore::moveCaretVertically(int lines)
{
    moveCaretToLineOnScreen(caret_.line + lines);
}

void CodeEditCore::lineUp()
{
    openMove(CmdLineUp, 0);
    if (hasSelection()) {
        moveCaretTo(selection_.begin());
        selection_.clear();
    }
    moveCaretVertically(-1);
    endEditOperation(ClearSelection);
}

void CodeEditCore::lineDown()
{
    openMove(CmdLineDown, 0);
    if (hasSelection()) {
        moveCaretTo(selection_.finish());
        selection_.clear();
    }
    moveCaretVertically(1);
    endEditOperation(ClearSelection);
}

void CodeEditCore::lineUpExtend()
{
    openMove(CmdLineUpExtend, ExtendSelection);
    moveCaretVertically(-1);
    endEditOperation(ExtendSelection);
}

void CodeEditCore::lineDownExtend()
{
    openMove(CmdLineDownExtend, ExtendSelection);
    moveCaretVertically(1);
    endEditOperation(ExtendSelection);
}

void CodeEditCore::lineUpChunk()
{
    openMove(CmdLineUpChunk, 0);
    if (hasSelection()) {
        moveCaretTo(selection_.begin());
        selection_.clear();
    }
    moveCaretVertically(-5);
    endEditOperation(ClearSelection);
}

void CodeEditCore::lineDownChunk()
{
    openMove(CmdLineDownChunk, 0);
    if (hasSelection()) {
        moveCaretTo(selection_.finish());
        selection_.clear();
    }
    moveCaretVertically(5);
    endEditOperation(ClearSelection);
}

void CodeEditCore::pageUp()
{
    openMove(CmdPageUp, 0);
    const int v = viewVisibleLines();
    setViewTopLine(viewTopLine() - v);
    moveCaretToLineOnScreen(std::max(caret_.line - v, 0));
    endEditOperation(ClearSelection | RepaintAll);
}

void CodeEditCore::pageUpExtend()
{
    openMove(CmdPageUpExtend, ExtendSelection);
    const int v = viewVisibleLines();
    setViewTopLine(viewTopLine() - v);
    moveCaretToLineOnScreen(std::max(caret_.line - v, 0));
    endEditOperation(ExtendSelection | RepaintAll);
}

void CodeEditCore::pageDown()
{
    openMove(CmdPageDown, 0);
    const int v = viewVisibleLines();
    setViewTopLine(viewTopLine() + v);
    moveCaretToLineOnScreen(std::min(caret_.line + v, buffer_.lineCount() + v - 2));
    endEditOperation(ClearSelection | RepaintAll);
}

void CodeEditCore::pageDownExtend()
{
    openMove(CmdPageDownExtend, ExtendSelection);
    const int v = viewVisibleLines();
    setViewTopLine(viewTopLine() + v);
    moveCaretToLineOnScreen(std::min(caret_.line + v, buffer_.lineCount() + v - 2));
    endEditOperation(ExtendSelection | RepaintAll);
}

void CodeEditCore::documentStart() { moveCommand(CmdDocumentStart, false, {0, 0}); }

void CodeEditCore::documentStartExtend() { moveCommand(CmdDocumentStartExtend, true, {0, 0}); }

void CodeEditCore::documentEnd() { moveCommand(CmdDocumentEnd, false, documentEndPosition()); }

void CodeEditCore::documentEndExtend() { moveCommand(CmdDocumentEndExtend, true, documentEndPosition()); }

void CodeEditCore::lineStart()
{
    openMove(0, 0);
    moveCaretToColumn(0);
    endEditOperation(ClearSelection);
}

void CodeEditCore::lineStartFirstNonSpace()
{
    openMove(0, 0);
    moveCaretToColumn(firstNonSpaceColumn(caret_.line));
    endEditOperation(ClearSelection);
}

void CodeEditCore::lineStartToggle()
{
    // The first character that is not white space; column 0 from there or on a blank line.
    const int first = firstNonSpaceColumn(caret_.line);
    const bool blank = first >= lineLength(caret_.line);
    moveCommand(CmdLineStartToggle, false, {caret_.line, blank || caret_.column == first ? 0 : first});
}

void CodeEditCore::lineStartToggleExtend()
{
    const int first = firstNonSpaceColumn(caret_.line);
    const bool blank = first >= lineLength(caret_.line);
    moveCommand(CmdLineStartToggleExtend, true, {caret_.line, blank || caret_.column == first ? 0 : first});
}

void CodeEditCore::lineEnd() { moveCommand(CmdLineEnd, false, {caret_.line, lineLength(caret_.line)}); }

void CodeEditCore::lineEndExtend() { moveCommand(CmdLineEndExtend, true, {caret_.line, lineLength(caret_.line)}); }

void CodeEditCore::lineNextEnd()
{
    openMove(CmdLineNextEnd, 0);
    {
        // Replaying the one identifier repeats the whole command.
        const MacroSilence silence(*this);
        moveCaretToColumn(0);
        lineStart();
        lineDown();
        if (firstNonSpaceColumn(caret_.line) < lineLength(caret_.line))
            lineEnd();
    }
    endEditOperation(ClearSelection);
}

void CodeEditCore::textStart()
{
    openMove(0, 0);
    const int first = firstNonSpaceColumn(caret_.line);
    moveCaretToColumn(first < lineLength(caret_.line) ? first : 0);
    endEditOperation(ClearSelection);
}

// The window.

void CodeEditCore::topOfWindow()
{
    const int line = viewTopLine();
    moveCommand(CmdTopOfWindow, false, {line, firstNonSpaceColumn(line)});
}

void CodeEditCore::topOfWindowExtend()
{
    const int line = viewTopLine();
    moveCommand(CmdTopOfWindowExtend, true, {line, firstNonSpaceColumn(line)});
}

void CodeEditCore::bottomOfWindow()
{
    const int line = std::max(viewTopLine(), viewTopLine() + viewVisibleLines() - 1);
    moveCommand(CmdBottomOfWindow, false, {line, firstNonSpaceColumn(line)});
}

void CodeEditCore::bottomOfWindowExtend()
{
    const int line = std::max(viewTopLine(), viewTopLine() + viewVisibleLines() - 1);
    moveCommand(CmdBottomOfWindowExtend, true, {line, firstNonSpaceColumn(line)});
}

void CodeEditCore::downLine() { wanted_ = caret_; }
void CodeEditCore::scrollUp() { scrollWindow(1); }
void CodeEditCore::scrollDown() { scrollWindow(-1); }
void CodeEditCore::scrollWindow(int n) { setViewTopLine(viewTopLine() + n); }
void CodeEditCore::scrollTop() { setViewTopLine(caret_.line); }
void CodeEditCore::scrollMiddle() { setViewTopLine(caret_.line - viewVisibleLines() / 2); }
void CodeEditCore::scrollBottom() { setViewTopLine(caret_.line - viewVisibleLines() + 1); }

// Selections.

void CodeEditCore::selectAll()
{
    beginEdit();
    const CodeBufferPosition end = documentEndPosition();
    moveCaretTo(end);
    selection_ = {{0, 0}, end};
    endEditOperation(RepaintAll);
}

void CodeEditCore::selectLine()
{
    beginEdit();
    const int line = std::min(caret_.line, std::max(0, buffer_.lineCount() - 1));
    // On the last line the selection runs to the start of the line after it, which does not
    // exist; the caret stays inside the document.
    const CodeBufferPosition end{line + 1, 0};
    moveCaretTo(line + 1 < buffer_.lineCount() ? end : documentEndPosition(), true);
    selection_ = {{line, 0}, end};
    endEditOperation(RepaintAll);
}

void CodeEditCore::selectWord()
{
    beginEdit();
    const QString text = buffer_.lineText(caret_.line);
    if (text.trimmed().isEmpty()) {
        selection_.clear();
        endEditOperation(RepaintAll);
        return;
    }
    const int length = int(text.size());
    int i = std::min(caret_.column, length - 1);
    while (i < length && isWhite(text[i]))
        ++i;
    while (i > 0 && (i >= length || isWhite(text[i])))
        --i;
    int start = i;
    int end = i + 1;
    if (isWordCharacter(text[i]))
        widenToWord(text, start, end);
    moveCaretTo({caret_.line, end});
    selection_ = {{caret_.line, start}, {caret_.line, end}};
    endEditOperation(RepaintAll);
}

bool CodeEditCore::searchPartner(CodeBufferPosition from, QChar same, QChar other, bool forward, int lineLimit,
                                 CodeBufferPosition &found) const
{
    const int lines = buffer_.lineCount();
    const int firstLine = lineLimit < 0 ? 0 : std::max(0, from.line - lineLimit);
    const int lastLine = lineLimit < 0 ? lines - 1 : std::min(lines - 1, from.line + lineLimit);
    int depth = 1;
    int line = from.line;
    int column = from.column;
    while (line >= firstLine && line <= lastLine) {
        const CodeTextLine *l = buffer_.lineAt(line);
        const QString &text = l->text;
        if (forward) {
            for (int c = std::max(column, 0); c < text.size(); ++c) {
                if (text[c] == same)
                    ++depth;
                else if (text[c] == other && --depth == 0) {
                    found = {line, c};
                    return true;
                }
            }
            ++line;
            column = 0;
        } else {
            for (int c = std::min(column, int(text.size()) - 1); c >= 0; --c) {
                if (text[c] == same)
                    ++depth;
                else if (text[c] == other && --depth == 0) {
                    found = {line, c};
                    return true;
                }
            }
            if (--line >= 0)
                column = lineLength(line) - 1;
        }
    }
    return false;
}

void CodeEditCore::selectBlock()
{
    beginEdit();
    const CodeEditSelection previous = selection_;
    const CodeBufferPosition caretBefore = caret_;
    if (hasSelection()) {
        caret_ = selection_.begin();
        selection_.clear();
    }
    // Walk left counting braces until the "{" that encloses the caret.
    CodeBufferPosition p = caret_;
    int count = 0;
    bool open = false;
    while (!open && (p.line > 0 || p.column > 0)) {
        if (p.column > 0) {
            p.column = std::min(p.column, lineLength(p.line)) - 1;
            if (p.column < 0) {
                p.column = 0;
                continue;
            }
            const QChar c = buffer_.lineText(p.line)[p.column];
            if (c == QLatin1Char('}'))
                ++count;
            else if (c == QLatin1Char('{') && --count < 0)
                open = true;
        } else {
            --p.line;
            p.column = lineLength(p.line);
        }
    }
    CodeBufferPosition close;
    if (open && searchPartner({p.line, p.column + 1}, QLatin1Char('{'), QLatin1Char('}'), true, -1, close)) {
        const CodeBufferPosition end{close.line, close.column + 1};
        moveCaretTo(end);
        selection_ = {p, end};
    } else {
        caret_ = caretBefore;
        selection_ = previous;
    }
    endEditOperation(RepaintAll);
}

void CodeEditCore::swapAnchors()
{
    if (!hasSelection())
        return;
    beginEdit();
    const CodeBufferPosition old = caret_;
    moveCaretTo(selection_.anchor, true);
    selection_.anchor = old;
    selection_.end = caret_;
    endEditOperation(RepaintAll);
}

void CodeEditCore::limitCursor()
{
    const int length = lineLength(caret_.line);
    if (caret_.column <= length)
        return;
    beginEdit();
    moveCaretTo({caret_.line, length}, true);
    endEdit();
}

// Delimiters.

bool CodeEditCore::delimiterMatch(CodeBufferPosition &start, CodeBufferPosition &end, int lineLimit) const
{
    CodeEditParser *parser = buffer_.parser();
    if (!parser)
        return false;
    // Four characters a pair: backslash, opening, backslash, closing.
    const QString pairs = parser->bracketPattern();
    auto indexInPairs = [&](QChar c) {
        for (int k = 1; k < pairs.size(); k += 2)
            if (pairs[k] == c)
                return k;
        return -1;
    };
    const QString text = buffer_.lineText(caret_.line);
    const int h = std::min(caret_.column, int(text.size()));
    int forward = -1;
    for (int c = h; c < text.size() && forward < 0; ++c)
        if (indexInPairs(text[c]) >= 0)
            forward = c;
    int backward = -1;
    for (int c = std::min(h, int(text.size()) - 1); c >= 0 && backward < 0; --c)
        if (indexInPairs(text[c]) >= 0)
            backward = c;
    if (forward < 0 && backward < 0)
        return false;
    int hit = backward;
    if (backward < 0 || (forward >= 0 && forward - h < h - backward))
        hit = forward;
    const int k = indexInPairs(text[hit]);
    const int base = k / 4 * 4;
    const bool opening = (k / 2) % 2 == 0;
    const QChar same = pairs[k];
    const QChar other = opening ? pairs[base + 3] : pairs[base + 1];
    start = {caret_.line, opening ? hit : hit + 1};
    CodeBufferPosition found;
    const CodeBufferPosition from{caret_.line, opening ? hit + 1 : hit - 1};
    if (!searchPartner(from, same, other, opening, lineLimit, found))
        return false;
    end = opening ? CodeBufferPosition{found.line, found.column + 1} : found;
    return true;
}

void CodeEditCore::matchDelimiterCommand(bool extend)
{
    CodeBufferPosition start, end;
    if (!delimiterMatch(start, end)) {
        beep();
        return;
    }
    beginEditOperation(extend ? 0 : ClearSelection, 0);
    moveCaretTo(end, true);
    if (extend)
        selection_ = {start, end};
    endEditOperation(extend ? RepaintAll : ClearSelection | RepaintAll);
}

void CodeEditCore::matchDelimiter()
{
    recordMacroCommand(CmdMatchDelimiter);
    matchDelimiterCommand(false);
}

void CodeEditCore::matchDelimiterExtend()
{
    recordMacroCommand(CmdMatchDelimiterExtend);
    matchDelimiterCommand(true);
}

// Go to a line; put the caret on a text.

void CodeEditCore::gotoLine(int line, int column)
{
    beginFlaggedEdit(CentreCaret | ClearSelection);
    moveCaretTo({line - 1, column - 1});
    if (column < 0)
        moveCaretToColumn(firstNonSpaceColumn(caret_.line));
    ensureCaretVisible(true);
    endEditOperation(ClearSelection);
}

void CodeEditCore::gotoLine(int line) { gotoLine(line, -1); }

bool CodeEditCore::findTextNear(int line, const QString &text, int &foundLine, int &foundColumn) const
{
    for (int l : {line, line + 1}) {
        const CodeTextLine *record = buffer_.lineAt(l);
        if (!record)
            continue;
        const int at = int(record->text.indexOf(text, 0, Qt::CaseSensitive));
        if (at >= 0) {
            foundLine = l;
            foundColumn = at;
            return true;
        }
    }
    return false;
}

void CodeEditCore::gotoLine(int line, const QString &text)
{
    int foundLine = 0, foundColumn = 0;
    if (text.isEmpty() || !findTextNear(line - 1, text, foundLine, foundColumn)) {
        gotoLine(line, -1);
        return;
    }
    beginFlaggedEdit(CentreCaret | ClearSelection);
    moveCaretTo({foundLine, foundColumn});
    ensureCaretVisible(true);
    setSearchHighlight(text);
    endEditOperation(ClearSelection | RepaintAll);
}

void CodeEditCore::gotoLine(int line, int column, const QString &text)
{
    if (column < 0) {
        gotoLine(line, text);
        return;
    }
    if (text.isEmpty()) {
        gotoLine(line, column);
        return;
    }
    beginFlaggedEdit(CentreCaret | ClearSelection);
    moveCaretTo({line - 1, column});
    ensureCaretVisible(true);
    setSearchHighlight(text);
    endEditOperation(ClearSelection | RepaintAll);
}

void CodeEditCore::gotoLineAndSelect(int line, const QString &text)
{
    int foundLine = 0, foundColumn = 0;
    if (text.isEmpty() || !findTextNear(line - 1, text, foundLine, foundColumn)) {
        gotoLine(line, -1);
        return;
    }
    beginFlaggedEdit(CentreCaret | ClearSelection);
    const CodeBufferPosition end{foundLine, foundColumn + int(text.size())};
    moveCaretTo(end);
    ensureCaretVisible(true);
    selection_ = {{foundLine, foundColumn}, end};
    endEditOperation(RepaintAll);
}

void CodeEditCore::putCursorOn(const QString &text)
{
    if (text.isEmpty())
        return;
    int foundLine = -1, foundColumn = -1;
    for (int l : {caret_.line, caret_.line - 1}) {
        const CodeTextLine *record = buffer_.lineAt(l);
        const int at = record ? int(record->text.indexOf(text, 0, Qt::CaseSensitive)) : -1;
        if (at >= 0) {
            foundLine = l;
            foundColumn = at;
            break;
        }
    }
    if (foundLine < 0)
        return;
    beginFlaggedEdit(CentreCaret | ClearSelection);
    moveCaretTo({foundLine, foundColumn});
    selection_.clear();
    if (text[0].isLetterOrNumber())
        setSearchHighlight(text);
    endEditOperation(ClearSelection);
}

void CodeEditCore::putCursorOn(int column, int length)
{
    const QString text = buffer_.lineText(caret_.line).mid(std::max(column, 0), std::max(length, 0));
    beginFlaggedEdit(CentreCaret | ClearSelection);
    moveCaretToColumn(column);
    selection_.clear();
    setSearchHighlight(text);
    endEditOperation(ClearSelection);
}
