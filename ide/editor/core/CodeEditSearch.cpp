#include "ide/editor/core/CodeEditSearch.h"

#include "core/FindParameters.h"
#include "core/SearchPattern.h"
#include "ide/editor/core/CodeEditCore.h"
#include "ide/editor/core/CodeTextBuffer.h"

#include <algorithm>

CodeSearchResult searchBuffer(const CodeTextBuffer &buffer, CodeBufferPosition start, SearchRegExp &expression,
                              quint32 flags)
{
    CodeSearchResult result;
    const int count = buffer.lineCount();
    if (count == 0 || !expression.isValid())
        return result;
    const bool upward = flags & FindParameters::Backwards;
    const bool wholeWord = flags & FindParameters::WholeWord;
    const bool wrap = flags & FindParameters::WrapAround;
    const int startLine = std::min(start.line, count);
    int line = startLine;
    int column = start.column;
    for (;;) {
        if (line < count) {
            const QString &text = buffer.lineAt(line)->text;
            QString matched;
            // A column past the line's end (virtual space) searches upward from its end.
            const int from = upward ? std::min(column, int(text.size())) : column;
            const int at = from >= 0 && from <= text.size()
                               ? findPatternMatch(expression, text, from, !upward, wholeWord, matched)
                               : -1;
            if (at >= 0) {
                result.found = true;
                result.begin = {line, at};
                result.end = {line, at + int(matched.size())};
                return result;
            }
        }
        if (result.wrapped && line == startLine) {
            result.exhausted = true;
            return result;
        }
        if (upward) {
            if (line > 0) {
                --line;
            } else if (!wrap) {
                return result;
            } else if (result.wrapped) {
                // A start past the last line is never met again: one round is enough.
                result.exhausted = true;
                return result;
            } else {
                line = count - 1;
                result.wrapped = true;
            }
            column = int(buffer.lineAt(line)->text.size());
        } else {
            if (line + 1 < count) {
                ++line;
            } else if (!wrap) {
                return result;
            } else if (result.wrapped) {
                result.exhausted = true;
                return result;
            } else {
                line = 0;
                result.wrapped = true;
            }
            column = 0;
        }
    }
}

int replaceAllInRange(CodeEditCore &core, CodeBufferPosition begin, CodeBufferPosition end,
                      SearchRegExp &expression, const QString &replacement, bool expandCaptures, bool wholeWord)
{
    if (!expression.isValid())
        return 0;
    int replaced = 0;
    CodeTextBuffer &buffer = core.buffer();
    int lastLine = std::min(end.line, buffer.lineCount() - 1);
    int column = begin.column;
    for (int line = begin.line; line <= lastLine; ++line, column = 0) {
        while (const CodeTextLine *record = buffer.lineAt(line)) {
            QString matched;
            const int at = findPatternMatch(expression, record->text, column, true, wholeWord, matched);
            if (at < 0)
                break;
            if (line == lastLine && (at > end.column || at + matched.size() > end.column))
                break;
            QString text = replacement;
            if (expandCaptures)
                expandBackReferences(expression, text);
            core.replaceText({line, at}, matched, text, true);
            ++replaced;
            // The replacement may have broken the line: carry on where it ended.
            const CodeBufferPosition after = core.caret();
            if (after.line != line) {
                lastLine += after.line - line;
                end.line += after.line - line;
                line = after.line;
            } else if (line == lastLine) {
                end.column += int(text.size()) - int(matched.size());
            }
            column = after.column;
        }
    }
    return replaced;
}

std::vector<int> matchingLines(const CodeTextBuffer &buffer, CodeBufferPosition begin, CodeBufferPosition end,
                               SearchRegExp &expression, bool wholeWord)
{
    std::vector<int> lines;
    if (!expression.isValid())
        return lines;
    const int lastLine = std::min(end.line, buffer.lineCount() - 1);
    for (int line = begin.line; line <= lastLine; ++line) {
        QString matched;
        const QString &text = buffer.lineAt(line)->text;
        const int at = findPatternMatch(expression, text, line == begin.line ? begin.column : 0, true, wholeWord, matched);
        if (at < 0 || (line == lastLine && at + matched.size() > end.column))
            continue;
        lines.push_back(line);
    }
    return lines;
}

int countOccurrences(const CodeTextBuffer &buffer, const QString &text, CodeBufferPosition before, int *countBefore)
{
    int total = 0, earlier = 0;
    if (text.isEmpty())
        return 0;
    for (int line = 0; line < buffer.lineCount(); ++line) {
        const QString &content = buffer.lineAt(line)->text;
        for (qsizetype at = content.indexOf(text, 0, Qt::CaseInsensitive); at >= 0;
             at = content.indexOf(text, at + 1, Qt::CaseInsensitive)) {
            ++total;
            if (line < before.line || (line == before.line && at < before.column))
                ++earlier;
        }
    }
    if (countBefore)
        *countBefore = earlier;
    return total;
}
