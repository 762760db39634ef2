// The log of a build or any other long job: a tree of groups and messages, with beside it the
// plain transcript of everything the tools printed. Tool output goes through the log's
// diagnostic parser into error, warning and note items; the items that carry a result are
// kept in order for next-error and previous-error. The IDE keeps two process-wide logs, the
// build log "#Build_Log" and the target log "#Target_Log"; other jobs make their own.
#pragma once

#include "kit/KestListViewItem.h"
#include "project/build/Bookmark.h"
#include "project/tools/Tool.h"

#include <QDateTime>
#include <QList>
#include <QStackedWidget>

#include <array>

class DiagnosticParser;
class KestListView;
class QPlainTextEdit;

class BuildLogItem : public KestListViewItem, public ToolLogGroup {
public:
    // Kinds (the low byte of the flags word) and the flag bits above it.
    enum Kind { Information = 0, Success = 1, Note = 2, Warning = 3, Error = 4, Fatal = 5 };
    enum Flag : unsigned {
        Bold = 0x100,
        Italic = 0x200,
        Enlarged = 0x400,
        NotCounted = 0x800,
        Timed = 0x4000,
        MultiLine = 0x100000,
        OpenAtOnce = 0x200000,
        NoResultBadge = 0x400000,
        CompletedAtOnce = 0x800000,
        Terminated = 0x4000000,
    };

    BuildLogItem(QTreeWidget *view, int resultIndex);
    BuildLogItem(QTreeWidgetItem *parent, int resultIndex);

    void setFlags(unsigned flags);
    unsigned flags() const { return m_flags; }
    int kind() const { return int(m_flags & 0xff); }
    // Counts the kind in this item (kind 5 as fatal and as error; kind 0 not at all).
    void countKind(int kind);
    int fatalCount() const { return m_counts[0]; }
    int errorCount() const { return m_counts[1]; }
    int warningCount() const { return m_counts[2]; }
    int noteCount() const { return m_counts[3]; }
    int successCount() const { return m_counts[4]; }
    void setWarningCount(int count) { m_counts[2] = count; }

    // True when it was completed already; otherwise completes it with "Completed".
    bool complete();
    // Marks it terminated; a running item ends with "Terminated".
    void terminate();
    bool isCompleted() const { return m_completed; }
    QString statusText() const { return text(1); }
    void setStatusText(const QString &text) { setText(1, text); }

    void setProgressTotal(int total) override;
    void setProgress(int done);
    void step() override;
    int progressTotal() const { return m_total; }
    int progressDone() const { return m_done; }

    void setBookmark(const Bookmark &bookmark) { m_bookmark = bookmark; }
    Bookmark bookmark() const { return m_bookmark; }
    QDateTime startTime() const { return m_start; }
    void setStartTime(const QDateTime &time) { m_start = time; }
    int resultIndex() const { return m_resultIndex; }

private:
    unsigned m_flags = 0;
    std::array<int, 5> m_counts{};
    bool m_completed = false;
    int m_total = 0;
    int m_done = 0;
    int m_resultIndex = 0;
    Bookmark m_bookmark;
    QDateTime m_start;
};

class BuildLog : public QStackedWidget, public ToolLog {
    Q_OBJECT
public:
    explicit BuildLog(QWidget *parent = nullptr, const QString &name = QString());
    ~BuildLog() override;

    // Takes the parser; the previous one is deleted.
    void setDiagnosticParser(DiagnosticParser *parser);
    DiagnosticParser *diagnosticParser() const { return m_parser; }
    KestListView *listView() const { return m_list; }
    QPlainTextEdit *outputView() const { return m_output; }
    BuildLogItem *groupItem() const { return m_currentGroup; }
    // The items that carry a result, in the order they were added.
    QList<BuildLogItem *> results() const;
    int currentResult() const { return m_currentResultIndex; }
    // Errors (fatal ones included), warnings and notes of every top-level item together.
    int errorCount() const;

    // ToolLog.
    void clear() override;
    ToolLogGroup *beginGroup(const QString &heading, unsigned flags, int buildIndex) override;
    void endGroup(const QString &text, const QString &badgeText) override;
    void addMessage(const QString &text, unsigned flags) override;
    void addError(const QString &text) override;
    void processOutput(const QString &line, bool isErrorOutput) override;
    void addSuccess(const QString &text, unsigned flags, const QDateTime &start, int steps) override;
    void revealCurrentItem() override;

    // A group under the parent (top level for null); the current group stays as it is.
    BuildLogItem *beginGroup(BuildLogItem *parent, const QString &text, unsigned flags, int buildIndex = -1);
    // Ends the current group and makes its parent current.
    void endGroup();
    void endGroup(BuildLogItem *group, const QString &text = QString(), const QString &badgeText = QString());
    BuildLogItem *addError(BuildLogItem *parent, const QString &text, unsigned flags);
    void addWarning(const QString &text, unsigned flags = 0);
    void addNote(const QString &text, unsigned flags = 0);
    void addSuccess(const QString &text, unsigned flags = 0);
    // A line under the parent (none: top level) written for a builder (0: none).
    BuildLogItem *addMessage(int builderIndex, BuildLogItem *parent, const QString &text, unsigned flags);
    BuildLogItem *processOutput(int buildIndex, DiagnosticParser *parser, BuildLogItem *parent, const QString &text,
                                bool isErrorOutput);
    BuildLogItem *addProcessedOutput(int buildIndex, BuildLogItem *parent, Bookmark data);
    // The transcript line, with "N> " in front for builder N.
    void addPlainOutput(int buildIndex, const QString &text);
    void terminated(BuildLogItem *item);

public slots:
    void locateNext();
    void locatePrevious();
    void copy();
    void copyAll();
    // 1 the transcript, anything else the tree.
    void showView(int view);

signals:
    void locateBookmark(const Bookmark &result);
    void message(const QString &text);
    void error(const QString &text);
    void warning(const QString &text);
    void note(const QString &text);

private:
    BuildLogItem *newItem(BuildLogItem *parent);
    void countInAncestors(BuildLogItem *item, int kind);
    void appendResult(BuildLogItem *item);
    void locate(int index);
    int findNextResult(int kind, int start) const;
    int findPreviousResult(int kind, int start) const;
    bool isMainLog() const;

    KestListView *m_list = nullptr;
    QPlainTextEdit *m_output = nullptr;
    DiagnosticParser *m_parser = nullptr;
    BuildLogItem *m_currentGroup = nullptr;
    QList<BuildLogItem *> m_results;
    int m_currentResultIndex = -1;
};

// The two logs start-up makes and every builder writes to; null before and after.
BuildLog *mainBuildLog();
BuildLog *targetLog();
void setMainBuildLog(BuildLog *log);
void setTargetLog(BuildLog *log);
