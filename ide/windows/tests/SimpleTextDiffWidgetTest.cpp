// The side-by-side difference view's pairing: equal lines unchanged, each differing run of a
// pair between red and black codes, a line against a missing one still a difference.
#include "ide/windows/SimpleTextDiffWidget.h"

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
