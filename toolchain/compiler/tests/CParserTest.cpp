// Whole-source tests of the C parser: the diagnostics bad declarations, expressions and
// statements must give, the layouts and data it computes, and the statement trees it builds.
#include "ParserTestSupport.h"

#include <set>
#include <sstream>
#include <vector>

namespace {

std::string flat(const ExprTree *t)
{
    if (!t)
        return "-";
    std::string s = operatorName(t->op);
    if (generic(t->op) == CNST)
        s += " " + std::to_string(t->value.i);
    if (t->symbol && t->symbol->name)
        s += std::string(" ") + t->symbol->name->text;
    if (t->kids[0] || t->kids[1]) {
        s += "(" + flat(t->kids[0]);
        if (t->kids[1])
            s += ", " + flat(t->kids[1]);
        s += ")";
    }
    return s;
}

struct DiagnosticCase {
    const char *source;
    std::vector<int> numbers;  // every one must be reported; empty: no message at all
};

std::ostream &operator<<(std::ostream &os, const DiagnosticCase &c)
{
    return os << c.source;
}

class ParserDiagnostics : public ParserTest, public ::testing::WithParamInterface<DiagnosticCase> {
};

} // namespace

TEST_P(ParserDiagnostics, ReportsExactlyTheExpectedMessages)
{
    const DiagnosticCase &c = GetParam();
    parse(c.source);
    if (c.numbers.empty()) {
        EXPECT_EQ(messages(), "") << c.source;
    }
    for (int n : c.numbers)
        EXPECT_TRUE(reported(n)) << n << " for: " << c.source << "\n" << messages();
}

INSTANTIATE_TEST_SUITE_P(
    Declarations, ParserDiagnostics,
    ::testing::Values(
        DiagnosticCase{"long long long x;", {2069}},
        DiagnosticCase{"long char c;", {2072}},
        DiagnosticCase{"unsigned double d;", {2072}},
        DiagnosticCase{"short float f;", {2072}},
        DiagnosticCase{"int f(void, int);", {2084}},
        DiagnosticCase{"int f(int, void);", {2084}},
        DiagnosticCase{"int a[-1];", {2083}},
        DiagnosticCase{"int a[0];", {2083}},
        DiagnosticCase{"struct { char c; __packed struct T { int i; } t; } x;", {}},
        DiagnosticCase{"struct N { int i; }; __packed struct P { char c; struct N n; } p;", {1027}},
        DiagnosticCase{"__packed int i;", {2132}},
        DiagnosticCase{"enum unsigned char E { A = 255, B };", {1008}},
        DiagnosticCase{"enum E { A, B, };", {2095}},
        DiagnosticCase{"enum Q q;", {2111}},
        DiagnosticCase{"struct S { int a; int a; } s;", {2062}},
        DiagnosticCase{"struct S { char c:3; } s;", {2090}},
        DiagnosticCase{"struct S { int c:17; } s;", {2091}},
        DiagnosticCase{"struct S { int c:0; } s;", {2092}},
        DiagnosticCase{"struct S { int f(void); } s;", {2093}},
        DiagnosticCase{"struct S { int a; }; struct S { int b; };", {2008, 2009}},
        DiagnosticCase{"int;", {2068}},
        DiagnosticCase{"struct S { int a; };", {}},
        DiagnosticCase{"static int x; int x;", {2078}},
        DiagnosticCase{"extern int x; static int x;", {2078}},
        DiagnosticCase{"int x; extern int x;", {}},
        DiagnosticCase{"int x; char x;", {2073, 2009}},
        DiagnosticCase{"int x = 1; int x = 2;", {2008}},
        DiagnosticCase{"typedef int T; int T;", {2073}},
        DiagnosticCase{"register int r;", {2069}},
        DiagnosticCase{"int f(void) = 3;", {2080}},
        DiagnosticCase{"void f(int a = 1);", {2087}},
        DiagnosticCase{"void f(static int a);", {2074}},
        DiagnosticCase{"void f(register struct S { int i; } s);", {2076}},
        DiagnosticCase{"void f(int a, int a);", {2079}},
        DiagnosticCase{"sfrw P1OUT = 0x21; sfrw P1OUT = 0x22;", {2073}},
        DiagnosticCase{"sfrb P1IN;", {2121}},
        DiagnosticCase{"int x = y;", {2050, 2032}},
        DiagnosticCase{"int y; unsigned u = (unsigned)&y;", {2037}},
        DiagnosticCase{"char s[2] = \"abc\";", {2034}},
        DiagnosticCase{"char s[3] = \"abc\";", {}},
        DiagnosticCase{"struct S { int a, b; } s = { 1, 2, 3 };", {2034}},
        DiagnosticCase{"struct S { int a; } s[2] = { { 1, { 2, 3 }, 4 }, { 5 } }; int ok;", {2034}},
        DiagnosticCase{"struct S { int a:4; int b:4; } s = { 20, 1 };", {2035}},
        DiagnosticCase{"struct U u = { 1 };", {2036}},
        DiagnosticCase{"struct S { int a, b; } s = 1;", {2033}},
        DiagnosticCase{"int *p = 1.5;", {2038}},
        DiagnosticCase{"void f(void) { int l; static int *q = &l; }", {2032}},
        // An automatic aggregate may take values known only at run time; a static one may not.
        DiagnosticCase{"void f(int k) { int l; int *q[2] = { &l, 0 }; struct { int a:3; char c; } s = { k, k }; }", {}},
        DiagnosticCase{"void f(int k) { char c[2] = { 'a', k }; }", {}},
        DiagnosticCase{"void f(void) { int l; static int *q[1] = { &l }; }", {2032}},
        DiagnosticCase{"void f(int k) { static struct { int a:3; } s = { k }; }", {2003}},
        DiagnosticCase{"int x = 1, y = x;", {2032}},
        DiagnosticCase{"int a[2] = { 1, 2, 3 };", {2034}},
        DiagnosticCase{"int a[3] = { [1] = 2 };", {2054}},
        DiagnosticCase{"struct S { int a; } s = { .a = 1 };", {2054}},
        DiagnosticCase{"union U { int a; char c; } u = 1;", {2033}},
        DiagnosticCase{"int a[2] = 1;", {2033}},
        DiagnosticCase{"char s[] = { \"ab\", 'c' };", {2000}},
        DiagnosticCase{"unsigned short w[] = \"ab\";", {2120}},
        DiagnosticCase{"char s[] = L\"ab\";", {2120}},
        DiagnosticCase{"long l = (long)\"ab\";", {2037}},
        DiagnosticCase{"int f(void); int x = f();", {2032}},
        DiagnosticCase{"struct S { int a; } s; int *p = s;", {2038}},
        DiagnosticCase{"int f(a, b);", {2086}},
        DiagnosticCase{"void g(void) { int (*fp)(a); }", {2086}},
        DiagnosticCase{"int f(a, b) int a; int c; { return 0; }", {2101}},
        DiagnosticCase{"typedef int T; int x = T;", {2053}},
        DiagnosticCase{"typedef int T; void f(void) { int y; y = T + 1; }", {2053}},
        DiagnosticCase{"int f(int, int); int f(a) int a; { return 0; }", {2103}},
        DiagnosticCase{"int f(int, char *); int f(a, b) int a; long b; { return 0; }", {2103}},
        DiagnosticCase{"void f(void) { __thread int t; }", {2130}},
        DiagnosticCase{"void f(void) { extern int e = 1; }", {2109}},
        DiagnosticCase{"void f(void) { register struct S { int i; } s; }", {2076}},
        DiagnosticCase{"void f(void) { int a; int a; }", {2073}},
        DiagnosticCase{"void f(void) { static int s[]; }", {2096}},
        DiagnosticCase{"void f(void) { extern int g; } static int g;", {2052, 2009}},
        DiagnosticCase{"void f(void) { extern int g; } char g;", {2052}},
        DiagnosticCase{"void f(void) { extern int g; { extern char g; } }", {2107}},
        DiagnosticCase{"int a[]; int a[10];", {}},
        DiagnosticCase{";", {2069}},
        DiagnosticCase{"+", {2001}}));

INSTANTIATE_TEST_SUITE_P(
    Expressions, ParserDiagnostics,
    ::testing::Values(
        DiagnosticCase{"int x; void f(void) { (int)x = 1; }", {2055}},
        DiagnosticCase{"struct S; int n = sizeof(struct S);", {2042}},
        DiagnosticCase{"int n = sizeof(int (void));", {2042}},
        DiagnosticCase{"struct B { int b:3; } v; int n = sizeof v.b;", {2043}},
        DiagnosticCase{"int n = __maxof(const int);", {2131}},
        DiagnosticCase{"int n = __typechk(int *, 1);", {8002}},
        DiagnosticCase{"int n = __typechk 1;", {2041}},
        DiagnosticCase{"int v; void f(void) { v(); }", {2046}},
        DiagnosticCase{"int v; void f(void) { v.a = 1; }", {2047}},
        DiagnosticCase{"int v; void f(void) { v->a = 1; }", {2048}},
        DiagnosticCase{"struct S { int a; } s; void f(void) { s.b = 1; }", {2049}},
        DiagnosticCase{"void f(void) { u = 1; }", {2050}},
        DiagnosticCase{"void f(void) { g(); g(); }", {2051}},
        DiagnosticCase{"void f(void) { 1 + ; }", {2054}},
        DiagnosticCase{"void f(void) { register int r; int *p = &r; }", {2039}},
        DiagnosticCase{"unsigned u; int n; void f(void) { n = -u; }", {2040}},
        DiagnosticCase{"struct S { int a; } s; void f(void) { int i = (int)s; }", {2045}},
        DiagnosticCase{"void f(void) { int x; x = 1 ? 2 : ; }", {2054}},
        DiagnosticCase{"void f(void) { int *p; p = __va_arg(1, int); }", {2058}},
        DiagnosticCase{"int a[3]; int n = sizeof a;", {}}));

// An enumerated type is compatible with its integer type, and with no other type.
INSTANTIATE_TEST_SUITE_P(
    Enumerations, ParserDiagnostics,
    ::testing::Values(
        DiagnosticCase{"enum e { A }; int i; enum e *q = &i;", {}},
        DiagnosticCase{"enum e { A }; enum e v; int *p = &v;", {}},
        DiagnosticCase{"enum unsigned E { A }; unsigned u; enum E *q = &u;", {}},
        DiagnosticCase{"enum char E { A }; char c; enum E *q = &c;", {}},
        DiagnosticCase{"enum e { A }; unsigned u; enum e *q = &u;", {2125}},
        DiagnosticCase{"enum e { A }; char c; enum e *q = &c;", {2125}},
        DiagnosticCase{"enum e { A }; enum f { B }; enum e x; enum f *q = &x;", {2125}},
        DiagnosticCase{"enum e { A = -1 }; enum e *q; int *p; int f(void) { return *(1 ? q : p) + *(0 ? p : q); }",
                       {}},
        DiagnosticCase{"enum e { A }; unsigned *p; enum e *q; int f(void) { return *(1 ? q : p); }", {2117}},
        DiagnosticCase{"enum e { A }; int *p; enum e *q; int f(void) { return p == q; }", {}},
        DiagnosticCase{"enum e { A }; int f(enum e *); int f(int *x) { return *x; }", {}},
        DiagnosticCase{"enum e { A }; extern enum e v; int v;", {}},
        DiagnosticCase{"enum e { A }; enum f { B }; extern enum e v; enum f v;", {2073}}));

INSTANTIATE_TEST_SUITE_P(
    Statements, ParserDiagnostics,
    ::testing::Values(
        DiagnosticCase{"void f(void) { break; }", {2014}},
        DiagnosticCase{"void f(void) { continue; }", {2017}},
        DiagnosticCase{"void f(void) { switch (1) { } }", {2011}},
        DiagnosticCase{"void f(void) { case 1: ; }", {2018}},
        DiagnosticCase{"void f(void) { default: ; }", {2023}},
        DiagnosticCase{"void f(int x) { switch (x) { case 1: default: ; default: ; } }", {2024}},
        DiagnosticCase{"void f(int x) { switch (x) { case 1: case 1: ; } }", {2020}},
        DiagnosticCase{"void f(int x, int y) { switch (x) { case y: ; } }", {2022}},
        DiagnosticCase{"void f(unsigned char c) { switch (c) { case 300: ; case 1: ; } }", {2019}},
        DiagnosticCase{"void f(double d) { switch (d) { case 1: ; } }", {2010}},
        DiagnosticCase{"int f(void) { return; }", {2026}},
        DiagnosticCase{"void f(void) { return 1; }", {2025}},
        DiagnosticCase{"struct S { int a; } s; int f(void) { return s; }", {2012}},
        DiagnosticCase{"int *f(void) { int l; return &l; }", {2013}},
        DiagnosticCase{"void f(void) { goto nowhere; }", {2110}},
        DiagnosticCase{"void f(void) { a: ; a: ; }", {2008}},
        DiagnosticCase{"void f(void) { goto 1; }", {2015}},
        DiagnosticCase{"void f(void) { else; }", {2027}},
        DiagnosticCase{"void f(int x) { x = 1 }", {2000}},
        DiagnosticCase{"void f(void) { f; }", {2007}},
        DiagnosticCase{"int f(a, b) char a; { return a + b; }", {2102, 2051}},
        DiagnosticCase{"int f(int, int); int f(a, b) int a; { return 0; }", {2102}},
        DiagnosticCase{"int f(a) int b; { return 0; }", {2101}},
        DiagnosticCase{"int f(int) { return 0; }", {2104}},
        DiagnosticCase{"struct S; void f(struct S s) { }", {2105}},
        DiagnosticCase{"main(a) int a; { }", {2102, 2106}},
        DiagnosticCase{"void f(void) { } void f(void) { }", {2008}},
        DiagnosticCase{"struct S; struct S f(void) { }", {2096}},
        DiagnosticCase{"typedef void f(void) { }", {2069}},
        DiagnosticCase{"static void s(void); void f(void) { s(); }", {2113}},
        DiagnosticCase{"void f(void) { int x; x = 1; }", {}}));

TEST_F(ParserTest, BitFieldLayoutFollowsTheStorageUnits)
{
    parse("struct A { int a:3; int b:5; } a;\n"
          "struct B { char c; int i:4; } b;\n"
          "struct C { int :0; } c;\n"
          "__packed struct D { char c; int i; } d;\n"
          "struct E { int a:12; int b:8; unsigned c:16; } e;\n"
          "union U { char c; long l; int b:3; } u;\n");
    EXPECT_EQ(messages(), "");
    const int intSize = t().intType->size;
    SymbolEntry *a = tag("A");
    ASSERT_TRUE(a && a->fields && a->fields->next);
    EXPECT_EQ(a->type->size, intSize);
    EXPECT_EQ(a->fields->position, 1);
    EXPECT_EQ(a->fields->next->position, 4);
    EXPECT_EQ(a->fields->next->offset, 0);
    SymbolEntry *b = tag("B");
    EXPECT_EQ(b->fields->next->offset, 2);
    EXPECT_EQ(b->type->size, 4);
    EXPECT_EQ(tag("C")->type->size, intSize);
    SymbolEntry *d = tag("D");
    EXPECT_EQ(d->fields->next->offset, 1);
    EXPECT_EQ(d->type->size, 1 + intSize);
    SymbolEntry *e = tag("E");
    // a fills 12 bits; b does not fit the rest of that int and starts a new one.
    EXPECT_EQ(e->fields->next->offset, 2);
    EXPECT_EQ(e->fields->next->position, 1);
    EXPECT_EQ(e->fields->next->next->offset, 4);
    EXPECT_EQ(e->type->size, 6);
    EXPECT_EQ(tag("U")->type->size, 4);
}

TEST_F(ParserTest, OrdinaryStructLayoutMatchesTheTargetAbi)
{
    // Sizes and offsets as clang --target=msp430 gives them for these structs.
    parse("struct S1 { char c; int i; long l; char d; } s1;\n"
          "struct S2 { char a[3]; double d; } s2;\n"
          "struct S3 { char c; long long ll; char e; } s3;\n"
          "struct S4 { char a; char b; } s4;\n"
          "union U1 { char c[5]; int i; } u1;\n");
    EXPECT_EQ(messages(), "");
    EXPECT_EQ(tag("S1")->type->size, 10);
    EXPECT_EQ(tag("S1")->fields->next->next->offset, 4);
    EXPECT_EQ(tag("S2")->type->size, 12);
    EXPECT_EQ(tag("S2")->fields->next->offset, 4);
    EXPECT_EQ(tag("S3")->type->size, 12);
    EXPECT_EQ(tag("S4")->type->size, 2);
    EXPECT_EQ(tag("U1")->type->size, 6);
}

TEST_F(ParserTest, DeclaratorsBuildTheWrittenTypes)
{
    parse("int (*fp)(int, ...);\nchar *(*ap)[4];\nint m[2][3];\nint *const cp = 0;\n"
          "enum unsigned char Small { X } sm;\n");
    EXPECT_EQ(messages(), "");
    CType *fp = symbol("fp")->type;
    ASSERT_TRUE(isPointer(fp));
    CType *f = unqualified(fp)->base;
    ASSERT_TRUE(isFunction(f));
    ASSERT_TRUE(f->params);
    EXPECT_EQ(f->params[0], t().intType);
    EXPECT_EQ(f->params[1], t().voidType);
    EXPECT_TRUE(isVariadic(comp, f));
    CType *ap = symbol("ap")->type;
    EXPECT_EQ(unqualified(ap)->base->size, 4 * t().charPointerType->size);
    EXPECT_EQ(symbol("m")->type->size, 6 * t().intType->size);
    EXPECT_EQ(unqualified(symbol("m")->type)->base->size, 3 * t().intType->size);
    EXPECT_TRUE(hasQualifier(symbol("cp")->type, KindConst));
    EXPECT_EQ(symbol("sm")->type->size, 1);
}

TEST_F(ParserTest, ExpressionsGroupByThePrecedenceTable)
{
    struct Case {
        const char *expression;
        const char *tree;
    } cases[] = {
        {"a = b = c", "ASGNI(ADDRGP a, ASGNI(ADDRGP b, INDIRI(ADDRGP c)))"},
        {"a - b - c", "SUBI(SUBI(INDIRI(ADDRGP a), INDIRI(ADDRGP b)), INDIRI(ADDRGP c))"},
        // MAX and MUL reach the statement as run-time routine calls.
        {"a == b >? c", "ARGI(COND(EQI(INDIRI(ADDRGP a), INDIRI(ADDRGP b))"},
        {"a += b", "ASGNI(ADDRGP a, ADDI(INDIRI(ADDRGP a), INDIRI(ADDRGP b)))"},
        {"a + b * c", "ADDI(INDIRI(ADDRGP a), RIGHT(ARGI(INDIRI(ADDRGP c), ARGI(INDIRI(ADDRGP b))), "
                      "CALLI(ADDRGP __int16_mul)))"},
        {"sizeof(long) + 1", "CNSTI 5"},
        {"__maxof(unsigned char)", "CNSTI 255"},
        {"(3 << 2) | 1", "CNSTI 13"},
    };
    for (const Case &c : cases) {
        clearMessages();
        restartUnit();
        parse(std::string("int a, b, c; int r; void f(void) { r = ") + c.expression + "; }");
        const FunctionDefinition *f = function("f");
        ASSERT_NE(f, nullptr) << c.expression << messages();
        auto *s = dynamic_cast<ExprStmt *>(f->body->statements.at(0));
        ASSERT_NE(s, nullptr);
        std::string all = flat(s->expression);
        // The tree is the right side of the assignment to r.
        const std::string prefix = "ASGNI(ADDRGP r, ";
        ASSERT_EQ(all.rfind(prefix, 0), 0u) << all;
        all = all.substr(prefix.size(), all.size() - prefix.size() - 1);
        EXPECT_EQ(all.find(c.tree) != std::string::npos || all == c.tree, true)
            << c.expression << " gave " << all;
    }
}

TEST_F(ParserTest, CompoundAssignmentNeedsTheEqualsSignRightAfterTheOperator)
{
    parse("int a, b; void f(void) { a >?= b; }");
    EXPECT_TRUE(reported(2000)) << messages();
}

TEST_F(ParserTest, ImplicitDeclarationWarnsOncePerBlock)
{
    parse("void f(void) { g(); g(); { g(); } }");
    const std::string m = messages();
    int count = 0;
    for (std::size_t p = m.find("W2051"); p != std::string::npos; p = m.find("W2051", p + 1))
        ++count;
    EXPECT_EQ(count, 1) << m;  // the inner block sees the outer declaration
}

TEST_F(ParserTest, ConstantIfKeepsOnlyTheLiveBranch)
{
    parse("void f(void); void g(void);\n"
          "void a(void) { if (0) f(); else g(); }\n"
          "void b(void) { if (1) f(); }\n"
          "void c(void) { if (0) f(); }\n"
          "void d(void) { if (0) { here: f(); } goto here; }\n");
    EXPECT_EQ(messages(), "");
    auto first = [&](const char *name) { return function(name)->body->statements; };
    ASSERT_EQ(first("a").size(), 1u);
    EXPECT_NE(dumpStatement(comp, first("a")[0]).find("g"), std::string::npos);
    ASSERT_EQ(first("b").size(), 1u);
    EXPECT_NE(dumpStatement(comp, first("b")[0]).find(" f"), std::string::npos);
    EXPECT_TRUE(first("c").empty());
    // A label in the dead branch keeps the branch, so the goto still has its target.
    ASSERT_EQ(first("d").size(), 2u);
    EXPECT_NE(dynamic_cast<IfStmt *>(first("d")[0]), nullptr);
}

TEST_F(ParserTest, BreakAndContinueResolveThroughTheLoopStack)
{
    parse("void f(int x) { while (x) { switch (x) { case 1: break; case 2: continue; } } }");
    EXPECT_EQ(messages(), "");
    auto *loop = dynamic_cast<WhileStmt *>(function("f")->body->statements.at(0));
    ASSERT_NE(loop, nullptr);
    auto *block = dynamic_cast<CompoundStmt *>(loop->body);
    ASSERT_NE(block, nullptr);
    auto *sw = dynamic_cast<SwitchStmt *>(block->statements.at(0));
    ASSERT_NE(sw, nullptr);
    EXPECT_EQ(sw->continueLabel(), 0);
    auto *cases = dynamic_cast<CompoundStmt *>(sw->body);
    auto *one = dynamic_cast<LabeledStmt *>(cases->statements.at(0));
    auto *two = dynamic_cast<LabeledStmt *>(cases->statements.at(1));
    EXPECT_EQ(dynamic_cast<GotoStmt *>(one->statement)->label, sw->breakLabel());
    EXPECT_EQ(dynamic_cast<GotoStmt *>(two->statement)->label, loop->continueLabel());
    EXPECT_EQ(loop->breakLabel(), loop->labelBase + 2);
}

TEST_F(ParserTest, CaseRunsShareOneLabelAndNarrowSwitchesDropUnreachableValues)
{
    parse("void f(int x, signed char s) {\n"
          " switch (x) { case 1: case 2: x = 0; }\n"
          " switch (s) { case -1: ; case 200: ; }\n}");
    EXPECT_TRUE(reported(2019));
    auto &stmts = function("f")->body->statements;
    auto *first = dynamic_cast<SwitchStmt *>(stmts.at(0));
    ASSERT_EQ(first->cases.size(), 2u);
    EXPECT_EQ(first->cases.at(1), first->cases.at(2));
    auto *second = dynamic_cast<SwitchStmt *>(stmts.at(1));
    ASSERT_EQ(second->cases.size(), 1u);
    EXPECT_EQ(second->cases.count(-1), 1u);
}

TEST_F(ParserTest, ForIncrementOnTheInitLineMovesToTheClosingBrace)
{
    parse("int n; void f(void) { int i;\n for (i = 0; i < n; i++) {\n n--;\n }\n"
          " for (i = 0; i < n;\n i++) {\n n--;\n }\n}");
    EXPECT_EQ(messages(), "");
    auto &stmts = function("f")->body->statements;
    auto *one = dynamic_cast<ForStmt *>(stmts.at(0));
    auto *two = dynamic_cast<ForStmt *>(stmts.at(1));
    ASSERT_TRUE(one && two);
    EXPECT_EQ(one->incrementPosition.line, 4);
    EXPECT_EQ(two->incrementPosition.line, 6);
}

TEST_F(ParserTest, ContainsCallIgnoresIntrinsicsAndGlobalVisitorSkipsReadModifyWrite)
{
    comp.target.addIntrinsic("_no_op");
    parse("void _no_op(void); void h(void); int g, k;\n"
          "void a(void) { _no_op(); }\nvoid b(void) { h(); }\n"
          "void c(void) { g = g + 1; k = g; }\n");
    EXPECT_FALSE(function("a")->body->containsCall(comp.target));
    EXPECT_TRUE(function("b")->body->containsCall(comp.target));
    GlobalVisitor v(comp.target);
    function("c")->body->visitExpressions(v);
    EXPECT_EQ(v.counts[symbol("g")], 1);  // read by k = g only
    EXPECT_EQ(v.counts[symbol("k")], 0);
}

TEST_F(ParserTest, FunctionDefinitionsRecordAttributesAndParameterViews)
{
    parse("void f(void) __interrupt[2, 4] { }\n"
          "__interrupt void g(void) { }\n"
          "void b(void) @ \"BOOT\" { }\n"
          "struct S { int a, b; };\n"
          "struct S r(char c, struct S s) { return s; }\n"
          "int f2(a, b) char a; { return a + b; }\n");
    for (const char *name : {"f", "g", "b", "r", "f2"})
        ASSERT_NE(function(name), nullptr) << name << "\n" << messages();
    const FunctionDefinition *f = function("f");
    EXPECT_TRUE(f->attributes.interrupt);
    EXPECT_EQ(f->attributes.vectors, (std::vector<unsigned>{2, 4}));
    EXPECT_EQ(f->codeSection, "ISR");
    EXPECT_TRUE(function("g")->attributes.interrupt);
    EXPECT_TRUE(function("g")->attributes.vectors.empty());
    EXPECT_EQ(function("b")->codeSection, "BOOT");
    const FunctionDefinition *r = function("r");
    ASSERT_EQ(r->bodyParameters.size(), 3u);  // the hidden result pointer first
    EXPECT_TRUE(r->bodyParameters[0]->generated);
    EXPECT_EQ(r->callerParameters[1]->type, t().intType);  // char promoted for callers
    EXPECT_TRUE(r->bodyParameters[2]->structArg);
    const FunctionDefinition *f2 = function("f2");
    ASSERT_EQ(f2->callerParameters.size(), 2u);
    EXPECT_EQ(f2->callerParameters[0]->type, t().intType);
    EXPECT_EQ(f2->bodyParameters[1]->type, t().intType);
}

struct InitialiserCase {
    const char *source;  // declares the object `v` last
    const char *data;    // what is emitted for it, as the recording target writes it
    int size;            // its size afterwards; 0: not checked
};

std::ostream &operator<<(std::ostream &os, const InitialiserCase &c)
{
    return os << c.source;
}

class StaticInitialisers : public ParserTest,
                           public ::testing::WithParamInterface<InitialiserCase> {
};

TEST_P(StaticInitialisers, EmitTheObjectsBytesInOrder)
{
    const InitialiserCase &c = GetParam();
    parse(c.source);
    EXPECT_EQ(messages(), "");
    EXPECT_EQ(m_data.dataOf("v"), c.data);
    if (c.size) {
        EXPECT_EQ(symbol("v")->type->size, c.size);
    }
}

INSTANTIATE_TEST_SUITE_P(
    Objects, StaticInitialisers,
    ::testing::Values(
        InitialiserCase{"char v[3] = \"abc\";", "string 61 62 63", 3},
        InitialiserCase{"char v[5] = \"ab\";", "string 61 62 00; zero 2", 5},
        InitialiserCase{"char v[] = \"ab\";", "string 61 62 00", 3},
        InitialiserCase{"char v[] = { \"ab\" };", "string 61 62 00", 3},
        InitialiserCase{"char v[] = { 'x', \"ab\" };", "string 78; string 61 62", 3},
        InitialiserCase{"unsigned char v[4] = { 1, 2 };", "string 01 02; zero 2", 4},
        InitialiserCase{"int v[] = { 1, 2, 3 };", "const I2 1; const I2 2; const I2 3", 6},
        InitialiserCase{"int v[4] = { 1, 2 };", "const I2 1; const I2 2; zero 4", 8},
        InitialiserCase{"int v[2][2] = { 1, 2, 3 };",
                        "const I2 1; const I2 2; const I2 3; zero 2", 8},
        InitialiserCase{"int v[][2] = { { 1 }, { 2, 3 } };",
                        "const I2 1; zero 2; const I2 2; const I2 3", 8},
        InitialiserCase{"long v = 0x12345678;", "const I4 12345678", 4},
        InitialiserCase{"unsigned v = -1;", "const U2 ffff", 2},
        InitialiserCase{"double v = 1.5;", "const F8 3ff8000000000000", 8},
        InitialiserCase{"int *v = 0;", "const P2 0", 2},
        InitialiserCase{"int v = { 7 };", "const I2 7", 2},
        InitialiserCase{"enum E { A, B } v = B;", "const I2 1", 2},
        InitialiserCase{"struct S { char c; int i; } v = { 1, 2 };",
                        "const U1 1; zero 1; const I2 2", 4},
        InitialiserCase{"struct S { char c; int i; } v = { 1 };", "const U1 1; zero 1; zero 2", 4},
        InitialiserCase{"struct S { int a; char s[3]; } v = { 1, \"xy\" };",
                        "const I2 1; string 78 79 00; zero 1", 6},
        InitialiserCase{"struct P { int x, y; } v[] = { { 1, 2 }, 3, 4 };",
                        "const I2 1; const I2 2; const I2 3; const I2 4", 8},
        InitialiserCase{"union U { char c; int i; } v = { 7 };", "const U1 7; zero 1", 2},
        InitialiserCase{"struct B { int a:4; int b:4; } v = { 5, 1 };", "const U1 15; zero 1", 2},
        InitialiserCase{"struct B { int a:4; unsigned b:12; } v = { -1, 0x123 };",
                        "const U1 3f; const U1 12", 2},
        InitialiserCase{"struct B { char c; int a:3; int b:3; } v = { 9, 1, 2 };",
                        "const U1 9; zero 1; const U1 11; zero 1", 4},
        InitialiserCase{"int a[3]; int *v = &a[1];", "address a+2", 2},
        InitialiserCase{"int f(void); int (*v)(void) = f;", "address f", 2}));

TEST_F(ParserTest, StringPointersInInitialisersAddressTheLiteralPool)
{
    parse("const char *v[] = { \"on\", \"off\", 0 };\n");
    EXPECT_EQ(messages(), "");
    EXPECT_EQ(symbol("v")->type->size, 6);
    const std::string data = m_data.dataOf("v");
    EXPECT_EQ(data.rfind("address ", 0), 0u) << data;
    EXPECT_NE(data.find("; const P2 0"), std::string::npos) << data;
    // The literals themselves come at the end of the unit, in the constant section.
    std::string pool;
    for (const std::string &line : m_data.log)
        if (line.rfind("string", 0) == 0)
            pool += line + ";";
    EXPECT_EQ(pool, "string 6f 6e 00;string 6f 66 66 00;");
}

TEST_F(ParserTest, LocalAggregatesCopyFromAConstantImage)
{
    parse("void f(void) { int a[] = { 1, 2 }; struct { char c; } s = { 3 }; int i = 4; }");
    EXPECT_EQ(messages(), "");
    std::string all;
    for (const std::string &line : m_data.log)
        all += line + ";";
    EXPECT_NE(all.find("section CONST;"), std::string::npos) << all;
    EXPECT_NE(all.find("const I2 1;const I2 2;"), std::string::npos) << all;
    EXPECT_NE(all.find("const U1 3;"), std::string::npos) << all;
    EXPECT_EQ(all.find("const I2 4"), std::string::npos) << all;  // a plain assignment
    const auto &statements = function("f")->body->statements;
    EXPECT_EQ(statements.size(), 3u);
}

TEST_F(ParserTest, PlacementAndSectionsFollowTheDeclaration)
{
    parse("int x @ 0x200;\nint y @ \"SEG1\" = 1;\nconst int z = 2;\nint u;\n"
          "void f(void) { sfrw P1OUT = 0x21; static __thread int t; }\n"
          "__thread int *p, *q;\nint a[];\nconst int c[2];\nstatic int s = 3;\n");
    EXPECT_EQ(messages(), "");
    EXPECT_EQ(symbol("x")->storageClass, StorageAbsolute);
    EXPECT_EQ(symbol("x")->address, 0x200u);
    EXPECT_STREQ(static_cast<const char *>(symbol("y")->section), "SEG1");
    EXPECT_EQ(parser().sections.kinds.at("SEG1"), 2);
    EXPECT_STREQ(static_cast<const char *>(symbol("z")->section), "CONST");
    EXPECT_STREQ(static_cast<const char *>(symbol("u")->section), "UDATA0");
    EXPECT_STREQ(static_cast<const char *>(symbol("c")->section), "UDATA0");
    EXPECT_STREQ(static_cast<const char *>(symbol("s")->section), "IDATA0");
    ASSERT_NE(symbol("P1OUT"), nullptr);  // file scope, although declared in a block
    EXPECT_EQ(symbol("P1OUT")->address, 0x21u);
    EXPECT_TRUE(hasQualifier(symbol("p")->type, KindThread));
    EXPECT_TRUE(hasQualifier(symbol("q")->type, KindThread));
    EXPECT_EQ(symbol("a")->type->size, 2);  // completed to one element at the end
    std::string all;
    for (const std::string &line : m_data.log)
        all += line + ";";
    // Absolute objects get no storage; tentative ones get zeros at the end of the unit;
    // static ones are not exported.
    EXPECT_EQ(all.find("place x;"), std::string::npos) << all;
    EXPECT_NE(all.find("section SEG1;export y;place y;const I2 1;"), std::string::npos) << all;
    EXPECT_NE(all.find("section THREAD;place t;zero 2;"), std::string::npos) << all;
    EXPECT_NE(all.find("section UDATA0;export u;place u;zero 2;"), std::string::npos) << all;
    EXPECT_NE(all.find("section IDATA0;place s;const I2 3;"), std::string::npos) << all;
    EXPECT_EQ(all.find("export s;"), std::string::npos) << all;
    EXPECT_EQ(all.find("export t;"), std::string::npos) << all;
}

TEST_F(ParserTest, PragmasSelectSectionsAndVectors)
{
    parse("#pragma codeseg(\"FASTCODE\")\nvoid f(void) { }\n"
          "#pragma codeseg(default)\nvoid g(void) { }\n"
          "#pragma vector = 5 * 2\n__interrupt void h(void) { }\n"
          "__interrupt void k(void) { }\n"
          "#pragma vector = (4)\nvoid n(void) __interrupt[8] { }\n"
          "#pragma linklib m\n#pragma linklib\n"
          "#pragma attribute(\"cpu\", \"x\")\n#pragma attribute(\"flag\")\n"
          "#pragma alias(low = high)\n#pragma intrinsic(_spin)\n"
          "#pragma constseg(\"TABLES\")\nconst int table = 1;\n"
          "#pragma dataseg(DATA)\nint d = 1;\n#pragma once\n#pragma 12\n#pragma\n#ident \"x\"\n"
          "# 12 \"x.c\"\nint late = ;\n#line 40\nint later = ;\n");
    ASSERT_TRUE(function("f") && function("g") && function("h") && function("k"));
    EXPECT_EQ(function("f")->codeSection, "FASTCODE");
    EXPECT_EQ(function("g")->codeSection, "CODE");
    EXPECT_EQ(function("h")->attributes.vectors, (std::vector<unsigned>{10}));
    EXPECT_TRUE(function("k")->attributes.vectors.empty());
    EXPECT_EQ(function("n")->attributes.vectors, (std::vector<unsigned>{4, 8}));
    const OutputSections &s = parser().sections;
    EXPECT_EQ(s.kinds.at("FASTCODE"), 1);
    EXPECT_EQ(s.code, "CODE");
    EXPECT_EQ(s.libraries, (std::set<std::string>{"m"}));
    EXPECT_EQ(s.attributes.at("cpu"), "x");
    EXPECT_EQ(s.attributes.at("flag"), "");
    EXPECT_EQ(s.aliases.at("high"), "low");
    EXPECT_TRUE(comp.target.isIntrinsic("_spin"));
    EXPECT_STREQ(static_cast<const char *>(symbol("table")->section), "TABLES");
    EXPECT_EQ(s.kinds.at("TABLES"), 4);
    // The malformed dataseg falls back to the default data section.
    EXPECT_STREQ(static_cast<const char *>(symbol("d")->section), "IDATA0");
    EXPECT_TRUE(reported(1001));
    EXPECT_TRUE(reported(1022));
    EXPECT_TRUE(reported(1021));
    EXPECT_TRUE(reported(1000));
    // Line markers name the place of later diagnostics; one without a name keeps the file.
    EXPECT_NE(messages().find("x.c(12): error E2054"), std::string::npos) << messages();
    EXPECT_NE(messages().find("x.c(40): error E2054"), std::string::npos) << messages();
}

TEST_F(ParserTest, DeepNestingIsRefusedWithADiagnostic)
{
    const std::string cases[] = {
        "int x = " + std::string(100000, '(') + "1;",
        "void f(void) " + std::string(50000, '{'),
        "int " + std::string(50000, '*') + "p;",
        "int " + std::string(5000, '(') + "*p" + std::string(5000, ')') + ";",
        "int a[1]" + [] { std::string s; for (int i = 0; i < 5000; ++i) s += "[1]"; return s; }() + ";",
        [] { std::string s; for (int i = 0; i < 50000; ++i) s += "struct { "; return s; }(),
        "int x = " + std::string(50000, '-') + "1;",
        "void f(int c) { " + [] { std::string s; for (int i = 0; i < 50000; ++i) s += "if (c) "; return s; }() + "; }",
        // Chains that the parser reads in a loop still make tall trees.
        "int a; void f(void) { a = a" + [] { std::string s; for (int i = 0; i < 5000; ++i) s += " + a"; return s; }() + "; }",
        "int a; void f(void) { a = (a" + [] { std::string s; for (int i = 0; i < 5000; ++i) s += ", a = 1"; return s; }() + "); }",
        "struct N { struct N *n; } *p; void f(void) { p = p" + [] { std::string s; for (int i = 0; i < 5000; ++i) s += "->n"; return s; }() + "; }",
        "void g(int, ...); int a; void f(void) { g(a" + [] { std::string s; for (int i = 0; i < 5000; ++i) s += ", a"; return s; }() + "); }",
        // Typedefs pile declarators on each other without any nesting in one of them.
        "typedef int T0;" + [] { std::string s; for (int i = 1; i < 100; ++i) s += " typedef T" + std::to_string(i - 1) + " " + std::string(50, '*') + "T" + std::to_string(i) + ";"; return s; }(),
    };
    for (const std::string &source : cases) {
        clearMessages();
        restartUnit();
        parse(source);
        EXPECT_TRUE(reported(8008)) << source.substr(0, 60);
    }
}

TEST_F(ParserTest, OrdinaryNestingIsNotRefused)
{
    std::string source = "int a; struct N { struct N *n; } *p; void g(int, ...);\nvoid f(int c) {\n";
    source += "a = " + std::string(40, '(') + "a" + std::string(40, ')') + ";\n";
    source += std::string(30, '{') + "a = 1;" + std::string(30, '}') + "\n";
    source += "a = a";
    for (int i = 0; i < 200; ++i)
        source += " + a";
    source += ";\np = p";
    for (int i = 0; i < 100; ++i)
        source += "->n";
    source += ";\ng(a";
    for (int i = 0; i < 100; ++i)
        source += ", a";
    source += ");\n";
    // Calls nested as deep as generated programs nest them, each argument parenthesised.
    source += "a = " + [] { std::string s; for (int i = 0; i < 100; ++i) s += "h((a, "; return s; }() +
              "a" + [] { std::string s; for (int i = 0; i < 100; ++i) s += "), a)"; return s; }() + ";\n";
    source += "}\nint " + std::string(20, '*') + "q;\n";
    parse("int h(int, int);\n" + source);
    EXPECT_EQ(messages(), "");
}

TEST_F(ParserTest, OldStyleDefinitionsMatchPrototypesThroughPromotedTypes)
{
    // Callers of an old-style definition pass float as double and an enum as its
    // underlying type, so these prototypes agree with the definitions.
    parse("int f(double); int f(a) float a; { return 0; }\n"
          "enum E { X }; int g(enum E); int g(a) enum E a; { return 0; }\n"
          "int h(int); int h(a) enum E a; { return 0; }\n");
    EXPECT_FALSE(reported(2103)) << messages();
    EXPECT_EQ(function("f")->callerParameters.at(0)->type, t().doubleType);
    // The body receives that double and keeps its float a as a local set from it on entry.
    EXPECT_EQ(function("f")->bodyParameters.at(0)->type, t().doubleType);
    ASSERT_EQ(function("f")->body->locals.size(), 1u);
    EXPECT_EQ(function("f")->body->locals[0]->type, t().floatType);
    EXPECT_STREQ(function("f")->body->locals[0]->name->text, "a");
    EXPECT_FALSE(function("f")->body->statements.empty());
    EXPECT_EQ(function("g")->callerParameters.at(0)->type, t().intType);
    clearMessages();
    restartUnit();
    comp.settings.ansiWarnings = 1;
    parse("enum E { X }; int g(enum E); int g(a) int a; { return 0; }\n");
    EXPECT_TRUE(reported(2044)) << messages();
    EXPECT_FALSE(reported(2103)) << messages();
}

TEST_F(ParserTest, WritableConstantsGoToInitialisedData)
{
    comp.settings.writableConstants = true;
    parse("const int z = 2;\nconst char *s = \"lit\";\nconst int tentative;\n");
    comp.settings.writableConstants = false;
    EXPECT_EQ(messages(), "");
    EXPECT_STREQ(static_cast<const char *>(symbol("z")->section), "IDATA0");
    // A const object without initialiser stays in the constant section (it is all zeros).
    EXPECT_STREQ(static_cast<const char *>(symbol("tentative")->section), "CONST");
    std::string all;
    for (const std::string &line : m_data.log)
        all += line + ";";
    EXPECT_NE(all.find("address 2;"), std::string::npos) << all;
    EXPECT_NE(all.find("section IDATA0;place 2;string 6c 69 74 00;"), std::string::npos) << all;
}

TEST_F(ParserTest, InputsThatOnceStalledTheParserEndWithErrors)
{
    // Each of these once left the parser looking at the same token for ever, or deeper
    // than the stack allows; each must end with at least one error.
    const char *const sources[] = {
        "restrict",
        "void f(void) { restrict; }",
        "struct { restrict } x;",
        "void f(a) restrict { }",
        "const restrict int x;",
        "int f(void) { int x; x = (",
        "struct S { struct S { struct S",
        "enum { A = sizeof(struct { int x : ",
        "#pragma vector = (",
        "int a[] = { { { { 1",
    };
    for (const char *source : sources) {
        clearMessages();
        restartUnit();
        parse(source);
        EXPECT_GT(errorCount(), 0) << source;
    }
}
