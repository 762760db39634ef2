#include "ide/language/sourcebrowser/SourceBrowserCParser.h"
#include "ide/language/sourcebrowser/SourceBrowserSymbols.h"
#include "ide/language/sourcebrowser/tests/SourceBrowserTestSupport.h"

#include <gtest/gtest.h>

namespace {

struct Parsed {
    SourceBrowserDatabase db;
    RecordingSink sink;
    QStringList errors;
};

std::unique_ptr<Parsed> parseText(const QString &text, const QString &file = "src/main.c")
{
    auto p = std::make_unique<Parsed>();
    TextParser parser(&p->db, &p->sink);
    parser.parseText(text, file);
    p->errors = parser.errors;
    return p;
}

TEST(SourceBrowserParser, NamespaceClassBaseAndMember)
{
    auto p = parseText("namespace N { class C : public B { public: int x; }; }");
    SourceBrowserContainer *n = p->db.findNamespace("N");
    ASSERT_NE(n, nullptr);
    SourceBrowserContainer *c = p->db.findClass("C");
    ASSERT_NE(c, nullptr);
    EXPECT_EQ(n->findClass("C"), c);
    EXPECT_EQ(c->scope, "N");
    ASSERT_EQ(c->baseClasses.size(), 1);
    EXPECT_EQ(c->baseClasses[0].name, "B");
    EXPECT_EQ(c->baseClasses[0].access, 258);
    ASSERT_NE(c->findVariable("x"), nullptr);
    EXPECT_EQ(c->findVariable("x")->access, 1);
    EXPECT_EQ(p->sink.events, (QStringList{"begin(1,C,C,,0)", "access(1,0)", "item(3,x,,0)", "end"}));
}

TEST(SourceBrowserParser, StructsEnumsAndTypedefs)
{
    auto s = parseText("struct S { int a; };");
    ASSERT_NE(s->db.structs.find("S"), nullptr);
    EXPECT_EQ(s->db.structs.find("S")->findVariable("a")->access, 4);
    EXPECT_EQ(s->sink.events.first(), "begin(1,S,S,,0)");

    EXPECT_TRUE(parseText("class Fwd;").get()->sink.events.isEmpty());

    auto t = parseText("typedef struct tag {\n  int a;\n} Name;");
    ASSERT_NE(t->db.structs.find("Name"), nullptr);
    EXPECT_EQ(t->db.structs.find("tag"), nullptr);
    EXPECT_EQ(t->sink.events, (QStringList{"begin(5,,struct,,0)", "item(3,a,,1)", "end", "item(5,Name,,2)"}));
    EXPECT_EQ(t->db.structs.find("Name")->text(1), "typedef struct {\n  int a;\n} Name");

    auto e = parseText("enum E { A, B };\ntypedef enum { X = 1, Y } T;");
    EXPECT_EQ(e->db.findTypedef("E"), nullptr);
    auto *en = dynamic_cast<SourceBrowserEnum *>(e->db.findTypedef("T"));
    ASSERT_NE(en, nullptr);
    EXPECT_EQ(en->enumerators, (QStringList{"X", "Y"}));

    auto u = parseText("typedef unsigned int uint;");
    ASSERT_NE(u->db.findTypedef("uint"), nullptr);
    EXPECT_EQ(u->db.findTypedef("uint")->text(0), "typedef unsigned int uint");
}

TEST(SourceBrowserParser, AnonymousNamespaceAndLinkageBlock)
{
    auto p = parseText("namespace { int x; }", "src/main.c");
    ASSERT_NE(p->db.findNamespace("(main.c)"), nullptr);
    EXPECT_NE(p->db.findNamespace("(main.c)")->findVariable("x"), nullptr);
    auto l = parseText("extern \"C\" {\nint f(void);\n}");
    ASSERT_EQ(l->db.methodsNamed("f").size(), 1);
    auto b = parseText("class A : public std::vector<int> { };");
    ASSERT_NE(b->db.findClass("A"), nullptr);
    EXPECT_EQ(b->db.findClass("A")->baseClasses.value(0).name, "std::vector<int>");
    auto bad = parseText("namespace N x y { }");
    EXPECT_EQ(bad->errors, (QStringList{"src/main.c:1: Bad namespace identifier",
                                        "src/main.c:1: Bad namespace identifier"}));
    auto unterminated = parseText("int f() {\n  if (x) {");
    EXPECT_EQ(unterminated->db.methodsNamed("f").size(), 1);
}

TEST(SourceBrowserParser, Functions)
{
    auto p = parseText("int f(void);\nstatic int g(int a, int b) { return a + b; }");
    QList<SourceBrowserMethod *> f = p->db.methodsNamed("f");
    ASSERT_EQ(f.size(), 1);
    EXPECT_EQ(f[0]->type(), "int");
    EXPECT_TRUE(f[0]->arguments.isEmpty());
    EXPECT_EQ(f[0]->text(1), "int f (void)");
    QList<SourceBrowserMethod *> g = p->db.methodsNamed("g");
    ASSERT_EQ(g.size(), 1);
    EXPECT_EQ(g[0]->arguments.size(), 2);
    EXPECT_EQ(g[0]->definitionLine, 1);
    EXPECT_TRUE(g[0]->isStatic);
    EXPECT_TRUE(p->sink.events.contains("begin(2,g,g (int a, int b),,1)"));

    auto merged = parseText("void h(char *p);\nint x;\nvoid h(char *p) { }");
    QList<SourceBrowserMethod *> h = merged->db.methodsNamed("h");
    ASSERT_EQ(h.size(), 1);
    EXPECT_EQ(h[0]->declarationLine, 0);
    EXPECT_EQ(h[0]->definitionLine, 2);

    auto printfLike = parseText("int printf(const char *fmt, ...);");
    SourceBrowserMethod *pf = printfLike->db.methodsNamed("printf").value(0);
    ASSERT_NE(pf, nullptr);
    ASSERT_EQ(pf->arguments.size(), 2);
    EXPECT_EQ(pf->arguments[0].type, "const char *");
    EXPECT_EQ(pf->arguments[1].type, "...");
    EXPECT_EQ(pf->text(0), "printf (const char *fmt, ...)");
}

TEST(SourceBrowserParser, QualifiedDefinitions)
{
    auto p = parseText("class A {\npublic:\n  void run();\n};\nvoid A::run() { }");
    SourceBrowserContainer *a = p->db.findClass("A");
    ASSERT_NE(a, nullptr);
    SourceBrowserMethod *run = a->methodsNamed("run").value(0);
    ASSERT_NE(run, nullptr);
    EXPECT_EQ(run->definitionLine, 4);
    EXPECT_EQ(a->definitionFile, "src/main.c");
    EXPECT_TRUE(p->sink.events.contains("begin(2,run,run (void),A,4)"));
    EXPECT_TRUE(p->errors.isEmpty());

    auto noClass = parseText("\nvoid A::run() { }");
    EXPECT_EQ(noClass->errors, QStringList{"src/main.c:2: Class A not found"});
    auto noMethod = parseText("class A { };\nvoid A::walk(int) { }");
    EXPECT_EQ(noMethod->errors, QStringList{"src/main.c:2: Method walk not found in class A"});
    auto badStruct = parseText("typedef struct { int a; 5 } T;");
    EXPECT_EQ(badStruct->errors, QStringList{"src/main.c:1: Bad struct declaration"});
}

TEST(SourceBrowserParser, Declarators)
{
    auto p = parseText("int a, *b, c[3];");
    ASSERT_EQ(p->db.variables.size(), 3);
    EXPECT_EQ(p->db.variables[0]->name, "c");
    EXPECT_EQ(p->db.variables[0]->type(), "int []");
    EXPECT_EQ(p->db.variables[1]->type(), "int *");
    EXPECT_EQ(p->db.variables[2]->type(), "int");
    EXPECT_TRUE(p->sink.events.isEmpty());

    // Lists through the shared declarator steps: qualifiers before a name join its type.
    auto q = parseText("char * const p, q;\nunsigned long total, count;");
    ASSERT_EQ(q->db.variables.size(), 4);
    EXPECT_EQ(q->db.variables[0]->name, "q");
    EXPECT_EQ(q->db.variables[0]->type(), "char");
    EXPECT_EQ(q->db.variables[1]->name, "p");
    EXPECT_EQ(q->db.variables[1]->type(), "char *const");
    EXPECT_EQ(q->db.variables[2]->type(), "unsigned long");
    EXPECT_EQ(q->db.variables[3]->name, "total");
    EXPECT_EQ(q->db.variables[3]->declarationLine, 1);
    EXPECT_EQ(q->db.variables[3]->declarationEndLine, 1);

    struct Case {
        const char *source;
        const char *name;
        const char *type;
        int position;
        const char *text;
    };
    const Case cases[] = {
        {"int x;", "x", "int", 4, "int x"},
        {"char *s;", "s", "char *", 7, "char *s"},
        {"char buf[10];", "buf", "char []", 5, "char buf[]"},
        {"int (*handler)(int a, char *b);", "handler", "int ( * )(int , char * )", 8,
         "int (*handler)(int, char *)"},
        {"unsigned long int count : 4;", "count", "unsigned long int", 18, "unsigned long int count"},
        {"int x = (1, 2);", "x", "int", 4, "int x"},
    };
    for (const Case &c : cases) {
        auto r = parseText(QString::fromUtf8(c.source));
        SourceBrowserVariable *v = r->db.findVariable(c.name);
        ASSERT_NE(v, nullptr) << c.source;
        EXPECT_EQ(v->type(), c.type) << c.source;
        EXPECT_EQ(v->namePosition, c.position) << c.source;
        EXPECT_EQ(v->text(0), c.text) << c.source;
    }

    auto cls = parseText("class K {\npublic:\n  bool operator==(const X &o) const;\n  void (*cb)(int);\n};");
    SourceBrowserContainer *k = cls->db.findClass("K");
    ASSERT_NE(k, nullptr);
    SourceBrowserMethod *eq = k->methodsNamed("==").value(0);
    ASSERT_NE(eq, nullptr);
    EXPECT_TRUE(eq->isConst);
    ASSERT_EQ(eq->arguments.size(), 1);
    EXPECT_EQ(eq->arguments[0].type, "const X &");
    EXPECT_EQ(eq->arguments[0].namePosition, 10);
    EXPECT_EQ(eq->arguments[0].text(0), "const X &o");
    SourceBrowserVariable *cb = k->findVariable("cb");
    ASSERT_NE(cb, nullptr);
    EXPECT_EQ(cb->type(), "void ( * )(int )");
    EXPECT_EQ(cb->text(0), "void (*cb)(int)");
}

TEST(SourceBrowserParser, OneLineClassEvents)
{
    auto p = parseText("class A { void f(); };");
    EXPECT_EQ(p->sink.events, (QStringList{"begin(1,A,A,,0)", "begin(2,f,f (void),,0)", "end", "end"}));
}

TEST(SourceBrowserParser, DeepNestingIsBounded)
{
    QString deep;
    for (int i = 0; i < 5000; ++i)
        deep += QStringLiteral("namespace n%1 { struct s%1 { ").arg(i);
    deep += QStringLiteral("int x;");
    for (int i = 0; i < 5000; ++i)
        deep += QStringLiteral("}; }");
    deep += QStringLiteral("\nint after;");
    auto p = parseText(deep);
    EXPECT_NE(p->db.findVariable("after"), nullptr);
}

TEST(SourceBrowserParser, ReparseReplacesTheFile)
{
    SourceBrowserDatabase db;
    TextParser parser(&db, nullptr);
    parser.parseText("int f(int);\nint v;\nclass C { };");
    parser.parseText("int f(int);\nint v;\nclass C { };");
    EXPECT_EQ(db.methodsNamed("f").size(), 1);
    EXPECT_EQ(db.variables.size(), 1);
    EXPECT_EQ(db.classes.size(), 1u);
    EXPECT_EQ(parser.lastStatus, "Parsing main.c");
}

}  // namespace
