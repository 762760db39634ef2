// What one completion request of the IDE editor collected: the typed prefix, the completions,
// the signatures of the call being written and the diagnostics the popup shows.
#pragma once

#include "ide/editor/SuggestionItem.h"
#include "project/build/Bookmark.h"

#include <QList>
#include <QString>
#include <QStringList>

// One signature of a call: its pieces in order (name, parentheses, parameters, commas; the
// result type left out) and the index of the current parameter among them, -1 for none.
struct SignatureCandidate {
    QStringList pieces;
    int currentParameter = -1;
};

struct SuggestionSet {
    QString prefix;
    QList<SuggestionItem> items;
    QList<SignatureCandidate> signatures;
    QList<Bookmark> diagnostics;
    // The prefix follows ".", "->", "::", "#" or white space after one of those.
    bool memberContext = false;
};
