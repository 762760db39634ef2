#include "ide/help/declarators/SourceBrowserTokenStack.h"

#include <gtest/gtest.h>

#include <QStringList>

namespace {

// Pushes a declaration head written with blanks between its tokens.
SourceBrowserTokenStack stackOf(const QString &head)
{
    SourceBrowserTokenStack stack;
    for (const QString &t : head.split(' ', Qt::SkipEmptyParts)) {
        if (t == "const")
            stack.push(TokConst, t);
        else if (t == "volatile")
            stack.push(TokVolatile, t);
        else if (t == "...")
            stack.push(TokEllipsis, t);
        else if (t == "::")
            stack.push(TokScope, t);
        else if (t.at(0).isDigit() || t.at(0) == '\'')
            stack.push(TokNumber, t);
        else if (t.at(0).isLetter() || t.at(0) == '_')
            stack.push(TokIdentifier, t);
        else
            stack.push(t.at(0).unicode(), t);
    }
    return stack;
}

struct DeclaratorCase {
    const char *head;
    const char *name;
    const char *suffix;
    const char *left;  // what stays on the stack, joined
};

class Declarator : public testing::TestWithParam<DeclaratorCase> {};

TEST_P(Declarator, NameSuffixAndRest)
{
    const DeclaratorCase &c = GetParam();
    SourceBrowserTokenStack stack = stackOf(c.head);
    const SourceBrowserDeclarator d = stack.parseDeclarator();
    EXPECT_EQ(d.name, c.name);
    EXPECT_EQ(d.type, c.suffix);
    EXPECT_EQ(stack.joinPendingTokens(), c.left);
}

INSTANTIATE_TEST_SUITE_P(
    Table, Declarator,
    testing::Values(
        DeclaratorCase{"int ( * compare ) ( const void * a , const void * b )", "compare",
                       ")(const void * , const void * ) ", "int ( * "},
        DeclaratorCase{"int ( * f ) ( void )", "f", ")() ", "int ( * "},
        DeclaratorCase{"int ( * g ) ( int count , char * text )", "g", ")(int , char * ) ",
                       "int ( * "},
        // A two-word type without a name loses its second word.
        DeclaratorCase{"int ( * h ) ( unsigned long )", "h", ")(unsigned ) ", "int ( * "},
        DeclaratorCase{"char table [ 10 ] [ 2 ]", "table", "[][]", "char "},
        DeclaratorCase{"unsigned flags : 3", "flags", "", "unsigned "},
        DeclaratorCase{"char * const volatile p const", "p", "", "char * const volatile "},
        DeclaratorCase{"int & r", "r", "", "int & "},
        // Nothing before the identifier: it belongs to the type.
        DeclaratorCase{"size_t", "", "", "size_t "},
        DeclaratorCase{"( x", "", "", "( x "},
        DeclaratorCase{"", "", "", ""}));

struct ListCase {
    const char *head;
    QStringList declarators;  // "name:type", rightmost first
};

class DeclaratorList : public testing::TestWithParam<ListCase> {};

TEST_P(DeclaratorList, RecordsRightmostFirst)
{
    const ListCase &c = GetParam();
    SourceBrowserTokenStack stack = stackOf(c.head);
    QStringList got;
    for (const SourceBrowserDeclarator &d : stack.parseDeclaratorList())
        got << d.name + ":" + d.type;
    EXPECT_EQ(got, c.declarators);
    EXPECT_TRUE(stack.isEmpty());
}

INSTANTIATE_TEST_SUITE_P(
    Table, DeclaratorList,
    testing::Values(
        ListCase{"int a , * b , c [ 10 ]", {"c:int []", "b:int *", "a:int"}},
        ListCase{"unsigned long total , count", {"count:unsigned long", "total:unsigned long"}},
        ListCase{"char * const p , q", {"q:char", "p:char *const"}},
        ListCase{"struct s * x , y", {"y:struct s", "x:struct s *"}},
        // A declarator that leaves no identifier for a name has none.
        ListCase{"int , x", {"x:int", ":int"}}));

TEST(SourceBrowserTokenStack, TokenTextsAndJoin)
{
    EXPECT_EQ(SourceBrowserTokenStack::tokenText({"x", '*'}), "*");
    EXPECT_EQ(SourceBrowserTokenStack::tokenText({"", TokConst}), "const");
    EXPECT_EQ(SourceBrowserTokenStack::tokenText({"", TokVolatile}), "volatile");
    EXPECT_EQ(SourceBrowserTokenStack::tokenText({"", TokEllipsis}), "...");
    EXPECT_EQ(SourceBrowserTokenStack::tokenText({"name", TokIdentifier}), "name");
    EXPECT_EQ(SourceBrowserTokenStack::tokenText({"", TokScope}), "::");
    EXPECT_EQ(SourceBrowserTokenStack::tokenText({"12", TokNumber}), "");
    EXPECT_EQ(SourceBrowserTokenStack::tokenText({"", TokStatic}), "");
    SourceBrowserTokenStack stack = stackOf("static const char * p");
    EXPECT_EQ(stack.joinPendingTokens(), "static const char * p ");
    EXPECT_TRUE(stack.isEmpty());
    EXPECT_EQ(stack.pop().code, 0);
}

}  // namespace
