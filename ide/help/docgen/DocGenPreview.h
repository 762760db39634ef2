// The two previews the outline window builds with a generator: a DocGen document with its
// outline, and the "!"-documented declarations of a C source.
#pragma once

#include <QString>
#include <QStringList>

class DocGen;
class DocGenOutlineView;
class LineSource;

// The document's lines, each preceded by its zero-based line number and the cursor's line by
// "\here", generated into the view's outline (the view may be null).
QString docGenDocumentPreview(DocGen &generator, const QStringList &lines, int cursorLine,
                              DocGenOutlineView *view);
// Parses the source read from the lines (named fileName in the declarations), keeps the
// declarations in the generator, and documents every declaration whose comment begins with
// "!": macros, containers, functions, variables, then the other declarations; the pages are
// separated by "<hr/>".
QString docGenSourcePreview(DocGen &generator, LineSource &lines, const QString &fileName);
