#include "ide/language/colouring/CodeEditForthParser.h"
#include "ide/language/colouring/CodeEditPellexParser.h"
#include "ide/language/colouring/tests/ScannerTestSupport.h"

#include <gtest/gtest.h>

#include <QSet>

namespace {

class PellexWords : public ScannerWordTable<CodeEditPellexParser> {};

TEST_P(PellexWords, Classes) { check(); }

INSTANTIATE_TEST_SUITE_P(
    Table, PellexWords,
    testing::Values(
        WordClassCase{"10 print \"hi\"", 0, "10", 4, 0},
        WordClassCase{"10 print \"hi\"", 0, "print", 3, 0},
        WordClassCase{"10 print \"hi\"", 0, "\"hi\"", 1, 0},
        WordClassCase{"   20 rem a remark", 0, "20", 4, 0},
        WordClassCase{"   20 rem a remark", 0, "rem a remark", 2, 0},
        WordClassCase{"REMARK = 1", 0, "REMARK", 0, 0},
        WordClassCase{"x = 1 ' why", 0, "' why", 2, 0},
        WordClassCase{"a$ = %PI", 0, "a$", 0, 0},
        WordClassCase{"a$ = %PI", 0, "%PI", 3, 0},
        WordClassCase{"a$ = %pi", 0, "%pi", 3, 0},
        WordClassCase{"PRINT x.y", 0, "x.y", 0, 0},
        WordClassCase{"PRINT 0x1F + 1", 0, "0x1F", 1, 0},
        WordClassCase{"PRINT 0x1F + 1", 0, "+", 7, 0},
        WordClassCase{"PRINT \"open", 0, "\"open", 1, 0},
        // The scanner neither reads nor writes the state.
        WordClassCase{"next", 5, "next", 3, 5}));

class ForthWords : public ScannerWordTable<CodeEditForthParser> {};

TEST_P(ForthWords, Classes) { check(); }

INSTANTIATE_TEST_SUITE_P(
    Table, ForthWords,
    testing::Values(
        WordClassCase{": square dup * ;", 0, ":", 0, 0},
        WordClassCase{": square dup * ;", 0, "square", 3, 0},
        WordClassCase{": square dup * ;", 0, "dup * ;", 0, 0},
        WordClassCase{"x IF y THEN", 0, "IF", 6, 0},
        WordClassCase{"x if", 0, "if", 0, 0},
        WordClassCase{".\" Hello\" cr", 0, ".\"", 0, 0},
        WordClassCase{".\" Hello\" cr", 0, " Hello\"", 1, 0},
        WordClassCase{".\" Hello\" cr", 0, "cr", 0, 0},
        WordClassCase{".\"", 0, ".\"", 0, 0},
        // After a defining word, "(" is a name, not a comment.
        WordClassCase{": ( ... ;", 0, "(", 3, 0},
        WordClassCase{": ( ... ;", 0, "...", 0, 0},
        WordClassCase{"dup ( n -- n n ) swap", 0, "( n -- n n )", 2, 0},
        WordClassCase{"dup ( n -- n n ) swap", 0, "swap", 0, 0},
        WordClassCase{"dup ( not closed", 0, "( not closed", 2, 0},
        WordClassCase{"1 \\ comment", 0, "\\ comment", 2, 0},
        WordClassCase{"x { open brace", 0, "{ open brace", 2, 1},
        WordClassCase{"still } y", 1, "still }", 2, 0},
        WordClassCase{"still } y", 1, "y", 0, 0},
        WordClassCase{"no close", 1, "no close", 2, 1},
        WordClassCase{"\"str\" x", 0, "\"str\"", 1, 0},
        WordClassCase{"CREATE buf 10 ALLOT", 0, "buf", 3, 0},
        WordClassCase{"[CHAR] \" emit", 0, "\"", 0, 0}));

TEST(PellexForthParsers, ListsAndBrackets)
{
    CodeEditPellexParser basic;
    EXPECT_EQ(basic.keywords().size(), 320);
    EXPECT_EQ(QSet<QString>(basic.keywords().begin(), basic.keywords().end()).size(), 319);
    EXPECT_TRUE(basic.keywords1().isEmpty());
    EXPECT_TRUE(CodeEditPellexParser::isPellexWordChar('%'));
    EXPECT_TRUE(CodeEditPellexParser::isPellexWordChar('$'));
    EXPECT_FALSE(CodeEditPellexParser::isPellexWordChar('.'));
    CodeEditForthParser forth;
    EXPECT_EQ(forth.keywords1().size(), 17);
    EXPECT_EQ(forth.literalNextWords().size(), 11);
    EXPECT_EQ(forth.definingWords().size(), 7);
    EXPECT_EQ(forth.bracketPattern(), "\\:\\;");
}

}  // namespace
