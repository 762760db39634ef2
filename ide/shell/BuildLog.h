// The log a build (or any other long job) writes: a tree of groups and messages with counts of
// the errors, warnings and notes below each group, progress and elapsed time of timed groups,
// and beside it the plain transcript of everything the tools printed. Tool output is turned
// into diagnostics by the log's parser; the diagnostics form the result list that next-error
// and previous-error walk.
#pragma once

#include "ide/shell/LocateInterface.h"
#include "kit/KestLinearGradient.h"
#include "kit/KestListViewItem.h"
#include "project/build/Bookmark.h"
#include "project/tools/Tool.h"

#include <QDateTime>
#include <QList>
#include <QStackedWidget>

#include <memory>

class BuildLog;
class DiagnosticParser;
class FilePath;
class FileLineTracker;
class KestAction;
class KestListView;
class KestPopupMenu;
class QMenu;
class QTimer;
class OutputLog;

// One line of the log tree. The low byte of the flags word is the kind.
class BuildLogItem : public KestListViewItem, public ToolLogGroup {
public:
    enum Kind { Information = 0, Success = 1, Note = 2, Warning = 3, Error = 4, Fatal = 5 };
    enum Flag : unsigned {
        Bold = 0x100,
        Italic = 0x200,
        Enlarged = 0x400,  // for kind 0 also the command-line look
        NotCounted = 0x800,
        Timed = 0x4000,
        UnitBytes = 0x8000,
        UnitTargets = 0x10000,
        UnitFiles = 0x20000,
        UnitProjects = 0x40000,
        UnitFolders = 0x80000,
        MultiLine = 0x100000,
        Opened = 0x200000,
        NoResultBadge = 0x400000,
        CompletedAtOnce = 0x800000,
        FirstHighlight = 0x1000000,
        SecondHighlight = 0x2000000,
        Terminated = 0x4000000,
    };

    BuildLogItem(KestListView *view, int resultIndex);
    BuildLogItem(BuildLogItem *parent, int resultIndex);

    QString message() const { return text(0); }
    void setMessage(const QString &text);
    unsigned flags() const { return m_flags; }
    void setFlags(unsigned flags);
    int kind() const { return int(m_flags & 0xff); }

    // Counts the kind in this item (kind 5 also as an error).
    void countKind(int kind);
    int fatalCount() const { return m_fatal; }
    int errorCount() const { return m_errors; }
    int warningCount() const { return m_warnings; }
    int noteCount() const { return m_notes; }
    int successCount() const { return m_successes; }
    void setWarningCount(int count);
    // The totals a summary line reports (its icon stays the one of its kind).
    void setCounts(int errors, int warnings, int notes);

    // True when the item was completed before.
    bool complete();
    void terminate();
    bool isCompleted() const { return m_completed; }
    void markGroup() { m_group = true; }
    bool isGroup() const { return m_group; }
    bool isTerminated() const { return m_flags & Terminated; }
    QString statusText() const { return m_status; }
    void setStatusText(const QString &text);
    void setBadgeText(const QString &text);
    QString badgeText() const { return m_badge; }

    int progress() const { return m_done; }
    int progressTotal() const { return m_total; }
    void setProgress(int done);
    void setProgressTotal(int total) override;
    // One more step done, when below the total.
    void step() override;
    QString timeText() const { return m_timeText; }
    QString rateText() const { return m_rateText; }

    QDateTime startTime() const { return m_start; }
    void setStartTime(const QDateTime &time);
    Bookmark bookmark() const { return m_bookmark; }
    void setBookmark(const Bookmark &bookmark) { m_bookmark = bookmark; }
    void highlightText(int pos, int len, const QColor &colour) { setHighlight(pos, len, colour); }
    int resultIndex() const { return m_resultIndex; }
    BuildLogItem *parentItem() const { return static_cast<BuildLogItem *>(parent()); }

    // The icon by the counts, unless the log gave the item one of its own.
    void refreshIcon();
    bool hasOwnPixmap = false;

    // Draws the line again (and measures it again when its height may have changed).
    void repaintRow();
    // The background of a top-level row; none by default.
    void setGradient(const KestLinearGradient &gradient);
    const KestLinearGradient *gradient() const { return m_gradient.get(); }
    // A running timed item shows one of four icons by the whole seconds since its start; true
    // when that is no longer the one last shown, so the row needs painting.
    bool updateBusyPicture();
    int animationFrame() const { return m_frame; }
    // The texts of the Message column's three count badges ("" where none is shown).
    QString countBadgeText(int index) const;
    // What the Status column of a top-level row shows as text: the progress ("1 of 3, ETA 2.0s",
    // "3 files in 1.2s") and, below it, the rate.
    QString progressText() const;
    // The second line of a top-level row: the status text, else the last child's text, else
    // "Pending" or "Working".
    QString secondLineText() const;
    // The text of the result badge of a completed top-level row; "" when none is drawn.
    QString resultBadgeText() const;
    // The icon of the first line: running frames, neutral, success or failure.
    QPixmap statusIcon() const;

    void paintCell(QPainter *painter, const QPalette &palette, int column, int width, int alignment) override;
    QPixmap decorationPixmap(int column, int index) const override;
    void applyItemStyle() override;
    int width(const QFontMetrics &metrics, const QTreeWidget *view, int column) const override;
    // What the painted columns of a line need to show it whole: the message with its two lines
    // and badges, the status with its progress bar, texts and result badge.
    int messageColumnWidth() const;
    int statusColumnWidth() const;

    // The four running frames, then the success and the failure icon (20 x 20).
    enum StatusIcon { NeutralIcon = 0, SuccessIcon = 4, FailureIcon = 5 };
    static QPixmap statusPixmap(int which);
    // A byte count in the unit the settings choose ("12 bytes", "1.5 KB").
    static QString sizeText(qint64 bytes);

private:
    void refreshStatus();
    void updateProgressText();
    bool isLastVisibleLine() const;
    void paintMessageColumn(QPainter *painter, const QPalette &palette, int width, int height);
    void paintStatusColumn(QPainter *painter, const QPalette &palette, int width, int height);
    // Fills the row's background the way the Message column does; true when the row got the
    // selection background, its own gradient or the hover look (which leave out the separator).
    bool paintRowBackground(QPainter *painter, const QPalette &palette, int width, int height);

    unsigned m_flags = 0;
    int m_fatal = 0, m_errors = 0, m_warnings = 0, m_notes = 0, m_successes = 0;
    bool m_completed = false;
    // Begun as a group (beginGroup): it runs until completed. A plain line never runs.
    bool m_group = false;
    QString m_status;
    QString m_badge;
    QString m_timeText;
    QString m_rateText;
    QDateTime m_start;
    int m_done = 0;
    int m_total = 0;
    int m_resultIndex = 0;
    int m_frame = 0;
    Bookmark m_bookmark;
    std::unique_ptr<KestLinearGradient> m_gradient;
};

// Tools write into it through ToolLog; the main window locates through LocateInterface.
class BuildLog : public QStackedWidget, public ToolLog, public LocateInterface {
    Q_OBJECT
    // What the log shows, for scripted checks: the whole tree and the selected line.
    Q_PROPERTY(QString treeText READ treeText)
    Q_PROPERTY(QString selectedText READ selectedText)
    Q_PROPERTY(QString summaryText READ summaryText)
    Q_PROPERTY(QString runningText READ runningText)
public:
    explicit BuildLog(QWidget *parent = nullptr, const QString &name = QString());
    ~BuildLog() override;

    KestListView *listView() const { return m_list; }
    // The transcript; the only way to it, so another view can take its place.
    OutputLog *outputView() const { return m_output; }
    FileLineTracker *lineTracker() const { return m_tracker; }
    // The parser of the short processOutput form; the log owns it.
    void setDiagnosticParser(DiagnosticParser *parser);
    DiagnosticParser *diagnosticParser() const { return m_parser.get(); }
    BuildLogItem *currentGroup() const { return m_currentGroup; }
    BuildLogItem *groupItem() const { return m_currentGroup; }
    // Top-level items in order.
    QList<BuildLogItem *> topLevelItems() const;
    BuildLogItem *selectedItem() const;
    QString selectedText() const;
    // The last top-level line with its status ("Build failed: 1 Error").
    QString summaryText() const;
    int resultCount() const { return int(m_results.size()); }
    // The messages of the last build's diagnostics on a 1-based line of a file as it reads now
    // (lines followed through later edits), one per line in the order they came; false when none.
    bool diagnosticText(const FilePath &file, int line, QString &text) const;
    // Turns the busy pictures of a running step and of the groups around it.
    void tickBusy(BuildLogItem *item);
    const Bookmark &result(int index) const { return m_results.at(index).bookmark; }
    int currentResult() const { return m_current; }
    // Set by the main window after each build; nothing here reads it.
    bool resultsFlag() const { return m_resultsFlag; }
    void setResultsFlag(bool on) { m_resultsFlag = on; }
    // Set around the dry run of the out-of-date check before debugging.
    bool checkFlag() const { return m_checkFlag; }
    void setCheckFlag(bool on) { m_checkFlag = on; }
    // The whole tree as text, two blanks of indent per level.
    QString treeText() const;
    // The errors (fatal ones too) anywhere below the first top-level item; 0 for an empty log.
    int errorCount() const;

    // Groups. The parentless forms nest under the current group and make the new one current.
    BuildLogItem *beginGroup(const QString &text, unsigned flags, int buildIndex = -1) override;
    BuildLogItem *beginGroup(BuildLogItem *parent, const QString &text, unsigned flags, int buildIndex = -1);
    void endGroup(const QString &text = QString(), const QString &badgeText = QString()) override;
    void endGroup(BuildLogItem *group, const QString &text = QString(), const QString &badgeText = QString());
    // Ends the group with no texts; a group with no lines of its own links to the file.
    void endGroup(BuildLogItem *group, const Bookmark &associatedFile);

    void addMessage(const QString &text, unsigned flags = 0) override;
    BuildLogItem *addMessage(int builderIndex, BuildLogItem *parent, const QString &text, unsigned flags);
    void addError(const QString &text) override;
    BuildLogItem *addError(const QString &text, unsigned flags);
    BuildLogItem *addError(BuildLogItem *parent, const QString &text, unsigned flags);
    BuildLogItem *addWarning(const QString &text, unsigned flags = 0);
    BuildLogItem *addNote(const QString &text, unsigned flags = 0);
    BuildLogItem *addSuccess(const QString &text, unsigned flags = 0);
    void addSuccess(const QString &text, unsigned flags, const QDateTime &start, int steps) override;
    // The same, answering the line: the main window gives a build's summary its warning count.
    BuildLogItem *addTimedSuccess(const QString &text, unsigned flags, const QDateTime &start, int steps);

    void processOutput(const QString &text, bool isErrorOutput) override;
    // A tool names its files relative to the directory it ran in; given that directory, the
    // location of a diagnostic in an existing file becomes its absolute path, so that the
    // editors and the navigation find the file whatever the IDE's own directory.
    BuildLogItem *processOutput(int buildIndex, DiagnosticParser *parser, BuildLogItem *parent, const QString &text,
                                bool isErrorOutput, const QString &directory = QString());
    BuildLogItem *addProcessedOutput(int buildIndex, BuildLogItem *parent, Bookmark data);
    void addPlainOutput(int buildIndex, const QString &text);

    // A result found elsewhere (a search, a tag): listed under the group, tracked, counted and
    // walked like a diagnostic; the characters from pos for len are highlighted (pos -1: none).
    BuildLogItem *addResult(const Bookmark &result, unsigned flags);
    BuildLogItem *addResult(const Bookmark &result, unsigned flags, int pos, int len);
    BuildLogItem *addResult(BuildLogItem *group, const Bookmark &result, unsigned flags, int pos, int len);

    void terminated(BuildLogItem *item);
    void setGradient(BuildLogItem *item, const KestLinearGradient &gradient);
    void setPixmap(BuildLogItem *item, const QPixmap &pixmap);
    // The entries of the context menu for the item (null: the empty space).
    void fillContextMenu(QMenu *menu, BuildLogItem *item);
    // The context menu; filled for the item it was asked for, or the selected one when it is
    // opened some other way.
    KestPopupMenu *contextMenu() const { return m_menu; }
    // The running top-level row as its two lines and status column read, for scripted checks.
    QString runningText() const;
    // Shows the first line of the tree (after a failed build).
    void revealCurrentItem() override;
    // 1 the transcript, anything else the tree.
    void showView(int view);
    // The toggles of the transcript page (command lines, raw error output, build information), looked
    // up in the command set once; again only after the command set that held them was replaced.
    static QList<KestAction *> transcriptCommands();

    void locateNext() override;
    // The find after a failed build: the first result, shown as locateNext() shows it. The next
    // locateNext() goes to it again, the one after that moves on.
    void locateFirstAfterBuild();
    void locatePrevious() override;
    // Set by the main window around a build: the context menu's Clear waits until the end.
    void setBuilding(bool building) { m_building = building; }

public slots:
    void clear() override;
    void copy();
    void copyAll();
    // An edit in a file: the tracked lines below it move.
    void fileLinesChanged(const FilePath &path, int line, int delta);

signals:
    void locateBookmark(const Bookmark &result);
    void message(const QString &text);
    void error(const QString &text);
    void warning(const QString &text);
    void note(const QString &text);

protected:
    void resizeEvent(QResizeEvent *event) override;
    bool eventFilter(QObject *watched, QEvent *event) override;

private:
    BuildLogItem *newItem(BuildLogItem *parent);
    void track(const Bookmark &bookmark);
    // The bookmark with its line mapped through the tracker (no line once the line is gone).
    Bookmark trackedBookmark(const Bookmark &bookmark) const;
    void repaintNow(BuildLogItem *item);
    void taskContextMenuRequested(BuildLogItem *item, const QPoint &pos, int column);
    void taskMouseButtonPressed(Qt::MouseButton button, BuildLogItem *item, const QPoint &pos, int column);
    void locateItem(BuildLogItem *item);
    void countInAncestors(BuildLogItem *item, int kind);
    void appendResult(const Bookmark &bookmark, BuildLogItem *item);
    void scrollToItem(BuildLogItem *item);
    int findNextResult(int kind, int start) const;
    int findPreviousResult(int kind, int start) const;
    void locate(int index);
    void taskDoubleClicked(QTreeWidgetItem *item);
    void fitColumns();

    struct Result {
        Bookmark bookmark;
        BuildLogItem *item;
    };
    KestListView *m_list;
    OutputLog *m_output;
    FileLineTracker *m_tracker;
    KestPopupMenu *m_menu;
    // The item the context menu was asked for (cleared with the tree); null: the selected one.
    BuildLogItem *m_menuItem = nullptr;
    bool m_menuFromClick = false;
    // Items go only with the whole tree; an entry made for an item checks it is still there.
    int m_clearCount = 0;
    std::unique_ptr<DiagnosticParser> m_parser;
    BuildLogItem *m_currentGroup = nullptr;
    QList<Result> m_results;
    int m_current = -1;
    // The current result was reached by the find after a build, not by the user.
    bool m_currentShownAfterBuild = false;
    bool m_resultsFlag = false;
    bool m_checkFlag = false;
    bool m_building = false;
    // The Status column follows its lines until the user sizes it.
    QTimer *m_fitTimer = nullptr;
    bool m_fittingColumns = false;
    bool m_statusSizedByUser = false;
};
