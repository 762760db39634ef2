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
// text step by step would cost its length at each step. Matches are therefore tried on a
// prefix of the text that reaches only a window past the offset, with hard partial
// matching: an attempt that would look past the prefix comes back undecided instead of
// giving an answer the whole text might not give, and is decided on longer prefixes.
// Windows start small and double while they find nothing, so a search costs about the
// length of text it passes over, however many candidates are stepped past.
int searchPatternWindow = 256;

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

bool SearchRegExp::matchesAt(const QString &text, qsizetype position)
{
    for (qsizetype length = searchPatternWindow;; length *= 4) {
        Outcome outcome = tryMatch(text, position, prefixEnd(text, position, length), true);
        if (outcome != Outcome::Undecided)
            return outcome == Outcome::Match;
    }
}

qsizetype SearchRegExp::firstStartIn(const QString &text, qsizetype first, qsizetype last)
{
    for (qsizetype k = first; k <= last;) {
        qsizetype end = prefixEnd(text, k, last - k + searchPatternWindow);
        Outcome outcome = tryMatch(text, k, end, false);
        if (outcome == Outcome::NoMatch)
            return -1; // no start before the end of the prefix matches
        qsizetype start = m_match.capturedStart(0);
        if (start > last)
            return -1;
        if (outcome == Outcome::Match || matchesAt(text, start)) {
            m_captures = m_match.capturedTexts();
            return start;
        }
        k = start + 1;
    }
    return -1;
}

int SearchRegExp::indexIn(const QString &text, int from)
{
    m_captures.clear();
    if (from < 0 || from > text.size() || !m_expression.isValid())
        return -1;
    qsizetype position = from;
    for (qsizetype window = searchPatternWindow;; window *= 2) {
        qsizetype end = prefixEnd(text, position, window);
        Outcome outcome = tryMatch(text, position, end, false);
        if (outcome == Outcome::Match) {
            m_captures = m_match.capturedTexts();
            return int(m_match.capturedStart(0));
        }
        if (outcome == Outcome::NoMatch) {
            if (end == text.size())
                return -1;
            position = end;
            continue;
        }
        qsizetype start = m_match.capturedStart(0);
        if (matchesAt(text, start)) {
            m_captures = m_match.capturedTexts();
            return int(start);
        }
        position = start + 1;
    }
}

int SearchRegExp::lastIndexIn(const QString &text, int from)
{
    m_captures.clear();
    if (from < 0 || !m_expression.isValid())
        return -1;
    qsizetype last = qMin<qsizetype>(from, text.size());
    for (qsizetype window = searchPatternWindow; last >= 0; window *= 2) {
        qsizetype first = qMax<qsizetype>(0, last - window + 1);
        qsizetype lowest = firstStartIn(text, first, last);
        if (lowest >= 0) {
            // Some start in [lowest, last] matches: halve the range towards the last one.
            QStringList captures = m_captures;
            qsizetype high = last;
            while (lowest < high) {
                qsizetype middle = lowest + (high - lowest + 1) / 2;
                qsizetype start = firstStartIn(text, middle, high);
                if (start >= 0) {
                    lowest = start;
                    captures = m_captures;
                } else {
                    high = middle - 1;
                }
            }
            m_captures = captures;
            return int(lowest);
        }
        if (first == 0)
            break;
        last = first - 1;
    }
    m_captures.clear();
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
