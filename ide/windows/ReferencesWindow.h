// The References window: the places where a C or C++ symbol is used, found through the clang
// service over the active project's files and grouped by file, with a box that narrows the rows
// as the user types. The code editor's Find References reaches it through the language host.
#pragma once

#include "ide/search/gui/ReferenceSearch.h"
#include "ide/shell/KestDockWindow.h"
#include "ide/shell/LocateInterface.h"

#include <QList>

class BuildLog;
class BuildLogItem;
class ClangInterface;
class CodeEdit;
class KestCodeEdit;
class SearchBox;

class ReferencesWindow : public KestDockWindow, public LocateInterface, public ReferenceSearchHost {
    Q_OBJECT
    // What scripted runs read: whether a search runs, the status of the last one and the rows.
    Q_PROPERTY(bool searching READ isSearching)
    Q_PROPERTY(QString statusText READ statusText)
    Q_PROPERTY(QString resultText READ resultText)
public:
    ReferencesWindow(const QString &title, const QPixmap &icon, const QString &commandId, QWidget *parent,
                     const QString &name);
    ~ReferencesWindow() override;

    QString defaultDockSite(const QString &perspective) const override;

    BuildLog *results() const { return m_results; }
    SearchBox *searchBox() const { return m_searchBox; }
    bool isSearching() const { return m_search.busy(); }
    QString statusText() const { return m_status; }
    // The rows as text: a file per line, its references indented below it.
    QString resultText() const;
    int hiddenCount() const { return m_hidden; }
    const ReferenceSearch &search() const { return m_search; }

    // The editor's Find References: the symbol under the caret (a macro definition itself,
    // anything else what it refers to); a place the index does not know is shown as
    // "Unrecognized source element" and starts no search.
    void findReferencesAtCursor(KestCodeEdit *editor);
    // Searches the active project for the symbol's places; the editor (may be null) lends the
    // open editors' unsaved texts to the parses.
    void findReferences(CodeEdit *editor, const QString &usr, const QString &spelling);
    // The same over a given service, for callers that hold one.
    void findReferences(ClangInterface *clang, CodeEdit *editor, const QString &usr, const QString &spelling);

    void locateNext() override;
    void locatePrevious() override;

    // ReferenceSearchHost
    QStringList filesToSearch() override;
    QStringList parseArguments(const QString &file) override;
    void clearResults() override;
    void setEmptyText(const QString &text) override;
    int beginFileGroup(const QString &title) override;
    void addResult(int group, const Bookmark &link, int highlightStart, int highlightLength) override;
    void endFileGroup(int group, const QString &status) override;
    void addClosingRow(const QString &text, bool interrupted) override;
    void searchStarted() override;
    void searchFinished(const QString &status) override;
    void progressChanged(double fraction) override;
    void processEvents() override;

public slots:
    void stopFind();
    void filterResults();
    // Whether an indexer answers: the empty list says "No results", else "No indexer".
    void refreshIndexerState();

protected:
    void showEvent(QShowEvent *event) override;

private:
    bool indexerRunning() const;

    BuildLog *m_results = nullptr;
    SearchBox *m_searchBox = nullptr;
    ReferenceSearch m_search;
    QList<BuildLogItem *> m_groups;
    QString m_status;
    int m_hidden = 0;
};
