// The build log's lines and what a user does with them: counts and badges, time texts,
// next and previous error, results that follow the edits of their files, copying, the context
// menu, the press that opens a line, and the painted top-level lines.
#include "ide/shell/BuildLog.h"
#include "ide/shell/DockHost.h"
#include "ide/shell/WindowGroup.h"
#include "ShellTestSupport.h"
#include "ide/editor/core/LineTracker.h"
#include "kit/KestListView.h"
#include "kit/KestListViewItem.h"
#include "kit/KestPopupMenu.h"

#include <QApplication>
#include <QClipboard>
#include <QHeaderView>
#include <QImage>
#include <QMimeData>
#include <QUrl>

#include <memory>
#include <QDropEvent>
#include <QSignalSpy>
#include <QTest>

#include <gtest/gtest.h>

namespace {

Bookmark diagnostic(const QString &file, int line, int kind, const QString &text)
{
    return Bookmark(file, line, -1, text, kind);
}

QStringList notes(const QSignalSpy &spy)
{
    QStringList texts;
    for (const QList<QVariant> &call : spy)
        texts << call.at(0).toString();
    return texts;
}

TEST(BuildLogItems, AFatalErrorCountsAsFatalAndErrorInEveryAncestorAndFlag800IsNotCounted)
{
    ShellApp app;
    BuildLog log;
    BuildLogItem *outer = log.beginGroup(QStringLiteral("Building 'HelloC'"), 0);
    BuildLogItem *inner = log.beginGroup(QStringLiteral("Compiling 'main.c'"), 0);
    log.addMessage(QStringLiteral("fatal: out of memory"), BuildLogItem::Fatal);
    log.addMessage(QStringLiteral("a quiet warning"), BuildLogItem::Warning | BuildLogItem::NotCounted);
    log.addWarning(QStringLiteral("w"));
    for (BuildLogItem *group : {outer, inner}) {
        EXPECT_EQ(group->fatalCount(), 1) << group->message().toStdString();
        EXPECT_EQ(group->errorCount(), 1) << group->message().toStdString();
        EXPECT_EQ(group->warningCount(), 1) << group->message().toStdString();
    }
}

TEST(BuildLogItems, GroupBadgesNameTheirCounts)
{
    ShellApp app;
    BuildLog log;
    const struct {
        int warnings;
        const char *badge;
    } cases[] = {{1, "1 Warning"}, {3, "3 Warnings"}};
    for (const auto &c : cases) {
        BuildLogItem *group = log.beginGroup(QStringLiteral("step"), 0);
        for (int i = 0; i < c.warnings; ++i)
            log.addWarning(QStringLiteral("w%1").arg(i));
        log.addError(QStringLiteral("e"));
        log.endGroup();
        EXPECT_EQ(group->countBadgeText(0), QStringLiteral("1 Error"));
        EXPECT_EQ(group->countBadgeText(1), QLatin1String(c.badge));
        EXPECT_EQ(group->countBadgeText(2), QString());
        EXPECT_FALSE(group->decorationPixmap(0, 1).isNull());
        EXPECT_TRUE(group->decorationPixmap(0, 2).isNull());
    }
    // A badge text given at the end stands first, with the number of lines in it.
    BuildLogItem *found = log.beginGroup(QStringLiteral("Find 'x'"), 0);
    log.addMessage(QStringLiteral("a"), 2);
    log.addMessage(QStringLiteral("b"), 2);
    log.endGroup(QString(), QStringLiteral("%1 found"));
    EXPECT_EQ(found->countBadgeText(0), QStringLiteral("2 found"));
    EXPECT_EQ(found->countBadgeText(2), QStringLiteral("2 Notes"));
    // A null group is ignored.
    log.endGroup(static_cast<BuildLogItem *>(nullptr), QStringLiteral("done"));
    log.endGroup(nullptr, diagnostic(QStringLiteral("/src/a.c"), 1, 0, QString()));
    // An empty group ended with a file links to it; one with lines keeps its own.
    BuildLogItem *empty = log.beginGroup(nullptr, QStringLiteral("Checking 'a.c'"), 0);
    log.endGroup(empty, diagnostic(QStringLiteral("/src/a.c"), 1, 0, QString()));
    EXPECT_TRUE(empty->isCompleted());
    EXPECT_EQ(empty->bookmark().location, QStringLiteral("/src/a.c"));
    log.endGroup(found, diagnostic(QStringLiteral("/src/b.c"), 1, 0, QString()));
    EXPECT_EQ(found->bookmark().location, QString());
}

TEST(BuildLogItems, CompletedTimesReadInSecondsTenthsOrMinutes)
{
    ShellApp app;
    BuildLog log;
    const struct {
        qint64 ms;
        const char *text;
    } cases[] = {{75000, "1:15s"}, {4234, "4.2s"}, {12000, "12s"}};
    for (const auto &c : cases) {
        BuildLogItem *item = log.beginGroup(nullptr, QStringLiteral("timed"), BuildLogItem::Timed);
        item->setStartTime(QDateTime::currentDateTime().addMSecs(-c.ms));
        item->complete();
        EXPECT_EQ(item->timeText(), QLatin1String(c.text)) << c.ms;
    }
}

TEST(BuildLogItems, TerminatingACompletedItemKeepsItsStatusAndStepStopsAtTheTotal)
{
    ShellApp app;
    BuildLog log;
    BuildLogItem *item = log.beginGroup(nullptr, QStringLiteral("Building"), BuildLogItem::Timed);
    item->setProgressTotal(2);
    for (int i = 0; i < 4; ++i)
        item->step();
    EXPECT_EQ(item->progress(), 2);
    EXPECT_FALSE(item->complete());
    EXPECT_TRUE(item->complete());
    log.terminated(item);
    EXPECT_TRUE(item->isTerminated());
    EXPECT_EQ(item->statusText(), QStringLiteral("Completed"));
}

// Only a group runs: a plain line (the target log's "Connected" and the like) is finished when
// written and never reads "Working" under its tick; a group reads it until it ends.
TEST(BuildLogItems, OnlyAnOpenGroupReadsWorking)
{
    ShellApp app;
    BuildLog log;
    log.addMessage(QStringLiteral("Connected to the simulator"), 0);
    auto *line = static_cast<BuildLogItem *>(log.listView()->topLevelItem(0));
    ASSERT_NE(line, nullptr);
    EXPECT_EQ(line->secondLineText(), QString());
    BuildLogItem *group = log.beginGroup(QStringLiteral("Loading 'blink'"), 0);
    EXPECT_EQ(group->secondLineText(), QStringLiteral("Working"));
    log.addMessage(QStringLiteral("Erasing"), 0);
    log.endGroup();
    EXPECT_NE(group->secondLineText(), QStringLiteral("Working"));
    EXPECT_EQ(line->secondLineText(), QString());
}

TEST(BuildLogItems, ARunningTimedItemChangesItsIconOncePerSecond)
{
    ShellApp app;
    BuildLog log;
    BuildLogItem *item = log.beginGroup(nullptr, QStringLiteral("Building"), BuildLogItem::Timed);
    item->setStartTime(QDateTime::currentDateTime().addMSecs(-1300));
    EXPECT_TRUE(item->updateBusyPicture());
    EXPECT_EQ(item->animationFrame(), 1);
    // "Idle" reports in the same second draw nothing again.
    EXPECT_FALSE(item->updateBusyPicture());
    log.addMessage(0, item, QStringLiteral("Idle"), 0);
    EXPECT_EQ(item->childCount(), 0);
    item->complete();
    item->setStartTime(QDateTime::currentDateTime().addMSecs(-2300));
    EXPECT_FALSE(item->updateBusyPicture());
}

// Three fatal errors, errors, warnings, notes and messages, listed out of order.
struct MixedResults {
    explicit MixedResults(BuildLog &log)
    {
        const struct {
            int kind;
            const char *text;
        } lines[] = {{2, "n1"}, {4, "e1"}, {0, "i1"}, {5, "f1"}, {3, "w1"}, {1, "s1"}, {4, "e2"}, {5, "f2"}};
        log.beginGroup(QStringLiteral("Building"), 0);
        for (const auto &l : lines)
            log.addMessage(QLatin1String(l.text), unsigned(l.kind));
        log.endGroup();
    }
};

TEST(BuildLogNavigation, NextErrorVisitsTheKindsBySeverityThenSaysNoMore)
{
    ShellApp app;
    BuildLog log(nullptr, QStringLiteral("#Build_Log"));
    MixedResults mixed(log);
    QSignalSpy located(&log, &BuildLog::locateBookmark);
    QSignalSpy said(&log, &BuildLog::note);
    QStringList visited;
    for (int i = 0; i < 9; ++i) {
        log.locateNext();
        if (located.size() > visited.size())
            visited << located.last().at(0).value<Bookmark>().text;
    }
    EXPECT_EQ(visited, QStringList({"f1", "f2", "e1", "e2", "w1", "n1", "s1", "i1"}));
    EXPECT_EQ(notes(said), QStringList({"No more errors"}));
    // It starts again with the first fatal error.
    log.locateNext();
    EXPECT_EQ(located.last().at(0).value<Bookmark>().text, QStringLiteral("f1"));
    log.clear();
    log.locateNext();
    EXPECT_EQ(notes(said), QStringList({"No more errors", "No more errors"}));
}

TEST(BuildLogNavigation, PreviousErrorStartsBeforeTheSelectedLineOrAtTheLastResult)
{
    ShellApp app;
    BuildLog log(nullptr, QStringLiteral("#Target_Log"));
    log.beginGroup(QStringLiteral("Programming"), 0);
    for (const char *text : {"f1", "f2", "f3"})
        log.addMessage(QLatin1String(text), BuildLogItem::Fatal);
    log.endGroup();
    QSignalSpy located(&log, &BuildLog::locateBookmark);
    QSignalSpy said(&log, &BuildLog::note);
    auto *group = log.topLevelItems().first();
    // The user selects f2: the search goes back from there, not from the end.
    log.listView()->clearSelection();
    group->child(1)->setSelected(true);
    log.locatePrevious();
    ASSERT_EQ(located.size(), 1);
    EXPECT_EQ(located.last().at(0).value<Bookmark>().text, QStringLiteral("f1"));
    // Nothing selected, no current result: the last result.
    log.clear();
    log.beginGroup(QStringLiteral("Programming"), 0);
    for (const char *text : {"f1", "f2", "f3"})
        log.addMessage(QLatin1String(text), BuildLogItem::Fatal);
    log.listView()->clearSelection();
    log.locatePrevious();
    EXPECT_EQ(located.last().at(0).value<Bookmark>().text, QStringLiteral("f3"));
    log.locatePrevious();
    EXPECT_EQ(located.last().at(0).value<Bookmark>().text, QStringLiteral("f2"));
    log.clear();
    log.locatePrevious();
    EXPECT_EQ(notes(said), QStringList({"No previous tags"}));
}

TEST(BuildLogTracking, AResultFollowsEditsAboveItAndLosesItsLineWhenTheLineGoes)
{
    ShellApp app;
    BuildLog log;
    const QString file = QStringLiteral("/src/main.c");
    log.beginGroup(QStringLiteral("Compiling 'main.c'"), 0);
    log.addProcessedOutput(1, log.currentGroup(), diagnostic(file, 12, 4, QStringLiteral("main.c:12: error")));
    log.addProcessedOutput(1, log.currentGroup(), diagnostic(file, 20, 3, QStringLiteral("main.c:20: warning")));
    // No file: listed, not tracked, located without a line.
    log.addResult(diagnostic(QString(), -1, 2, QStringLiteral("a note")), 2);
    EXPECT_EQ(log.lineTracker()->objectName(), QStringLiteral("output-log-file-line-tracker"));
    QSignalSpy located(&log, &BuildLog::locateBookmark);

    log.fileLinesChanged(FilePath(file), 5, 3);
    log.locateNext();
    EXPECT_EQ(located.last().at(0).value<Bookmark>().line, 15);
    log.fileLinesChanged(FilePath(file), 17, -2);
    log.locateNext();
    EXPECT_EQ(located.last().at(0).value<Bookmark>().line, 21);
    log.locateNext();
    EXPECT_EQ(located.last().at(0).value<Bookmark>().text, QStringLiteral("a note"));
    EXPECT_EQ(located.last().at(0).value<Bookmark>().line, -1);
    // The error's line itself is deleted.
    log.fileLinesChanged(FilePath(file), 14, -2);
    log.locateNext();  // "No more errors"; then it starts again
    log.locateNext();
    EXPECT_EQ(located.last().at(0).value<Bookmark>().text, QStringLiteral("main.c:12: error"));
    EXPECT_EQ(located.last().at(0).value<Bookmark>().line, -1);
}

// A main window that records the links it was asked to locate.
class LocatingHost : public QWidget, public DockHost {
public:
    void locateBookmark(const Bookmark &link) override { located.append(link); }
    QList<Bookmark> located;
};

TEST(BuildLogDrag, AResultRowDragsAsItsLinkAndDropsOnAGroupAsItsFileAndLine)
{
    ShellApp app;
    BuildLog log;
    log.beginGroup(QStringLiteral("Compiling 'main.c'"), 0);
    log.addProcessedOutput(1, log.currentGroup(), diagnostic(QStringLiteral("/src/main.c"), 12, 4, QStringLiteral("main.c:12: error")));
    BuildLogItem *plain = log.addMessage(1, log.currentGroup(), QStringLiteral("mccomp -c main.c"), 0);
    KestListView *list = log.listView();
    ASSERT_TRUE(list->dragEnabled());
    auto *error = static_cast<BuildLogItem *>(plain->parent()->child(0));
    ASSERT_EQ(error->bookmark().kind, int(Bookmark::Error));

    // A plain line or the group drags nothing.
    for (QTreeWidgetItem *row : {static_cast<QTreeWidgetItem *>(plain), plain->parent()}) {
        list->setCurrentItem(row);
        std::unique_ptr<QMimeData> none(list->model()->mimeData({list->currentIndex()}));
        EXPECT_EQ(none, nullptr) << row->text(0).toStdString();
    }
    list->setCurrentItem(error);
    std::unique_ptr<QMimeData> data(list->model()->mimeData({list->currentIndex()}));
    ASSERT_NE(data, nullptr);
    EXPECT_EQ(data->urls(), QList<QUrl>{QUrl::fromLocalFile(QStringLiteral("/src/main.c"))});

    LocatingHost host;
    WindowGroup group(&host, QStringLiteral("DockEditLeft"));
    QDragEnterEvent enter(QPoint(5, 5), Qt::CopyAction, data.get(), Qt::LeftButton, Qt::NoModifier);
    QApplication::sendEvent(&group, &enter);
    EXPECT_TRUE(enter.isAccepted());
    QDropEvent drop(QPointF(5, 5), Qt::CopyAction, data.get(), Qt::LeftButton, Qt::NoModifier);
    QApplication::sendEvent(&group, &drop);
    EXPECT_TRUE(drop.isAccepted());
    ASSERT_EQ(host.located.size(), 1);
    EXPECT_EQ(host.located.first().location, QStringLiteral("/src/main.c"));
    EXPECT_EQ(host.located.first().line, 12);
}

TEST(BuildLogTracking, TheMarginTextOfALineJoinsItsMessagesAndFollowsEdits)
{
    ShellApp app;
    BuildLog log;
    const QString file = QStringLiteral("/src/main.c");
    log.beginGroup(QStringLiteral("Compiling 'main.c'"), 0);
    log.addProcessedOutput(1, log.currentGroup(), diagnostic(file, 12, 4, QStringLiteral("first")));
    log.addProcessedOutput(1, log.currentGroup(), diagnostic(QStringLiteral("/src/other.c"), 12, 4, QStringLiteral("elsewhere")));
    log.addProcessedOutput(1, log.currentGroup(), diagnostic(file, 12, 3, QStringLiteral("second")));
    log.addResult(diagnostic(file, -1, 2, QStringLiteral("no line")), 2);
    QString text = QStringLiteral("stale");
    EXPECT_TRUE(log.diagnosticText(FilePath(file), 12, text));
    EXPECT_EQ(text, QStringLiteral("first\nsecond"));
    // A diagnostic without a line is no line's tip.
    EXPECT_FALSE(log.diagnosticText(FilePath(file), -1, text));
    EXPECT_TRUE(text.isEmpty());
    // Three lines typed above it: the messages are on line 15 now, and no longer on 12.
    log.fileLinesChanged(FilePath(file), 5, 3);
    EXPECT_FALSE(log.diagnosticText(FilePath(file), 12, text));
    EXPECT_TRUE(log.diagnosticText(FilePath(file), 15, text));
    EXPECT_EQ(text, QStringLiteral("first\nsecond"));
    EXPECT_TRUE(log.diagnosticText(FilePath(QStringLiteral("/src/other.c")), 12, text));
    EXPECT_EQ(text, QStringLiteral("elsewhere"));
}

TEST(BuildLogItems, IdleTurnsTheBusyPicturesOfTheStepAndItsGroupsAndIdleInOtherCaseIsAMessage)
{
    ShellApp app;
    BuildLog log;
    BuildLogItem *group = log.beginGroup(nullptr, QStringLiteral("Building"), BuildLogItem::Timed);
    BuildLogItem *step = log.beginGroup(group, QStringLiteral("Compiling"), BuildLogItem::Timed);
    group->setStartTime(QDateTime::currentDateTime().addMSecs(-2300));
    step->setStartTime(QDateTime::currentDateTime().addMSecs(-1300));
    log.addMessage(0, step, QStringLiteral("Idle"), 0);
    EXPECT_EQ(step->animationFrame(), 1);
    EXPECT_EQ(group->animationFrame(), 2);
    EXPECT_EQ(step->childCount(), 0);
    log.addMessage(0, step, QStringLiteral("idle"), 0);
    ASSERT_EQ(step->childCount(), 1);
    EXPECT_EQ(static_cast<BuildLogItem *>(step->child(0))->message(), QStringLiteral("idle"));
}

TEST(BuildLogTracking, AnAddedResultIsHighlightedCountedAndWalked)
{
    ShellApp app;
    BuildLog log;
    BuildLogItem *group = log.beginGroup(QStringLiteral("Find 'count'"), 0);
    BuildLogItem *item = log.addResult(diagnostic(QStringLiteral("/src/a.c"), 3, 2, QStringLiteral("int count = 0;")), 2, 4, 5);
    EXPECT_EQ(item->parent(), group);
    EXPECT_EQ(item->highlightStart(), 4);
    EXPECT_EQ(item->highlightLength(), 5);
    EXPECT_EQ(item->highlightColor(), QColor(0, 102, 204));
    EXPECT_EQ(group->noteCount(), 1);
    EXPECT_EQ(log.resultCount(), 1);
    EXPECT_NE(log.lineTracker()->tracker(FilePath(QStringLiteral("/src/a.c"))), nullptr);
}

TEST(BuildLogCopying, CopyAllIndentsTwoBlanksPerLevelAndCopyTakesTheSelectedLine)
{
    ShellApp app;
    BuildLog log;
    log.beginGroup(QStringLiteral("Building"), 0);
    log.beginGroup(QStringLiteral("Compiling 'main.c'"), 0);
    log.addMessage(QStringLiteral("first"), 0);
    log.addMessage(QStringLiteral("second"), 0);
    log.endGroup();
    log.endGroup();
    log.copyAll();
    EXPECT_EQ(QApplication::clipboard()->text(), QStringLiteral("Building\n  Compiling 'main.c'\n    first\n    second\n"));
    QTreeWidgetItem *second = log.topLevelItems().first()->child(0)->child(1);
    log.listView()->clearSelection();
    second->setSelected(true);
    log.copy();
    EXPECT_EQ(QApplication::clipboard()->text(), QStringLiteral("second"));
    // Nothing selected: the clipboard keeps what it had.
    log.listView()->clearSelection();
    log.copy();
    EXPECT_EQ(QApplication::clipboard()->text(), QStringLiteral("second"));
}

QStringList menuTexts(QMenu &menu)
{
    QStringList texts;
    for (QAction *action : menu.actions())
        texts << (action->isSeparator() ? QStringLiteral("-") : action->text());
    return texts;
}

TEST(BuildLogMenu, TheEntriesFollowTheClickedLine)
{
    ShellApp app;
    BuildLog log;
    log.beginGroup(QStringLiteral("Compiling 'main.c'"), 0);
    BuildLogItem *error =
        log.addProcessedOutput(1, log.currentGroup(), diagnostic(QStringLiteral("/src/main.c"), 12, 4, QStringLiteral("expecting ';'")));
    BuildLogItem *noLine = log.addResult(diagnostic(QStringLiteral("/src/util.c"), -1, 2, QStringLiteral("in util.c")), 2);
    BuildLogItem *plain = log.addMessage(0, log.currentGroup(), QStringLiteral("plain"), 0);
    QMenu menu;
    const struct {
        BuildLogItem *item;
        QStringList texts;
    } cases[] = {
        {nullptr, {"Copy &All", "Clea&r"}},
        {plain, {"&Copy Line", "Copy &All", "Clea&r"}},
        {error, {"&Copy Line", "Copy &All", "Clea&r", "-", "&Locate \"/src/main.c\", line 12"}},
        {noLine, {"&Copy Line", "Copy &All", "Clea&r", "-", "&Locate \"/src/util.c\""}},
    };
    for (const auto &c : cases) {
        log.fillContextMenu(&menu, c.item);
        EXPECT_EQ(menuTexts(menu), c.texts);
    }
    // Locate from the menu; Clear waits while a build runs.
    QSignalSpy located(&log, &BuildLog::locateBookmark);
    log.fillContextMenu(&menu, error);
    menu.actions().last()->trigger();
    ASSERT_EQ(located.size(), 1);
    EXPECT_EQ(located.last().at(0).value<Bookmark>().line, 12);
    log.setBuilding(true);
    log.fillContextMenu(&menu, nullptr);
    EXPECT_FALSE(menu.actions().at(1)->isEnabled());
    // An entry made before the tree was cleared does nothing.
    log.setBuilding(false);
    log.fillContextMenu(&menu, error);
    log.clear();
    menu.actions().last()->trigger();
    EXPECT_EQ(located.size(), 1);
    // The log's own menu fills itself when it opens, for the selected line.
    log.beginGroup(QStringLiteral("x"), 0);
    log.contextMenu()->popup(QPoint(0, 0));
    EXPECT_EQ(menuTexts(*log.contextMenu()).first(), QStringLiteral("&Copy Line"));
    log.contextMenu()->hide();
}

struct ShownLog {
    ShownLog()
    {
        log.resize(700, 300);
        log.show();
        EXPECT_TRUE(QTest::qWaitForWindowExposed(&log));
    }
    BuildLog log;
};

TEST(BuildLogMouse, APressNearTheLeftEdgeOpensAndClosesATopLevelLine)
{
    ShellApp app;
    ShownLog shown;
    BuildLog &log = shown.log;
    BuildLogItem *group = log.beginGroup(QStringLiteral("Building"), 0);
    log.addMessage(QStringLiteral("inside"), 0);
    log.endGroup();
    group->setExpanded(false);
    QWidget *viewport = log.listView()->viewport();
    const QRect row = log.listView()->visualItemRect(group);
    QTest::mouseClick(viewport, Qt::LeftButton, {}, QPoint(10, row.center().y()));
    EXPECT_TRUE(group->isExpanded());
    QTest::mouseClick(viewport, Qt::LeftButton, {}, QPoint(200, row.center().y()));
    EXPECT_TRUE(group->isExpanded());
    QTest::mouseClick(viewport, Qt::RightButton, {}, QPoint(10, row.center().y()));
    EXPECT_TRUE(group->isExpanded());
    QTest::mouseClick(viewport, Qt::LeftButton, {}, QPoint(10, row.center().y()));
    EXPECT_FALSE(group->isExpanded());
}

bool hasColour(const QImage &image, const QRect &area, const QColor &colour)
{
    for (int y = area.top(); y <= area.bottom(); ++y)
        for (int x = area.left(); x <= area.right(); ++x)
            if (image.pixelColor(x, y) == colour)
                return true;
    return false;
}

// The target log in a narrow output window (the debug layout at 1366 x 768): the Status column
// gives up its spare room, so "Download successful" reads whole beside the result badge; a wide
// log keeps the Status column's room, and a width the user gave it stays.
TEST(BuildLogPainting, ANarrowLogGivesTheMessagesTheStatusColumnsSpareRoom)
{
    ShellApp app;
    const auto targetLog = [](BuildLog &log) {
        // Selectable, time-stamped groups, as the target's programming writes them.
        for (const auto &[title, end] : {std::pair{"Downloading 'helloc' to Simulator", "Download successful"},
                                         std::pair{"Verifying 'helloc' on Simulator", "Verify successful"}}) {
            log.beginGroup(QLatin1String(title), 0x100 | 0x4000 | 0x8000);
            log.addMessage(QStringLiteral("Writing 1184 bytes"), 0);
            log.endGroup(QLatin1String(end));
        }
        QTest::qWait(200);
    };
    {
        BuildLog log;
        log.resize(370, 200);
        log.show();
        ASSERT_TRUE(QTest::qWaitForWindowExposed(&log));
        targetLog(log);
        QTreeWidget *list = log.listView();
        for (BuildLogItem *line : log.topLevelItems()) {
            SCOPED_TRACE(line->secondLineText().toStdString());
            EXPECT_TRUE(line->secondLineText().endsWith(QLatin1String("successful")));
            EXPECT_GE(list->columnWidth(0), 40 + list->fontMetrics().horizontalAdvance(line->secondLineText()) + 4);
            EXPECT_GE(list->columnWidth(1), line->statusColumnWidth()) << "the result badge is cut";
        }
        EXPECT_LT(list->columnWidth(1), 260);
        // A row of another kind (the memory summary after a build) is passed over.
        new KestListViewItem(log.listView(), QStringList{QStringLiteral("Memory"), QString()});
        QTest::qWait(200);
        EXPECT_LT(list->columnWidth(1), 260);
        // Sized by the user, the column keeps that width through later lines.
        list->setColumnWidth(1, 200);
        targetLog(log);
        EXPECT_EQ(list->columnWidth(1), 200);
    }
    BuildLog wide;
    wide.resize(1000, 200);
    wide.show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&wide));
    targetLog(wide);
    EXPECT_EQ(wide.listView()->columnWidth(1), 260);
}

TEST(BuildLogPainting, TopLevelLinesHaveTwoLinesAProgressBarWhileRunningAndAResultBadge)
{
    ShellApp app;
    ShownLog shown;
    BuildLog &log = shown.log;
    BuildLogItem *running = log.beginGroup(nullptr, QStringLiteral("Building 'HelloC'"), BuildLogItem::Timed);
    running->setProgressTotal(4);
    running->step();
    const int fontHeight = log.listView()->fontMetrics().height();
    EXPECT_EQ(running->height(), 2 * fontHeight + 8);
    EXPECT_EQ(running->secondLineText(), QStringLiteral("Working"));
    EXPECT_TRUE(running->progressText().startsWith(QStringLiteral("1 of 4, ETA "))) << running->progressText().toStdString();
    EXPECT_TRUE(log.runningText().startsWith(QStringLiteral("Building 'HelloC' | Working | 1 of 4")));
    QApplication::processEvents();
    QImage image = log.listView()->viewport()->grab().toImage();
    const QRect status = log.listView()->visualItemRect(running).adjusted(log.listView()->columnWidth(0), 0, 0, 0);
    EXPECT_TRUE(hasColour(image, status, QColor(164, 191, 229))) << "no progress bar border";

    BuildLogItem *done = log.addTimedSuccess(QStringLiteral("Build complete"), 0x1046000,
                                            QDateTime::currentDateTime().addMSecs(-4234), 3);
    EXPECT_EQ(done->progressText(), QStringLiteral("3 projects in 4.2s"));
    EXPECT_EQ(done->resultBadgeText(), QStringLiteral("OK"));
    EXPECT_EQ(done->statusIcon().cacheKey(), BuildLogItem::statusPixmap(BuildLogItem::SuccessIcon).cacheKey());
    EXPECT_TRUE(log.runningText().startsWith(QStringLiteral("Building 'HelloC'")));
    log.endGroup(running);
    EXPECT_EQ(log.runningText(), QString());
    log.terminated(running);
    EXPECT_EQ(running->statusIcon().cacheKey(), BuildLogItem::statusPixmap(BuildLogItem::FailureIcon).cacheKey());
    QApplication::processEvents();
    image = log.listView()->viewport()->grab().toImage();
    const QRect doneStatus = log.listView()->visualItemRect(done).adjusted(log.listView()->columnWidth(0), 0, 0, 0);
    EXPECT_FALSE(hasColour(image, doneStatus, QColor(164, 191, 229))) << "a progress bar after the end";
}

}  // namespace
