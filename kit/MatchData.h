// One entry that a match source offers to the choice-narrowing widget and its list rows: the
// text with the matched range to highlight, a badge (a store's path, a kind) and an icon.
#pragma once

#include <QPixmap>
#include <QString>

struct MatchData {
    int start = 0;
    int length = 0;
    QString text;
    QString badge;
    QPixmap icon;
};
