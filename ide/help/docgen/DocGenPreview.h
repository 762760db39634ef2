// The two previews the outline window builds with a generator: a DocGen document with its
// outline, and the "!"-documented declarations of a C source.
#pragma once

#include <QString>
#include <QStringList>

class DocGen;
class DocGenOutlineView;
class LineSource;

// The document's lines, each preceded by its zero-based line number and the cursor's line by
// "\here", generated into the view's outline (the view may be null). Runs of blanks and tabs
// reach the generator as one blank; line breaks are kept.
QString docGenDocumentPreview(DocGen &generator, const QStringList &lines, int cursorLine,
                              DocGenOutlineView *view);
// The markup docGenDocumentPreview hands to the generator.
QString docGenDocumentMarkup(const QStringList &lines, int cursorLine);
// Parses the source read from the lines (named fileName in the declarations, with the marker
// words of the parser), keeps the declarations in the generator, and documents every
// file-scope declaration whose comment begins with "!": macros, structs, variables, typedefs
// and enumerations, then functions (classes and namespaces are not documented); the pages are
// separated by "<hr/>".
QString docGenSourcePreview(DocGen &generator, LineSource &lines, const QString &fileName,
                            const QStringList &markerWords = {});
// The HTML page around a rendered DocGen body, the title escaped.
QString docGenPage(const QString &title, const QString &body);
