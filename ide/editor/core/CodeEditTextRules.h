// The text rules behind the editor's line, transformation and layout commands that need no
// document: white-space widths and runs over tab stops, the comment stripping and keyword test
// of smart indentation, camel and split case, the C string and block comment forms, and the
// column layouts of columnize and column tidy. The commands apply them through the recording
// primitives; tests and benchmarks can check them on plain strings.
#pragma once

#include <QString>
#include <QStringList>

namespace CodeEditText {

// Space, tab and the other characters the toolkit classifies as white space.
inline bool isWhitespace(QChar c) { return c.isSpace(); }
// Nothing but white space (or empty).
bool isBlank(const QString &text);
// Index of the first character that is not white space; the length when there is none.
int firstNonWhitespace(const QString &text);
// Screen width of the text's leading white space when it starts at screen column start.
int leadingWhitespaceWidth(const QString &text, int start, int tabSize);
// Tabs and spaces covering width screen columns from screen column start.
QString whitespaceText(bool useTabs, int tabSize, int width, int start);
// The screen column reached after the first `length` characters of the text.
int screenWidth(const QString &text, int length, int tabSize);
// Every white-space run rebuilt with or without tabs; the layout on the screen stays the same.
QString retab(const QString &text, bool useTabs, int tabSize);

// The text without its comments; inComment carries a block comment from line to line.
// String and character literals are not recognised.
QString stripComments(const QString &text, bool &inComment);
// The keyword's first occurrence stands alone: white space (or the text's edge) on both sides.
bool containsKeyword(const QString &text, const QString &keyword);

// foo_bar -> fooBar; a doubled underscore keeps one, one before a digit goes, a trailing one stays.
QString camelCase(const QString &text);
// fooBar -> foo_bar; a capital after a lower-case letter gets an underscore and loses its case.
QString splitCase(const QString &text);
// A C string literal of the text: backslashes doubled, LF as \n, double quotes escaped.
QString makeString(const QString &text);
// A block comment of the text; a "*/" inside becomes "**".
QString makeComment(const QString &text);

// The cells of a code line for column tidy: white space simplified, cut at blanks, with quoted
// strings, character literals and a trailing "//" comment kept whole. Blank text has none.
QStringList splitCells(const QString &text);
// The lines' blank-separated words in columns, each word padded to its column's width plus
// one blank; every output line ends in LF.
QString columnize(const QStringList &lines);
// The lines' cells in columns under the smallest indentation of the non-blank lines; every
// output line ends in LF.
QString columnTidy(const QStringList &lines);

} // namespace CodeEditText
