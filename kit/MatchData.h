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
    // What the chooser acts on when the entry is taken: a name or a source line, and its
    // 1-based line in the file (0 for none).
    QString detail;
    int line = 0;
    // The object the entry stands for (a source-browser symbol), not owned; null for none.
    const void *target = nullptr;
    // The first sort key: folders rank -1 before files at 0.
    int rank = 0;
};

// The order of a sorted listing: by rank, then by text without regard to case.
inline bool matchOrderBefore(const MatchData &a, const MatchData &b)
{
    if (a.rank != b.rank)
        return a.rank < b.rank;
    return a.text.compare(b.text, Qt::CaseInsensitive) < 0;
}
