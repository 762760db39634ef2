// The IDE's preview pages over the documentation preview and the datasheet pane.
#include "ide/language/gui/DocumentPreviewPages.h"

#include "ide/language/gui/DatasheetPane.h"
#include "ide/language/gui/OutlinePreview.h"
#include "ide/language/gui/XMLOutline.h"
#include "ide/search/LineSource.h"

namespace {

// The editor's lines for the readers of its file, unsaved edits included.
class PreviewedEditorLines : public OpenDocumentLines {
public:
    PreviewedEditorLines(const QString &path, const QStringList &lines) : path_(path), lines_(lines) {}
    bool documentLines(const QString &path, QStringList &lines) const override
    {
        if (path != path_)
            return false;
        lines = lines_;
        return true;
    }

private:
    const QString &path_;
    const QStringList &lines_;
};

XMLOutlineListViewItem *datasheetElementRow(QTreeWidgetItem *item)
{
    auto *row = dynamic_cast<XMLOutlineListViewItem *>(item);
    return row && row->kind() == XMLOutlineListViewItem::Element ? row : nullptr;
}

// The register rows in the order the datasheet lays their diagrams out: through "Root",
// "RegisterGroup" and "MemorySegment" elements, in document order.
void datasheetRegisterRows(QTreeWidgetItem *parent, QTreeWidget *list, std::vector<XMLOutlineListViewItem *> &rows)
{
    const int count = parent ? parent->childCount() : list->topLevelItemCount();
    for (int i = 0; i < count; ++i) {
        XMLOutlineListViewItem *row = datasheetElementRow(parent ? parent->child(i) : list->topLevelItem(i));
        if (!row)
            continue;
        const QString tag = row->name();
        if (tag == QLatin1String("Root") || tag == QLatin1String("RegisterGroup") || tag == QLatin1String("MemorySegment"))
            datasheetRegisterRows(row, list, rows);
        else if (tag == QLatin1String("Register"))
            rows.push_back(row);
    }
}

}  // namespace

DocumentPreviewPages::DocumentPreviewPages(std::function<const EnvironmentSettings *()> settings)
    : m_settings(std::move(settings))
{
}

DocumentPreviewPages::~DocumentPreviewPages()
{
    // A pane the window never took is ours to delete.
    if (m_datasheet && !m_datasheet->parent())
        delete m_datasheet.data();
}

DatasheetPane *DocumentPreviewPages::ensureDatasheet()
{
    if (!m_datasheet) {
        m_datasheet = new DatasheetPane;
        m_datasheet->setObjectName(QStringLiteral("outline-datasheet-view"));
    }
    return m_datasheet;
}

QString DocumentPreviewPages::htmlPreview(const Document &document)
{
    const PreviewedEditorLines open(document.path, document.lines);
    OutlinePreviewSource source;
    source.path = document.path;
    source.cursorLine = document.cursorLine;
    source.settings = m_settings ? m_settings() : nullptr;
    source.documents = &open;
    // Only sources and DocGen documents come here: the datasheet is only cleared, as every
    // rebuild clears it.
    return outlinePreviewPage(source, *ensureDatasheet(), document.outline).html;
}

QWidget *DocumentPreviewPages::memoryMapPage(const Document &document)
{
    DatasheetPane *pane = ensureDatasheet();
    if (!pane->setMemoryMapText(document.lines.join(QLatin1Char('\n'))))
        return nullptr;
    if (document.structure) {
        std::vector<XMLOutlineListViewItem *> rows;
        datasheetRegisterRows(nullptr, document.structure, rows);
        const auto &diagrams = pane->diagrams();
        for (std::size_t i = 0; i < rows.size() && i < diagrams.size(); ++i)
            rows[i]->diagramTop = diagrams[i].top;
    }
    return pane;
}

void DocumentPreviewPages::showItem(QWidget *page, QTreeWidgetItem *item)
{
    auto *pane = qobject_cast<DatasheetPane *>(page);
    if (!pane || pane != m_datasheet)
        return;
    for (QTreeWidgetItem *up = item; up; up = up->parent()) {
        XMLOutlineListViewItem *row = datasheetElementRow(up);
        if (!row || row->name() != QLatin1String("Register"))
            continue;
        const auto &diagrams = pane->diagrams();
        for (std::size_t i = 0; i < diagrams.size(); ++i)
            if (diagrams[i].top == row->diagramTop) {
                pane->scrollToDiagram(int(i));
                break;
            }
        return;
    }
}

void DocumentPreviewPages::clear(QWidget *page)
{
    if (auto *pane = qobject_cast<DatasheetPane *>(page))
        pane->clear();
}
