// The outline window: the structure of the document in the active code editor (C and C++
// through the IDE's own declaration parser, XML through the core XML document, DocGen documents
// through their preview's outline) and, on a second page, a preview of it. It follows the editor
// the main window hands it and keeps the structure in step with the editor's caret; a press on
// a row puts the caret on the line and the name the row stands for.
#pragma once

#include "ide/editor/CodeEdit.h"
#include "ide/language/gui/LanguageIcons.h"
#include "ide/shell/KestDockWindow.h"
#include "ide/shell/ShellContext.h"
#include "kit/KestListView.h"
#include "kit/KestListViewItem.h"

#include <QPointer>
#include <QStringList>

#include <memory>

class CodeEdit;
class DocGenOutlineView;
class Edit;
class HelpView;
class KestAction;
class QStackedWidget;
class XMLNode;

// The base of every row of the structure list: the zero-based line it stands for (negative for
// none) and the text to look for on that line.
class OutlineListViewItem : public KestListViewItem {
public:
    OutlineListViewItem(QTreeWidget *parent, int line);
    OutlineListViewItem(QTreeWidgetItem *parent, int line);

    int line() const { return m_line; }
    void setLine(int line) { m_line = line; }
    virtual QString name() const { return text(0); }

private:
    int m_line;
};

// What the preview page shows beyond the window's own viewer: the pages other libraries build
// (the register datasheet of a memory map, the documentation generator's pages). The window asks
// for a page at each rebuild and hands it the row the caret stands on.
class OutlinePreviewPages {
public:
    struct Document {
        QString path;
        // The file name in lower case.
        QString name;
        // The editor's lines, unsaved edits included, and the caret's line.
        QStringList lines;
        int cursorLine = 0;
        // The structure list (filled by the outline of the document's kind before the request;
        // a DocGen document's page may add its rows).
        KestListView *structure = nullptr;
        // Set for a DocGen document: the outline its preview makes, which the window shows.
        DocGenOutlineView *outline = nullptr;
    };
    virtual ~OutlinePreviewPages();
    // The preview of a C or C++ source or a DocGen document as HTML for the window's viewer.
    virtual QString htmlPreview(const Document &document) = 0;
    // The page of a memory-map description (the datasheet), laid out from the structure list's
    // first top-level row; null leaves the viewer's empty page. The window keeps the page.
    virtual QWidget *memoryMapPage(const Document &document) = 0;
    // The row the caret stands on (null: none) for the memory-map page.
    virtual void showItem(QWidget *page, QTreeWidgetItem *item) { (void)page, (void)item; }
    // The memory-map page forgets its document.
    virtual void clear(QWidget *page) { (void)page; }
};

class OutlineWindow : public KestDockWindow {
    Q_OBJECT
    // What scripted runs read: the rows (indented by depth, "*" before the bold one) and the
    // page shown.
    Q_PROPERTY(QString rowText READ rowText)
    Q_PROPERTY(QString boldText READ boldText)
    Q_PROPERTY(QString previewText READ previewText)
public:
    OutlineWindow(const QString &title, const QPixmap &icon, const QString &commandId, QWidget *parent,
                  const QString &name, ShellContext context = {});
    ~OutlineWindow() override;

    QString defaultDockSite(const QString &perspective) const override;

    // The DocGen previews by default.
    void setPreviewPages(std::unique_ptr<OutlinePreviewPages> pages);
    OutlinePreviewPages *previewPages() const { return m_pages.get(); }

    // Rebuilds both pages for the editor (nothing for the one already outlined).
    void setEditor(CodeEdit *editor);
    CodeEdit *editor() const { return m_editor; }

    KestListView *structureList() const { return m_list; }
    // The help system's view: its style sheet, text sizes, word highlights and printing.
    HelpView *previewViewer() const { return m_viewer; }
    QStackedWidget *pages() const { return m_stack; }
    QWidget *currentPreview() const { return m_preview; }
    LanguageIcons &icons() { return m_icons; }
    QString rowText() const;
    QString boldText() const;
    QString previewText() const;

    // The XML outline of a chain of sibling nodes, under the parent row (null: top level).
    void addXMLNodes(QTreeWidgetItem *parent, const XMLNode *node, bool memoryMap);

    // Which outline a lower-cased file name gets.
    enum DocumentKind { OtherDocument, DocGenDocument, SourceDocument, XMLDocumentKind };
    static DocumentKind documentKind(const QString &fileName);

public slots:
    void editingFinished();
    void editorSaved(Edit *edit);
    void viewStructureToggled(bool on);
    void viewPreviewToggled(bool on);
    void refresh();
    void syncStructure();
    void doubleClicked(QTreeWidgetItem *item);
    void itemPressed(QTreeWidgetItem *item, int column);
    void settingChanged(const QString &key);

protected:
    void showEvent(QShowEvent *event) override;

private:
    void buildSource(const OutlinePreviewPages::Document &document);
    void buildXML(const OutlinePreviewPages::Document &document);
    void buildDocGen(const OutlinePreviewPages::Document &document);
    void watchEditor(CodeEdit *editor);
    void showPreviewHtml(const QString &html);

    ShellContext m_context;
    QStackedWidget *m_stack = nullptr;
    KestListView *m_list = nullptr;
    HelpView *m_viewer = nullptr;
    QPointer<QWidget> m_memoryMapPage;
    QPointer<QWidget> m_preview;
    QPointer<CodeEdit> m_editor;
    // The editor whose signals the window follows (the current one, or the last one it had).
    QPointer<CodeEdit> m_watched;
    // The editor last handed in, outlined when the window is shown again.
    QPointer<CodeEdit> m_offered;
    QList<QMetaObject::Connection> m_editorConnections;
    KestAction *m_structureView = nullptr;
    KestAction *m_previewView = nullptr;
    KestAction *m_refreshPreview = nullptr;
    std::unique_ptr<OutlinePreviewPages> m_pages;
    LanguageIcons m_icons;
};
