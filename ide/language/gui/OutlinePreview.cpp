// The outline preview's choice of page by file name, over the documentation generator and the
// datasheet pane.
#include "ide/language/gui/OutlinePreview.h"

#include "ide/help/docgen/DocGen.h"
#include "ide/language/gui/DatasheetPane.h"
#include "ide/shell/LastExtension.h"

#include <QFileInfo>

namespace {

bool endsWithAny(const QString &name, std::initializer_list<const char *> endings)
{
    for (const char *ending : endings)
        if (name.endsWith(QLatin1String(ending)))
            return true;
    return false;
}

}  // namespace

OutlinePreviewPage outlinePreviewPage(const OutlinePreviewSource &source, DatasheetPane &datasheet,
                                      DocGenOutlineView *outline)
{
    datasheet.clear();
    OutlinePreviewPage page;
    const QString name = QFileInfo(source.path).fileName().toLower();
    if (name.endsWith(QLatin1String(".dg")) || endsWithAny(name, {".cpp", ".c", ".h", ".hpp"})) {
        DocGen generator;
        page.kind = OutlinePreviewPage::Html;
        generator.previewFile(page.html, source.path, name.endsWith(QLatin1String(".dg")) ? outline : nullptr,
                              source.cursorLine, source.settings, source.documents);
        return page;
    }
    const bool html = endsWithAny(name, {".htm", ".html"});
    if (!html && !endsWithAny(name, {".fo", ".xsl", ".xml"}) && lastExtension(source.path) != QLatin1String("kxp"))
        return page;
    page.kind = OutlinePreviewPage::Html;
    if (html) {
        page.html = source.text;
        return page;
    }
    if (datasheet.setMemoryMapText(source.text))
        page.kind = OutlinePreviewPage::Datasheet;
    return page;
}
