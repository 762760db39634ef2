// The XML and HTML colouring scanner: tag brackets, tag and attribute names, double-quoted
// values, comments and entities, with tags, values and comments that go on over several lines.
#pragma once

#include "ide/language/colouring/CodeEditParser.h"

class CodeEditXMLParser : public CodeEditParser {
public:
    // Line states: content, inside a comment, inside a tag after its name, inside a value.
    enum { Content = 0, InComment = 1, InTag = 2, InValue = 4 };

    char16_t *scanLine(const char16_t *line, char16_t *out, std::size_t capacity,
                       int *bracketDelta) override;
    QString bracketPattern() const override;
};
