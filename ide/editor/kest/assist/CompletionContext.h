// Where a completion request stands in the caret line: the identifier typed before the caret,
// whether it follows a member or scope operator, and the column libclang is asked at.
#pragma once

#include <QString>

struct CompletionContext {
    // The word characters before the caret.
    QString prefix;
    // The prefix follows ".", "->", "::" or "#" (blanks allowed in between).
    bool memberContext = false;
    // Typing here asks for suggestions at all.
    bool trigger = false;
    // 0-based: just after the last non-blank character before the prefix (the prefix start when
    // no blank precedes it); libclang completes at this column + 1.
    int requestColumn = 0;

    // A request is made: something triggers and the prefix is no number.
    bool wantsRequest() const { return trigger && !(!prefix.isEmpty() && prefix[0].isDigit()); }
};

// The context of a caret at 0-based `column` of `line` (a column past the end counts as the end).
CompletionContext completionContextAt(const QString &line, int column);

// Letters, digits and "_": what an identifier is made of for the editor's suggestions.
bool isSuggestionWordCharacter(QChar c);
