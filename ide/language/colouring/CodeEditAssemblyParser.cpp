#include "ide/language/colouring/CodeEditAssemblyParser.h"

using namespace scanchar;

namespace {
bool isHexDigit(char16_t c)
{
    return isDigit(c) || (c >= 'a' && c <= 'f') || (c >= 'A' && c <= 'F');
}
}  // namespace

CodeEditAssemblyParser::CodeEditAssemblyParser()
{
    for (int i = 0; i < 16; ++i)
        registers_ << QStringLiteral("r%1").arg(i) << QStringLiteral("R%1").arg(i);
    registers_ << "sr" << "SR" << "pc" << "PC" << "sp" << "SP";
    indexWordList(registers_, registerIndex_);
}

char16_t *CodeEditAssemblyParser::scanLine(const char16_t *line, char16_t *out, std::size_t capacity,
                                           int *)
{
    ScannerOutput o(out, capacity);
    if (!line)
        return o.finish();
    const char16_t *p = line;
    if (state_ == 0 && *p == '#') {
        o.mark(6);
        while (*p)
            o.put(*p++);
        return o.finish();
    }
    int blankRuns = 0;
    while (*p) {
        const char16_t c = *p;
        if (state_ == 1 || (c == '/' && p[1] == '*')) {
            o.switchTo(2);
            if (state_ == 0) {
                o.put(*p++);
                o.put(*p++);
                state_ = 1;
            }
            while (*p) {
                if (p[0] == '*' && p[1] == '/') {
                    o.put(*p++);
                    o.put(*p++);
                    state_ = 0;
                    break;
                }
                o.put(*p++);
            }
            continue;
        }
        if (state_ == 34 || state_ == 39 || c == '"' || c == '\'') {
            p = scanQuotedLiteral(p, o, state_);
            continue;
        }
        if (c == ';' || (c == '/' && p[1] == '/')) {
            o.switchTo(2);
            while (*p)
                o.put(*p++);
            state_ = 0;
            break;
        }
        if (isLetter(c) || c == '.') {
            const char16_t *e = p + 1;
            while (*e && (isAlnum(*e) || *e == '_' || *e == '.' || *e == '$' || *e == '@'))
                ++e;
            const std::u16string_view word(p, static_cast<std::size_t>(e - p));
            const int cls = blankRuns == 1 ? 3 : registerIndex_.count(word) ? 8 : 0;
            o.switchTo(cls);
            while (p < e)
                o.put(*p++);
            continue;
        }
        if (isDigit(c) || (c == '$' && isHexDigit(p[1]))) {
            o.switchTo(1);
            o.put(*p++);
            while (*p && isAlnum(*p))
                o.put(*p++);
            continue;
        }
        if (isPunct(c)) {
            o.switchTo(7);
            o.put(*p++);
            continue;
        }
        if (isSpace(c)) {
            ++blankRuns;
            while (*p && isSpace(*p))
                o.put(*p++);
            continue;
        }
        o.switchTo(0);
        o.put(*p++);
    }
    return o.finish();
}
