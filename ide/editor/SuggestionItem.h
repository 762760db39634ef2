// One completion offered by the editor's suggestion list: an identifier from the language
// service or a code template. Accepting it replaces prefixLength characters before the caret
// and suffixLength after it with the insertion, whose first "|" marks where the caret goes.
#pragma once

#include <QPixmap>
#include <QString>

struct SuggestionItem {
    // What is matched against the typed characters (a template's own text).
    QString text;
    // Shown in the list after two blanks; the list is sorted on it.
    QString label;
    QString insertion;
    int prefixLength = 0;
    int suffixLength = 0;
    QPixmap icon;
};
