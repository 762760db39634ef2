// After a word such as ":" or "CREATE" the next word is taken whole even when it looks like a
// comment or string opening, so ": ( ... ;" defines a word named "(".
#include "ide/language/colouring/CodeEditForthParser.h"

using namespace scanchar;

CodeEditForthParser::CodeEditForthParser()
    : literalNext_{"[CHAR]", "[POSTPONE]", ":", "'", "[']", "CONSTANT", "2CONSTANT", "CODE",
                   "CREATE", "VARIABLE", "2VARIABLE"},
      defining_{":", "CONSTANT", "2CONSTANT", "CODE", "CREATE", "VARIABLE", "2VARIABLE"}
{
    setKeywordLists({"IF", "THEN", "ELSE", "BEGIN", "UNTIL", "WHILE", "REPEAT", "AGAIN", "AHEAD",
                     "DO", "?DO", "LOOP", "+LOOP", "CASE", "OF", "ENDOF", "ENDCASE"});
    indexWordList(literalNext_, literalNextIndex_);
    indexWordList(defining_, definingIndex_);
}

QString CodeEditForthParser::bracketPattern() const
{
    return QStringLiteral("\\:\\;");
}

char16_t *CodeEditForthParser::scanLine(const char16_t *line, char16_t *out, std::size_t capacity,
                                        int *)
{
    ScannerOutput o(out, capacity);
    if (!line)
        return o.finish();
    bool literalNext = false;
    bool nameNext = false;
    const char16_t *p = line;
    while (*p) {
        const char16_t c = *p;
        // A brace comment may go on over several lines.
        if (state_ == 1 || (c == '{' && p[1] == ' ')) {
            o.switchTo(2);
            if (state_ == 0) {
                o.put(*p++);
                o.put(*p++);
                state_ = 1;
            }
            while (*p && *p != '}')
                o.put(*p++);
            if (!*p)
                break;
            o.put(*p++);
            if (*p)
                o.put(*p++);
            state_ = 0;
            continue;
        }
        if (!literalNext) {
            if (c == '"') {
                o.switchTo(1);
                o.put(*p++);
                while (*p && *p != '"')
                    o.put(*p++);
                if (*p)
                    o.put(*p++);
                state_ = 0;
                continue;
            }
            if (c == '\\' && p[1] == ' ') {
                o.switchTo(2);
                while (*p)
                    o.put(*p++);
                state_ = 0;
                break;
            }
            if (c == '(' && p[1] == ' ') {
                o.switchTo(2);
                while (*p && *p != ')')
                    o.put(*p++);
                if (*p)
                    o.put(*p++);
                state_ = 0;
                continue;
            }
        }
        if (c >= 255 || isSpace(c)) {
            o.switchTo(0);
            o.put(*p++);
            continue;
        }
        const char16_t *e = p;
        while (*e && *e < 255 && !isSpace(*e))
            ++e;
        const std::u16string_view word(p, static_cast<std::size_t>(e - p));
        o.mark(nameNext ? 3 : isKeyword(word) ? 6 : 0);
        while (p < e)
            o.put(*p++);
        const bool wasLiteralNext = literalNext;
        nameNext = !wasLiteralNext && definingIndex_.count(word) != 0;
        if (!wasLiteralNext && word.back() == '"') {
            // A string word: its text runs to the next double quote.
            o.mark(1);
            if (*p)
                o.put(*p++);
            while (*p && *p != '"')
                o.put(*p++);
            if (*p)
                o.put(*p++);
            o.mark(0);
        }
        literalNext = literalNextIndex_.count(word) != 0;
    }
    return o.finish();
}
