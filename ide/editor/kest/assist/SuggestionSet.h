// The suggestions of one completion request, collated from libclang's results and the code
// templates: items for the list, call signatures for the signature row, diagnostics for the
// popup's diagnostics list.
#pragma once

#include "project/build/Bookmark.h"

#include <QList>
#include <QString>
#include <QStringList>

class ClangInterface;

// One signature of the call being written: its pieces in order (name, parentheses, parameters
// and commas, no result type) and the index of the current parameter among them, -1 for none.
struct SignatureCandidate {
    QStringList pieces;
    int currentParameter = -1;

    bool operator==(const SignatureCandidate &) const = default;
};

// The kind icons of the suggestion list; the popup draws them.
enum class SuggestionIcon { Generic, Variable, Enumerator, Function, Type, Template, Macro };

// One entry of the list; the editor turns it into the SuggestionItem it expands.
struct CollatedSuggestion {
    QString text;
    QString label;
    // A "|" marks where the caret goes.
    QString insertion;
    int prefixLength = 0;
    int suffixLength = 0;
    SuggestionIcon icon = SuggestionIcon::Generic;
};

// A code template as the GUI builder keeps it: what is matched, what is listed, what is inserted.
struct CodeTemplate {
    QString text;
    QString label;
    QString body;
};

struct SuggestionSet {
    QString prefix;
    QList<CollatedSuggestion> items;
    QList<SignatureCandidate> signatures;
    QList<Bookmark> diagnostics;
    bool memberContext = false;
    int requestLine = 0;
    int requestColumn = 0;

    void clearResults()
    {
        items.clear();
        signatures.clear();
        diagnostics.clear();
    }
    bool isEmpty() const { return items.isEmpty() && signatures.isEmpty() && diagnostics.isEmpty(); }
};

// libclang's cursor kind of a result to the icon shown beside it.
SuggestionIcon suggestionIconForCursorKind(int kind);

// Takes the service's completion results into the set: signatures always, items (one per
// distinct text) only when the prefix is not empty or after a member operator. With
// spaceBeforeParens every "(" becomes " (".
void collateClangSuggestions(ClangInterface &clang, SuggestionSet &set, bool spaceBeforeParens);

// Offers the templates whose text starts with the end of `before` (the caret line left of the
// caret), at least `minimumLength` characters of it, case-insensitively. A template that starts
// with a letter is not offered for characters that follow a letter or "#".
void addTemplateSuggestions(SuggestionSet &set, const QString &before, const QList<CodeTemplate> &templates,
                            int minimumLength);

// By label, comparing code units.
void sortSuggestions(SuggestionSet &set);
