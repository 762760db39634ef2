// The search behind the references window: every C and C++ file of the active project is parsed
// through the clang service, each translation unit is asked for the places that refer to one
// symbol (by its unified name), and each place becomes a result row under its file's group. The
// window, its result log and the project's files are reached through ReferenceSearchHost.
#pragma once

#include <QList>
#include <QMap>
#include <QPair>
#include <QString>
#include <QStringList>

class ClangInterface;
class PunctuationProvider;
struct Bookmark;
struct ClangUnsavedFile;

class ReferenceSearchHost {
public:
    virtual ~ReferenceSearchHost();

    // The files to search, in order: the indexable sources of the active project and of the
    // projects it uses.
    virtual QStringList filesToSearch() = 0;
    // The whole parse command line of a file (its project's arguments, the working directory,
    // the file); empty skips the file.
    virtual QStringList parseArguments(const QString &file) = 0;

    virtual void clearResults() = 0;
    // "Searching..." while the search runs, "No results" after it.
    virtual void setEmptyText(const QString &text) = 0;
    // A group row for a file; the handle names it in the calls below.
    virtual int beginFileGroup(const QString &title) = 0;
    virtual void addResult(int group, const Bookmark &link, int highlightStart, int highlightLength) = 0;
    // Closes the group; the status reads "%1 references" with the number of its rows.
    virtual void endFileGroup(int group, const QString &status) = 0;
    // "Find complete" (green) or "Find interrupted" (red).
    virtual void addClosingRow(const QString &text, bool interrupted) = 0;
    virtual void searchStarted() {}
    virtual void searchFinished(const QString &status) { (void)status; }
    virtual void progressChanged(double fraction) { (void)fraction; }
    // Called after every file and while the service is still busy, so a stop request arrives.
    virtual void processEvents() {}
};

class ReferenceSearch {
public:
    explicit ReferenceSearch(ReferenceSearchHost &host);

    // Runs a whole search; false, doing nothing, without a service or while one runs. The
    // unsaved files (the editors' texts) go to every parse.
    bool run(ClangInterface *clang, const ClangUnsavedFile *unsaved, int unsavedCount, const QString &usr,
             const QString &spelling);
    // Ends the running search after the file in progress.
    void stop() { interrupted_ = true; }

    bool busy() const { return busy_; }
    bool interrupted() const { return interrupted_; }
    int matchCount() const { return matches_; }
    int fileCount() const { return files_; }
    QString usr() const { return usr_; }
    QString spelling() const { return spelling_; }
    // "Search complete — 3 matches in 2 files", "Interrupted — no matches".
    QString statusText() const;

    void setPunctuation(const PunctuationProvider *punctuation) { punctuation_ = punctuation; }

    // The row of a place: the line without its leading white space, and the highlight over the
    // spelling (start -1 and length 0 when none of it is left). Columns are 1-based characters.
    struct Row {
        QString text;
        int start = -1;
        int length = 0;
    };
    static Row rowAt(const QStringList &lines, int line, int column, int spellingLength);
    // A file's lines as the rows show them: UTF-8, split at line ends (CR LF as one).
    static QStringList readLines(const QString &path);

private:
    struct FileEntry {
        int group = -1;
        QList<QPair<int, int>> positions;
        QStringList lines;
    };

    ReferenceSearchHost &host_;
    const PunctuationProvider *punctuation_;
    bool busy_ = false;
    bool interrupted_ = false;
    int matches_ = 0;
    int files_ = 0;
    QString usr_;
    QString spelling_;
};
