#include "ide/editor/kest/assist/SuggestionSet.h"

#include "ide/language/ClangInterface.h"

#include <QSet>

#include <algorithm>

SuggestionIcon suggestionIconForCursorKind(int kind)
{
    switch (kind) {
    case 6:
    case 9:
        return SuggestionIcon::Variable;
    case 7:
        return SuggestionIcon::Enumerator;
    case 8:
    case 21:
        return SuggestionIcon::Function;
    case 20:
        return SuggestionIcon::Type;
    case 72:
        return SuggestionIcon::Template;
    case 501:
        return SuggestionIcon::Macro;
    default:
        return SuggestionIcon::Generic;
    }
}

void collateClangSuggestions(ClangInterface &clang, SuggestionSet &set, bool spaceBeforeParens)
{
    if (!clang.hasCompletions())
        return;
    const bool listItems = !set.prefix.isEmpty() || set.memberContext;
    QSet<QString> taken;
    QString typed, insertion;
    QStringList chunks;
    int current = -1;
    int kind = 0;
    while (clang.nextCompletion(typed, insertion, chunks, current, kind)) {
        if (spaceBeforeParens) {
            typed.replace(QLatin1String("("), QLatin1String(" ("));
            insertion.replace(QLatin1String("("), QLatin1String(" ("));
        }
        if (!chunks.isEmpty())
            set.signatures.append({chunks, current});
        // A candidate of the call being written is a signature only: inserted it would put the
        // called name again where a member or argument goes.
        if (taken.contains(typed) || !listItems || kind == ClangKindOverloadCandidate)
            continue;
        taken.insert(typed);
        set.items.append({typed, typed, insertion, int(set.prefix.size()), 0, suggestionIconForCursorKind(kind)});
    }
}

void addTemplateSuggestions(SuggestionSet &set, const QString &before, const QList<CodeTemplate> &templates,
                            int minimumLength)
{
    for (const CodeTemplate &entry : templates) {
        const QString text = entry.text.toLower();
        const bool startsWithLetter = !entry.text.isEmpty() && entry.text[0].isLetter();
        for (int n = int(std::min(before.size(), entry.text.size())); n >= 1; --n) {
            const QString tail = before.right(n);
            if (tail.size() < minimumLength || !text.startsWith(tail.toLower()))
                continue;
            if (startsWithLetter && n < before.size()) {
                const QChar preceding = before[before.size() - n - 1];
                if (preceding.isLetter() || preceding == QLatin1Char('#'))
                    continue;
            }
            set.items.append({entry.text, entry.label, entry.body, n, 0, SuggestionIcon::Template});
            if (n == entry.text.size() && set.prefix.size() < n)
                set.prefix = entry.text;
            break;
        }
    }
}

void sortSuggestions(SuggestionSet &set)
{
    std::stable_sort(set.items.begin(), set.items.end(), [](const CollatedSuggestion &a, const CollatedSuggestion &b) {
        return QStringView(a.label).compare(QStringView(b.label), Qt::CaseSensitive) < 0;
    });
}
