// Whole-text wildcard matching: '*' across '/', '?', sets and negated sets, case-sensitive.
#include "core/WildcardPattern.h"

#include <gtest/gtest.h>

namespace {

struct WildcardCase {
    const char *pattern;
    const char *text;
    bool matches;
};

const WildcardCase wildcardCases[] = {
    {"*.c", "x.c", true},
    {"*.c", "main.cpp", false},
    {"*.c", "x.c.bak", false},
    {"*.C", "main.c", false},
    {"*.pdb", "sub/deeper/x.pdb", true},
    {"a.txt", "./a.txt", false},
    {"?.h", "a.h", true},
    {"?.h", "ab.h", false},
    {"[ab].s", "b.s", true},
    {"[!ab].s", "b.s", false},
    {"[!ab].s", "c.s", true},
    {"[x", "[x", true},
    {"a+b(1).c", "a+b(1).c", true},
    {"*", "", true},
};

TEST(WildcardPatternTest, MatchesWholeTexts)
{
    for (const WildcardCase &c : wildcardCases)
        EXPECT_EQ(matchesWildcard(QString::fromUtf8(c.text), QString::fromUtf8(c.pattern)), c.matches)
            << c.pattern << " on " << c.text;
}

} // namespace
