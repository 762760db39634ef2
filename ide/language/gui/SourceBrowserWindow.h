// The source navigator: the functions, variables, classes and typedefs of the active project
// under one heading per kind, filled by indexing the project's C and C++ files through the
// clang service file after file on the GUI thread. A search box narrows the rows; the rows go
// to their definition or declaration and find their references. The editors and the
// goto-symbol chooser read it as the project's symbol table.
#pragma once

#include "ide/language/gui/LanguageIcons.h"
#include "ide/shell/BuildLog.h"
#include "ide/shell/KestDockWindow.h"
#include "ide/windows/SourceBrowserSymbols.h"
#include "kit/KestListView.h"
#include "kit/KestListViewItem.h"

#include <QDateTime>
#include <QPointer>

#include <functional>
#include <memory>
#include <vector>

class BuildLog;
class ClangInterface;
class KestAction;
class SearchBox;

// A symbol's place: zero-based line and column; line -1 is no place.
struct SBLocation {
    QString file;
    int column = -1;
    int line = -1;
};

struct SymbolRecord {
    enum Category { Functions = 0, Variables = 1, Classes = 2, Typedefs = 3, Macros = 4 };
    int category = Functions;
    QString usr;
    QString displayName;
    QString file;
    int column = 0;
    int line = 0;
    bool definition = false;
};

class SourceBrowserListView : public KestListView {
    Q_OBJECT
public:
    explicit SourceBrowserListView(QWidget *parent);
};

class SourceBrowserHeaderItem : public KestListViewItem {
public:
    using KestListViewItem::KestListViewItem;
};

// Column 0 the display name, column 1 the symbol's USR (never shown).
class SourceBrowserListViewItem : public KestListViewItem {
public:
    SourceBrowserListViewItem(QTreeWidgetItem *heading, const SymbolRecord *record);
    const SymbolRecord *record() const { return m_record; }

private:
    const SymbolRecord *m_record;
};

// What the window is handed: the output window's page for its log, and the references search.
struct SourceBrowserContext {
    // The log becomes an Output page; shown on request.
    std::function<void(QWidget *log, const QString &title)> addOutputLog;
    std::function<void(const QString &title)> showOutputLog;
    // Searches the solution for the symbol's places (USR, display name).
    std::function<void(const QString &usr, const QString &name)> findReferences;
    // Whether there is an active project to index.
    std::function<bool()> hasActiveProject;
    // The service the window indexes with; the editors' one when not given.
    std::function<ClangInterface *()> clang;
};

class SourceBrowserWindow : public KestDockWindow {
    Q_OBJECT
    // What scripted runs read.
    Q_PROPERTY(int state READ state)
    Q_PROPERTY(QString rowText READ rowText)
    Q_PROPERTY(QString logText READ logText)
public:
    enum State { NotIndexed = 0, Indexing = 1, Indexed = 2 };

    SourceBrowserWindow(const QString &title, const QPixmap &icon, const QString &commandId, QWidget *parent,
                        const QString &name, SourceBrowserContext context = {});
    ~SourceBrowserWindow() override;

    QString defaultDockSite(const QString &perspective) const override;

    SourceBrowserListView *listView() const { return m_list; }
    SearchBox *searchBox() const { return m_searchBox; }
    KestAction *goToDefinitionAction() const { return m_goToDefinition; }
    KestAction *goToDeclarationAction() const { return m_goToDeclaration; }
    KestAction *findReferencesAction() const { return m_findReferences; }
    KestAction *refreshAction() const { return m_refresh; }
    KestAction *stopAction() const { return m_stop; }
    KestAction *showLogAction() const { return m_showLog; }
    // Made by the first index or Show Source Navigator Log; null before.
    BuildLog *log() const { return m_log; }
    QString logText() const;
    int state() const { return m_state; }
    QString statusText() const { return m_statusText; }
    const std::vector<std::unique_ptr<SymbolRecord>> &symbols() const { return m_symbols; }
    // The visible rows as text: a heading per line, its symbols indented below it.
    QString rowText() const;
    // How many update() calls were posted so far.
    int postedUpdates() const { return m_postedUpdates; }

    // Also while a stopped index finishes its file: the service is still in use then.
    bool isBusy() const { return m_state == Indexing || m_running; }
    bool isReady() const { return m_state == Indexed; }
    SBLocation selectedLocation() const;
    SBLocation itemLocation(const QTreeWidgetItem *item) const;
    // The first row from the current one on (wrapping) whose name begins with the text.
    SBLocation locationByName(const QString &text) const;
    SBLocation locationByUSR(const QString &usr) const;
    // A service that goes while the index waits on one of its calls further up the stack: the
    // index stops, and the service is deleted once that call has returned and the index ended.
    void retireService(ClangInterface *clang);
    void scheduleUpdate();
    void createNavigatorLog();

    // The chooser's view of the window.
    SourceBrowserSymbols *symbolTable() { return &m_table; }

public slots:
    void goToDefinition();
    void goToDefinition(SourceBrowserListViewItem *item);
    void goToDeclaration();
    void findReferences();
    void refresh();
    // Indexes the active project whether the window shows or not: what an opened solution
    // needs, so that Find Symbol and the editors' navigation can answer from the index.
    void indexSolution();
    void goToCursor(const SBLocation &location, const QString &text);
    void filterTextChanged();
    void selectionChanged();
    void showLog();
    void update();
    void invalidate();
    void stop();

protected:
    void showEvent(QShowEvent *event) override;

private:
    class Table : public SourceBrowserSymbols {
    public:
        explicit Table(SourceBrowserWindow &window) : w(window) {}
        bool projectLoaded() const override;
        bool indexed() const override { return w.isReady(); }
        QList<Row> symbolRows() const override;
        void showSymbol(const void *item) override;

    private:
        SourceBrowserWindow &w;
    };

    ClangInterface *service() const;
    void indexFiles(ClangInterface *clang, const QStringList &files);
    void fillRows();
    QTreeWidgetItem *heading(int category);
    void showProgress(int done, int total);

    SourceBrowserContext m_context;
    SourceBrowserListView *m_list = nullptr;
    SearchBox *m_searchBox = nullptr;
    KestAction *m_goToDefinition = nullptr;
    KestAction *m_goToDeclaration = nullptr;
    KestAction *m_findReferences = nullptr;
    QPointer<KestAction> m_refresh;
    QPointer<KestAction> m_stop;
    QPointer<KestAction> m_showLog;
    QPointer<BuildLog> m_log;
    int m_state = NotIndexed;
    bool m_updatePosted = false;
    bool m_stopRequested = false;
    bool m_running = false;
    // An update asked for while the index ran; it runs once that one has ended.
    bool m_updateAgain = false;
    int m_postedUpdates = 0;
    int m_lastPercent = -1;
    QString m_statusText;
    std::vector<std::unique_ptr<SymbolRecord>> m_symbols;
    QTreeWidgetItem *m_headings[5] = {};
    QDateTime m_start;
    LanguageIcons m_icons;
    Table m_table{*this};
    std::vector<std::unique_ptr<ClangInterface>> m_retired;
};
