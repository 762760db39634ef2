// Line trackers: the adjustment rule, tracked lines through inserts and deletes, replay of the
// history for lines never tracked, and one tracker per path (case-sensitive).
#include "ide/editor/core/LineTracker.h"

#include <gtest/gtest.h>

namespace {

TEST(LineTrackerTest, AdjustmentRule)
{
    const struct {
        int value, line, delta, expected;
    } cases[] = {
        {-1, 0, 5, -1}, {11, 10, -3, -1}, {10, 10, -3, -1}, {12, 10, -3, -1}, {13, 10, -3, 10}, {20, 10, -3, 17},
        {9, 10, -3, 9}, {5, 5, 2, 7},     {4, 5, 2, 4},     {6, 5, 2, 8},     {0, 0, 0, 0},
    };
    for (const auto &c : cases)
        EXPECT_EQ(LineTracker::adjustTrackedLine(c.value, c.line, c.delta), c.expected)
            << c.value << " at " << c.line << " by " << c.delta;
}

TEST(LineTrackerTest, TrackedLinesFollowChanges)
{
    LineTracker tracker(FilePath("/w/a.c"), false);
    for (int line : {4, 5, 11, 20})
        tracker.track(line);
    tracker.changed(10, -3);
    tracker.changed(5, 2);
    EXPECT_EQ(tracker.currentLine(4), 4);
    EXPECT_EQ(tracker.currentLine(5), 7);
    EXPECT_EQ(tracker.currentLine(11), -1);
    EXPECT_EQ(tracker.currentLine(20), 19);
    EXPECT_EQ(tracker.currentLine(30), -1);
    tracker.clear();
    EXPECT_EQ(tracker.currentLine(4), -1);
}

TEST(LineTrackerTest, DefaultChangeMovesNoLine)
{
    const LineChange neutral;
    EXPECT_EQ(neutral.line, -1);
    EXPECT_EQ(neutral.delta, 0);
    for (int value : {0, 57, -1})
        EXPECT_EQ(LineTracker::adjustTrackedLine(value, neutral.line, neutral.delta), value);
}

TEST(LineTrackerTest, HistoryReplaysForUntrackedLines)
{
    LineTracker tracker(FilePath("/w/a.c"), true);
    tracker.changed(10, -3);
    tracker.changed(5, 2);
    ASSERT_EQ(tracker.history().size(), 2u);
    EXPECT_EQ(tracker.history().back().line, 5);
    EXPECT_EQ(tracker.history().back().delta, 2);
    EXPECT_EQ(tracker.currentLine(30), 29);
    EXPECT_EQ(tracker.currentLine(11), -1);
    EXPECT_EQ(tracker.currentLine(3), 3);
}

TEST(LineTrackerTest, OneTrackerPerPathCaseSensitive)
{
    FileLineTracker files(false);
    files.track(FilePath("/w/b.c"), 10);
    files.track(FilePath("/w/B.c"), 10);
    files.track(FilePath("/w/a.c"), 3);
    files.track(FilePath("/w/b.c"), 12);
    EXPECT_EQ(files.trackerCount(), 3);
    EXPECT_EQ(files.tracker(FilePath("/w/b.c"))->objectName(), QStringLiteral("line-tracker"));
    EXPECT_EQ(files.tracker(FilePath("/w/b.c"))->parent(), &files);
    files.changed(FilePath("/w/b.c"), 0, 1);
    files.changed(FilePath("/w/none.c"), 0, 1);
    EXPECT_EQ(files.currentLine(FilePath("/w/b.c"), 10), 11);
    EXPECT_EQ(files.currentLine(FilePath("/w/b.c"), 12), 13);
    EXPECT_EQ(files.currentLine(FilePath("/w/B.c"), 10), 10);
    EXPECT_EQ(files.currentLine(FilePath("/w/a.c"), 3), 3);
    EXPECT_EQ(files.currentLine(FilePath("/w/none.c"), 3), -1);
    // The trackers' order: one path is not before itself, and paths differing in case differ.
    LineTracker *b = files.tracker(FilePath("/w/b.c"));
    EXPECT_FALSE(trackerPathLess(b, FilePath("/w/b.c")));
    EXPECT_TRUE(trackerPathLess(files.tracker(FilePath("/w/a.c")), FilePath("/w/b.c")));
    EXPECT_NE(trackerPathLess(b, FilePath("/w/B.c")), trackerPathLess(files.tracker(FilePath("/w/B.c")), FilePath("/w/b.c")));
    files.clear();
    EXPECT_EQ(files.trackerCount(), 0);
    EXPECT_EQ(files.currentLine(FilePath("/w/b.c"), 10), -1);
}

} // namespace
