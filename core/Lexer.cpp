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

// A rule that the engine refuses never matches. Rules with capture groups of their own keep
// the rule-by-rule search, since their back-references would count groups differently inside
// the combined pattern.
void Lexer::compileRules()
{
    m_compiled = true;
    m_ruleGroups.assign(m_rules.size(), 0);
    m_useCombined = true;
    QString combined;
    int group = 0;
    for (size_t i = 0; i < m_rules.size(); ++i) {
        const QRegularExpression &pattern = m_rules[i].pattern;
        if (!pattern.isValid())
            continue;
        if (pattern.captureCount() > 0) {
            m_useCombined = false;
            return;
        }
        if (!combined.isEmpty())
            combined += u'|';
        combined += QStringLiteral("((?:") + pattern.pattern() + QStringLiteral("))");
        m_ruleGroups[i] = ++group;
    }
    m_combined = QRegularExpression(combined);
    m_combined.optimize();
    if (!m_combined.isValid())
        m_useCombined = false;
}

bool Lexer::matchRuleAt(int rule, const QString &text, int position, int *length) const
{
    const QRegularExpression &pattern = m_rules[rule].pattern;
    if (!pattern.isValid())
        return false;
    QRegularExpressionMatch match =
        pattern.match(text, position, QRegularExpression::NormalMatch, anchoredMatch);
    if (!match.hasMatch())
        return false;
    *length = int(match.capturedLength(0));
    return true;
}

// Returns the kind of the token scanned, or -1 when a substitution text was pushed and the
// caller has to read on from it.
int Lexer::scan()
{
    if (!m_compiled)
        compileRules();
    const QString &text = m_texts.back();
    const int position = m_positions.back();
    int rule = -1;
    int length = 0;
    size_t next = 0;
    if (m_useCombined) {
        QRegularExpressionMatch match =
            m_combined.match(text, position, QRegularExpression::NormalMatch, anchoredMatch);
        next = m_rules.size();
        if (match.hasMatch()) {
            const int group = match.lastCapturedIndex();
            for (size_t i = 0; i < m_rules.size(); ++i) {
                if (m_ruleGroups[i] == group) {
                    rule = int(i);
                    length = int(match.capturedLength(group));
                    break;
                }
            }
            // An empty match is no token (it would never move the cursor): look on from the
            // next rule.
            if (length == 0) {
                next = size_t(rule + 1);
                rule = -1;
            }
        }
    }
    for (size_t i = next; rule < 0 && i < m_rules.size(); ++i) {
        if (matchRuleAt(int(i), text, position, &length) && length > 0)
            rule = int(i);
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
