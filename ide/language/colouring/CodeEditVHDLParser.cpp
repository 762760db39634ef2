// A quote right after a name is an attribute tick, anywhere else it opens a character literal;
// the flag that tells them apart survives white space only.
#include "ide/language/colouring/CodeEditVHDLParser.h"

using namespace scanchar;

CodeEditVHDLParser::CodeEditVHDLParser()
{
    // Reserved words are lower case and compared exactly, so ENTITY is no keyword.
    setKeywordLists({
        "abs", "access", "after", "alias", "all", "and", "architecture", "array", "assert",
        "attribute", "begin", "block", "body", "buffer", "bus", "case", "component", "configuration",
        "constant", "disconnect", "downto", "else", "elsif", "end", "entity", "exit", "file", "for",
        "function", "generate", "generic", "group", "guarded", "if", "impure", "in", "inertial",
        "inout", "is", "label", "library", "linkage", "literal", "loop", "map", "mod", "nand", "new",
        "next", "nor", "null", "of", "on", "open", "or", "others", "out", "package", "port",
        "postponed", "procedure", "process", "pure", "range", "record", "register", "reject", "rem",
        "report", "return", "rol", "ror", "select", "severity", "signal", "sla", "sll", "sra", "srl",
        "subtype", "then", "to", "transport", "type", "unaffected", "units", "until", "use",
        "variable", "wait", "when", "while", "with", "xnor", "xor",
    });
}

char16_t *CodeEditVHDLParser::scanLine(const char16_t *line, char16_t *out, std::size_t capacity,
                                       int *)
{
    ScannerOutput o(out, capacity);
    if (!line)
        return o.finish();
    bool afterName = false;
    const char16_t *p = line;
    while (*p) {
        const char16_t c = *p;
        if (c == '\'' && afterName && state_ != 34 && state_ != 39) {
            o.switchTo(7);
            o.put(*p++);
            afterName = false;
        } else if (state_ == 34 || state_ == 39 || c == '"' || c == '\'') {
            p = scanQuotedLiteral(p, o, state_);
        } else if (c == '-' && p[1] == '-') {
            o.switchTo(2);
            while (*p)
                o.put(*p++);
            state_ = 0;
        } else if (isLetter(c)) {
            const char16_t *e = p;
            while (*e && (isAlnum(*e) || *e == '_'))
                ++e;
            const std::u16string_view word(p, static_cast<std::size_t>(e - p));
            o.switchTo(isKeyword(word) ? 3 : isControlWord(word) ? 6 : 0);
            while (p < e)
                o.put(*p++);
            afterName = true;
        } else if (isDigit(c)) {
            o.switchTo(1);
            while (*p && isAlnum(*p))
                o.put(*p++);
            afterName = false;
        } else if (isPunct(c) && c != '$' && c != '@') {
            o.switchTo(7);
            o.put(*p++);
            afterName = false;
        } else {
            if (c != ' ')
                o.switchTo(0);
            o.put(*p++);
            afterName = afterName && (isSpace(c) || c >= 255);
        }
    }
    return o.finish();
}
