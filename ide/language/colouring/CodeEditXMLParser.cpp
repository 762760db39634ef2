// Inside a tag each '=', quote and '>' sits between two class markers, which is why this
// scanner alone may need five output units per character.
#include "ide/language/colouring/CodeEditXMLParser.h"

using namespace scanchar;

QString CodeEditXMLParser::bracketPattern() const
{
    return QStringLiteral("\\<\\>");
}

namespace {
int lineStartClass(int state)
{
    switch (state) {
    case CodeEditXMLParser::InComment:
        return 2;
    case CodeEditXMLParser::InTag:
        return 16;
    case CodeEditXMLParser::InValue:
        return 1;
    default:
        return 0;
    }
}
}  // namespace

char16_t *CodeEditXMLParser::scanLine(const char16_t *line, char16_t *out, std::size_t capacity,
                                      int *)
{
    ScannerOutput o(out, capacity);
    if (!line)
        return o.finish();
    o.mark(lineStartClass(state_));
    const char16_t *p = line;
    while (*p) {
        switch (state_) {
        case InComment:
            if (p[0] == '-' && p[1] == '-' && p[2] == '>') {
                o.put(*p++);
                o.put(*p++);
                o.switchTo(3);
                o.put(*p++);
                o.switchTo(0);
                state_ = Content;
            } else {
                o.put(*p++);
            }
            break;
        case InValue:
            if (*p == '"') {
                o.switchTo(4);
                o.put(*p++);
                o.switchTo(16);
                state_ = InTag;
            } else {
                o.put(*p++);
            }
            break;
        case InTag:
            if (*p == '=') {
                o.switchTo(4);
                o.put(*p++);
                o.switchTo(16);
            } else if (*p == '"') {
                o.switchTo(4);
                o.put(*p++);
                o.switchTo(1);
                state_ = InValue;
            } else if (*p == '>' || (p[0] == '/' && p[1] == '>')) {
                o.switchTo(3);
                if (*p == '/')
                    o.put(*p++);
                o.put(*p++);
                o.switchTo(0);
                state_ = Content;
            } else {
                o.put(*p++);
            }
            break;
        default:
            if (*p == '&') {
                o.switchTo(5);
                while (*p && *p != ';')
                    o.put(*p++);
                if (*p)
                    o.put(*p++);
            } else if (*p == '<') {
                o.switchTo(3);
                o.put(*p++);
                if (*p == '/') {
                    o.put(*p++);
                    o.switchTo(5);
                    state_ = InTag;
                } else if (p[0] == '!' && p[1] == '-' && p[2] == '-') {
                    o.put(*p++);
                    o.switchTo(2);
                    o.put(*p++);
                    o.put(*p++);
                    state_ = InComment;
                } else if (*p) {
                    // The tag name runs to a white space or '>'; a name that reaches the end of
                    // the line leaves the tag open for the next one.
                    o.switchTo(5);
                    bool closed = false;
                    while (*p) {
                        if (*p == '>') {
                            o.switchTo(3);
                            o.put(*p++);
                            closed = true;
                            break;
                        }
                        const bool blank = isSpace(*p);
                        o.put(*p++);
                        if (blank)
                            break;
                    }
                    if (closed) {
                        state_ = Content;
                    } else {
                        o.switchTo(16);
                        state_ = InTag;
                    }
                }
            } else {
                o.switchTo(0);
                o.put(*p++);
                state_ = Content;
            }
            break;
        }
    }
    return o.finish();
}
