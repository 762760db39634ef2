// Search patterns of find and replace on PCRE: minimal matching is PCRE's inverted
// greediness, and the backward search tries each start position once, nearest first.
#include "core/SearchPattern.h"

#include "core/FindParameters.h"

namespace {

bool isWordChar(QChar c)
{
    return c.unicode() < 0x80 && isIdentifierChar(char(c.unicode()));
}

bool standsAlone(const QString &text, int position, int length)
{
    if (position > 0 && isWordChar(text.at(position - 1)))
        return false;
    int end = position + length;
    return end >= text.size() || !isWordChar(text.at(end));
}

} // namespace

SearchRegExp::SearchRegExp(const QString &pattern, bool caseSensitive)
    : m_expression(pattern, QRegularExpression::InvertedGreedinessOption
                                | (caseSensitive ? QRegularExpression::NoPatternOption
                                                 : QRegularExpression::CaseInsensitiveOption))
{
    m_expression.optimize();
}

// Every match call checks the subject from its offset to its end, so searching a large
// text position by position would cost its length each time. Matches are therefore tried
// on a prefix of the text that reaches a window past the offset, with hard partial
// matching: an attempt that would look past the prefix comes back undecided instead of
// giving an answer the whole text might not give, and is retried on a longer prefix.
int searchPatternWindow = 1 << 16;

namespace {

qsizetype prefixEnd(const QString &text, qsizetype from, qsizetype length)
{
    if (length >= text.size() - from)
        return text.size();
    qsizetype end = from + length;
    if (text.at(end - 1).isHighSurrogate())
        ++end; // never split a surrogate pair
    return end;
}

bool insidePair(const QString &text, qsizetype position)
{
    return position > 0 && position < text.size() && text.at(position).isLowSurrogate()
        && text.at(position - 1).isHighSurrogate();
}

} // namespace

SearchRegExp::Outcome SearchRegExp::tryMatch(const QString &text, qsizetype from, qsizetype viewEnd,
                                             bool anchored)
{
    const bool cut = viewEnd < text.size();
    m_match = m_expression.match(QStringView(text).first(viewEnd), from,
                                 cut ? QRegularExpression::PartialPreferFirstMatch
                                     : QRegularExpression::NormalMatch,
                                 anchored ? QRegularExpression::AnchorAtOffsetMatchOption
                                          : QRegularExpression::NoMatchOption);
    if (m_match.hasMatch())
        return Outcome::Match;
    return m_match.hasPartialMatch() ? Outcome::Undecided : Outcome::NoMatch;
}

int SearchRegExp::found(qsizetype position)
{
    m_captures = m_match.capturedTexts();
    return int(position);
}

bool SearchRegExp::matchesAt(const QString &text, qsizetype position)
{
    // Most attempts decide within a few characters; a short prefix keeps each one cheap.
    for (qsizetype length = qMax(1, searchPatternWindow / 256);; length *= 4) {
        qsizetype end = prefixEnd(text, position, length);
        Outcome outcome = tryMatch(text, position, end, true);
        if (outcome != Outcome::Undecided)
            return outcome == Outcome::Match;
    }
}

int SearchRegExp::indexIn(const QString &text, int from)
{
    m_captures.clear();
    if (from < 0 || from > text.size() || !m_expression.isValid())
        return -1;
    qsizetype position = from;
    qsizetype window = searchPatternWindow;
    for (;;) {
        qsizetype end = prefixEnd(text, position, window);
        switch (tryMatch(text, position, end, false)) {
        case Outcome::Match:
            return found(m_match.capturedStart(0));
        case Outcome::NoMatch:
            // Every start before the end of the prefix failed for good.
            if (end == text.size())
                return -1;
            position = end;
            window = searchPatternWindow;
            break;
        case Outcome::Undecided:
            position = m_match.capturedStart(0);
            window *= 2;
            break;
        }
    }
}

int SearchRegExp::lastIndexIn(const QString &text, int from)
{
    m_captures.clear();
    if (from < 0 || !m_expression.isValid())
        return -1;
    qsizetype last = qMin<qsizetype>(from, text.size());
    while (last >= 0) {
        // Find the leftmost start in [first, last] that may match; below it nothing does.
        qsizetype first = qMax<qsizetype>(0, last - searchPatternWindow + 1);
        qsizetype end = prefixEnd(text, first, last - first + searchPatternWindow);
        Outcome outcome = tryMatch(text, first, end, false);
        if (outcome != Outcome::NoMatch) {
            qsizetype lowest = m_match.capturedStart(0);
            for (qsizetype position = last; position >= lowest; --position) {
                if (!insidePair(text, position) && matchesAt(text, position))
                    return found(position);
            }
        }
        if (first == 0)
            break;
        last = first - 1;
    }
    m_match = QRegularExpressionMatch();
    return -1;
}

QString escapeRegExp(const QString &text)
{
    static const QString special = QStringLiteral("\\{}[]():?^$.+*,|");
    QString result;
    result.reserve(text.size() * 2);
    for (QChar c : text) {
        if (special.contains(c))
            result += '\\';
        result += c;
    }
    return result;
}

SearchRegExp buildSearchRegExp(const QString &pattern, bool isRegularExpression, bool matchCase)
{
    return SearchRegExp(isRegularExpression ? pattern : escapeRegExp(pattern), matchCase);
}

SearchRegExp makeSearchRegExp(const QString &pattern, const FindParameters &options)
{
    return buildSearchRegExp(pattern, options.flags & FindParameters::Regexp,
                             options.flags & FindParameters::MatchCase);
}

int findPatternMatch(SearchRegExp &expression, const QString &text, int start, bool forwards,
                     bool wholeWord, QString &matchedText)
{
    int from = start;
    while (from >= 0 && from <= text.size()) {
        int position = forwards ? expression.indexIn(text, from) : expression.lastIndexIn(text, from);
        if (position < 0)
            return -1;
        QString matched = expression.cap(0);
        if (!matched.isEmpty() && (!wholeWord || standsAlone(text, position, int(matched.size())))) {
            matchedText = matched;
            return position;
        }
        from = forwards ? position + 1 : position - 1;
    }
    return -1;
}

int findSearchMatch(SearchRegExp &expression, const QString &text, int start,
                    const FindParameters &options, QString &matchedText)
{
    return findPatternMatch(expression, text, start, !(options.flags & FindParameters::Backwards),
                            options.flags & FindParameters::WholeWord, matchedText);
}

void expandBackReferences(const SearchRegExp &expression, QString &replacement)
{
    QString result;
    result.reserve(replacement.size());
    for (int i = 0; i < replacement.size(); ++i) {
        QChar c = replacement.at(i);
        if (c == '\\' && i + 1 < replacement.size()) {
            QChar next = replacement.at(i + 1);
            if (next >= '0' && next <= '9') {
                result += expression.cap(next.unicode() - '0');
                ++i;
                continue;
            }
        }
        result += c;
    }
    replacement = result;
}

bool isIdentifierChar(char c)
{
    return (c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z') || (c >= '0' && c <= '9') || c == '_';
}
