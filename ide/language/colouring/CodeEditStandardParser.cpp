// The C-like keyword scanner: block, line and documentation comments with tag words and
// spelling marks, literals continued by a backslash, directive words, keywords, called names
// (class 9), numbers, punctuation and the brace count the editor keeps per line.
#include "ide/language/colouring/CodeEditStandardParser.h"

#include "ide/language/colouring/CodeEditDocGenParser.h"
#include "ide/language/colouring/ScannerEnvironment.h"
#include "ide/language/colouring/ScannerRegistry.h"

#include <QChar>

using namespace scanchar;

namespace {

bool listHas(const QStringList &list, const char16_t *p, std::size_t n)
{
    const QStringView word(p, static_cast<qsizetype>(n));
    for (const QString &s : list)
        if (s == word)
            return true;
    return false;
}

bool isUnicodeLetterOrDigit(char16_t c) { return QChar(c).isLetterOrNumber(); }

}  // namespace

CodeEditStandardParser::CodeEditStandardParser(bool caseSensitive) : caseSensitive_(caseSensitive) {}

void CodeEditStandardParser::resetCommentTagLists()
{
    ScannerSurroundings &tags = ScannerRegistry::global().surroundings();
    tags.commentTagsLoaded = false;
    tags.fixme.clear();
    tags.attention.clear();
    tags.lint.clear();
}

char16_t *CodeEditStandardParser::scanLine(const char16_t *line, char16_t *out,
                                           std::size_t capacity, int *bracketDelta)
{
    return scanStandard(line, out, capacity, bracketDelta);
}

// Tags count only right after a comment opening; the candidate is the run of Unicode letters
// and digits there, compared exactly.
const char16_t *CodeEditStandardParser::commentTag(const char16_t *p, ScannerOutput &o)
{
    if (!isUnicodeLetterOrDigit(*p))
        return p;
    const char16_t *e = p;
    while (*e && isUnicodeLetterOrDigit(*e))
        ++e;
    ScannerSurroundings &tags = ScannerRegistry::global().surroundings();
    if (!tags.commentTagsLoaded) {
        tags.commentTagsLoaded = true;
        if (ScannerEnvironment *env = tags.environment)
            if (!env->commentTagLists(tags.fixme, tags.attention, tags.lint)) {
                tags.fixme.clear();
                tags.attention.clear();
                tags.lint.clear();
            }
    }
    const std::size_t n = static_cast<std::size_t>(e - p);
    int cls = 0;
    if (listHas(tags.fixme, p, n))
        cls = 10;
    else if (listHas(tags.attention, p, n))
        cls = 11;
    else if (listHas(tags.lint, p, n))
        cls = 12;
    if (cls == 0)
        return p;
    o.mark(cls);
    for (; p < e; ++p)
        o.put(*p);
    o.mark(2);
    return p;
}

char16_t *CodeEditStandardParser::scanStandard(const char16_t *line, char16_t *out,
                                               std::size_t capacity, int *bracketDelta)
{
    ScannerOutput o(out, capacity);
    if (!line)
        return o.finish();
    std::size_t candidate = ScannerOutput::npos;
    const char16_t *p = line;
    while (*p) {
        const char16_t c = *p;
        // 1. Documentation comment: DocGen markup until "*/"; a code block in it keeps state 4.
        // The DocGen markers do not count as this scanner's class in force.
        if (state_ == 3 || state_ == 4 || (c == '/' && p[1] == '*' && p[2] == '!')) {
            for (;;) {
                if (state_ == 4) {
                    o.switchTo(13);
                } else {
                    state_ = 3;
                    o.switchTo(2);
                }
                if (!*p)
                    break;
                const int inForce = o.inForce();
                CodeEditDocGenParser::scanText(p, o, true, &state_, nullptr);
                o.setInForce(inForce);
                if (p[0] == '*' && p[1] == '/') {
                    o.put(*p++);
                    o.put(*p++);
                    state_ = 0;
                    break;
                }
            }
            continue;
        }
        // 2. Block comment.
        if (state_ == 1 || (c == '/' && p[1] == '*')) {
            o.switchTo(2);
            if (state_ == 0) {
                o.put(*p++);
                o.put(*p++);
                state_ = 1;
                while (*p && isSpace(*p))
                    o.put(*p++);
                p = commentTag(p, o);
            }
            while (*p) {
                if (p[0] == '*' && p[1] == '/') {
                    o.put(*p++);
                    o.put(*p++);
                    state_ = 0;
                    break;
                }
                if (isLetter(*p))
                    p = copyCheckedWord(p, o);
                else
                    o.put(*p++);
            }
            continue;
        }
        // 3. Literal, possibly continued from the previous line.
        if (state_ == 34 || state_ == 39 || c == '"' || c == '\'') {
            p = scanQuotedLiteral(p, o, state_);
            continue;
        }
        // 4. Directive word.
        if (c == '#') {
            o.mark(6);
            o.put(*p++);
            while (*p && isAlnum(*p))
                o.put(*p++);
            o.mark(0);
            state_ = 0;
            continue;
        }
        // 5. Line comment.
        if (c == '/' && p[1] == '/') {
            o.switchTo(2);
            o.put(*p++);
            o.put(*p++);
            while (*p && isSpace(*p))
                o.put(*p++);
            p = commentTag(p, o);
            while (*p) {
                if (isLetter(*p)) {
                    o.mark(2);
                    p = copyCheckedWord(p, o);
                } else {
                    o.switchTo(2);
                    o.put(*p++);
                }
            }
            state_ = 0;
            break;
        }
        // 6. Identifier or keyword.
        if (isLetter(c) || c == '_') {
            const char16_t *e = p;
            while (*e && (isAlnum(*e) || *e == '_'))
                ++e;
            const std::size_t n = static_cast<std::size_t>(e - p);
            std::u16string_view word(p, n);
            char16_t lowered[64];
            if (!caseSensitive_ && n <= sizeof lowered / sizeof *lowered) {
                for (std::size_t i = 0; i < n; ++i)
                    lowered[i] = (p[i] >= 'A' && p[i] <= 'Z') ? char16_t(p[i] + 32) : p[i];
                word = std::u16string_view(lowered, n);
            }
            const int cls = isKeyword(word) ? 3 : isControlWord(word) ? 6 : 0;
            candidate = o.mark(cls);
            for (; p < e; ++p)
                o.put(*p);
            continue;
        }
        // 7. Backslash and the word after it, in the class in force.
        if (c == '\\') {
            o.put(*p++);
            while (*p && isAlnum(*p))
                o.put(*p++);
            continue;
        }
        // 8. Number.
        if (isDigit(c)) {
            o.switchTo(1);
            while (*p && isAlnum(*p))
                o.put(*p++);
            continue;
        }
        // 9. Punctuation.
        if (isPunct(c) && c != '$' && c != '@') {
            if (bracketDelta) {
                if (c == '{')
                    ++*bracketDelta;
                else if (c == '}')
                    --*bracketDelta;
            }
            if (c == '(' && o.inForce() == 0 && candidate != ScannerOutput::npos)
                o.rewrite(candidate, 9);
            o.switchTo(7);
            o.put(*p++);
            continue;
        }
        // 10. Anything else.
        if (o.inForce() != 0)
            candidate = o.mark(0);
        o.put(*p++);
    }
    return o.finish();
}

namespace {

const QStringList &cKeywords()
{
    static const QStringList list{
        "_Alignas", "_Alignof", "_Atomic", "_Bool", "_Complex", "_Imaginary", "_Noreturn",
        "_Static_assert", "_Thread_local", "alignas", "alignof", "and", "and_eq", "asm", "auto",
        "bitand", "bitor", "bool", "break", "case", "catch", "char", "char16_t", "char32_t",
        "class", "compl", "const", "constexpr", "const_cast", "continue", "decltype", "default",
        "delete", "do", "double", "dynamic_cast", "else", "enum", "explicit", "export", "extern",
        "false", "float", "for", "friend", "goto", "if", "inline", "int", "long", "mutable",
        "namespace", "new", "noexcept", "noreturn", "not", "not_eq", "nullptr", "operator", "or",
        "or_eq", "overload", "private", "protected", "public", "register", "reinterpret_cast",
        "restrict", "return", "short", "signed", "sizeof", "static", "static_assert",
        "static_cast", "struct", "switch", "template", "this", "thread_local", "throw", "true",
        "try", "typedef", "typeid", "typename", "union", "unsigned", "using", "virtual", "void",
        "volatile", "while", "xor", "xor_eq", "size_t", "ptrdiff_t", "wchar_t", "sfrb", "sfrw",
        "__code", "__monitor", "__interrupt", "__toplevel", "__packed", "__attribute__",
        "__asm__", "__inline__", "__label__"};
    return list;
}

}  // namespace

CodeEditCParser::CodeEditCParser() : CodeEditStandardParser(true) { setKeywordLists(cKeywords()); }

CodeEditXCParser::CodeEditXCParser() : CodeEditStandardParser(true)
{
    setKeywordLists({"auto", "else", "return", "union", "break", "enum", "short", "unsigned",
                     "case", "extern", "signed", "void", "char", "for", "sizeof", "volatile",
                     "const", "if", "static", "while", "continue", "int", "struct", "default",
                     "long", "switch", "do", "register", "typedef", "buffered", "inline", "out",
                     "slave", "chan", "isnull", "par", "streaming", "chanend", "master", "port",
                     "timer", "core", "null", "select", "transaction", "in", "on", "service",
                     "when", "clock", "accept", "claim", "float", "restrict", "asm", "double",
                     "module"});
}

CodeEditJavaParser::CodeEditJavaParser() : CodeEditStandardParser(true)
{
    setKeywordLists({"abstract", "boolean", "break", "byte", "case", "catch", "char", "class",
                     "const", "continue", "default", "do", "double", "else", "extends", "final",
                     "finally", "float", "for", "goto", "if", "implements", "import",
                     "instanceof", "int", "interface", "long", "native", "new", "package",
                     "private", "protected", "public", "return", "short", "static", "super",
                     "switch", "synchronized", "this", "throw", "throws", "transient", "try",
                     "void", "volatile", "while", "true", "false", "null"});
}

CodeEditJavaScriptParser::CodeEditJavaScriptParser() : CodeEditStandardParser(true)
{
    setKeywordLists({"break", "case", "catch", "continue", "default", "delete", "do", "else",
                     "finally", "for", "function", "if", "in", "instanceof", "new", "return",
                     "switch", "this", "throw", "try", "typeof", "var", "void", "while", "with",
                     "abstract", "boolean", "byte", "char", "class", "const", "debugger",
                     "double", "enum", "export", "extends", "final", "float", "goto",
                     "implements", "import", "int", "interface", "long", "native", "package",
                     "private", "protected", "public", "short", "static", "super",
                     "synchronized", "throws", "transient", "volatile"});
}

CodeEditSTAPLParser::CodeEditSTAPLParser() : CodeEditStandardParser(true)
{
    setKeywordLists({"ACTION", "BOOLEAN", "CALL", "CRC", "DATA", "DRSCAN", "DRSTOP", "ENDDATA",
                     "ENDPROC", "EXIT", "EXPORT", "FOR", "GOTO", "IF", "INTEGER", "IRSCAN",
                     "IRSTOP", "NEXT", "NOTE", "POP", "POSTDR", "POSTIR", "PREDR", "PREIR",
                     "PRINT", "PROCEDURE", "PUSH", "STATE", "TRST", "WAIT", "BOOL", "CAPTURE",
                     "CHR$", "COMPARE", "CYCLES", "INT", "MAX", "OPTIONAL", "RECOMMENDED",
                     "STEP", "THEN", "TO", "USES", "USEC", "VECTOR", "VMAP", "FREQUENCY",
                     "ELSE", "BEGIN", "END", "WHILE", "WEND", "REPEAT", "UNTIL", "RESET", "IDLE",
                     "DRSELECT", "DRCAPTURE", "DRSHIFT", "DREXIT1", "DRPAUSE", "DREXIT2",
                     "DRUPDATE", "IRSELECT", "IRCAPTURE", "IRSHIFT", "IREXIT1", "IRPAUSE",
                     "IREXIT2", "IRUPDATE"});
}

CodeEditBatchParser::CodeEditBatchParser() : CodeEditStandardParser(true)
{
    setKeywordLists({"break", "call", "chcp", "chdir", "cd", "cls", "copy", "ctty", "date",
                     "del", "dir", "echo", "erase", "exit", "for", "goto", "if", "md", "mkdir",
                     "path", "pause", "prompt", "rem", "ren", "rename", "rd", "rmdir", "set",
                     "shift", "time", "type", "ver", "verify", "vol"});
}

// A line whose first word after leading spaces starts with "rem" in any case is all comment.
char16_t *CodeEditBatchParser::scanLine(const char16_t *line, char16_t *out, std::size_t capacity,
                                        int *bracketDelta)
{
    if (line) {
        const char16_t *p = line;
        while (*p == ' ')
            ++p;
        auto is = [](char16_t c, char lower) { return c == lower || c == lower - 32; };
        if (is(p[0], 'r') && is(p[1], 'e') && is(p[2], 'm')) {
            ScannerOutput o(out, capacity);
            o.mark(2);
            for (p = line; *p; ++p)
                o.put(*p);
            return o.finish();
        }
    }
    return scanStandard(line, out, capacity, bracketDelta);
}
