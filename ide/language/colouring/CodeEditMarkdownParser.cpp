// Emphasis is only switched on: nothing in a line returns to body text or ends an attribute,
// so a closing pair of asterisks adds italic to the bold run it ends.
#include "ide/language/colouring/CodeEditMarkdownParser.h"

char16_t *CodeEditMarkdownParser::scanLine(const char16_t *line, char16_t *out,
                                           std::size_t capacity, int *)
{
    ScannerOutput o(out, capacity);
    if (!line)
        return o.finish();
    const char16_t *p = line;
    if (*p == '#') {
        o.mark(4);
        while (*p == '#')
            o.put(*p++);
        o.mark(3);
        while (*p)
            o.put(*p++);
        return o.finish();
    }
    if (p[0] == '*' && p[1] == ' ') {
        o.mark(3);
        o.put(*p++);
        o.put(*p++);
    }
    o.mark(2);
    auto opens = [](char16_t c) { return c != 0 && c != ' '; };
    while (*p) {
        if (p[0] == '*' && p[1] == '*' && opens(p[2])) {
            o.mark(4);
            o.put(*p++);
            o.put(*p++);
            o.attributeOn(AttributeBold);
        } else if (p[0] == '*' && opens(p[1])) {
            o.mark(4);
            o.put(*p++);
            o.attributeOn(AttributeItalic);
            o.put(*p++);
        } else {
            o.put(*p++);
        }
    }
    return o.finish();
}
