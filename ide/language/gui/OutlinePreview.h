// What the outline window's preview page shows for the document of the editor it follows,
// chosen by the document's file name: a DocGen document rendered, a C or C++ source's
// documentation, an HTML document's own text, and for other XML nothing or, when it is a
// memory-map description, its register datasheet.
#pragma once

#include <QString>

class DatasheetPane;
class DocGenOutlineView;
class EnvironmentSettings;
class OpenDocumentLines;

struct OutlinePreviewSource {
    QString path;
    // The editor's whole text, unsaved edits included.
    QString text;
    // Zero-based; marks the "here" line of a DocGen document.
    int cursorLine = -1;
    // The marker words of the C parser; none without settings.
    const EnvironmentSettings *settings = nullptr;
    // Where the previews read a file open in an editor.
    const OpenDocumentLines *documents = nullptr;
};

struct OutlinePreviewPage {
    enum Kind {
        // Not a document with a preview: the page keeps what it showed.
        Unchanged,
        // The preview viewer shows `html` (possibly empty).
        Html,
        // The datasheet pane shows the laid-out memory map.
        Datasheet,
    };
    Kind kind = Unchanged;
    QString html;
};

// Clears the datasheet, then builds the document's preview: ".dg" is rendered (its outline
// items added to the outline when one is given), ".cpp", ".c", ".h" and ".hpp" are documented,
// ".htm" and ".html" show the text, ".fo", ".xsl", ".xml" and a last extension of exactly "kxp"
// show nothing unless the text declares a memory map, which is laid out in the datasheet. The
// file name is lowered before its ending is compared (FILE.C is a C source), except for "kxp".
OutlinePreviewPage outlinePreviewPage(const OutlinePreviewSource &source, DatasheetPane &datasheet,
                                      DocGenOutlineView *outline);
