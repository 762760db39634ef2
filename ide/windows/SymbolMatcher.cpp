#include "ide/windows/SymbolMatcher.h"

#include "ide/windows/SourceBrowserSymbols.h"

#include <QHash>

QList<MatchData> SymbolMatcher::matches(const QString &text)
{
    QList<MatchData> found;
    if (!browser_)
        return found;
    const QString search = text.toLower();
    QHash<QString, int> uses;
    for (const SourceBrowserSymbols::Row &row : browser_->symbolRows()) {
        if (!row.symbol)
            continue;
        const QString name = row.text.left(row.text.indexOf(QLatin1Char('(')));
        if (name.isEmpty())
            continue;
        const qsizetype at = name.toLower().indexOf(search);
        if (at < 0)
            continue;
        MatchData match;
        match.icon = row.icon;
        match.text = row.text;
        match.start = int(at);
        match.length = int(search.size());
        match.detail = name;
        match.target = row.item;
        found.append(std::move(match));
        ++uses[name];
    }
    for (MatchData &match : found)
        if (uses.value(match.detail) == 1)
            match.text = match.detail;
    return found;
}
