// Turning the editor's search text into a regular expression, finding matches forwards or
// backwards with the whole-word rule, and expanding \0..\9 in replacement texts.
#pragma once

#include <QRegularExpression>
#include <QString>

struct FindParameters;

// A search expression together with its last accepted match, which the replacement's back
// references are expanded from. Quantifiers are minimal (non-greedy) unless written lazy.
class SearchRegExp {
public:
    SearchRegExp() = default;
    SearchRegExp(const QString &pattern, bool caseSensitive);

    const QRegularExpression &expression() const { return m_expression; }
    bool isValid() const { return m_expression.isValid(); }
    // The captured text of `group` in the last match; empty when there is none.
    QString cap(int group) const { return m_captures.value(group); }

    // The leftmost match starting at or after `from`, or the match starting at the
    // greatest position at or before `from`; -1 when there is none.
    int indexIn(const QString &text, int from);
    int lastIndexIn(const QString &text, int from);

private:
    enum class Outcome { Match, NoMatch, Undecided };
    Outcome tryMatch(const QString &text, qsizetype from, qsizetype viewEnd, bool anchored);
    bool matchesAt(const QString &text, qsizetype position);
    // The smallest start in [first, last] at which a match begins, or -1.
    qsizetype firstStartIn(const QString &text, qsizetype first, qsizetype last);

    QRegularExpression m_expression;
    QRegularExpressionMatch m_match;
    QStringList m_captures;
};

QString escapeRegExp(const QString &text);
SearchRegExp buildSearchRegExp(const QString &pattern, bool isRegularExpression, bool matchCase);
SearchRegExp makeSearchRegExp(const QString &pattern, const FindParameters &options);

// The index of the first non-empty match from `start` in the direction given (that also
// stands alone as a word when asked), storing its text; -1 when there is none.
int findPatternMatch(SearchRegExp &expression, const QString &text, int start, bool forwards,
                     bool wholeWord, QString &matchedText);
int findSearchMatch(SearchRegExp &expression, const QString &text, int start,
                    const FindParameters &options, QString &matchedText);

// Replaces each \d of the replacement by capture d of the last match, in one left-to-right
// pass: text inserted from a capture is never expanded again.
void expandBackReferences(const SearchRegExp &expression, QString &replacement);

bool isIdentifierChar(char c);
