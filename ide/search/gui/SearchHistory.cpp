#include "ide/search/gui/SearchHistory.h"

#include "properties/EnvironmentPropertyValue.h"
#include "properties/EnvironmentSettings.h"

#include <QStringList>

void addToHistory(EnvironmentPropertyValue *history, const QString &text, bool allowEmpty)
{
    if (!history || (text.isEmpty() && !allowEmpty))
        return;
    QStringList list = history->toStringList(false);
    list.removeOne(text);
    list.prepend(text);
    while (list.size() > searchHistoryLength)
        list.removeLast();
    history->setValue(list);
}
