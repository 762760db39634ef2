// The side-by-side difference view's pairing: equal lines unchanged, each differing run of a
// pair between red and black codes, a line against a missing one still a difference.
#include "ide/windows/SimpleTextDiffWidget.h"

#include "ToolWindowsTestApp.h"
#include "ide/help/gui/TextView.h"

#include <QScrollBar>

#include <gtest/gtest.h>

TEST(SimpleTextDiffWidget, MarksTheDifferingRunsOfAPairInRed)
{
    struct Case {
        const char *left;
        const char *right;
        const char *leftLine;
        const char *rightLine;
        bool differs;
    };
    const Case cases[] = {
        {"abcd", "abcd", "abcd", "abcd", false},
        {"abcd", "abXd", "ab\033[31mc\033[30md", "ab\033[31mX\033[30md", true},
        {"abc", "abcdef", "abc\033[31m\033[30m", "abc\033[31mdef\033[30m", true},
        {"abc", "", "\033[31mabc\033[30m", "\033[31m\033[30m", true},
    };
    for (const Case &c : cases) {
        QString left;
        QString right;
        EXPECT_EQ(SimpleTextDiffWidget::comparePair(QString::fromLatin1(c.left), QString::fromLatin1(c.right), left,
                                                    right),
                  c.differs)
            << c.left << " / " << c.right;
        EXPECT_EQ(left, QString::fromLatin1(c.leftLine)) << c.left << " / " << c.right;
        EXPECT_EQ(right, QString::fromLatin1(c.rightLine)) << c.left << " / " << c.right;
    }
}

TEST(SimpleTextDiffWidget, ComparesCharactersBeyondLatin1)
{
    // Two different characters outside Latin-1 are not one and the same replacement.
    QString left;
    QString right;
    EXPECT_TRUE(SimpleTextDiffWidget::comparePair(QStringLiteral("x = \u03B1;"), QStringLiteral("x = \u03B2;"), left,
                                                  right));
    EXPECT_EQ(left, QStringLiteral("x = \033[31m\u03B1\033[30m;"));
    EXPECT_EQ(right, QStringLiteral("x = \033[31m\u03B2\033[30m;"));
    EXPECT_FALSE(SimpleTextDiffWidget::comparePair(QStringLiteral("\u20AC 5"), QStringLiteral("\u20AC 5"), left, right));
}

TEST(SimpleTextDiffWidget, StepsThroughTheDifferencesAndKeepsTheViewsTogether)
{
    toolWindowsTestApp();
    SimpleTextDiffWidget view(QStringLiteral("Left"), QStringLiteral("Right"));
    view.resize(500, 300);
    view.show();
    QStringList left;
    QStringList right;
    for (int i = 0; i < 200; ++i) {
        left << QStringLiteral("line %1").arg(i);
        right << (i == 3 || i == 150 ? QStringLiteral("LINE %1").arg(i) : left.last());
    }
    left << QStringLiteral("extra");
    view.append(left, right);
    EXPECT_EQ(view.differingLines(), (std::vector<int>{3, 150, 200}));
    EXPECT_EQ(view.currentDifferentLine(), -1);
    // First, ..., last, none, first again; backwards from none to the last.
    std::vector<int> walked;
    for (int i = 0; i < 5; ++i) {
        view.locateNextDifferentLine();
        walked.push_back(view.currentDifferentLine());
    }
    EXPECT_EQ(walked, (std::vector<int>{3, 150, 200, -1, 3}));
    view.locatePreviousDifferentLine();
    EXPECT_EQ(view.currentDifferentLine(), -1);
    view.locatePreviousDifferentLine();
    EXPECT_EQ(view.currentDifferentLine(), 200);
    // Scrolling one view scrolls the other; a selection in one clears the other's.
    view.leftView()->verticalScrollBar()->setValue(40);
    EXPECT_EQ(view.rightView()->topLine(), view.leftView()->topLine());
    view.rightView()->verticalScrollBar()->setValue(10);
    EXPECT_EQ(view.leftView()->topLine(), view.rightView()->topLine());
    view.locateCurrentDifferentLine();
    ASSERT_TRUE(view.leftView()->hasSelection());
    view.rightView()->setSelection({1, 0}, {1, 3});
    EXPECT_FALSE(view.leftView()->hasSelection());
    EXPECT_TRUE(view.rightView()->hasSelection());
}
