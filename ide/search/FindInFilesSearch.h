// The find-in-files engine behind the find window: the files a search context names, one
// search per line, result rows grouped by file, the status text and the stop request. The
// window, its build log and the project system are reached through FindInFilesHost.
#pragma once

#include "project/tools/TagSearch.h"
#include "properties/FindOptions.h"

#include <QDir>
#include <QRegularExpression>
#include <QString>
#include <QStringList>

#include <vector>

class OpenDocumentLines;
class PunctuationProvider;
struct Bookmark;

class FindInFilesHost {
public:
    virtual ~FindInFilesHost();

    // The files of a context; false when there is nothing to search (no editor, project or
    // solution).
    virtual bool currentDocument(QString &path) { (void)path; return false; }
    virtual QStringList openDocuments() { return {}; }
    virtual bool projectFiles(bool dependencies, QStringList &paths)
    {
        (void)dependencies; (void)paths; return false;
    }
    virtual bool solutionFiles(bool dependencies, QStringList &paths)
    {
        (void)dependencies; (void)paths; return false;
    }
    // The folder text with its macros expanded; as written when they cannot be.
    virtual QString expandFolder(const QString &folder) { return folder; }
    virtual const OpenDocumentLines *openDocumentLines() { return nullptr; }
    // The search of everything: the rows the IDE's searchable windows give for the text, listed
    // by the host; answers how many it listed.
    virtual int searchEverything(const QString &text) { (void)text; return 0; }

    // The result list.
    virtual void clearResults() {}
    virtual void beginFileGroup(const QString &title) = 0;
    virtual void addResult(const Bookmark &bookmark, int highlightStart, int highlightLength) = 0;
    // Closes the file group; its status reads "%1 matches" with the number of rows.
    virtual void endFileGroup(const QString &status) = 0;
    // "Find complete" (green) or "Find interrupted" (red).
    virtual void addClosingRow(const QString &text, bool interrupted) = 0;
    // The list's empty text: "Searching..." while running, "No results" when nothing was found.
    virtual void setEmptyText(const QString &text) { (void)text; }
    virtual void statusChanged(const QString &status) { (void)status; }
    virtual void progressChanged(double fraction) { (void)fraction; }
    // Called once per file, so that a stop request can arrive.
    virtual void processEvents() {}
};

class FindInFilesSearch : public FindInFiles {
public:
    explicit FindInFilesSearch(FindInFilesHost &host);
    ~FindInFilesSearch() override;

    // Runs a whole search; false, doing nothing, while one is running.
    bool run(const FindOptions &options);
    void findInFiles(const FindOptions &options) override { run(options); }

    // Ends the running search after the file in progress.
    void stop();

    bool busy() const { return busy_; }
    bool interrupted() const { return interrupted_; }
    int matchedFiles() const { return matchedFiles_; }
    int matchCount() const { return matchCount_; }
    int filteredOut() const { return filteredOut_; }
    void setFilteredOut(int rows);
    QString statusText() const;

    void setPunctuation(const PunctuationProvider *punctuation) { punctuation_ = punctuation; }

    void searchFile(const QString &path);
    void searchFileList(const QStringList &paths);
    void searchFolder(const QString &folder, bool recursive);

    // The file patterns of a filter text: the blank-separated extensions of a file-type entry
    // ("C files (*.c *.h)") or the text itself, split at ';', ',' and blanks; empty means "*".
    static QStringList filePatterns(const QString &filter);

private:
    bool matchesPatterns(const QString &path) const;
    void beginSearch();
    void endSearch();
    void updateStatus();

    FindInFilesHost &host_;
    const PunctuationProvider *punctuation_;
    bool busy_ = false;
    bool interrupted_ = false;
    int matchedFiles_ = 0;
    int matchCount_ = 0;
    int filteredOut_ = 0;
    int totalFiles_ = 0;
    int doneFiles_ = 0;
    FindOptions running_;
    FindOptions last_;
    std::vector<QRegularExpression> patterns_;
    struct Matcher;
    Matcher *matcher_ = nullptr;
};

// The display form of a path: backslashes, mode 1 puts the file name first and a dash before
// the folder, mode 0 elides middle folders to keep within the limit where it can.
QString shortenPath(const QString &path, int mode, int limit,
                    const PunctuationProvider *punctuation = nullptr);
