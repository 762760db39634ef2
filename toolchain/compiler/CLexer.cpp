// The scanner over the preprocessed text: keywords, typed integer and floating constants,
// escapes, joined and prefixed string literals (wide, code-space, GSM-packed).
#include "toolchain/compiler/CLexer.h"

#include "core/NameTable.h"
#include "toolchain/compiler/CSymbols.h"
#include "toolchain/compiler/CTypes.h"
#include "toolchain/compiler/Compilation.h"
#include "toolchain/compiler/CompilerCommandLine.h"
#include "toolchain/compiler/TargetInterface.h"

#include <algorithm>
#include <array>
#include <cerrno>
#include <cmath>
#include <cstdlib>
#include <cstring>
#include <span>
#include <string_view>
#include <vector>

namespace {

const char *const tokenNames[128] = {
    nullptr, "float", "double", "char", "short", "int", "unsigned", "pointer", "complex", "void",
    "double complex", "struct", "union", "function", "array", "enum", "long", "const",
    "volatile", "restrict", "__thread", nullptr, nullptr, nullptr, nullptr, nullptr, nullptr,
    nullptr, "long long", nullptr, nullptr, nullptr, "identifier", "!", "floating constant",
    "integer constant", "string constant", "%", "&", "++", "(", ")", "*", "+", ",", "-", ".",
    "/", "--", "->", "&&", "||", "<=", "==", "!=", ">=", ">>", "<<", ":", ";", "<", "=", ">",
    "?", "...", "sizeof", nullptr, "auto", "break", "case", "continue", "default", "do",
    "else", "extern", "for", "goto", "if", "register", "return", "signed", "static", "switch",
    "typedef", "while", "__typecode", "__va_arg", "__typechk", nullptr, nullptr, nullptr, "[",
    nullptr, "]", "^", nullptr, nullptr, ">?", "<?", "__alignof", "__minof", "__maxof",
    "__infinityof", "__epsilonof", nullptr, nullptr, nullptr, nullptr, nullptr, nullptr,
    nullptr, nullptr, nullptr, nullptr, nullptr, "__toplevel", "__monitor", "__interrupt",
    "sfrb", "sfrw", "__ctl_interrupt", "__io", "sfra", "{", "|", "}", "~", "end of input"};

struct Keyword {
    std::string_view text;
    int code;
};

// Sorted by text for the binary search.
const Keyword keywords[] = {
    {"_Complex", 8},         {"__alignof", 99},  {"__at", 64},        {"__ctl_interrupt", 120},
    {"__epsilonof", 103},    {"__infinityof", 102}, {"__interrupt", 117}, {"__maxof", 101},
    {"__minof", 100},        {"__monitor", 116}, {"__packed", 998},   {"__thread", 20},
    {"__toplevel", 115},     {"__typechk", 87},  {"__typecode", 85},  {"__va_arg", 86},
    {"auto", 67},            {"break", 68},      {"case", 69},        {"char", 3},
    {"const", 17},           {"continue", 70},   {"default", 71},     {"do", 72},
    {"double", 2},           {"else", 73},       {"enum", 15},        {"extern", 74},
    {"float", 1},            {"for", 75},        {"goto", 76},        {"if", 77},
    {"int", 5},              {"long", 16},       {"register", 78},    {"restrict", 19},
    {"return", 79},          {"sfra", 122},      {"sfrb", 118},       {"sfrw", 119},
    {"short", 4},            {"signed", 80},     {"sizeof", 65},      {"static", 81},
    {"struct", 11},          {"switch", 82},     {"typedef", 83},     {"union", 12},
    {"unsigned", 6},         {"void", 9},        {"volatile", 18},    {"while", 84},
};

// The GSM 03.38 default alphabet in Latin-1; -1 for the Greek letters and the escape.
const short gsmAlphabet[128] = {
    '@',  0xA3, '$',  0xA5, 0xE8, 0xE9, 0xF9, 0xEC, 0xF2, 0xC7, '\n', 0xD8, 0xF8, '\r', 0xC5, 0xE5,
    -1,   '_',  -1,   -1,   -1,   -1,   -1,   -1,   -1,   -1,   -1,   -1,   0xC6, 0xE6, 0xDF, 0xC9,
    ' ',  '!',  '"',  '#',  0xA4, '%',  '&',  '\'', '(',  ')',  '*',  '+',  ',',  '-',  '.',  '/',
    '0',  '1',  '2',  '3',  '4',  '5',  '6',  '7',  '8',  '9',  ':',  ';',  '<',  '=',  '>',  '?',
    0xA1, 'A',  'B',  'C',  'D',  'E',  'F',  'G',  'H',  'I',  'J',  'K',  'L',  'M',  'N',  'O',
    'P',  'Q',  'R',  'S',  'T',  'U',  'V',  'W',  'X',  'Y',  'Z',  0xC4, 0xD6, 0xD1, 0xDC, 0xA7,
    0xBF, 'a',  'b',  'c',  'd',  'e',  'f',  'g',  'h',  'i',  'j',  'k',  'l',  'm',  'n',  'o',
    'p',  'q',  'r',  's',  't',  'u',  'v',  'w',  'x',  'y',  'z',  0xE4, 0xF6, 0xF1, 0xFC, 0xE0};

inline bool isLetter(int c)
{
    return (c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z') || c == '_';
}
inline bool isDigit(int c) { return c >= '0' && c <= '9'; }
inline bool isHexDigit(int c)
{
    return isDigit(c) || (c >= 'a' && c <= 'f') || (c >= 'A' && c <= 'F');
}
inline int hexValue(int c)
{
    return isDigit(c) ? c - '0' : (c | 0x20) - 'a' + 10;
}
inline bool isBlank(int c) { return c == ' ' || c == '\t' || c == '\v' || c == '\f'; }

bool ansi(Compilation &comp)
{
    return comp.settings.ansiWarnings > 0;
}

std::uint64_t maximumOf(Compilation &comp, CType *t)
{
    return typeMaximum(comp, t);
}

} // namespace

std::string tokenName(int code)
{
    if (code == TokPacked)
        return "__packed";
    const char *name = tokenNames[code & 127];
    return name ? name : std::to_string(code);
}

int tokenClass(int code)
{
    switch (code) {
    case 1: case 2: case 3: case 4: case 5: case 6: case 8: case 9: case 10: case 11: case 12:
    case 15: case 16: case 17: case 18: case 19: case 20: case 80:
        return ClassTypeSpecifier;
    case 32: case 33: case 34: case 35: case 36: case 38: case 39: case 40: case 42: case 43:
    case 45: case 48: case 65: case 85: case 86: case 87: case 99: case 100: case 126:
        return ClassExpressionStart;
    case 59: case 68: case 69: case 70: case 71: case 72: case 73: case 75: case 76: case 77:
    case 79: case 82: case 84: case 123:
        return ClassStatementStart;
    case 67: case 74: case 78: case 81: case 83: case 118: case 119: case 122:
        return ClassStorage;
    case 115: case 116: case 117: case 120:
        return ClassFunctionAttribute;
    case 127:
        return ClassEnd;
    default:
        return code;
    }
}

CLexer::CLexer(Compilation &compilation) : m_compilation(compilation)
{
    controlLineHandler = [](CLexer &lexer) { lexer.handleLineMarker(); };
}

void CLexer::initLexer(const char *text, std::size_t length)
{
    std::fill(std::begin(m_gsmMap), std::end(m_gsmMap), short(-1));
    for (int code = 0; code < 128; ++code)
        if (gsmAlphabet[code] >= 0)
            m_gsmMap[gsmAlphabet[code]] = static_cast<short>(code);
    m_text = text;
    m_pos = text;
    m_end = text + length;
    m_line = 0;
    m_fileName = nullptr;
    m_token = TokEnd;
    m_value = TokenValue{};
    m_abandoned = false;
    // The first line is read with the first token, so a control-line handler installed
    // after initLexer still sees a pragma or line marker on line 1.
    m_started = false;
}

void CLexer::setLine(long line, const char *fileName)
{
    m_line = line - 1;
    if (fileName)
        m_fileName = fileName;
}

void CLexer::handleLineMarker()
{
    const char *p = m_pos + 1;
    auto skipBlanks = [&] {
        while (p < m_end && isBlank(static_cast<unsigned char>(*p)))
            ++p;
    };
    skipBlanks();
    if (m_end - p >= 4 && std::strncmp(p, "line", 4) == 0) {
        p += 4;
        skipBlanks();
    }
    if (p < m_end && isDigit(static_cast<unsigned char>(*p))) {
        long line = 0;
        while (p < m_end && isDigit(static_cast<unsigned char>(*p)))
            line = std::min(line * 10 + (*p++ - '0'), 1000000000L);
        skipBlanks();
        const char *file = nullptr;
        if (p < m_end && *p == '"') {
            const char *start = ++p;
            while (p < m_end && *p != '"' && *p != '\n')
                ++p;
            file = internNameN(start, static_cast<int>(p - start), 2)->text;
        }
        setLine(line, file);
    }
    while (p < m_end && *p != '\n')
        ++p;
    m_pos = p;
}

void CLexer::startLine()
{
    for (;;) {
        ++m_line;
        m_lineStart = m_pos;
        while (m_pos < m_end && isBlank(static_cast<unsigned char>(*m_pos)))
            ++m_pos;
        if (m_pos >= m_end || *m_pos != '#')
            return;
        controlLineHandler(*this);
        if (m_pos < m_end && *m_pos == '\r')
            ++m_pos;
        if (m_pos >= m_end || *m_pos != '\n')
            return;
        ++m_pos;
    }
}

int CLexer::nextToken()
{
    if (!m_started) {
        m_started = true;
        startLine();
    }
    for (;;) {
        while (m_pos < m_end && isBlank(static_cast<unsigned char>(*m_pos)))
            ++m_pos;
        m_place.line = m_line;
        m_place.column = static_cast<int>(m_pos - m_lineStart) + 1;
        m_place.fileName = m_fileName;
        setCurrentTokenPlace(m_compilation, m_place);
        if (m_pos >= m_end)
            return m_token = TokEnd;
        const char *start = m_pos;
        const int c = static_cast<unsigned char>(*m_pos++);
        const int next = m_pos < m_end ? static_cast<unsigned char>(*m_pos) : -1;
        auto pair = [&](int second, int twoCode, int oneCode) {
            if (next == second) {
                ++m_pos;
                return m_token = twoCode;
            }
            return m_token = oneCode;
        };
        switch (c) {
        case '\r':
            if (next == '\n')
                ++m_pos;
            [[fallthrough]];
        case '\n':
            startLine();
            continue;
        case '"':
            return m_token = scanString(0);
        case '\'':
            return m_token = scanCharacter(0);
        case '!': return pair('=', 54, 33);
        case '%': return pair('>', 125, 37);
        case '&': return pair('&', 50, 38);
        case '+': return pair('+', 39, 43);
        case ':': return pair('>', 93, 58);
        case '=': return pair('=', 53, 61);
        case '|': return pair('|', 51, 124);
        case '-':
            if (next == '>') {
                ++m_pos;
                return m_token = 49;
            }
            return pair('-', 48, 45);
        case '<':
            switch (next) {
            case '%': ++m_pos; return m_token = 123;
            case ':': ++m_pos; return m_token = 91;
            case '<': ++m_pos; return m_token = 57;
            case '=': ++m_pos; return m_token = 52;
            case '?': ++m_pos; return m_token = 98;
            default: return m_token = 60;
            }
        case '>':
            switch (next) {
            case '=': ++m_pos; return m_token = 55;
            case '>': ++m_pos; return m_token = 56;
            case '?': ++m_pos; return m_token = 97;
            default: return m_token = 62;
            }
        case '.':
            if (next == '.' && m_pos + 1 < m_end && m_pos[1] == '.') {
                m_pos += 2;
                return m_token = TokEllipsis;
            }
            if (isDigit(next)) {
                scanFloating(start);
                return m_token = TokFloatConstant;
            }
            return m_token = 46;
        case '(': case ')': case '*': case ',': case '/': case ';': case '?': case '[':
        case ']': case '^': case '{': case '}': case '~':
            return m_token = c;
        case '@':
            if (ansi(m_compilation))
                reportWarning(m_compilation, 1007, {'@'});
            return m_token = TokEllipsis;
        default:
            break;
        }
        if (isDigit(c)) {
            scanNumber(start);
            return m_token;
        }
        if ((c == 'L' || c == 'U') && (next == '"' || next == '\'')) {
            ++m_pos;
            return m_token = next == '"' ? scanString(static_cast<char>(c))
                                         : scanCharacter(static_cast<char>(c));
        }
        if ((c == 'C' || c == 'G') && next == '"') {
            ++m_pos;
            return m_token = scanString(static_cast<char>(c));
        }
        if (isLetter(c)) {
            scanIdentifier(start);
            return m_token;
        }
        reportError(m_compilation, 1007, {static_cast<char>(c)});
    }
}

void CLexer::scanIdentifier(const char *start)
{
    while (m_pos < m_end && (isLetter(static_cast<unsigned char>(*m_pos)) ||
                             isDigit(static_cast<unsigned char>(*m_pos))))
        ++m_pos;
    const std::string_view text(start, static_cast<std::size_t>(m_pos - start));
    const Keyword *k = std::lower_bound(std::begin(keywords), std::end(keywords), text,
                                        [](const Keyword &a, std::string_view b) { return a.text < b; });
    if (k != std::end(keywords) && k->text == text) {
        m_token = k->code;
        const CTypeHandles &h = m_compilation.types;
        switch (k->code) {
        case 3: m_value.type = h.charType; break;
        case 2: m_value.type = h.doubleType; break;
        case 1: m_value.type = h.floatType; break;
        case 5: m_value.type = h.intType; break;
        case 9: m_value.type = h.voidType; break;
        case 8: m_value.type = h.doubleComplexType; break;
        default: break;
        }
        return;
    }
    m_token = TokIdentifier;
    m_value.name = internNameN(start, static_cast<int>(text.size()), 2);
    m_value.symbol = m_compilation.scopes.identifiers ? findSymbol(m_value.name, m_compilation.scopes.identifiers) : nullptr;
}

void CLexer::skipBadNumber()
{
    reportError(m_compilation, 1009);
    while (m_pos < m_end) {
        const int c = static_cast<unsigned char>(*m_pos);
        if ((c == 'e' || c == 'E' || c == 'p' || c == 'P') && m_pos + 1 < m_end &&
            (m_pos[1] == '+' || m_pos[1] == '-'))
            m_pos += 2;
        else if (isLetter(c) || isDigit(c) || c == '.')
            ++m_pos;
        else
            break;
    }
}

void CLexer::scanNumber(const char *start)
{
    std::uint64_t value = 0;
    bool overflow = false;
    bool badOctal = false;
    bool notDecimal = false;
    auto accumulate = [&](unsigned base, unsigned digit) {
        if (value > (~0ULL - digit) / base)
            overflow = true;
        value = value * base + digit;
    };
    const int second = m_pos < m_end ? static_cast<unsigned char>(*m_pos) : -1;
    if (*start == '0' && (second == 'x' || second == 'X' || second == 'b' || second == 'B')) {
        const bool binary = second == 'b' || second == 'B';
        if (binary && ansi(m_compilation))
            reportWarning(m_compilation, 1024);
        ++m_pos;
        const char *digits = m_pos;
        while (m_pos < m_end) {
            const int c = static_cast<unsigned char>(*m_pos);
            if (binary ? (c != '0' && c != '1') : !isHexDigit(c))
                break;
            accumulate(binary ? 2 : 16, static_cast<unsigned>(hexValue(c)));
            ++m_pos;
        }
        if (m_pos == digits) {
            reportError(m_compilation, 1004);
            m_value.type = m_compilation.types.intType;
            m_value.integer = 0;
            m_token = TokIntConstant;
            return;
        }
        notDecimal = true;
    } else {
        m_pos = start;
        const bool octal = *start == '0';
        while (m_pos < m_end && isDigit(static_cast<unsigned char>(*m_pos))) {
            const unsigned d = static_cast<unsigned>(*m_pos - '0');
            if (octal && d > 7)
                badOctal = true;
            accumulate(octal ? 8 : 10, d);
            ++m_pos;
        }
        if (m_pos < m_end && (*m_pos == '.' || *m_pos == 'e' || *m_pos == 'E')) {
            scanFloating(start);
            m_token = TokFloatConstant;
            return;
        }
        notDecimal = octal;
    }
    auto isU = [&] { return m_pos < m_end && (*m_pos == 'u' || *m_pos == 'U'); };
    auto isL = [&] { return m_pos < m_end && (*m_pos == 'l' || *m_pos == 'L'); };
    bool u = false;
    int l = 0;
    if (isU()) {
        u = true;
        ++m_pos;
        if (isL()) {
            ++m_pos, l = 1;
            if (isL())
                ++m_pos, l = 2;
        }
    } else if (isL()) {
        ++m_pos, l = 1;
        if (isL())
            ++m_pos, l = 2;
        if (isU())
            ++m_pos, u = true;
    }
    const CTypeHandles &h = m_compilation.types;
    // The value takes the first type of its suffix's list that holds it: each size from the
    // suffix's up, signed first, and the unsigned type of each size only for a U suffix
    // (then alone) or a constant that is not decimal.
    // At most two types of each of the three sizes, kept in place: every constant is typed so.
    std::array<CType *, 6> candidates{};
    size_t count = 0;
    auto offer = [&](CType *signedType, CType *unsignedType) {
        if (!u)
            candidates[count++] = signedType;
        if (u || notDecimal)
            candidates[count++] = unsignedType;
    };
    if (l == 0)
        offer(h.intType, h.unsignedType);
    if (l <= 1)
        offer(h.longType, h.unsignedLongType);
    offer(h.longLongType, h.unsignedLongLongType);
    CType *type = nullptr;
    if (!overflow)
        for (CType *t : std::span(candidates.data(), count))
            if (value <= maximumOf(m_compilation, t)) {
                type = t;
                break;
            }
    if (!type) {
        // Too big for its list: a decimal constant that unsigned long long still holds keeps
        // its value in that type; beyond 64 bits the value is that type's maximum.
        type = h.unsignedLongLongType;
        reportWarning(m_compilation, 1008);
        if (overflow)
            value = maximumOf(m_compilation, type);
    }
    if (badOctal)
        reportError(m_compilation, 1005);
    m_value.type = type;
    m_value.integer = static_cast<std::int64_t>(value);
    m_token = TokIntConstant;
    if (m_pos < m_end && (isLetter(static_cast<unsigned char>(*m_pos)) ||
                          isDigit(static_cast<unsigned char>(*m_pos)) || *m_pos == '.'))
        skipBadNumber();
}

void CLexer::scanFloating(const char *start)
{
    m_pos = start;
    while (m_pos < m_end && isDigit(static_cast<unsigned char>(*m_pos)))
        ++m_pos;
    if (m_pos < m_end && *m_pos == '.') {
        ++m_pos;
        while (m_pos < m_end && isDigit(static_cast<unsigned char>(*m_pos)))
            ++m_pos;
    }
    bool bad = false;
    if (m_pos < m_end && (*m_pos == 'e' || *m_pos == 'E')) {
        ++m_pos;
        if (m_pos < m_end && (*m_pos == '+' || *m_pos == '-'))
            ++m_pos;
        if (m_pos >= m_end || !isDigit(static_cast<unsigned char>(*m_pos)))
            bad = true;
        while (m_pos < m_end && isDigit(static_cast<unsigned char>(*m_pos)))
            ++m_pos;
    }
    const std::string text(start, static_cast<std::size_t>(m_pos - start));
    double value = 0;
    if (bad) {
        reportError(m_compilation, 1010);
    } else {
        errno = 0;
        value = std::strtod(text.c_str(), nullptr);
        if (errno == ERANGE && std::isinf(value))
            reportWarning(m_compilation, 1011);
    }
    const CTypeHandles &h = m_compilation.types;
    CType *type = h.doubleType;
    if (m_pos < m_end && (*m_pos == 'f' || *m_pos == 'F')) {
        ++m_pos;
        type = h.floatType;
    } else if (m_pos < m_end && (*m_pos == 'l' || *m_pos == 'L')) {
        ++m_pos;
        type = h.longDoubleType;
    }
    if (type != h.longDoubleType && std::fabs(value) > floatMaximum(m_compilation, type) && !std::isinf(value))
        reportWarning(m_compilation, 1011);
    m_value.type = type;
    m_value.floating = value;
    if (m_pos < m_end && (isLetter(static_cast<unsigned char>(*m_pos)) ||
                          isDigit(static_cast<unsigned char>(*m_pos)) || *m_pos == '.'))
        skipBadNumber();
}

std::uint32_t CLexer::readEscape(int width)
{
    const int c = static_cast<unsigned char>(*m_pos++);
    switch (c) {
    case '"': case '\'': case '?': case '\\':
        return static_cast<std::uint32_t>(c);
    case 'a': return 7;
    case 'b': return 8;
    case 'f': return 12;
    case 'n': return 10;
    case 'r': return 13;
    case 't': return 9;
    case 'v': return 11;
    case 'x': {
        if (m_pos >= m_end || !isHexDigit(static_cast<unsigned char>(*m_pos))) {
            reportError(m_compilation, 1017);
            if (m_pos < m_end && *m_pos != '"' && *m_pos != '\'' && *m_pos != '\n')
                ++m_pos;
            return 0;
        }
        const std::uint64_t mask = width >= 8 ? ~0ULL : (1ULL << (8 * width)) - 1;
        std::uint64_t value = 0;
        bool warned = false;
        while (m_pos < m_end && isHexDigit(static_cast<unsigned char>(*m_pos))) {
            value = value * 16 + static_cast<unsigned>(hexValue(static_cast<unsigned char>(*m_pos++)));
            if (value > mask) {
                if (!warned)
                    reportWarning(m_compilation, 1018);
                warned = true;
                value &= mask;
            }
        }
        return static_cast<std::uint32_t>(value);
    }
    default:
        if (c >= '0' && c <= '7') {
            std::uint32_t value = static_cast<std::uint32_t>(c - '0');
            for (int i = 0; i < 2 && m_pos < m_end && *m_pos >= '0' && *m_pos <= '7'; ++i)
                value = value * 8 + static_cast<std::uint32_t>(*m_pos++ - '0');
            return value;
        }
        reportWarning(m_compilation, 1020);
        return static_cast<std::uint32_t>(c);
    }
}

// Reads a literal body after the opening quote into out; false when the closing quote
// is missing. count is what was stored, read what was seen.
bool CLexer::readBody(char quote, int width, std::uint32_t *out, int &count, int &read)
{
    while (m_pos < m_end) {
        const int c = static_cast<unsigned char>(*m_pos);
        if (c == quote) {
            ++m_pos;
            return true;
        }
        if (c == '\n' || c == '\r')
            break;
        std::uint32_t value;
        ++m_pos;
        if (c == '\\' && m_pos < m_end) {
            if (*m_pos == '\n' || *m_pos == '\r') {
                if (*m_pos == '\r' && m_pos + 1 < m_end && m_pos[1] == '\n')
                    ++m_pos;
                ++m_pos;
                ++m_line;
                m_lineStart = m_pos;
                continue;
            }
            value = readEscape(width);
        } else {
            value = static_cast<std::uint32_t>(c);
        }
        if (width == 1 && value > 255) {
            reportWarning(m_compilation, 1012);
            value &= 255;
        }
        ++read;
        if (count < maxLiteral)
            out[count++] = value;
    }
    reportError(m_compilation, 1019, {quote});
    return false;
}

int CLexer::scanCharacter(char prefix)
{
    const CTypeHandles &h = m_compilation.types;
    const int width = prefix ? h.wideCharType->size : 1;
    int count = 0, read = 0;
    readBody('\'', width, m_chars, count, read);
    if (read >= maxLiteral)
        reportError(m_compilation, 1014);
    if (count > 1)
        reportWarning(m_compilation, 1006);
    std::uint32_t first = count ? m_chars[0] : 0;
    if (prefix) {
        if (prefix == 'U' && m_compilation.target.swapsWideBytes)
            first = (first & ~0xFFFFu) | ((first & 0xFF) << 8) | ((first >> 8) & 0xFF);
        m_value.type = h.wideCharType;
        m_value.integer = first;
    } else {
        m_value.type = h.intType;
        m_value.integer = unqualified(h.charType)->kind == KindSigned
                              ? static_cast<std::int64_t>(static_cast<signed char>(first))
                              : static_cast<std::int64_t>(first & 0xFF);
    }
    return TokIntConstant;
}

// Looks past blanks and new lines for a string that continues the current one; consumes
// the opening quote (and prefix) when it does.
bool CLexer::nextIsPlainString(bool allowWide)
{
    for (;;) {
        while (m_pos < m_end && isBlank(static_cast<unsigned char>(*m_pos)))
            ++m_pos;
        if (m_pos < m_end && (*m_pos == '\n' || *m_pos == '\r')) {
            if (*m_pos == '\r' && m_pos + 1 < m_end && m_pos[1] == '\n')
                ++m_pos;
            ++m_pos;
            startLine();
            continue;
        }
        break;
    }
    if (m_pos < m_end && *m_pos == '"') {
        ++m_pos;
        return true;
    }
    if (allowWide && m_end - m_pos >= 2 && m_pos[0] == 'L' && m_pos[1] == '"') {
        m_pos += 2;
        return true;
    }
    return false;
}

int CLexer::scanString(char prefix)
{
    const CTypeHandles &h = m_compilation.types;
    const bool wide = prefix == 'L' || prefix == 'U';
    const int width = wide ? h.wideCharType->size : 1;
    int count = 0, read = 0;
    for (;;) {
        if (!readBody('"', width, m_chars, count, read))
            break;
        // Packed strings stand alone: joining would change what was packed.
        if (prefix == 'G' || !nextIsPlainString(prefix == 'L'))
            break;
    }
    if (read >= maxLiteral)
        reportError(m_compilation, 1013);
    if (prefix == 'G') {
        packGsm(m_chars, count);
        return TokString;
    }
    if (wide) {
        const bool swap = prefix == 'U' && m_compilation.target.swapsWideBytes;
        int n = 0;
        for (int i = 0; i <= count; ++i) {
            std::uint32_t c = i < count ? m_chars[i] : 0;
            if (swap)
                c = ((c & 0xFF) << 8) | ((c >> 8) & 0xFF);
            for (int b = 0; b < width; ++b)
                m_bytes[n++] = static_cast<char>((c >> (8 * b)) & 0xFF);
        }
        m_value.string = m_bytes;
        m_value.length = n;
        m_value.type = arrayOf(m_compilation, h.wideCharType, count + 1, 0);
        return TokString;
    }
    for (int i = 0; i < count; ++i)
        m_bytes[i] = static_cast<char>(m_chars[i]);
    m_value.string = internNameN(m_bytes, count, 2)->text;
    m_value.length = count + 1;
    CType *type = arrayOf(m_compilation, h.charType, count + 1, 0);
    if (prefix == 'C')
        type = qualify(m_compilation, KindCodeSpace, type);
    m_value.type = type;
    return TokString;
}

void CLexer::packGsm(const std::uint32_t *chars, int count)
{
    int codes = 0;
    for (int i = 0; i < count; ++i) {
        const int code = chars[i] < 256 ? m_gsmMap[chars[i]] : -1;
        if (code < 0) {
            reportError(m_compilation, 1003, {static_cast<char>(chars[i])});
            continue;
        }
        m_chars[codes++] = static_cast<std::uint32_t>(code);
    }
    if ((codes + 1) % 8 == 0)
        m_chars[codes++] = 13;
    const int maxCodes = gsmBufferSize * 8 / 7;
    if (codes > maxCodes) {
        reportError(m_compilation, 1013);
        codes = maxCodes;
    }
    const int bytes = (7 * codes + 7) / 8;
    std::memset(m_gsm, 0, sizeof m_gsm);
    for (int i = 0; i < codes; ++i) {
        const int bit = 7 * i;
        const unsigned v = m_chars[i] << (bit % 8);
        m_gsm[bit / 8] = static_cast<unsigned char>(m_gsm[bit / 8] | (v & 0xFF));
        if (bit / 8 + 1 < bytes)
            m_gsm[bit / 8 + 1] = static_cast<unsigned char>(m_gsm[bit / 8 + 1] | (v >> 8));
    }
    m_value.string = reinterpret_cast<const char *>(m_gsm);
    m_value.length = bytes;
    m_value.type = arrayOf(m_compilation, m_compilation.types.charType, bytes, 0);
}

void CLexer::expect(int code)
{
    if (m_token == code) {
        nextToken();
        return;
    }
    if (!m_abandoned)
        reportError(m_compilation, 2000, {describeToken(), tokenName(code)});
}

void CLexer::abandon()
{
    m_abandoned = true;
    m_pos = m_end;
    m_token = TokEnd;
    m_place.fileName = m_fileName;
}

void CLexer::skipTo(int code, std::initializer_list<int> classes)
{
    for (;;) {
        if (m_token == code || m_token == TokEnd)
            return;
        const int cls = tokenClass(m_token);
        for (int c : classes)
            if (c == cls)
                return;
        nextToken();
    }
}

void CLexer::expectSkipping(int code, std::initializer_list<int> classes)
{
    if (m_token == code) {
        nextToken();
        return;
    }
    expect(code);
    skipTo(code, classes);
    if (m_token == code)
        nextToken();
}

std::string CLexer::describeToken() const
{
    switch (m_token) {
    case TokIdentifier:
        return "'" + std::string(m_value.name ? m_value.name->text : "") + "'";
    case TokFloatConstant:
    case TokIntConstant:
    case TokString:
        return tokenName(m_token);
    case TokIncrement:
        return " \"" + tokenName(m_token) + "\"";
    default:
        return "'" + tokenName(m_token) + "'";
    }
}
