#include "ide/editor/core/CodeEditTextRules.h"

#include <algorithm>
#include <climits>
#include <vector>

namespace CodeEditText {

bool isBlank(const QString &text) { return firstNonWhitespace(text) == text.size(); }

int firstNonWhitespace(const QString &text)
{
    int i = 0;
    while (i < text.size() && isWhitespace(text[i]))
        ++i;
    return i;
}

int leadingWhitespaceWidth(const QString &text, int start, int tabSize)
{
    const int t = std::max(1, tabSize);
    int w = 0;
    for (const QChar c : text) {
        if (c == QLatin1Char('\t'))
            w += t - (start + w) % t;
        else if (isWhitespace(c))
            ++w;
        else
            break;
    }
    return w;
}

QString whitespaceText(bool useTabs, int tabSize, int width, int start)
{
    if (width <= 0)
        return QString();
    if (!useTabs)
        return QString(width, QLatin1Char(' '));
    const int t = std::max(1, tabSize);
    QString out;
    const int first = t - start % t;
    if (width >= first) {
        out += QLatin1Char('\t');
        width -= first;
        out += QString(width / t, QLatin1Char('\t'));
        width %= t;
    }
    out += QString(width, QLatin1Char(' '));
    return out;
}

int screenWidth(const QString &text, int length, int tabSize)
{
    const int t = std::max(1, tabSize);
    int screen = 0;
    for (int i = 0; i < length; ++i) {
        if (i < text.size() && text[i] == QLatin1Char('\t'))
            screen = t * (screen / t + 1);
        else
            ++screen;
    }
    return screen;
}

QString retab(const QString &text, bool useTabs, int tabSize)
{
    QString t = text;
    int p = 0;
    // Screen column and character index of p, carried forward so long lines stay linear.
    int screenAtP = 0;
    int indexAtP = 0;
    const int tab = std::max(1, tabSize);
    for (;;) {
        int a = p;
        while (a < t.size() && !isWhitespace(t[a]))
            ++a;
        if (a >= t.size())
            break;
        int z = a;
        while (z < t.size() && isWhitespace(t[z]))
            ++z;
        const bool last = z >= t.size();
        int s = screenAtP;
        for (int i = indexAtP; i < a; ++i)
            s = t[i] == QLatin1Char('\t') ? tab * (s / tab + 1) : s + 1;
        const int m = leadingWhitespaceWidth(t.mid(a, z - a), s, tab);
        const QString r = whitespaceText(useTabs, tab, m, s);
        t.replace(a, z - a, r);
        p = a + int(r.size());
        indexAtP = p;
        screenAtP = s + m;
        if (last)
            break;
    }
    return t;
}

QString stripComments(const QString &text, bool &inComment)
{
    QString t = text;
    const qsizetype line = t.indexOf(QLatin1String("//"));
    if (line >= 0)
        t.truncate(line);
    for (;;) {
        if (inComment) {
            const qsizetype close = t.indexOf(QLatin1String("*/"));
            if (close < 0) {
                t.clear();
                break;
            }
            t.remove(0, close + 2);
            inComment = false;
        } else {
            const qsizetype open = t.indexOf(QLatin1String("/*"));
            if (open < 0)
                break;
            const qsizetype close = t.indexOf(QLatin1String("*/"), open + 2);
            if (close < 0) {
                t.truncate(open);
                inComment = true;
                break;
            }
            t.remove(open, close + 2 - open);
        }
    }
    return t;
}

bool containsKeyword(const QString &text, const QString &keyword)
{
    const qsizetype i = text.indexOf(keyword);
    if (i < 0)
        return false;
    if (i > 0 && !isWhitespace(text[i - 1]))
        return false;
    const qsizetype after = i + keyword.size();
    return after >= text.size() || isWhitespace(text[after]);
}

QString camelCase(const QString &text)
{
    QString r;
    r.reserve(text.size());
    bool pending = false;
    for (const QChar ch : text) {
        if (ch == QLatin1Char('_')) {
            if (pending)
                r += QLatin1Char('_');
            pending = true;
        } else {
            r += pending && ch.isLetter() ? ch.toUpper() : ch;
            pending = false;
        }
    }
    if (pending)
        r += QLatin1Char('_');
    return r;
}

QString splitCase(const QString &text)
{
    QString r;
    r.reserve(text.size() + text.size() / 4);
    bool afterLower = false;
    for (const QChar ch : text) {
        if (ch.isLower()) {
            r += ch;
            afterLower = true;
            continue;
        }
        if (ch.isUpper() && afterLower) {
            r += QLatin1Char('_');
            r += ch.toLower();
        } else {
            r += ch;
        }
        afterLower = false;
    }
    return r;
}

QString makeString(const QString &text)
{
    QString t = text;
    t.replace(QLatin1Char('\\'), QLatin1String("\\\\"))
        .replace(QLatin1Char('\n'), QLatin1String("\\n"))
        .replace(QLatin1Char('"'), QLatin1String("\\\""));
    return QLatin1Char('"') + t + QLatin1Char('"');
}

QString makeComment(const QString &text)
{
    QString t = text;
    t.replace(QLatin1String("*/"), QLatin1String("**"));
    return QLatin1String("/*") + t + QLatin1String("*/");
}

QStringList splitCells(const QString &text)
{
    QStringList cells;
    if (isBlank(text))
        return cells;
    const QString s = text.simplified();
    int i = 0;
    const int n = int(s.size());
    while (i < n) {
        QString cell;
        while (i < n && s[i] != QLatin1Char(' ')) {
            const QChar c = s[i];
            if (c == QLatin1Char('"') || c == QLatin1Char('\'')) {
                // A literal runs to its closing quote, blanks and escaped quotes included.
                cell += c;
                ++i;
                while (i < n) {
                    const QChar d = s[i++];
                    cell += d;
                    if (d == QLatin1Char('\\') && i < n)
                        cell += s[i++];
                    else if (d == c)
                        break;
                }
            } else if (c == QLatin1Char('/') && i + 1 < n && s[i + 1] == QLatin1Char('/')) {
                cell += s.mid(i);
                i = n;
            } else {
                cell += c;
                ++i;
            }
        }
        ++i; // the single blank after the cell
        cells << cell;
    }
    return cells;
}

QString columnize(const QStringList &lines)
{
    std::vector<QStringList> words;
    words.reserve(std::size_t(lines.size()));
    std::vector<int> widths;
    for (const QString &line : lines) {
        QStringList w = line.split(QLatin1Char(' '), Qt::SkipEmptyParts);
        if (widths.size() < std::size_t(w.size()))
            widths.resize(std::size_t(w.size()), 0);
        for (int k = 0; k < w.size(); ++k)
            widths[std::size_t(k)] = std::max(widths[std::size_t(k)], int(w[k].size()));
        words.push_back(std::move(w));
    }
    QString out;
    for (const QStringList &w : words) {
        for (int k = 0; k < w.size(); ++k)
            out += w[k].leftJustified(widths[std::size_t(k)] + 1, QLatin1Char(' '));
        out += QLatin1Char('\n');
    }
    return out;
}

QString columnTidy(const QStringList &lines)
{
    std::vector<int> widths;
    int indent = INT_MAX;
    std::vector<QStringList> cells;
    cells.reserve(std::size_t(lines.size()));
    for (const QString &line : lines) {
        QStringList c = splitCells(line);
        if (!isBlank(line))
            indent = std::min(indent, firstNonWhitespace(line));
        if (widths.size() < std::size_t(c.size()))
            widths.resize(std::size_t(c.size()), 0);
        for (int k = 0; k < c.size(); ++k)
            widths[std::size_t(k)] = std::max(widths[std::size_t(k)], int(c[k].size()));
        cells.push_back(std::move(c));
    }
    const QString lead(indent == INT_MAX ? 0 : indent, QLatin1Char(' '));
    QString out;
    for (QStringList &c : cells) {
        for (int k = 0; k + 1 < c.size(); ++k)
            c[k] = c[k].leftJustified(widths[std::size_t(k)], QLatin1Char(' '));
        out += lead + c.join(QLatin1Char(' ')) + QLatin1Char('\n');
    }
    return out;
}

} // namespace CodeEditText
