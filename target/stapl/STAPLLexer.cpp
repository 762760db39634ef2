// The STAPL lexer: words are upper-cased and looked up in the keyword table, numbers are
// decimal, "#" and "$" start bit-vector literals whose digits may be separated by white space,
// strings end at their quote or the line, an apostrophe starts a comment.
#include "target/stapl/STAPLPlayer.h"

#include <cctype>

using namespace stapl;

void STAPLPlayer::nextChar()
{
    for (;;) {
        if (m_position >= m_text.size()) {
            m_char = QChar(0);
            ++m_position;
            return;
        }
        m_char = m_text.at(m_position++);
        // A carriage return is passed over, so CR LF counts as one line end.
        if (m_char == QLatin1Char('\r'))
            continue;
        if (m_char == QLatin1Char('\n'))
            ++m_line;
        return;
    }
}

void STAPLPlayer::reportError(const QString &message)
{
    ++m_errors;
    m_log.addDiagnosticLine(QStringLiteral("%1(%2): error: %3").arg(m_path).arg(m_line).arg(message));
}

bool STAPLPlayer::accept(int code)
{
    if (m_token != code)
        return false;
    nextToken();
    return true;
}

bool STAPLPlayer::acceptText(int code, QString &text)
{
    if (m_token != code) {
        text.clear();
        return false;
    }
    text = m_tokenText;
    nextToken();
    return true;
}

void STAPLPlayer::scanDecimal()
{
    uint32_t value = 0;
    while (m_char.isDigit() && m_char.unicode() < 128) {
        value = value * 10 + uint32_t(m_char.unicode() - '0');
        nextChar();
    }
    m_number = int32_t(value);
}

namespace {
bool isBlank(QChar c) { return c == QLatin1Char(' ') || c == QLatin1Char('\t') || c == QLatin1Char('\v') || c == QLatin1Char('\n'); }
} // namespace

void STAPLPlayer::scanBinaryVector()
{
    m_bits.clear();
    for (;;) {
        if (m_char == QLatin1Char('0') || m_char == QLatin1Char('1'))
            m_bits.push_back(m_char == QLatin1Char('1') ? 1 : 0);
        else if (!isBlank(m_char))
            return;
        nextChar();
    }
}

void STAPLPlayer::scanHexVector()
{
    // Element i is bit i of the whole number: the last digit gives elements 0 to 3.
    std::vector<int> digits;
    for (;;) {
        const ushort c = m_char.unicode();
        const int digit = c >= '0' && c <= '9' ? c - '0' : c >= 'a' && c <= 'f' ? c - 'a' + 10 : c >= 'A' && c <= 'F' ? c - 'A' + 10 : -1;
        if (digit >= 0)
            digits.push_back(digit);
        else if (!isBlank(m_char))
            break;
        nextChar();
    }
    m_bits.clear();
    m_bits.reserve(digits.size() * 4);
    for (auto digit = digits.rbegin(); digit != digits.rend(); ++digit)
        for (int bit = 0; bit < 4; ++bit)
            m_bits.push_back((*digit >> bit) & 1);
}

int STAPLPlayer::nextToken()
{
    for (;;) {
        const ushort c = m_char.unicode();
        if (c == 0)
            return m_token = End;
        if (c == ' ' || c == '\t' || c == '\v' || c == '\n') {
            nextChar();
            continue;
        }
        if (c == '\'') {
            while (m_char.unicode() != 0 && m_char != QLatin1Char('\n'))
                nextChar();
            continue;
        }
        if (c < 128 && std::isalpha(c)) {
            m_tokenText.clear();
            while (m_char.unicode() < 128 && (std::isalnum(m_char.unicode()) || m_char == QLatin1Char('_') || m_char == QLatin1Char('$'))) {
                m_tokenText += m_char.toUpper();
                nextChar();
            }
            const auto &keywords = keywordTable();
            const auto found = keywords.find(m_tokenText);
            return m_token = found != keywords.end() ? found->second : Identifier;
        }
        if (c < 128 && std::isdigit(c)) {
            scanDecimal();
            return m_token = Number;
        }
        if (c == '#' || c == '$') {
            nextChar();
            if (c == '#')
                scanBinaryVector();
            else
                scanHexVector();
            return m_token = BitVector;
        }
        if (c == '"') {
            m_tokenText.clear();
            nextChar();
            while (m_char.unicode() != 0 && m_char != QLatin1Char('"') && m_char != QLatin1Char('\n')) {
                m_tokenText += m_char;
                nextChar();
            }
            if (m_char == QLatin1Char('"'))
                nextChar();
            return m_token = String;
        }
        nextChar();
        const ushort n = m_char.unicode();
        struct Pair {
            char first, second;
            int code;
        };
        static const Pair pairs[] = {{'=', '=', Equal}, {'!', '=', NotEqual}, {'<', '=', LessEqual}, {'>', '=', GreaterEqual},
                                     {'<', '<', ShiftLeft}, {'>', '>', ShiftRight}, {'&', '&', LogicalAnd},
                                     {'|', '|', LogicalOr}, {'.', '.', Range}};
        for (const Pair &p : pairs)
            if (c == ushort(p.first) && n == ushort(p.second)) {
                nextChar();
                return m_token = p.code;
            }
        static const char singles[] = ";=,[]()*/+-%&|!~^<>:";
        static const int codes[] = {Semicolon, Assign, Comma, LeftBracket, RightBracket, LeftParen, RightParen, Times, Divide,
                                    Plus, Minus, Modulo, BitAnd, BitOr, Not, Complement, Xor, Less, Greater, Colon};
        for (int i = 0; singles[i]; ++i)
            if (c == ushort(singles[i]))
                return m_token = codes[i];
        reportError(QStringLiteral("bad character ignored"));
    }
}
