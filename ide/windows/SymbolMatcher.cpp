#include "ide/windows/SymbolMatcher.h"

#include "ide/windows/SourceBrowserSymbols.h"

#include <QHash>

QList<MatchData> SymbolMatcher::matches(const QString &text)
{
    QList<MatchData> found;
    if (!browser_)
        return found;
    const QString search = text.toLower();
    const QList<SourceBrowserSymbols::Row> rows = browser_->symbolRows();
    found.reserve(rows.size());
    // Keyed by views into the rows' texts, which the list above keeps alive.
    QHash<QStringView, int> uses;
    uses.reserve(rows.size());
    for (const SourceBrowserSymbols::Row &row : rows) {
        if (!row.symbol)
            continue;
        // Looked at in place: most rows do not match, and need no copy of their names.
        const qsizetype paren = row.text.indexOf(QLatin1Char('('));
        const QStringView name = paren < 0 ? QStringView(row.text) : QStringView(row.text).first(paren);
        if (name.isEmpty())
            continue;
        const qsizetype at = name.indexOf(search, 0, Qt::CaseInsensitive);
        if (at < 0)
            continue;
        MatchData match;
        match.icon = row.icon;
        match.text = row.text;
        match.start = int(at);
        match.length = int(search.size());
        match.detail = name.toString();
        match.target = row.item;
        ++uses[name];
        found.append(std::move(match));
    }
    for (MatchData &match : found)
        if (uses.value(QStringView(match.detail)) == 1)
            match.text = match.detail;
    return found;
}
