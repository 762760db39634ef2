#include "ide/editor/kest/assist/PopupPlacement.h"

#include "ide/editor/kest/assist/SuggestionSet.h"

#include <algorithm>

QRect placeSuggestionPopup(const QRect &available, const QPoint &below, int lineTop, const QSize &preferred)
{
    QRect place(below, preferred);
    if (place.right() > available.right())
        place.moveRight(available.right());
    if (place.bottom() > available.bottom() && lineTop - preferred.height() >= available.top())
        place.moveBottom(lineTop - 1);
    if (place.left() < available.left())
        place.moveLeft(available.left());
    return place;
}

int preselectedSuggestion(const QList<CollatedSuggestion> &items, const QString &prefix)
{
    if (prefix.isEmpty())
        return -1;
    for (Qt::CaseSensitivity sensitivity : {Qt::CaseSensitive, Qt::CaseInsensitive}) {
        int best = -1;
        qsizetype bestPosition = 0;
        for (int i = 0; i < items.size(); ++i) {
            const qsizetype position = items[i].label.indexOf(prefix, 0, sensitivity);
            if (position >= 0 && (best < 0 || position < bestPosition)) {
                best = i;
                bestPosition = position;
            }
        }
        if (best >= 0)
            return best;
    }
    return -1;
}
