// The suite's own documentation set, built from its sources: pages in DocGen markup and the user
// guide in Markdown become HTML, and the contents description becomes the contents file with its
// word index. The build runs this once into the build tree's html/.
#pragma once

#include "ide/help/contents/HelpContentsFile.h"

#include <QString>
#include <QStringList>

// The Markdown the user guide is written in, as HTML: headings (with ids from their text),
// paragraphs, fenced code, lists, tables, inline code, bold, italic and links. Raw HTML comments
// are dropped; any other text is escaped.
QString markdownToHtml(const QString &markdown);
// The id a heading gets: lower case, letters and digits kept, runs of anything else one '-'.
QString markdownAnchor(const QString &heading);

// The words of a page's HTML as the index counts them: tags and comments skipped, entities read.
QString htmlPageText(const QString &html);

// Turns sourceDir/contents.xml and the pages it names into outDir: one .htm per page, the
// contents.xml and contents.bin of the set. Node numbers are given in tree order from 1; every
// page is indexed under the node that names it without a fragment. False with a message on the
// first fault (an unreadable description or page, a page written twice).
bool buildHelpSet(const QString &sourceDir, const QString &outDir, QString &error);
