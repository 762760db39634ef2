// The commands that change whole lines or the white space at their start: Enter with kept and
// smart indentation, Tab and back-tab on the caret or a block, indent and outdent, tabify and
// untabify, the deletion commands, joining, duplicating, transposing and sorting, and the
// tab-size and repeat-count commands; with the white-space and line-range operations the
// clipboard, transformation and layout commands share.
#include "ide/editor/CodeEdit.h"

#include "ide/editor/core/CodeEditAction.h"
#include "ide/editor/core/CodeEditCommandId.h"
#include "ide/editor/core/CodeEditTextRules.h"

#include <QRegularExpression>

#include <algorithm>
#include <vector>

namespace {

using Kind = CodeEditTransaction::Kind;

bool isRunCharacter(QChar c) { return c == QLatin1Char(' ') || c == QLatin1Char('\t'); }

} // namespace

// Shared operations.

int CodeEdit::indentWidth(int line) const
{
    if (line < 0)
        return 0;
    const CodeTextLine *l = buffer_.lineAt(line);
    if (!l)
        return 0;
    const int t = std::max(1, options_.tabSize);
    int w = 0;
    for (const QChar c : l->text) {
        if (c == QLatin1Char(' '))
            ++w;
        else if (c == QLatin1Char('\t'))
            w += t - w % t;
        else
            break;
    }
    return w;
}

int CodeEdit::leadingWhitespaceWidth(const QString &text, int start) const
{
    return CodeEditText::leadingWhitespaceWidth(text, start, options_.tabSize);
}

QString CodeEdit::whitespaceText(bool useTabs, int tabSize, int width, int start) const
{
    return CodeEditText::whitespaceText(useTabs, tabSize, width, start);
}

int CodeEdit::firstNonWhitespace(const QString &text) { return CodeEditText::firstNonWhitespace(text); }

void CodeEdit::insertWhitespace(CodeBufferPosition pos, int width, bool record)
{
    if (width <= 0)
        return;
    const QString text = buffer_.lineText(pos.line);
    const int length = int(text.size());
    // The run of spaces and tabs around pos; positions past the line's end stop both scans.
    int j = pos.column;
    while (j > 0 && j <= length && isRunCharacter(text[j - 1]))
        --j;
    int i = pos.column;
    while (i < length && isRunCharacter(text[i]))
        ++i;
    beginEdit();
    if (j >= i) {
        const int start = toScreenPosition(pos).column;
        insertText(pos, whitespaceText(options_.useTabs, options_.tabSize, width, start), record);
    } else {
        const int sj = toScreenPosition({pos.line, j}).column;
        const int si = toScreenPosition({pos.line, i}).column;
        deleteText({pos.line, j}, {pos.line, i}, record);
        insertText({pos.line, j}, whitespaceText(options_.useTabs, options_.tabSize, width + si - sj, sj), record);
    }
    endEdit();
}

void CodeEdit::insertWhitespaceAtCaret(int width) { insertWhitespace(caret_, width, true); }

void CodeEdit::insertAtCaret(const QString &text)
{
    if (!canModify())
        return;
    beginEdit();
    insertText(caret_, text, true);
    endEdit();
}

void CodeEdit::insertCharacter(QChar character) { insertAtCaret(QString(character)); }

void CodeEdit::deleteRange(CodeBufferPosition a, CodeBufferPosition b)
{
    if (!canModify())
        return;
    if (b < a)
        std::swap(a, b);
    deleteText(a, b, true);
}

void CodeEdit::deleteSelection()
{
    if (!canModify())
        return;
    beginTransaction(Kind::Delete);
    if (hasSelection()) {
        const CodeBufferPosition b = selection_.begin();
        deleteText(b, selection_.finish(), true);
        moveCaretTo(b, true);
        selection_.clear();
    }
    endEditOperation(RepaintAll);
}

CodeEditSelection CodeEdit::selectedLineRange() const
{
    if (!hasSelection())
        return {{caret_.line, 0}, {caret_.line + 1, 0}};
    const CodeBufferPosition b = selection_.begin();
    const CodeBufferPosition e = selection_.finish();
    const int end = e.column == 0 ? e.line : e.line + 1;
    return {{b.line, 0}, {std::max(end, b.line), 0}};
}

void CodeEdit::selectRange(CodeBufferPosition start, CodeBufferPosition end)
{
    beginEdit();
    moveCaretTo(std::max(start, end));
    selection_ = {start, end};
    endEditOperation(RepaintAll);
}

void CodeEdit::extendSelectionToLines()
{
    if (!hasSelection())
        return;
    beginEdit();
    const CodeBufferPosition b = selection_.begin();
    const CodeBufferPosition e = selection_.finish();
    selection_ = {{b.line, 0}, e.column == 0 ? e : CodeBufferPosition{e.line + 1, 0}};
    endEditOperation(RepaintAll);
}

void CodeEdit::indentLine(int line)
{
    beginEditOperation(ClearSelection, 0);
    if (!CodeEditText::isBlank(buffer_.lineText(line)))
        insertWhitespace({line, 0}, options_.indentSize, true);
    endEdit();
}

void CodeEdit::outdentLine(int line)
{
    if (!canModify())
        return;
    beginEditOperation(ClearSelection, 0);
    const CodeBufferPosition target{caret_.line, caret_.column - options_.indentSize};
    const int w = indentWidth(line);
    deleteText({line, 0}, fromScreenPosition(line, w), true);
    insertWhitespace({line, 0}, w - std::min(options_.indentSize, w), true);
    if (line == target.line)
        moveCaretTo({target.line, std::clamp(target.column, 0, int(buffer_.lineText(line).size()))}, true);
    endEdit();
}

void CodeEdit::retabLine(int line, bool useTabs)
{
    const CodeTextLine *l = buffer_.lineAt(line);
    if (!l)
        return;
    const QString t = CodeEditText::retab(l->text, useTabs, options_.tabSize);
    if (t == l->text)
        return;
    const int length = int(l->text.size());
    beginEdit();
    deleteText({line, 0}, {line, length}, true);
    insertText({line, 0}, t, true);
    endEdit();
}

void CodeEdit::deleteLeadingWhitespace(int line)
{
    const QString text = buffer_.lineText(line);
    const int n = firstNonWhitespace(text);
    if (n == 0)
        return;
    beginEdit();
    selection_ = {{line, 0}, {line, n}};
    deleteSelection();
    endEdit();
}

void CodeEdit::trimTrailingWhitespace(int line)
{
    const QString text = buffer_.lineText(line);
    int i = int(text.size());
    while (i > 0 && CodeEditText::isWhitespace(text[i - 1]))
        --i;
    if (i < text.size())
        deleteText({line, i}, {line, int(text.size())}, true);
}

QChar CodeEdit::characterBeforeCaret() const
{
    const QString text = buffer_.lineText(caret_.line);
    if (caret_.column <= 0 || caret_.column > text.size())
        return QChar(0);
    return text[caret_.column - 1];
}

// Smart indentation: the depth of the caret line from the braces, statements and keyword lines
// of the lines above it.
void CodeEdit::smartIndent(bool force)
{
    if (options_.indentMode != 2)
        return;
    static const QRegularExpression loneOpen(QStringLiteral("^\\s*\\{\\s*$"));
    static const QRegularExpression loneClose(QStringLiteral("^\\s*\\}\\s*$"));
    const int e = caret_.line;
    const int c = caret_.column;
    const QString caretText = buffer_.lineText(e);
    const bool open = loneOpen.match(caretText).hasMatch();
    const bool close = !open && loneClose.match(caretText).hasMatch();
    bool reindent = force;
    if (open)
        reindent = reindent || c == caretText.indexOf(QLatin1Char('{')) + 1;
    else if (close)
        reindent = reindent || c == caretText.indexOf(QLatin1Char('}')) + 1;
    if (!reindent)
        return;

    enum Entry { Brace, Statement };
    std::vector<Entry> stack{Brace};
    int n = 0;
    int b = -1;
    int m = 0;
    bool inComment = false;
    static const char *const keywords[] = {"if", "else", "while", "do", "for", "switch"};
    for (int f = std::max(0, e - options_.smartIndentLookBack); f < e; ++f) {
        const QString t = CodeEditText::stripComments(buffer_.lineText(f), inComment);
        if (t.contains(QLatin1Char('{'))) {
            if (stack.back() == Statement) {
                stack.back() = Brace;
            } else {
                stack.push_back(Brace);
                ++n;
            }
        } else if (t.contains(QLatin1Char('}'))) {
            if (n > 0) {
                stack.pop_back();
                --n;
            }
            while (stack.back() == Statement && n >= 1) {
                stack.pop_back();
                --n;
            }
        } else if (t.contains(QLatin1Char(';'))) {
            while (stack.back() == Statement && n >= 1) {
                stack.pop_back();
                --n;
            }
            b = f;
            m = n;
        } else if (std::any_of(std::begin(keywords), std::end(keywords), [&](const char *k) {
                       return CodeEditText::containsKeyword(t, QLatin1String(k));
                   })) {
            stack.push_back(Statement);
            ++n;
        } else {
            b = f;
            m = n;
        }
    }
    if (open) {
        if (options_.openBrace) {
            if (stack.back() == Brace) {
                stack.push_back(Brace);
                ++n;
            }
        } else if (stack.back() == Statement) {
            stack.pop_back();
            --n;
        }
    } else if (close && !options_.closeBrace && n >= 1) {
        stack.pop_back();
        --n;
    }

    const CodeBufferPosition s = toScreenPosition(caret_);
    const int h = indentWidth(e);
    const int w = std::max(0, indentWidth(b) + (n - m) * options_.indentSize);
    beginEdit();
    deleteText({e, 0}, fromScreenPosition(e, h), true);
    insertWhitespace({e, 0}, w, true);
    moveCaretTo(fromScreenPosition(e, std::max(0, s.column + w - h)), true);
    endEdit();
}

void CodeEdit::typedTextInserted(const QString &) { smartIndent(false); }

// Enter and its relatives.

void CodeEdit::enter()
{
    recordMacroCommand(CmdEnter);
    if (!canModify())
        return;
    const MacroSilence silence(*this);
    beginTransaction(Kind::TypingBreak);
    if (hasSelection())
        deleteSelection();
    int w = indentWidth(caret_.line);
    const int v = toScreenPosition(caret_).column;
    if (overwriteMode()) {
        const int next = caret_.line + 1;
        moveCaretTo(options_.indentMode == 1 ? fromScreenPosition(next, w) : CodeBufferPosition{next, 0}, true);
    } else {
        const int length = int(buffer_.lineText(caret_.line).size());
        if (length == 0)
            w = caret_.column;
        if (caret_.column > length)
            moveCaretTo({caret_.line, length}, true);
        insertAtCaret(QStringLiteral("\n"));
        if (options_.indentMode == 1) {
            if (buffer_.lineText(caret_.line).isEmpty())
                moveCaretTo({caret_.line, w}, true);
            else
                insertWhitespaceAtCaret(std::min(w, v));
        }
    }
    smartIndent(true);
    endEdit();
}

void CodeEdit::breakLine()
{
    recordMacroCommand(CmdBreakLine);
    if (!canModify())
        return;
    const MacroSilence silence(*this);
    beginTransaction(Kind::TypingBreak);
    if (hasSelection())
        deleteSelection();
    const CodeBufferPosition s = toScreenPosition(caret_);
    enter();
    moveCaretTo(fromScreenPosition(s.line, s.column), true);
    endEdit();
}

void CodeEdit::openLineCommand(int macro, bool above)
{
    recordMacroCommand(macro);
    if (!canModify())
        return;
    const MacroSilence silence(*this);
    beginTransaction(Kind::TypingBreak);
    deleteSelection();
    above ? lineStart() : lineEnd();
    enter();
    if (above)
        lineUp();
    endEdit();
}

void CodeEdit::insertLineAbove() { openLineCommand(CmdInsertLineAbove, true); }
void CodeEdit::insertLineBelow() { openLineCommand(CmdInsertLineBelow, false); }

// Tab, back-tab, indent and outdent.

void CodeEdit::tab()
{
    recordMacroCommand(CmdTab);
    if (!canModify())
        return;
    const MacroSilence silence(*this);
    if (hasSelection()) {
        editSelectedLines(
            Kind::Indent,
            [this](int line) {
                if (!buffer_.lineText(line).startsWith(QLatin1Char('#')))
                    indentLine(line);
            },
            true);
        return;
    }
    const int v = toScreenPosition(caret_).column;
    const int step = std::max(1, options_.indentSize);
    beginTransaction(Kind::TypingBreak);
    fillVirtualSpace(caret_);
    insertWhitespaceAtCaret(step - v % step);
    endEdit();
}

void CodeEdit::backtab()
{
    recordMacroCommand(CmdBacktab);
    if (!canModify())
        return;
    const MacroSilence silence(*this);
    if (hasSelection()) {
        editSelectedLines(Kind::Outdent, [this](int line) { outdentLine(line); });
        return;
    }
    const int v = toScreenPosition(caret_).column;
    if (v <= 0)
        return;
    const int step = std::max(1, options_.indentSize);
    beginEdit();
    moveCaretTo(fromScreenPosition(caret_.line, v - (v - 1) % step - 1));
    endEdit();
}

void CodeEdit::lineIndent()
{
    recordMacroCommand(CmdLineIndent);
    if (!canModify())
        return;
    beginEditOperation(ClearSelection, Kind::Indent);
    const CodeBufferPosition target{caret_.line, caret_.column + options_.indentSize};
    indentLine(caret_.line);
    moveCaretTo(target);
    endEdit();
}

void CodeEdit::lineOutdent()
{
    recordMacroCommand(CmdLineOutdent);
    if (!canModify())
        return;
    beginEditOperation(ClearSelection, Kind::Outdent);
    outdentLine(caret_.line);
    endEdit();
}

void CodeEdit::insertHardTab() { insertCharacter(QLatin1Char('\t')); }

// Tabify and untabify.

void CodeEdit::retabCommand(bool useTabs, int first, int last)
{
    if (!canModify())
        return;
    const CodeBufferPosition s = toScreenPosition(caret_);
    beginTransaction(useTabs ? Kind::Tabify : Kind::Untabify);
    last = std::min(last, buffer_.lineCount() - 1);
    for (int line = std::max(0, first); line <= last; ++line)
        retabLine(line, useTabs);
    moveCaretTo(fromScreenPosition(s.line, s.column));
    endEditOperation(RepaintAll | ClearSelection);
}

void CodeEdit::retabSelectedLines(bool useTabs)
{
    if (hasSelection())
        retabCommand(useTabs, selection_.begin().line, selection_.finish().line);
    else
        retabCommand(useTabs, caret_.line, caret_.line);
}

void CodeEdit::tabify(int first, int last) { retabCommand(true, first, last); }
void CodeEdit::untabify(int first, int last) { retabCommand(false, first, last); }
void CodeEdit::tabify() { retabSelectedLines(true); }
void CodeEdit::untabify() { retabSelectedLines(false); }

// Deletion.

void CodeEdit::del()
{
    if (canModify())
        deleteForward();
}

void CodeEdit::deleteForward()
{
    if (!canModify())
        return;
    const int n = takeRepeatCount();
    for (int k = 0; k < n; ++k) {
        recordMacroCommand(CmdDeleteForward);
        const MacroSilence silence(*this);
        beginTransaction(Kind::Delete);
        if (hasSelection()) {
            deleteSelection();
        } else {
            fillVirtualSpace(caret_);
            const int length = int(buffer_.lineText(caret_.line).size());
            const CodeBufferPosition next =
                caret_.column < length ? CodeBufferPosition{caret_.line, caret_.column + 1}
                                       : CodeBufferPosition{caret_.line + 1, 0};
            if (next.line < buffer_.lineCount())
                deleteText(caret_, next, true);
        }
        endEdit();
    }
}

void CodeEdit::deleteBack()
{
    if (!canModify())
        return;
    recordMacroCommand(CmdDeleteBack);
    const MacroSilence silence(*this);
    beginTransaction(Kind::Delete);
    if (hasSelection()) {
        deleteSelection();
    } else {
        fillVirtualSpace(caret_);
        CodeBufferPosition p = caret_;
        if (p.column > 0)
            --p.column;
        else if (p.line > 0)
            p = {p.line - 1, int(buffer_.lineText(p.line - 1).size())};
        const CodeBufferPosition at = std::min(p, caret_);
        deleteRange(p, caret_);
        moveCaretTo(at, true);
    }
    endEdit();
}

void CodeEdit::deleteWordLeft()
{
    if (!canModify() || caret_ == CodeBufferPosition{0, 0})
        return;
    recordMacroCommand(CmdDeleteWordLeft);
    const MacroSilence silence(*this);
    beginTransaction(Kind::Delete);
    if (hasSelection())
        deleteSelection();
    selection_ = {caret_, {}};
    wordLeftExtend();
    deleteSelection();
    endEditOperation(ClearSelection);
}

void CodeEdit::deleteWordRight()
{
    if (!canModify() || caret_ >= documentEndPosition())
        return;
    recordMacroCommand(CmdDeleteWordRight);
    const MacroSilence silence(*this);
    beginTransaction(Kind::Delete);
    if (hasSelection())
        deleteSelection();
    selection_ = {caret_, {}};
    wordRightExtend();
    deleteSelection();
    endEditOperation(ClearSelection);
}

void CodeEdit::deleteWord()
{
    recordMacroCommand(CmdDeleteWord);
    const MacroSilence silence(*this);
    beginTransaction(Kind::Delete);
    selectWord();
    deleteSelection();
    endEdit();
}

void CodeEdit::deleteLine()
{
    const int n = takeRepeatCount();
    for (int k = 0; k < n; ++k) {
        recordMacroCommand(CmdDeleteLine);
        const MacroSilence silence(*this);
        beginTransaction(Kind::Delete);
        selectLine();
        deleteSelection();
        endEdit();
    }
}

void CodeEdit::deleteStartOfLine()
{
    recordMacroCommand(CmdDeleteStartOfLine);
    beginTransaction(Kind::Delete);
    selectRange(caret_, {caret_.line, 0});
    deleteSelection();
    endEdit();
}

void CodeEdit::deleteEndOfLine()
{
    recordMacroCommand(CmdDeleteEndOfLine);
    beginTransaction(Kind::Delete);
    selectRange(caret_, {caret_.line, int(buffer_.lineText(caret_.line).size())});
    deleteSelection();
    endEdit();
}

void CodeEdit::deleteSentence()
{
    recordMacroCommand(CmdDeleteSentence);
    const int count = buffer_.lineCount();
    int i = caret_.line;
    while (i < count && CodeEditText::isBlank(buffer_.lineText(i)))
        ++i;
    while (i < count && !CodeEditText::isBlank(buffer_.lineText(i)))
        ++i;
    beginTransaction(Kind::Delete);
    // Past the last line the range ends at the document's end.
    selectRange(caret_, i < count ? CodeBufferPosition{i, 0} : documentEndPosition());
    deleteSelection();
    endEdit();
}

void CodeEdit::deleteTrailingWhitespace()
{
    if (!canModify())
        return;
    const CodeBufferPosition s = toScreenPosition(caret_);
    beginTransaction(Kind::Delete);
    if (hasSelection()) {
        for (int line = selection_.begin().line; line <= selection_.finish().line; ++line)
            trimTrailingWhitespace(line);
        extendSelectionToLines();
    } else {
        for (int line = 0; line < buffer_.lineCount(); ++line)
            trimTrailingWhitespace(line);
    }
    moveCaretTo(fromScreenPosition(s.line, s.column));
    endEditOperation(ClearSelection);
}

// Joining, duplicating, transposing and sorting.

void CodeEdit::joinLinesCommand(bool withSpace)
{
    const MacroSilence silence(*this);
    beginTransaction(Kind::Macro);
    int n = takeRepeatCount();
    if (!canModify()) {
        endEdit();
        return;
    }
    if (hasSelection()) {
        const CodeBufferPosition b = selection_.begin();
        const CodeBufferPosition e = selection_.finish();
        n = std::max(1, e.line - b.line - (e.column == 0 ? 1 : 0));
    }
    for (int k = 0; k < n; ++k) {
        const CodeBufferPosition p = hasSelection() ? selection_.begin() : caret_;
        const int e = p.line;
        // The last line has nothing to join with: the document's end changes nothing.
        if (e + 1 >= buffer_.lineCount())
            break;
        const QString a = buffer_.lineText(e);
        const QString b = buffer_.lineText(e + 1);
        const bool space = withSpace && !a.isEmpty() && !CodeEditText::isWhitespace(a.back());
        selectRange({e, int(a.size())}, {e + 1, firstNonWhitespace(b)});
        deleteSelection();
        if (space)
            insertText({e, int(a.size())}, QStringLiteral(" "), true);
        moveCaretTo(p, true);
    }
    endEdit();
}

void CodeEdit::joinLines() { joinLinesCommand(true); }
void CodeEdit::joinLinesWithoutSpace() { joinLinesCommand(false); }

void CodeEdit::duplicateLine()
{
    if (!canModify())
        return;
    const MacroSilence silence(*this);
    beginEditOperation(ClearSelection, Kind::OtherMacro);
    const QString t = buffer_.lineText(caret_.line);
    const CodeBufferPosition old = caret_;
    lineStart();
    insertAtCaret(t + QLatin1Char('\n'));
    moveCaretTo(old, true);
    lineDown();
    endEdit();
}

void CodeEdit::transposeLines()
{
    recordMacroCommand(CmdTransposeLines);
    const MacroSilence silence(*this);
    const int count = buffer_.lineCount();
    const int line = caret_.line;
    if (count < 2 || line >= count)
        return;
    beginTransaction(Kind::TransposeLines);
    if (line == count - 1) {
        // The last line has no line break of its own to carry: it changes places with the
        // line above by taking that line's break.
        const QString t = buffer_.lineText(line);
        const int above = int(buffer_.lineText(line - 1).size());
        selectRange({line - 1, above}, {line, int(t.size())});
        deleteSelection();
        moveCaretTo({line - 1, 0}, true);
        insertAtCaret(t + QLatin1Char('\n'));
    } else {
        selectLine();
        const QString t = buffer_.orderedText(selection_.anchor, selection_.end);
        deleteSelection();
        if (caret_.line != 0) {
            lineUp();
            insertAtCaret(t);
        } else {
            lineDown();
            insertAtCaret(t);
            lineUp();
        }
    }
    endEdit();
}

namespace {

// The first word run starting at or after from (whole words only).
bool findWordForward(const CodeTextBuffer &buffer, CodeBufferPosition from, CodeBufferPosition &begin,
                     CodeBufferPosition &end)
{
    for (int line = std::max(0, from.line); line < buffer.lineCount(); ++line) {
        const QString text = buffer.lineText(line);
        int i = line == from.line ? std::max(0, from.column) : 0;
        // A run already under way at the start is not a whole word.
        if (i > 0 && i < text.size() && CodeEditCore::isWordCharacter(text[i - 1]))
            while (i < text.size() && CodeEditCore::isWordCharacter(text[i]))
                ++i;
        while (i < text.size() && !CodeEditCore::isWordCharacter(text[i]))
            ++i;
        if (i < text.size()) {
            int j = i;
            while (j < text.size() && CodeEditCore::isWordCharacter(text[j]))
                ++j;
            begin = {line, i};
            end = {line, j};
            return true;
        }
    }
    return false;
}

// The last word run ending at or before from (whole words only).
bool findWordBackward(const CodeTextBuffer &buffer, CodeBufferPosition from, CodeBufferPosition &begin,
                      CodeBufferPosition &end)
{
    for (int line = std::min(from.line, buffer.lineCount() - 1); line >= 0; --line) {
        const QString text = buffer.lineText(line);
        int j = line == from.line ? std::min(from.column, int(text.size())) : int(text.size());
        if (j < text.size() && j > 0 && CodeEditCore::isWordCharacter(text[j]))
            while (j > 0 && CodeEditCore::isWordCharacter(text[j - 1]))
                --j;
        while (j > 0 && !CodeEditCore::isWordCharacter(text[j - 1]))
            --j;
        if (j > 0) {
            int i = j;
            while (i > 0 && CodeEditCore::isWordCharacter(text[i - 1]))
                --i;
            begin = {line, i};
            end = {line, j};
            return true;
        }
    }
    return false;
}

} // namespace

void CodeEdit::transposeWords()
{
    recordMacroCommand(CmdTransposeWords);
    const MacroSilence silence(*this);
    beginTransaction(Kind::TransposeWords);
    const CodeBufferPosition c = caret_;
    auto charAtCaret = [this] {
        const QString text = buffer_.lineText(caret_.line);
        return caret_.column < text.size() ? text[caret_.column] : QChar();
    };
    if (!isWordCharacter(charAtCaret()))
        while (caret_ != CodeBufferPosition{0, 0} && !isWordCharacter(charAtCaret()))
            charLeft();
    limitCursor();
    while (caret_ != CodeBufferPosition{0, 0} && isWordCharacter(characterBeforeCaret()))
        charLeft();
    const int r = caret_.line;
    int a = caret_.column;
    CodeBufferPosition b, e;
    if (!findWordForward(buffer_, caret_, b, e)) {
        moveCaretTo(c, true);
        endEdit();
        return;
    }
    selection_ = {b, e};
    moveCaretTo(e, true);
    const QString t1 = buffer_.text(b, e);
    deleteSelection();
    if (!findWordBackward(buffer_, caret_, b, e)) {
        moveCaretTo({r, a}, true);
        insertAtCaret(t1);
        moveCaretTo(c, true);
        endEdit();
        return;
    }
    selection_ = {b, e};
    moveCaretTo(b, true);
    const QString t2 = buffer_.text(b, e);
    deleteSelection();
    insertAtCaret(t1);
    if (b.line == r)
        a += int(t1.size()) - int(t2.size());
    moveCaretTo({r, a}, true);
    insertAtCaret(t2);
    moveCaretTo({r, a}, true);
    endEditOperation(RepaintAll);
}

void CodeEdit::sortCommand(bool descending)
{
    recordMacroCommand(descending ? CmdSortDescending : CmdSortAscending);
    if (!canModify() || !hasSelection())
        return;
    const CodeEditSelection r = selectedLineRange();
    const int first = r.anchor.line;
    const int last = std::min(r.end.line, buffer_.lineCount()) - 1;
    if (last < first)
        return;
    beginTransaction(descending ? Kind::SortDescending : Kind::SortAscending);
    QStringList lines;
    lines.reserve(last - first + 1);
    for (int line = first; line <= last; ++line)
        lines << buffer_.lineText(line);
    // The toolkit's comparison is by UTF-16 code unit: capitals before small letters.
    std::sort(lines.begin(), lines.end());
    if (descending)
        std::reverse(lines.begin(), lines.end());
    const CodeBufferPosition end{last, int(buffer_.lineText(last).size())};
    deleteText({first, 0}, end, true);
    insertText({first, 0}, lines.join(QLatin1Char('\n')), true);
    selectRange(r);
    endEdit();
}

void CodeEdit::sortAscending() { sortCommand(false); }
void CodeEdit::sortDescending() { sortCommand(true); }

// Tab size.

void CodeEdit::increaseTabSize()
{
    if (options_.tabSize <= 15)
        setTabSize(options_.tabSize + 1);
}

void CodeEdit::decreaseTabSize()
{
    if (options_.tabSize >= 3)
        setTabSize(options_.tabSize - 1);
}
