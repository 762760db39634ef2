// The search-text histories: the searchers take the first entry as the text to find, so a
// dialog records its text before it asks for a search.
#pragma once

#include <QString>

class EnvironmentPropertyValue;

// Puts `text` first in the history (at most 10 strings, no duplicates, exact comparison). An
// empty text is recorded only when `allowEmpty`; any later entry drops it again.
void addToHistory(EnvironmentPropertyValue *history, const QString &text, bool allowEmpty);

inline constexpr int searchHistoryLength = 10;
