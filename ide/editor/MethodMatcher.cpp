#include "ide/editor/MethodMatcher.h"

#include "ide/editor/CodeEdit.h"

#include <algorithm>

MethodMatcher::MethodMatcher(CodeEdit *editor, bool methods)
    : entries_(editor ? editor->goToChooserEntries(methods ? CodeEdit::GoToFunction : CodeEdit::GoToIncludeFile)
                      : QList<MatchData>())
{
}

QList<MatchData> MethodMatcher::matches(const QString &text)
{
    QList<MatchData> found;
    for (const MatchData &entry : std::as_const(entries_)) {
        const qsizetype at = entry.text.toLower().indexOf(text);
        if (at < 0)
            continue;
        MatchData match = entry;
        match.start = int(at);
        match.length = int(text.size());
        found.append(std::move(match));
    }
    // Whatever order the file declares them in.
    std::stable_sort(found.begin(), found.end(), matchOrderBefore);
    return found;
}
