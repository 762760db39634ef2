// The shared wildcard translation: '*' crosses '/', sets and negated sets, and every other
// character (regular-expression ones included) stands for itself.
#include "core/Wildcard.h"

#include <gtest/gtest.h>

namespace {

TEST(Wildcard, MatchesWholeTextsWithStarsCrossingSlashes)
{
    const struct {
        const char *pattern;
        const char *text;
        bool match;
    } cases[] = {
        {"*_package.xml", "dir/x_package.xml", true},
        {"*_package.xml", "x_package.xml", true},
        {"*_package.xml", "x_package.xml.bak", false},
        {"*.c", "src/a.c", true},
        {"*.C", "src/a.c", false},
        {"b?", "b1", true},
        {"b?", "b12", false},
        {"[ab].txt", "b.txt", true},
        {"[!ab].txt", "b.txt", false},
        {"[!ab].txt", "c.txt", true},
        {"[]x].txt", "].txt", true},
        {"a+b(1).txt", "a+b(1).txt", true},
        {"[unclosed", "[unclosed", true},
        {"*", "line\nbreak", true},
    };
    for (const auto &c : cases)
        EXPECT_EQ(wildcardRegularExpression(QString::fromLatin1(c.pattern)).match(QString::fromLatin1(c.text)).hasMatch(),
                  c.match)
            << c.pattern << " / " << c.text;
    EXPECT_TRUE(wildcardRegularExpression("*.C", Qt::CaseInsensitive).match("a.c").hasMatch());
    EXPECT_TRUE(isWildcardPattern("a*"));
    EXPECT_FALSE(isWildcardPattern("plain/name"));
}

} // namespace
