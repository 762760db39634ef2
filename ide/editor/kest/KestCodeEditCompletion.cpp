// Code completion and signature suggestions of the IDE editor: requests to the clang service,
// polling, collecting and presenting the suggestion popup.
#include "ide/editor/kest/KestCodeEdit.h"

#include <QTimer>

void KestCodeEdit::findSuggestions() {}

void KestCodeEdit::pollCodeCompletion()
{
    completionTimer->stop();
}

void KestCodeEdit::collateSuggestions()
{
    suggestionSet.items.clear();
    suggestionSet.signatures.clear();
    suggestionSet.diagnostics.clear();
}

void KestCodeEdit::presentSuggestions() {}
