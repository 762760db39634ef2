// Token scanning over a stack of texts. The rules are matched anchored at the cursor, never by
// searching ahead, so lexing stays linear in the length of the input.
#include "core/Lexer.h"

#include "core/ParserException.h"
#include "core/IntegerText.h"

namespace {

// Matching skips the engine's validity check of the whole subject, which it would otherwise
// repeat for every token and make lexing quadratic. The check is made once here instead: an
// unpaired surrogate, which the engine must never see unchecked, becomes U+FFFD.
QString withValidSurrogates(QString text)
{
    const qsizetype size = text.size();
    for (qsizetype i = 0; i < size; ++i) {
        const QChar c = text.at(i);
        if (c.isHighSurrogate() && i + 1 < size && text.at(i + 1).isLowSurrogate())
            ++i;
        else if (c.isSurrogate())
            text[i] = QChar::ReplacementCharacter;
    }
    return text;
}

const QRegularExpression::MatchOptions anchoredMatch =
    QRegularExpression::AnchorAtOffsetMatchOption |
    QRegularExpression::DontCheckSubjectStringMatchOption;

} // namespace

Lexer::Lexer() = default;

Lexer::~Lexer() = default;

void Lexer::addRule(const QString &ruleText, int kind, int precedence)
{
    m_rules.push_back(LexerRule{QRegularExpression(ruleText), kind, precedence});
    m_compiled = false;
}

QByteArray Lexer::substitute(const QByteArray &)
{
    return QByteArray();
}

// A rule that the engine refuses never matches.
void Lexer::compileRules()
{
    m_compiled = true;
    m_matchers.clear();
    for (const LexerRule &rule : m_rules)
        m_matchers.push_back(rule.pattern.isValid() ? LexerPattern::compile(rule.pattern.pattern())
                                                    : std::nullopt);
    for (char16_t c = 0; c < 128; ++c) {
        std::vector<int> &candidates = m_candidates[c];
        candidates.clear();
        for (size_t i = 0; i < m_rules.size(); ++i) {
            if (m_rules[i].pattern.isValid() && (!m_matchers[i] || m_matchers[i]->canStartWith(QChar(c))))
                candidates.push_back(int(i));
        }
    }
}

// Length of the rule's match exactly at position, or -1.
int Lexer::matchLength(int rule, const QString &text, int position) const
{
    if (const std::optional<LexerPattern> &matcher = m_matchers[rule])
        return matcher->matchAt(text, position);
    const QRegularExpression &pattern = m_rules[rule].pattern;
    if (!pattern.isValid())
        return -1;
    QRegularExpressionMatch match =
        pattern.match(text, position, QRegularExpression::NormalMatch, anchoredMatch);
    return match.hasMatch() ? int(match.capturedLength(0)) : -1;
}

// Returns the kind of the token scanned, or -1 when a substitution text was pushed and the
// caller has to read on from it.
int Lexer::scan()
{
    if (!m_compiled)
        compileRules();
    const QString &text = m_texts.back();
    const int position = m_positions.back();
    // An empty match is no token: it would never move the cursor.
    int rule = -1;
    int length = 0;
    const char16_t first = text.at(position).unicode();
    if (first < 128) {
        for (int candidate : m_candidates[first]) {
            length = matchLength(candidate, text, position);
            if (length > 0) {
                rule = candidate;
                break;
            }
        }
    } else {
        for (size_t i = 0; i < m_rules.size(); ++i) {
            length = matchLength(int(i), text, position);
            if (length > 0) {
                rule = int(i);
                break;
            }
        }
    }
    if (rule < 0)
        throw ParserException(QStringLiteral("unrecognised token: ") + text.mid(position));

    m_tokenText = text.mid(position, length);
    m_tokenPrecedence = m_rules[rule].precedence;
    m_positions.back() = position + length;
    const int kind = m_rules[rule].kind;
    if (kind != IdentifierKind)
        return kind;
    QByteArray replacement = substitute(m_tokenText.toUtf8());
    if (replacement.isNull())
        return kind;
    m_texts.append(withValidSurrogates(QString::fromUtf8(replacement)));
    m_positions.push_back(0);
    return -1;
}

void Lexer::setText(const QString &text)
{
    m_texts.clear();
    m_positions.clear();
    m_texts.append(withValidSurrogates(text));
    m_positions.push_back(0);
    advance();
}

void Lexer::advance()
{
    for (;;) {
        if (m_texts.isEmpty()) {
            m_tokenKind = 0;
            m_tokenPrecedence = 10;
            return;
        }
        if (m_positions.back() >= m_texts.back().size()) {
            if (m_texts.size() == 1) {
                // Nothing follows, so no binary level may take the end for an operator.
                m_tokenKind = 0;
                m_tokenPrecedence = 10;
                return;
            }
            m_texts.removeLast();
            m_positions.pop_back();
            continue;
        }
        const int kind = scan();
        if (kind < 0 || kind == WhiteSpaceKind)
            continue;
        m_tokenKind = kind;
        return;
    }
}

Lexer::State Lexer::saveState() const
{
    return State{m_tokenKind, m_tokenPrecedence, m_positions, m_texts, m_tokenText};
}

void Lexer::restoreState(const State &state)
{
    m_tokenKind = state.tokenKind;
    m_tokenPrecedence = state.tokenPrecedence;
    m_positions = state.positions;
    m_texts = state.texts;
    m_tokenText = state.tokenText;
}

qint64 Lexer::tokenInteger() const
{
    return parseIntegerLiteral(m_tokenText.toLatin1().constData());
}

// The token is digits, a point and digits, which the C locale reads the same everywhere; the
// C library's conversion would follow the user's locale and read "1.5" as 1 under a comma one.
double Lexer::tokenFloat() const
{
    return m_tokenText.toDouble();
}
