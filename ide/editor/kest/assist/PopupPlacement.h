// Where the suggestion popup goes: under the identifier being typed, kept on the screen, above
// the caret line when there is no room below; and which entry it selects first.
#pragma once

#include <QList>
#include <QRect>
#include <QString>

struct CollatedSuggestion;

// `below` is the point under the caret line where the popup would open, `lineTop` the global y
// of the caret line's top, `available` the screen's available area.
QRect placeSuggestionPopup(const QRect &available, const QPoint &below, int lineTop, const QSize &preferred);

// The entry to select for the typed prefix: the first label holding the prefix at the smallest
// position, case-sensitively, else ignoring case; -1 for none or an empty prefix.
int preselectedSuggestion(const QList<CollatedSuggestion> &items, const QString &prefix);
