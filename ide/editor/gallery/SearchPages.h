// The gallery's pages for find and bookmarks: marked matches with the incremental count, and
// bookmarks of several colours with the marked line and a breakpoint in the margin.
#pragma once

class CodeEditParser;
class QStackedWidget;
class QString;

// Adds "find-page" and "bookmarks-page" to the stack, filled with the sample text.
void addSearchPages(QStackedWidget *stack, CodeEditParser *parser, const QString &sample);
// Adds "replace-page": the replace dialog over a three-line selection, options summed up.
void addReplacePage(QStackedWidget *stack, CodeEditParser *parser, const QString &sample);
