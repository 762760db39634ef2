#include "ide/language/gui/OutlineWindow.h"

#include "core/XMLDocument.h"
#include "ide/commands/GUIBuilder.h"
#include "ide/commands/KestAction.h"
#include "ide/commands/icons/CommandIcons.h"
#include "ide/editor/CodeEdit.h"
#include "ide/help/docgen/DocGen.h"
#include "ide/help/docgen/DocGenOutline.h"
#include "ide/help/docgen/DocGenPreview.h"
#include "ide/help/gui/windows/HelpBrowser.h"
#include "ide/language/gui/COutline.h"
#include "ide/language/gui/CPreviewOutliner.h"
#include "ide/language/gui/XMLOutline.h"
#include "ide/search/LineSource.h"
#include "ide/shell/DockHost.h"
#include "ide/shell/LastExtension.h"
#include "kit/HTMLView.h"
#include "kit/KitHost.h"
#include "kit/OfflineTextDocument.h"
#include "kit/WidgetStrip.h"
#include "project/build/Bookmark.h"
#include "properties/EnvironmentSettings.h"
#include "properties/PropertyValue.h"

#include <QActionGroup>
#include <QGuiApplication>
#include <QTimer>
#include <QHeaderView>
#include <QMenu>
#include <QSignalBlocker>
#include <QStackedWidget>
#include <QTreeWidgetItemIterator>
#include <QVBoxLayout>

namespace {

// The open editor's lines for the readers of its file.
class EditorLines : public OpenDocumentLines {
public:
    EditorLines(QString path, const QStringList &lines) : path_(std::move(path)), lines_(lines) {}
    bool documentLines(const QString &path, QStringList &lines) const override
    {
        if (path != path_)
            return false;
        lines = lines_;
        return true;
    }

private:
    QString path_;
    const QStringList &lines_;
};

LanguageIcons::Icon docGenIcon(DocGenOutlineListViewItem::Icon icon)
{
    switch (icon) {
    case DocGenOutlineListViewItem::TaskIcon:
        return LanguageIcons::Marker;
    case DocGenOutlineListViewItem::SectionIcon:
        return LanguageIcons::Heading;
    case DocGenOutlineListViewItem::PlaceholderIcon:
        return LanguageIcons::Element;
    default:
        return LanguageIcons::None;
    }
}

// The previews the documentation generator makes: a DocGen document with its outline, and the
// documented declarations of a C source.
class DocGenPreviewPages : public OutlinePreviewPages {
public:
    QString htmlPreview(const Document &document) override
    {
        DocGen generator;
        if (document.outline)
            return docGenDocumentPreview(generator, document.lines, document.cursorLine, document.outline);
        EditorLines open(document.path, document.lines);
        LineSource lines(document.path, &open);
        return docGenSourcePreview(generator, lines, document.path);
    }
    QWidget *memoryMapPage(const Document &) override { return nullptr; }
};

const char *const rebuildingSettings[] = {"Windows/Outline/Group Defines", "Windows/Outline/Group Ifs",
                                          "Windows/Outline/Group Includes", "Windows/Outline/Group Top Level Items",
                                          "Windows/Outline/Group Visibility", "Windows/Outline/Hide Region Prefix"};

} // namespace

OutlinePreviewPages::~OutlinePreviewPages() = default;

OutlineListViewItem::OutlineListViewItem(QTreeWidget *parent, int line) : KestListViewItem(parent), m_line(line)
{
    setItemStyle(SpecialRow);
}

OutlineListViewItem::OutlineListViewItem(QTreeWidgetItem *parent, int line) : KestListViewItem(parent), m_line(line)
{
    setItemStyle(SpecialRow);
}

OutlineWindow::DocumentKind OutlineWindow::documentKind(const QString &fileName)
{
    const QString name = fileName.toLower();
    if (name.endsWith(QLatin1String(".dg")))
        return DocGenDocument;
    for (const char *ending : {".cpp", ".c", ".h", ".hpp"})
        if (name.endsWith(QLatin1String(ending)))
            return SourceDocument;
    for (const char *ending : {".htm", ".html", ".fo", ".xsl", ".xml"})
        if (name.endsWith(QLatin1String(ending)))
            return XMLDocumentKind;
    // Solution files are told by their own extension as written.
    if (lastExtension(fileName) == QLatin1String("kxp"))
        return XMLDocumentKind;
    return OtherDocument;
}

OutlineWindow::OutlineWindow(const QString &title, const QPixmap &icon, const QString &commandId, QWidget *parent,
                             const QString &name, ShellContext context)
    : KestDockWindow(title, icon, commandId, parent, name), m_context(std::move(context)),
      m_pages(std::make_unique<DocGenPreviewPages>())
{
    m_stack = new QStackedWidget(this);
    m_stack->setObjectName(QStringLiteral("outline-pages"));
    contentsLayout()->addWidget(m_stack, 100);

    m_list = new KestListView(m_stack, QStringLiteral("outline-structure-view"));
    m_list->setColumnCount(1);
    m_list->setHeaderLabels({QStringLiteral("Objects")});
    m_list->setHeaderHidden(true);
    m_list->setAllColumnsShowFocus(true);
    m_list->setRootIsDecorated(true);
    m_list->header()->setStretchLastSection(true);
    m_list->setSorting(-1);
    m_stack->addWidget(m_list);

    m_viewer = new HelpView(m_stack, m_context.environment());
    m_viewer->setObjectName(QStringLiteral("outline-preview-view"));
    // Named apart from the help browser's own parts, which scripted runs find by name.
    m_viewer->header()->setObjectName(QStringLiteral("outline-preview-header"));
    m_viewer->browser()->setObjectName(QStringLiteral("outline-preview-browser"));
    // What a preview shows comes from the document being edited: the pictures and style sheets
    // it names are not fetched.
    m_viewer->useOfflineDocument();
    connect(m_viewer, &HelpView::linkClicked, this, [this](const QString &link) { kitShowExternalUrl(this, link); });
    connect(m_viewer, &HelpView::contextMenuRequested, this, [this](const QPoint &at) {
        std::unique_ptr<QMenu> menu(m_viewer->browser()->createStandardContextMenu());
        menu->exec(at);
    });
    m_stack->addWidget(m_viewer);
    m_preview = m_viewer;

    m_structureView = GUIBuilder::findCommand(QStringLiteral("OutlineWindowStructureView"));
    m_previewView = GUIBuilder::findCommand(QStringLiteral("OutlineWindowPreviewView"));
    m_refreshPreview = GUIBuilder::findCommand(QStringLiteral("OutlineWindowRefreshPreview"));
    const bool fromCommandSet = m_structureView && m_previewView && m_refreshPreview;
    if (!fromCommandSet) {
        // Outside the IDE (no command set): the window's own.
        m_structureView = new KestAction(QStringLiteral("Structure"), commandIconSet(QStringLiteral("structure-view")),
                                         QStringLiteral("&Structure"), QKeySequence(), this,
                                         QStringLiteral("OutlineWindowStructureView"), true);
        m_previewView = new KestAction(QStringLiteral("Preview"), commandIconSet(QStringLiteral("preview-view")),
                                       QStringLiteral("&Preview"), QKeySequence(), this,
                                       QStringLiteral("OutlineWindowPreviewView"), true);
        m_refreshPreview = new KestAction(QStringLiteral("Refresh Preview"), commandIconSet(QStringLiteral("refresh")),
                                          QStringLiteral("&Refresh Preview"), QKeySequence(), this,
                                          QStringLiteral("OutlineWindowRefreshPreview"));
        auto *group = new QActionGroup(this);
        group->setExclusive(true);
        group->addAction(m_structureView);
        group->addAction(m_previewView);
    }
    connect(m_structureView, &QAction::toggled, this, &OutlineWindow::viewStructureToggled);
    connect(m_previewView, &QAction::toggled, this, &OutlineWindow::viewPreviewToggled);
    connect(m_refreshPreview, &KestAction::activated, this, &OutlineWindow::refresh);
    m_structureView->setChecked(true);
    GUIBuilder *builder = fromCommandSet ? guiBuilder() : nullptr;
    if (!builder || !builder->build(toolStrip(), QStringLiteral("OutlineWindowStrip"))) {
        m_structureView->addTo(toolStrip());
        m_previewView->addTo(toolStrip());
        toolStrip()->addSeparator();
        m_refreshPreview->addTo(toolStrip());
        toolStrip()->addStretch(1);
    }

    connect(m_list, &QTreeWidget::itemPressed, this, &OutlineWindow::itemPressed);
    connect(m_list, &QTreeWidget::itemActivated, this, [this](QTreeWidgetItem *item) {
        // The press of a double click has gone to the row already; Return goes there.
        if (QGuiApplication::mouseButtons() == Qt::NoButton)
            doubleClicked(item);
    });
    if (EnvironmentSettings *settings = m_context.environment())
        connect(settings, &EnvironmentSettings::settingChanged, this, &OutlineWindow::settingChanged);
    setFocusProxy(m_list);
}

OutlineWindow::~OutlineWindow() = default;

QString OutlineWindow::defaultDockSite(const QString &) const
{
    return QStringLiteral("DockLeftMiddle");
}

void OutlineWindow::setPreviewPages(std::unique_ptr<OutlinePreviewPages> pages)
{
    m_pages = std::move(pages);
}

QString OutlineWindow::rowText() const
{
    QStringList lines;
    for (QTreeWidgetItemIterator it(m_list); *it; ++it) {
        int depth = 0;
        for (QTreeWidgetItem *up = (*it)->parent(); up; up = up->parent())
            ++depth;
        lines << QString(depth * 2, QLatin1Char(' ')) + (*it)->text(0);
    }
    return lines.join(QLatin1Char('\n'));
}

QString OutlineWindow::boldText() const
{
    for (QTreeWidgetItemIterator it(m_list); *it; ++it)
        if (auto *row = dynamic_cast<KestListViewItem *>(*it); row && row->isBold())
            return row->text(0);
    return QString();
}

QString OutlineWindow::previewText() const
{
    return m_viewer->browser()->toPlainText();
}

void OutlineWindow::showPreviewHtml(const QString &html)
{
    m_viewer->browser()->setHtml(html);
}

void OutlineWindow::showEvent(QShowEvent *event)
{
    KestDockWindow::showEvent(event);
    // Hidden, the window kept nothing: shown again, it outlines the editor it was last handed.
    if (!m_editor && m_offered)
        QTimer::singleShot(0, this, [this] {
            if (!m_editor && m_offered)
                setEditor(m_offered);
        });
}

void OutlineWindow::watchEditor(CodeEdit *editor)
{
    if (m_watched == editor)
        return;
    for (const QMetaObject::Connection &connection : m_editorConnections)
        disconnect(connection);
    m_editorConnections.clear();
    m_watched = editor;
    if (!editor)
        return;
    m_editorConnections << connect(editor, &CodeEdit::finished, this, &OutlineWindow::editingFinished)
                        << connect(editor, &CodeEdit::saved, this, &OutlineWindow::editorSaved);
}

void OutlineWindow::setEditor(CodeEdit *editor)
{
    m_offered = editor;
    if (!editor || !isVisible()) {
        m_editor = nullptr;
        m_list->clear();
        watchEditor(nullptr);
        return;
    }
    if (editor == m_editor)
        return;
    m_editor = editor;
    watchEditor(editor);
    m_list->clear();
    if (m_pages && m_memoryMapPage)
        m_pages->clear(m_memoryMapPage);
    m_preview = m_viewer;

    OutlinePreviewPages::Document document;
    document.path = editor->fileName().path();
    document.name = editor->fileName().fileName().toLower();
    const int count = editor->lineCount();
    document.lines.reserve(count);
    for (int i = 0; i < count; ++i)
        document.lines << editor->buffer().lineText(i);
    document.cursorLine = editor->caret().line;
    document.structure = m_list;
    switch (documentKind(editor->fileName().fileName())) {
    case DocGenDocument:
        buildDocGen(document);
        break;
    case SourceDocument:
        buildSource(document);
        break;
    case XMLDocumentKind:
        buildXML(document);
        break;
    case OtherDocument:
        break;
    }
    syncStructure();
}

void OutlineWindow::buildDocGen(const OutlinePreviewPages::Document &document)
{
    DocGenOutlineView view;
    OutlinePreviewPages::Document request = document;
    request.outline = &view;
    const QString html = m_pages ? m_pages->htmlPreview(request) : QString();
    // The preview's outline, mirrored in the structure list.
    std::function<void(QTreeWidgetItem *, const DocGenOutlineListViewItem &)> mirror =
        [&](QTreeWidgetItem *parent, const DocGenOutlineListViewItem &item) {
            auto *row = parent ? new OutlineListViewItem(parent, item.line()) : new OutlineListViewItem(m_list, item.line());
            row->setText(0, item.text(0));
            if (const LanguageIcons::Icon icon = docGenIcon(item.icon()); icon != LanguageIcons::None)
                row->setPixmap(0, m_icons.icon(icon));
            for (const auto &child : item.children())
                mirror(row, *child);
            row->setExpanded(item.isOpen());
        };
    for (const auto &item : view.topLevelItems())
        mirror(nullptr, *item);
    showPreviewHtml(html);
}

void OutlineWindow::buildSource(const OutlinePreviewPages::Document &document)
{
    EditorLines open(document.path, document.lines);
    QStringList markers;
    if (PropertyValue *tags = m_context.setting(QStringLiteral("Text Editor/FIXME Tags")))
        markers = tags->toStringList();
    const ShellContext &context = m_context;
    buildCOutline(m_list, &m_icons, [&context](const QString &key) { return context.settingOn(key); }, document.path,
                  &open, markers);
    showPreviewHtml(m_pages ? m_pages->htmlPreview(document) : QString());
}

void OutlineWindow::buildXML(const OutlinePreviewPages::Document &document)
{
    const QString text = document.lines.join(QLatin1Char('\n'));
    if (document.name.endsWith(QLatin1String(".htm")) || document.name.endsWith(QLatin1String(".html")))
        showPreviewHtml(text);
    else
        showPreviewHtml(QString());
    // The reader takes the text as UTF-8, so names and values outside Latin-1 keep their characters.
    XMLDocument xml(1);
    xml.parse(text.toUtf8().constData());
    const bool memoryMap = xml.doctype() && QByteArray(xml.doctype()) == "Board_Memory_Definition_File";
    addXMLNodes(nullptr, xml.rootElement(), memoryMap);
    if (memoryMap && m_pages) {
        if (QWidget *page = m_pages->memoryMapPage(document)) {
            if (m_stack->indexOf(page) < 0)
                m_stack->addWidget(page);
            m_memoryMapPage = page;
            m_preview = page;
        }
    }
    if (m_stack->currentWidget() != m_list && m_preview)
        m_stack->setCurrentWidget(m_preview);
}

void OutlineWindow::syncStructure()
{
    if (!m_editor)
        return;
    const int cursorLine = m_editor->caret().line;
    OutlineListViewItem *above = nullptr;
    OutlineListViewItem *exact = nullptr;
    // In display order, parents before their children; a memory map's outline has rows by the
    // hundred thousand, so the walk goes through the children directly.
    const std::function<void(QTreeWidgetItem *)> walk = [&](QTreeWidgetItem *item) {
        if (auto *row = dynamic_cast<OutlineListViewItem *>(item)) {
            if (row->line() >= 0 && row->line() < cursorLine)
                above = row;
            else if (row->line() == cursorLine && !exact)
                exact = row;
            if (row->isBold())
                row->setBold(false);
        }
        for (int i = 0, count = item->childCount(); i < count; ++i)
            walk(item->child(i));
    };
    for (int i = 0, count = m_list->topLevelItemCount(); i < count; ++i)
        walk(m_list->topLevelItem(i));
    OutlineListViewItem *chosen = exact ? exact : above;
    if (!chosen && m_list->topLevelItemCount() > 0)
        chosen = dynamic_cast<OutlineListViewItem *>(m_list->topLevelItem(0));
    if (!chosen)
        return;
    chosen->setBold(true);
    {
        const QSignalBlocker blocker(m_list);
        m_list->setCurrentItem(chosen);
        m_list->scrollToItem(chosen);
    }
    m_list->viewport()->update();
    if (m_pages && m_memoryMapPage)
        m_pages->showItem(m_memoryMapPage, dynamic_cast<XMLOutlineListViewItem *>(chosen));
}

void OutlineWindow::doubleClicked(QTreeWidgetItem *item)
{
    auto *row = dynamic_cast<OutlineListViewItem *>(item);
    if (!row || !m_editor)
        return;
    const Bookmark place(m_editor->fileName().path(), row->line() + 1, -1, QString(), Bookmark::None);
    if (DockHost *host = dockHostOf(this))
        host->goToBookmarkWithSnapback(place, row->name());
}

void OutlineWindow::itemPressed(QTreeWidgetItem *item, int column)
{
    if (column == 0)
        doubleClicked(item);
}

void OutlineWindow::editingFinished()
{
    syncStructure();
}

void OutlineWindow::editorSaved(Edit *edit)
{
    if (!m_editor || edit != static_cast<Edit *>(m_editor.data()))
        return;
    if (PropertyValue *mode = m_context.setting(QStringLiteral("Windows/Outline/Preview Refresh Mode")))
        if (mode->toInt() == 1)
            refresh();
}

void OutlineWindow::viewStructureToggled(bool on)
{
    if (!on)
        return;
    setEditor(m_editor ? m_editor.data() : m_watched.data());
    m_stack->setCurrentWidget(m_list);
}

void OutlineWindow::viewPreviewToggled(bool on)
{
    if (!on)
        return;
    setEditor(m_editor ? m_editor.data() : m_watched.data());
    m_stack->setCurrentWidget(m_preview ? m_preview.data() : m_viewer);
}

void OutlineWindow::refresh()
{
    CodeEdit *editor = m_editor ? m_editor.data() : m_watched.data();
    m_editor = nullptr;
    setEditor(editor);
}

void OutlineWindow::settingChanged(const QString &key)
{
    for (const char *watched : rebuildingSettings)
        if (key == QLatin1String(watched)) {
            refresh();
            return;
        }
}
