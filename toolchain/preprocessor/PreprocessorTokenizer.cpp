// Cuts the current source into preprocessing tokens one logical line at a time: names,
// numbers, strings, punctuators, new lines, with splices and comments settled on the way.
#include "toolchain/preprocessor/PreprocessorInternal.h"

#include <cstring>

namespace {

constexpr std::size_t none = static_cast<std::size_t>(-1);

struct CharClasses {
    bool identStart[256] = {};
    bool ident[256] = {};
    bool digit[256] = {};
    bool numberBody[256] = {};
    // What a line may hold to come out as it stands: no splice, quote, comment start, CR,
    // form feed or vertical tab, nothing outside ASCII ('%' is left out for its digraphs,
    // ';' for the assembler's comments).
    bool plain[256] = {};
    CharClasses()
    {
        for (int c = 0; c < 256; ++c) {
            const bool letter = (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z');
            const bool dig = c >= '0' && c <= '9';
            identStart[c] = letter || c == '_';
            ident[c] = letter || dig || c == '_';
            digit[c] = dig;
            numberBody[c] = letter || dig || c == '.';
            plain[c] = ident[c] || c == ' ' || c == '\t';
        }
        for (const char *p = ",.:@+-()&#[]*<>=!|^~?${}"; *p; ++p)
            plain[static_cast<unsigned char>(*p)] = true;
    }
};

const CharClasses classes;

PpToken endOfFileToken()
{
    PpToken t;
    t.text = "";
    t.kind = PpKind::EndOfFile;
    return t;
}

} // namespace

// The byte at p, refilling the buffer when p reaches the end of the data; -1 at the end
// of the source.
int Preprocessor::byteAt(std::size_t p)
{
    PpSource &s = *m_src;
    while (p >= s.dataEnd) {
        if (!fillBuffer(s))
            return -1;
    }
    return static_cast<unsigned char>(s.buffer[p]);
}

// The character at p once line splices there are removed. A splice inside a token moves the
// token's first part up against the continuation, so token texts stay contiguous.
int Preprocessor::charAt(std::size_t &p, std::size_t *tokenStart)
{
    PpSource &s = *m_src;
    for (;;) {
        const int c = byteAt(p);
        if (c != '\\' || byteAt(p + 1) != '\n')
            return c;
        if (tokenStart != nullptr && *tokenStart != none) {
            if (*tokenStart < p)
                std::memmove(s.buffer + *tokenStart + 2, s.buffer + *tokenStart, p - *tokenStart);
            *tokenStart += 2;
        }
        p += 2;
        ++s.linesConsumed;
    }
}

void Preprocessor::noteMacroName(std::string_view name)
{
    const unsigned char c0 = name[0];
    const std::uint32_t bit = name.size() == 1 ? 1u : 1u << (static_cast<unsigned char>(name[1]) & 31);
    m_filter[c0 & 63] |= bit;
}

bool Preprocessor::isMacroCandidate(const PpToken &t) const
{
    const unsigned char c0 = t.text[0];
    const std::uint32_t bit = t.length == 1 ? 1u : 1u << (static_cast<unsigned char>(t.text[1]) & 31);
    return (m_filter[c0 & 63] & bit) != 0;
}

bool Preprocessor::readTokens(PpRow &row, bool freshLine)
{
    PpSource &s = *m_src;
    if (freshLine) {
        row.clear();
        s.linesConsumed = 0;
        if (s.isFile && s.pos > shiftPoint) {
            std::memmove(s.buffer, s.buffer + s.pos, s.dataEnd - s.pos + 4);
            s.dataEnd -= s.pos;
            s.pos = 0;
        }
        s.keep = s.pos;
    }
    const std::size_t lineStart = row.size();
    bool candidate = false;
    char space = 0;
    std::size_t p = s.pos;

    auto push = [&](std::size_t start, std::size_t end, PpKind kind) {
        PpToken t;
        t.text = s.buffer + start;
        t.length = static_cast<std::uint32_t>(end - start);
        t.kind = kind;
        t.space = space;
        row.push_back(t);
        space = 0;
        s.keep = end;
    };

    for (;;) {
        int c = charAt(p, nullptr);
        switch (c) {
        case ' ':
        case '\t':
        case '\v':
            space = static_cast<char>(c);
            ++p;
            continue;
        case '\n':
            push(p, p + 1, PpKind::NewLine);
            ++p;
            ++s.linesConsumed;
            s.pos = p;
            return candidate;
        case -1:
            if (row.size() > lineStart) {
                if (s.isFile)
                    warning("no newline at end of file");
                static const char newline[] = "\n";
                PpToken t;
                t.text = newline;
                t.length = 1;
                t.kind = PpKind::NewLine;
                row.push_back(t);
                ++s.linesConsumed;
            } else {
                row.push_back(endOfFileToken());
            }
            s.pos = p;
            return candidate;
        default:
            break;
        }

        std::size_t start = p;
        std::size_t q = p + 1;
        auto next = [&]() { return charAt(q, &start); };

        // Comments count as white space.
        if (c == '/' || (c == ';' && !m_cMode)) {
            const int c2 = c == '/' ? next() : '/';
            if (c2 == '*') {
                p = q + 1;
                for (;;) {
                    const int d = charAt(p, nullptr);
                    if (d < 0) {
                        warning("end of file inside comment");
                        break;
                    }
                    if (d == '\n') {
                        ++s.linesConsumed;
                    } else if (d == '*') {
                        std::size_t r = p + 1;
                        if (charAt(r, nullptr) == '/') {
                            p = r + 1;
                            break;
                        }
                        p = r;
                        continue;
                    }
                    ++p;
                    if (s.isFile && p > commentShiftPoint && p - s.keep > readBlockSize) {
                        // Keep the tokens of this line, drop the comment read so far.
                        std::memmove(s.buffer + s.keep, s.buffer + p, s.dataEnd - p + 4);
                        s.dataEnd -= p - s.keep;
                        p = s.keep;
                    }
                }
                space = ' ';
                continue;
            }
            if (c2 == '/') {
                // A line comment: to the new line, which stays for the next round.
                p = c == '/' ? q + 1 : p + 1;
                for (;;) {
                    const int d = charAt(p, nullptr);
                    if (d < 0) {
                        if (s.isFile)
                            warning("no newline at end of file");
                        static const char newline[] = "\n";
                        PpToken t;
                        t.text = newline;
                        t.length = 1;
                        t.kind = PpKind::NewLine;
                        t.space = ' ';
                        row.push_back(t);
                        ++s.linesConsumed;
                        s.pos = p;
                        return candidate;
                    }
                    if (d == '\n')
                        break;
                    ++p;
                }
                space = ' ';
                continue;
            }
        }

        const unsigned char uc = static_cast<unsigned char>(c);
        if (classes.identStart[uc]) {
            if (c == 'L') {
                const int c2 = next();
                if (c2 == '"' || c2 == '\'') {
                    c = c2;
                    p = q;  // the quote; the token still starts at 'L'
                    goto quoted;
                }
            }
            for (;;) {
                const unsigned char d = static_cast<unsigned char>(s.buffer[q]);
                if (classes.ident[d]) {
                    ++q;
                    continue;
                }
                if (d == '\\' || q >= s.dataEnd) {
                    const int e = charAt(q, &start);
                    if (e >= 0 && classes.ident[e]) {
                        ++q;
                        continue;
                    }
                }
                break;
            }
            push(start, q, PpKind::Name);
            const PpToken &t = row.back();
            if (isMacroCandidate(t))
                candidate = true;
            p = q;
            continue;
        }

        if (classes.digit[uc] || c == '.') {
            if (c == '.') {
                const int c2 = next();
                if (!classes.digit[static_cast<unsigned char>(c2 < 0 ? 0 : c2)]) {
                    if (c2 == '.') {
                        std::size_t r = q + 1;
                        if (charAt(r, &start) == '.') {
                            push(start, r + 1, PpKind::Ellipsis);
                            p = r + 1;
                        } else {
                            push(start, q + 1, PpKind::Other);
                            p = q + 1;
                        }
                    } else {
                        push(start, q, PpKind::Dot);
                        p = q;
                    }
                    continue;
                }
            }
            int prev = c;
            for (;;) {
                int d = static_cast<unsigned char>(s.buffer[q]);
                if (d == '\\' || q >= s.dataEnd)
                    d = charAt(q, &start);
                if (d >= 0 && (classes.numberBody[d] || ((d == '+' || d == '-') && (prev == 'e' || prev == 'E')))) {
                    prev = d;
                    ++q;
                    continue;
                }
                break;
            }
            push(start, q, PpKind::Number);
            p = q;
            continue;
        }

        if (c == '"' || c == '\'') {
        quoted:
            const int quote = c;
            q = p + 1;
            for (;;) {
                const int d = charAt(q, &start);
                if (d < 0)
                    fatal("end of file in string or character constant");
                if (d == quote) {
                    ++q;
                    break;
                }
                if (d == '\n') {
                    error("unterminated string or character constant");
                    break;
                }
                if (d == '\\') {
                    ++q;
                    const int e = charAt(q, &start);
                    if (e < 0)
                        fatal("end of file in string or character constant");
                    if (e == '\n') {
                        error("unterminated string or character constant");
                        break;
                    }
                }
                ++q;
            }
            push(start, q, quote == '"' ? PpKind::String : PpKind::CharConst);
            p = q;
            continue;
        }

        // Punctuators, longest match first.
        PpKind kind = PpKind::Other;
        std::size_t end = q;  // after the character, past any splice a comment check looked at
        auto take = [&](int want, PpKind k) {
            std::size_t r = end;
            if (charAt(r, &start) == want) {
                end = r + 1;
                kind = k;
                return true;
            }
            end = r;
            return false;
        };
        switch (c) {
        case '[': kind = PpKind::LBracket; break;
        case ']': kind = PpKind::RBracket; break;
        case '(': kind = PpKind::LParen; break;
        case ')': kind = PpKind::RParen; break;
        case '{': kind = PpKind::LBrace; break;
        case '}': kind = PpKind::RBrace; break;
        case ',': kind = PpKind::Comma; break;
        case '?': kind = PpKind::Question; break;
        case ':': kind = PpKind::Colon; break;
        case '~': kind = PpKind::Tilde; break;
        case ';': kind = PpKind::Semicolon; break;
        case '-':
            kind = PpKind::Minus;
            take('-', PpKind::MinusMinus) || take('=', PpKind::MinusAssign) || take('>', PpKind::Arrow);
            break;
        case '+':
            kind = PpKind::Plus;
            take('+', PpKind::PlusPlus) || take('=', PpKind::PlusAssign);
            break;
        case '<':
            kind = PpKind::Less;
            if (take('<', PpKind::ShiftLeft))
                take('=', PpKind::ShiftLeftAssign);
            else
                take('=', PpKind::LessEqual);
            break;
        case '>':
            kind = PpKind::Greater;
            if (take('>', PpKind::ShiftRight))
                take('=', PpKind::ShiftRightAssign);
            else
                take('=', PpKind::GreaterEqual);
            break;
        case '=':
            kind = PpKind::Assign;
            take('=', PpKind::Equal);
            break;
        case '!':
            kind = PpKind::Not;
            take('=', PpKind::NotEqual);
            break;
        case '&':
            kind = PpKind::And;
            take('&', PpKind::AndAnd) || take('=', PpKind::AndAssign);
            break;
        case '|':
            kind = PpKind::Or;
            take('|', PpKind::OrOr) || take('=', PpKind::OrAssign);
            break;
        case '#':
            kind = PpKind::Hash;
            take('#', PpKind::HashHash);
            break;
        case '%':
            kind = PpKind::Percent;
            take('=', PpKind::PercentAssign) || take(':', PpKind::Hash);
            break;
        case '*':
            kind = PpKind::Star;
            take('=', PpKind::StarAssign);
            break;
        case '/':
            kind = PpKind::Slash;
            take('=', PpKind::SlashAssign);
            break;
        case '^':
            kind = PpKind::Caret;
            take('=', PpKind::CaretAssign);
            break;
        default:
            break;
        }
        push(start, end, kind);
        p = end;
    }
}

// Most lines of a large source are neither directives nor hold a macro's name: such a line,
// whole in the buffer, comes out as writeRow would write its tokens (each run of blanks as
// its last blank) without being cut into them. False leaves everything to readTokens.
bool Preprocessor::copyPlainLine()
{
    PpSource &s = *m_src;
    const char *const begin = s.buffer + s.pos;
    const char *const end = s.buffer + s.dataEnd;
    const char *const newline = static_cast<const char *>(std::memchr(begin, '\n', std::size_t(end - begin)));
    if (!newline)
        return false;
    const char *p = begin;
    while (p < newline && (*p == ' ' || *p == '\t'))
        ++p;
    if (p < newline && *p == '#')
        return false;
    // Whether a run of blanks has to shrink to its last blank; most lines have none.
    bool blankRun = p - begin > 1;
    // The tokens' bounds as readTokens finds them, for the names among them.
    while (p < newline) {
        const unsigned char c = static_cast<unsigned char>(*p);
        if (!classes.plain[c] && !(c == ';' && m_cMode))
            return false;
        if (classes.identStart[c]) {
            const char *q = p + 1;
            while (classes.ident[static_cast<unsigned char>(*q)])
                ++q;
            PpToken t;
            t.text = p;
            t.length = static_cast<std::uint32_t>(q - p);
            if (isMacroCandidate(t))
                return false;
            p = q;
        } else if (classes.digit[c] || (c == '.' && classes.digit[static_cast<unsigned char>(p[1])])) {
            int prev = c;
            const char *q = p + 1;
            for (;; ++q) {
                const unsigned char d = static_cast<unsigned char>(*q);
                if (!classes.numberBody[d] && !((d == '+' || d == '-') && (prev == 'e' || prev == 'E')))
                    break;
                prev = d;
            }
            p = q;
        } else {
            if ((c == ' ' || c == '\t') && (p[1] == ' ' || p[1] == '\t'))
                blankRun = true;
            ++p;
        }
    }
    m_lineText.reset();
    chargeOutput(m_skipLevel != 0 ? 1 : std::size_t(newline - begin) + 1);
    if (m_skipLevel != 0) {
        m_output += '\n';
    } else if (!blankRun) {
        m_output.append(begin, std::size_t(newline - begin) + 1);
    } else {
        const std::size_t start = m_output.size();
        m_output.resize(start + std::size_t(newline - begin) + 1);
        char *out = m_output.data() + start;
        for (const char *q = begin; q <= newline; ++q) {
            const bool blank = *q == ' ' || *q == '\t';
            if (!blank || (q[1] != ' ' && q[1] != '\t'))
                *out++ = *q;
        }
        m_output.resize(std::size_t(out - m_output.data()));
    }
    s.pos = s.keep = std::size_t(newline - s.buffer) + 1;
    s.linesConsumed = 1;
    return true;
}

void Preprocessor::tokenizeText(const char *sourceName, std::string_view text, PpRow &row)
{
    pushTextSource(sourceName, text);
    PpRow part;
    readTokens(part, true);
    while (!part.empty() && (part.back().is(PpKind::NewLine) || part.back().is(PpKind::EndOfFile)))
        part.pop_back();
    popSource();
    row.insert(row.end(), part.begin(), part.end());
}
