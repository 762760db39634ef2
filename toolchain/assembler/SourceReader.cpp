// Reading assembler sources: the source stack, lines of any length, the lexer with its
// number, string and escape rules, and diagnostics placed at the current line.
#include "toolchain/assembler/SourceReader.h"

#include "core/NameTable.h"

#include <algorithm>
#include <cerrno>
#include <cmath>
#include <cstdlib>
#include <cstring>
#include <fstream>
#include <iostream>
#include <sstream>

#include <climits>
#include <cstdint>
#include <unistd.h>

struct SourceReader::Source {
    std::string name;
    std::string text;
    size_t readPos = 0;
    int line = 0;
    std::unique_ptr<Source> below;
    // An included file: read from `file` while it is the innermost source. An include above
    // it closes the stream and keeps the offset, so a deep chain holds one open file.
    bool isFile = false;
    std::string path;
    std::unique_ptr<std::ifstream> file;
    std::uint64_t offset = 0;
    bool ended = false;
};

namespace {

class NullBuffer : public std::streambuf {
protected:
    int overflow(int c) override { return c; }
};

constexpr bool isLetter(int c) { return (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || c == '_'; }
constexpr bool isDigit(int c) { return c >= '0' && c <= '9'; }
constexpr bool isIdentChar(int c) { return isLetter(c) || isDigit(c) || c == '$' || c == '@'; }

// isIdentChar as a table, for the runs of a name's characters.
struct IdentChars {
    bool is[256] = {};
    constexpr IdentChars()
    {
        for (int c = 0; c < 256; ++c)
            is[c] = isIdentChar(c);
    }
};
constexpr IdentChars identChars;

// Full path with '/' separators, or the name as given when it cannot be resolved.
std::string fullPath(const std::string &name)
{
    char buffer[PATH_MAX];
    if (realpath(name.c_str(), buffer))
        return buffer;
    return name;
}

// Source names keep their case (file names are case-sensitive here, and a diagnostic's path must
// open the file it names) with '/' separators, as diagnostics print them.
std::string sourceName(const std::string &name)
{
    return vobjNameText(internNameN(name.data(), int(name.size()), 0x12));
}

} // namespace

SourceReader::SourceReader(std::ostream *diagnostics) : m_out(diagnostics ? diagnostics : &std::cerr)
{
    static NullBuffer nullBuffer;
    static std::ostream discard(&nullBuffer);
    m_discard = &discard;
}

SourceReader::~SourceReader()
{
    // Unlink iteratively: a deep stack of sources must not recurse in destructors.
    while (m_top)
        m_top = std::move(m_top->below);
}

// ---- diagnostics

std::ostream &SourceReader::begin(const char *severity)
{
    if (m_top)
        *m_out << m_top->name << '(' << m_top->line << ')';
    else
        *m_out << "<no file>";
    *m_out << severity;
    return *m_out;
}

std::ostream &SourceReader::countError()
{
    if (m_stopped) {
        ++m_errors;
        return *m_discard;
    }
    if (++m_errors <= maxErrors)
        return begin(": error: ");
    begin(": error: ") << "too many errors\n";
    stopRun();
    return *m_discard;
}

std::ostream &SourceReader::error()
{
    return countError();
}

std::ostream &SourceReader::warning()
{
    if (!warningsShown)
        return *m_discard;
    if (warningsAreErrors)
        return countError();
    ++m_warnings;
    return begin(": warning: ");
}

// ---- sources

std::string SourceReader::fileName() const
{
    return m_top ? m_top->name : std::string();
}

int SourceReader::lineNumber() const
{
    return m_top ? m_top->line : 0;
}

void SourceReader::announce()
{
    if (fileTracking && fileChanged && m_top)
        fileChanged(fullPath(m_top->name));
}

void SourceReader::pushText(std::string text, const std::string &name, int line)
{
    if (m_depth + 1 > maxDepth) {
        error() << "exceeded macro instantiation level limit " << maxDepth << '\n';
        return;
    }
    ++m_depth;
    auto source = std::make_unique<Source>();
    source->name = sourceName(name);
    source->text = std::move(text);
    source->line = line;
    source->below = std::move(m_top);
    m_top = std::move(source);
    m_ch = 0;
    announce();
}

bool SourceReader::chargeExpansion(const std::string &text)
{
    if (m_stopped)
        return false;
    if (text.size() > maxExpansionBytes) {
        error() << "macro expansion too large\n";
        stopRun();
        return false;
    }
    // An empty pass still costs a line, so a loop of empty passes cannot run free.
    m_expansionLines += std::max<int64_t>(1, std::count(text.begin(), text.end(), '\n'));
    if (m_expansionLines <= expansionLineLimit)
        return true;
    error() << "exceeded macro expansion limit of " << expansionLineLimit << " lines\n";
    stopRun();
    return false;
}

void SourceReader::stopRun()
{
    m_stopped = true;
    dropSources();
}

bool SourceReader::pushExpansion(std::string text, const std::string &name, int line)
{
    if (m_stopped)
        return false;
    if (m_depth + 1 > maxDepth) {
        error() << "exceeded macro instantiation level limit " << maxDepth << '\n';
        stopRun();
        return false;
    }
    if (!chargeExpansion(text))
        return false;
    pushText(std::move(text), name, line);
    return true;
}

void SourceReader::refuseInclude(const std::string &name, const std::string &path)
{
    if (m_top)
        error() << "can't include '" << name << "': '" << path << "' is not a regular file\n";
    else {
        ++m_errors;
        *m_out << "can't include " << name << ": " << path << " is not a regular file\n";
    }
}

bool SourceReader::pushIncludeFile(const std::string &name, bool system)
{
    auto in = std::make_unique<std::ifstream>();
    std::string opened = name;
    const SourceFileKind kind = sourceFileKind(name);
    if (kind == SourceFileKind::NotRegular) {
        refuseInclude(name, name);
        return false;
    }
    if (kind == SourceFileKind::Regular)
        in->open(name, std::ios::binary);
    if (!in->is_open()) {
        std::string refused;
        const auto search = [&](SearchFile &list) {
            if (!refused.empty())
                return false;
            if (!list.open(name, *in, true)) {
                refused = list.refusedPath();
                return false;
            }
            opened = list.fullPath();
            return true;
        };
        if (!(!system && search(userIncludes)) && !search(systemIncludes)) {
            if (!refused.empty())
                refuseInclude(name, refused);
            else if (m_top)
                error() << "can't access file '" << name << "'\n";
            else {
                ++m_errors;
                *m_out << "can't access file " << name << '\n';
            }
            return false;
        }
    }
    if (m_depth + 1 > maxDepth) {
        error() << "exceeded INCLUDE level limit " << maxDepth << '\n';
        return false;
    }
    const std::string path = fullPath(opened);
    if (m_top && m_top->isFile)
        m_top->file.reset();
    ++m_depth;
    auto source = std::make_unique<Source>();
    source->name = sourceName(path);
    source->isFile = true;
    source->path = opened;
    source->file = std::move(in);
    source->below = std::move(m_top);
    m_top = std::move(source);
    m_ch = 0;
    announce();
    m_includedFiles.insert(path);
    return true;
}

// One line of an included file into m_line, without its line end; false at its end. The file
// is opened again where it was left when an include above it has ended.
bool SourceReader::readFileLine(Source &s)
{
    if (s.ended)
        return false;
    if (!s.file) {
        s.file = std::make_unique<std::ifstream>(s.path, std::ios::binary);
        if (*s.file)
            s.file->seekg(std::streamoff(s.offset));
        if (!*s.file) {
            s.ended = true;
            s.file.reset();
            // The message may stop the run, which drops this source: nothing of it after.
            error() << "can't access file '" << s.path << "'\n";
            return false;
        }
    }
    std::streambuf *buffer = s.file->rdbuf();
    m_line.clear();
    bool any = false;
    for (;;) {
        const int c = buffer->sbumpc();
        if (c == std::char_traits<char>::eof())
            break;
        any = true;
        ++s.offset;
        if (++m_includeBytes > maxIncludeBytes) {
            error() << "exceeded INCLUDE input limit of " << maxIncludeBytes << " bytes\n";
            stopRun();
            return false;
        }
        if (c == '\n')
            break;
        m_line.push_back(char(c));
    }
    if (!any) {
        s.ended = true;
        s.file.reset();
        return false;
    }
    return true;
}

bool SourceReader::rewind(int line)
{
    if (!m_top || !chargeExpansion(m_top->text))
        return false;
    m_top->readPos = 0;
    m_top->line = line;
    m_ch = 0;
    return true;
}

bool SourceReader::replaceText(const std::string &text, int line)
{
    if (!m_top)
        return false;
    m_top->text = text;
    return rewind(line);
}

void SourceReader::setLocation(int line, const std::string &name)
{
    if (!m_top)
        return;
    m_top->line = line;
    m_top->name = sourceName(name);
}

void SourceReader::popSource()
{
    m_top = std::move(m_top->below);
    --m_depth;
    announce();
}

void SourceReader::dropSources()
{
    while (m_top)
        m_top = std::move(m_top->below);
    m_depth = 0;
    m_ch = -1;
    m_kind = TokEndOfInput;
}

// Lines of any length are delivered whole: splitting a long line would silently turn its
// tail into a statement of its own.
bool SourceReader::readLine()
{
    while (m_top) {
        Source &s = *m_top;
        bool read = false;
        if (s.isFile) {
            read = readFileLine(s);
            if (!m_top)
                return false;  // the include bound stopped the run
        } else if (s.readPos < s.text.size()) {
            const size_t end = s.text.find('\n', s.readPos);
            const size_t stop = end == std::string::npos ? s.text.size() : end;
            m_line.assign(s.text, s.readPos, stop - s.readPos);
            s.readPos = end == std::string::npos ? s.text.size() : end + 1;
            read = true;
        }
        if (read) {
            // Text mode: a carriage return before the newline is not part of the line.
            if (!m_line.empty() && m_line.back() == '\r')
                m_line.pop_back();
            const size_t nul = m_line.find('\0');
            if (nul != std::string::npos)
                m_line.resize(nul);
            m_line.push_back('\n');
            return true;
        }
        if (!m_top->below)
            return false;
        popSource();
    }
    return false;
}

void SourceReader::nextCharSlow()
{
    if (m_ch == -1)
        return;
    if (m_ch == 0) {
        if (!readLine()) {
            m_ch = -1;
            return;
        }
        m_pos = 0;
        ++m_top->line;
    }
    m_ch = m_pos < m_line.size() ? (unsigned char)m_line[m_pos++] : 0;
}

int SourceReader::peek() const
{
    return m_pos < m_line.size() ? (unsigned char)m_line[m_pos] : 0;
}

// ---- tokens

void SourceReader::skipRestOfLine()
{
    if (m_kind == TokEndOfLine || m_kind == TokEndOfInput)
        return;
    // The newline goes too, so the next token comes from the next line.
    while (m_ch != '\n' && m_ch != -1 && m_ch != 0)
        nextChar();
    if (m_ch == '\n')
        nextChar();
    m_kind = m_ch == -1 ? TokEndOfInput : TokEndOfLine;
}

std::string SourceReader::takeLineFromToken()
{
    if (m_kind == TokEndOfLine || m_kind == TokEndOfInput)
        return std::string();
    std::string out = m_tokenStart < m_line.size() ? m_line.substr(m_tokenStart) : std::string();
    if (!out.empty() && out.back() == '\n')
        out.pop_back();
    skipRestOfLine();
    return out;
}

std::string SourceReader::readRestOfLine()
{
    std::string out;
    if (m_ch == 0)
        nextChar();
    while (m_ch != -1) {
        if (m_ch == 0)
            break;
        out.push_back(char(m_ch));
        const bool newline = m_ch == '\n';
        nextChar();
        if (newline) {
            m_kind = TokEndOfLine;
            return out;
        }
    }
    m_kind = m_ch == -1 ? TokEndOfInput : TokEndOfLine;
    return out;
}

void SourceReader::readAngleString()
{
    m_text.clear();
    while (m_ch != '>' && m_ch != '\n' && m_ch != -1 && m_ch != 0) {
        m_text.push_back(char(m_ch));
        nextChar();
    }
    if (m_ch == '>')
        nextChar();
    else
        error() << "string not closed at end of line\n";
    m_name = vobjIntern(m_text);
    m_kind = TokString;
}

int SourceReader::nextToken(int mode)
{
    m_previousKind = m_kind;
    m_blankBefore = false;
    for (;;) {
        if (m_ch == 0)
            nextChar();
        const int c = m_ch;
        m_tokenStart = m_pos > 0 ? m_pos - 1 : 0;
        if (c == -1) {
            m_kind = TokEndOfInput;
            return m_kind;
        }
        if (c == ' ' || c == '\t' || c == '\f') {
            while (m_ch == ' ' || m_ch == '\t' || m_ch == '\f')
                nextChar();
            m_blankBefore = true;
            if (mode == LexWhiteSpaceToken) {
                m_kind = TokWhiteSpace;
                return m_kind;
            }
            continue;
        }
        if (c == '\n') {
            nextChar();
            m_kind = TokEndOfLine;
            return m_kind;
        }
        if (c == ';' || (c == '*' && atLineStart()) || (c == '/' && peek() == '/')) {
            while (m_ch != '\n' && m_ch != -1 && m_ch != 0)
                nextChar();
            mode = LexSkipWhiteSpace;
            continue;
        }
        if (c == '/' && peek() == '*') {
            nextChar();
            nextChar();
            for (;;) {
                if (m_ch == -1) {
                    error() << "multi-line comment not closed at end of file\n";
                    m_kind = TokEndOfInput;
                    return m_kind;
                }
                if (m_ch == '*' && peek() == '/') {
                    nextChar();
                    nextChar();
                    break;
                }
                nextChar();
            }
            mode = LexSkipWhiteSpace;
            continue;
        }
        if (isLetter(c)) {
            readIdentifier(mode, false);
            return m_kind;
        }
        if (c == '.') {
            const bool follows = !m_blankBefore && (m_previousKind == TokIdentifier || m_previousKind == TokRParen ||
                                                    m_previousKind == TokRBracket);
            if (follows || !(isIdentChar(peek()))) {
                nextChar();
                m_kind = TokFieldDot;
                return m_kind;
            }
            readIdentifier(mode, true);
            return m_kind;
        }
        if (isDigit(c)) {
            readNumber();
            return m_kind;
        }
        if (c == '$') {
            nextChar();
            if (isLetter(m_ch) || isDigit(m_ch)) {
                readDollarNumber();
            } else {
                m_kind = TokDollar;
            }
            return m_kind;
        }
        if (c == '"') {
            readString();
            return m_kind;
        }
        if (c == '\'') {
            readCharConstant();
            return m_kind;
        }
        nextChar();
        const int n = m_ch;
        const auto two = [&](int kind) {
            nextChar();
            m_kind = kind;
            return kind;
        };
        switch (c) {
        case '<':
            if (n == '<')
                return two(TokShl);
            if (n == '=')
                return two(TokLessEqual);
            if (n == '>')
                return two(TokNotEqual);
            return m_kind = TokLess;
        case '>':
            if (n == '>')
                return two(TokShr);
            if (n == '=')
                return two(TokGreaterEqual);
            return m_kind = TokGreater;
        case '=':
            if (n == '=')
                return two(TokEqual);
            return m_kind = TokAssign;
        case '!':
            if (n == '=')
                return two(TokNotEqual);
            return m_kind = TokBang;
        case '&':
            if (n == '&')
                return two(TokLogicalAnd);
            return m_kind = TokAmpersand;
        case '|':
            if (n == '|')
                return two(TokLogicalOr);
            return m_kind = TokBar;
        case ':':
            if (n == ':')
                return two(TokDoubleColon);
            return m_kind = TokColon;
        case '~': return m_kind = TokTilde;
        case '(': return m_kind = TokLParen;
        case ')': return m_kind = TokRParen;
        case '[': return m_kind = TokLBracket;
        case ']': return m_kind = TokRBracket;
        case '*': return m_kind = TokStar;
        case '/': return m_kind = TokSlash;
        case '%': return m_kind = TokPercent;
        case '+': return m_kind = TokPlus;
        case '-': return m_kind = TokMinus;
        case '^': return m_kind = TokCaret;
        case '#': return m_kind = TokHash;
        case '@': return m_kind = TokAt;
        case ',': return m_kind = TokComma;
        default:
            error() << "bad character '" << char(c) << "'\n";
            mode = LexSkipWhiteSpace;
            continue;
        }
    }
}

void SourceReader::readIdentifier(int mode, bool dotName)
{
    m_text.clear();
    if (dotName) {
        m_text.push_back('.');
        nextChar();
    }
    bool tooLong = false;
    const auto take = [&] {
        if (m_text.size() < size_t(maxIdentifierLength))
            m_text.push_back(char(m_ch));
        else
            tooLong = true;
        nextChar();
    };
    for (;;) {
        if (isIdentChar(m_ch)) {
            // The current character and the rest of its run, taken from the line at once: a
            // character read ahead is the one before m_pos, and the run ends within the line.
            // The line's text ends in its terminating NUL, which is no name character.
            const char *const line = m_line.data();
            const size_t start = m_pos - 1;
            size_t end = m_pos;
            while (identChars.is[static_cast<unsigned char>(line[end])])
                ++end;
            const size_t room = size_t(maxIdentifierLength) > m_text.size() ? size_t(maxIdentifierLength) - m_text.size() : 0;
            if (end - start > room)
                tooLong = true;
            m_text.append(line + start, std::min(end - start, room));
            m_pos = end;
            m_ch = (unsigned char)m_line[end - 1];
            nextChar();
            continue;
        }
        if ((mode == LexDottedNames || (dotName && mode == LexWhiteSpaceToken)) && m_ch == '.' && isIdentChar(peek())) {
            take();
            continue;
        }
        break;
    }
    if (dotName && m_ch == '.' && mode != LexDottedNames)
        take();
    if (tooLong)
        error() << "identifier longer than " << maxIdentifierLength << " characters\n";
    const auto length = static_cast<std::uint32_t>(m_text.size());
    std::uint64_t first = 0, last = 0;
    nameTextWords(m_text.data(), length, &first, &last);
    RecentName &recent = m_recentNames[((first ^ (last * 0xC2B2AE3D27D4EB4FULL)) + length) * 0x9E3779B97F4A7C15ULL >> 56];
    if (!recent.name || recent.first != first || recent.last != last || recent.length != length ||
        (length > 16 && vobjNameView(recent.name) != std::string_view(m_text)))
        recent = {first, last, length, vobjIntern(m_text)};
    m_name = recent.name;
    m_kind = TokIdentifier;
}

void SourceReader::readNumber()
{
    // Most numbers are plain decimal: a run of digits that no letter or '.' follows is read
    // from the line at once (the current character is the one before m_pos, and the line's
    // text ends in its terminating NUL).
    if (isDigit(m_ch) && m_pos > 0) {
        const char *const line = m_line.data();
        const size_t start = m_pos - 1;
        size_t end = m_pos;
        while (isDigit(static_cast<unsigned char>(line[end])))
            ++end;
        const int after = static_cast<unsigned char>(line[end]);
        if (end - start <= size_t(maxNumberLength) && !isLetter(after) && after != '.') {
            uint32_t value = 0;
            for (size_t i = start; i < end; ++i)
                value = value * 10 + uint32_t(line[i] - '0');
            m_pos = end;
            m_ch = static_cast<unsigned char>(line[end - 1]);
            nextChar();
            m_number = int32_t(value);
            m_kind = TokInteger;
            return;
        }
    }
    std::string t;
    bool tooLong = false;
    while (isLetter(m_ch) || isDigit(m_ch)) {
        const char up = char(m_ch >= 'a' && m_ch <= 'z' ? m_ch - 32 : m_ch);
        if (t.size() < size_t(maxNumberLength)) {
            t.push_back(up);
        } else {
            tooLong = true;
            t.back() = up;
        }
        nextChar();
    }
    if (tooLong)
        error() << "numeric literal too long; maximum " << maxNumberLength << " characters\n";

    const std::string whole = t;
    while (!t.empty() && (t.back() == 'U' || t.back() == 'L'))
        t.pop_back();
    int radix = 10;
    const auto starts = [&](const char *p) { return t.size() >= 2 && t[0] == p[0] && t[1] == p[1]; };
    if (starts("0X") || starts("0H")) {
        radix = 16;
        t.erase(0, 2);
    } else if (!t.empty() && (t.back() == 'Q' || t.back() == 'O')) {
        radix = 8;
        t.pop_back();
    } else if (!t.empty() && t.back() == 'B') {
        radix = 2;
        t.pop_back();
    } else if (!t.empty() && (t.back() == 'H' || t.back() == 'X')) {
        radix = 16;
        t.pop_back();
    } else if (starts("0Q") || starts("0O")) {
        radix = 8;
        t.erase(0, 2);
    } else if (starts("0B")) {
        radix = 2;
        t.erase(0, 2);
    } else {
        if (!t.empty() && t.back() == 'D')
            t.pop_back();
        if (m_ch == '.' && whole.find_first_not_of("0123456789") == std::string::npos) {
            // A floating constant: digits, '.', then letters, digits and signs.
            std::string f = whole;
            f.push_back('.');
            nextChar();
            while (isLetter(m_ch) || isDigit(m_ch) || m_ch == '+' || m_ch == '-') {
                if (f.size() < size_t(maxNumberLength))
                    f.push_back(char(m_ch >= 'a' && m_ch <= 'z' ? m_ch - 32 : m_ch));
                nextChar();
            }
            size_t letter = f.find('F');
            m_kind = TokFloatF;
            if (letter == std::string::npos) {
                letter = f.find('D');
                m_kind = TokFloatD;
            }
            m_real = 0;
            if (letter == std::string::npos) {
                error() << "`F' or `D' required to type floating-point constant\n";
                m_kind = TokFloatD;
                return;
            }
            std::string exponent = f.substr(letter + 1);
            if (exponent.empty() || exponent == "+" || exponent == "-")
                exponent += "0";
            const std::string text = f.substr(0, letter) + "E" + exponent;
            errno = 0;
            char *end = nullptr;
            m_real = std::strtod(text.c_str(), &end);
            if (*end != '\0' || errno == ERANGE)
                error() << "error in floating-point constant\n";
            return;
        }
    }
    uint32_t value = 0;
    bool bad = t.empty();
    for (char ch : t) {
        const int digit = isDigit(ch) ? ch - '0' : ch - 'A' + 10;
        if (digit >= radix)
            bad = true;
        value = value * uint32_t(radix) + uint32_t(digit);
    }
    if (bad)
        error() << "badly-formed numeric literal\n";
    m_number = int32_t(value);
    m_kind = TokInteger;
}

void SourceReader::readDollarNumber()
{
    uint32_t value = 0;
    bool bad = false;
    while (isLetter(m_ch) || isDigit(m_ch)) {
        const int up = m_ch >= 'a' && m_ch <= 'z' ? m_ch - 32 : m_ch;
        const int digit = isDigit(up) ? up - '0' : up - 'A' + 10;
        if (digit >= 16)
            bad = true;
        value = value * 16 + uint32_t(digit);
        nextChar();
    }
    if (bad)
        error() << "badly-formed numeric literal\n";
    m_number = int32_t(value);
    m_kind = TokInteger;
}

int SourceReader::readEscape()
{
    // The backslash is current.
    nextChar();
    const int c = m_ch;
    const auto hexDigit = [](int ch) {
        if (isDigit(ch))
            return ch - '0';
        if (ch >= 'a' && ch <= 'f')
            return ch - 'a' + 10;
        if (ch >= 'A' && ch <= 'F')
            return ch - 'A' + 10;
        return -1;
    };
    switch (c) {
    case '"': case '\'': case '?': case '\\': nextChar(); return c;
    case 'a': nextChar(); return 7;
    case 'b': nextChar(); return 8;
    case 'f': nextChar(); return 12;
    case 'n': nextChar(); return 10;
    case 'r': nextChar(); return 13;
    case 't': nextChar(); return 9;
    case 'v': nextChar(); return 11;
    case '0': {
        nextChar();
        int value = 0;
        for (int i = 0; i < 3 && m_ch >= '0' && m_ch <= '7'; ++i) {
            value = value * 8 + (m_ch - '0');
            nextChar();
        }
        return value & 0xFF;
    }
    case 'x': {
        nextChar();
        int value = 0;
        int digits = 0;
        while (digits < 2 && hexDigit(m_ch) >= 0) {
            value = value * 16 + hexDigit(m_ch);
            ++digits;
            nextChar();
        }
        if (!digits)
            error() << "bad hexadecimal escape sequence\n";
        return value;
    }
    default:
        if (c == '\n' || c == -1 || c == 0) {
            error() << "unsupported escape sequence \\\n";
            return '\\';
        }
        error() << "unsupported escape sequence \\" << char(c) << '\n';
        nextChar();
        return c;
    }
}

void SourceReader::readString()
{
    nextChar();
    m_text.clear();
    for (;;) {
        if (m_ch == '"') {
            nextChar();
            break;
        }
        if (m_ch == '\n' || m_ch == -1 || m_ch == 0) {
            error() << "string not closed at end of line\n";
            break;
        }
        if (m_ch == '\\') {
            m_text.push_back(char(readEscape()));
            continue;
        }
        m_text.push_back(char(m_ch));
        nextChar();
    }
    m_name = vobjIntern(m_text);
    m_kind = TokString;
}

void SourceReader::readCharConstant()
{
    nextChar();
    int value = 0;
    if (m_ch == '\\') {
        value = readEscape();
    } else if (m_ch != '\n' && m_ch != -1 && m_ch != 0) {
        value = m_ch;
        nextChar();
    }
    if (m_ch == '\'') {
        nextChar();
    } else {
        error() << "unterminated character constant\n";
        if (m_ch != '\n' && m_ch != -1 && m_ch != 0)
            nextChar();
    }
    m_number = int32_t(int8_t(uint8_t(value)));
    m_kind = TokInteger;
}
