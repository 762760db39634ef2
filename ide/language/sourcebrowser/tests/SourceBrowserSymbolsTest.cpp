#include "ide/language/sourcebrowser/SourceBrowserSymbols.h"

#include <gtest/gtest.h>

namespace {

SourceBrowserVariable *variable(const QString &name, const QString &type, int position = -1)
{
    auto *v = new SourceBrowserVariable(SourceBrowserObject::Variable);
    v->name = name;
    v->setType(type);
    v->namePosition = position;
    return v;
}

SourceBrowserMethod *method(const QString &name, const QStringList &types, const QString &declFile,
                            const QString &defFile)
{
    auto *m = new SourceBrowserMethod;
    m->name = name;
    for (const QString &t : types)
        m->addArgument({QString(), t, -1});
    m->declarationFile = declFile;
    m->definitionFile = defFile;
    return m;
}

TEST(SourceBrowserSymbols, Texts)
{
    std::unique_ptr<SourceBrowserVariable> p1(variable("p", "int *", -1));
    std::unique_ptr<SourceBrowserVariable> p2(variable("p", "int *", 6));
    EXPECT_EQ(p1->text(0), "int *p");
    EXPECT_EQ(p2->text(0), "int *p");
    std::unique_ptr<SourceBrowserVariable> h(variable("h", "int ( * )(int , char )", 8));
    EXPECT_EQ(h->text(0), "int (*h)(int, char)");
    SourceBrowserMethod f;
    f.name = "f";
    f.setType("int");
    EXPECT_EQ(f.text(0), "f (void)");
    EXPECT_EQ(f.text(1), "int f (void)");
    EXPECT_EQ(f.text(3), "int f(void)");
    SourceBrowserEnum e;
    e.name = "Name";
    EXPECT_EQ(e.text(0), "typedef enum {\n  \n} Name");
    SourceBrowserMethod g;
    g.name = "g";
    g.setType("void");
    g.addArgument({"__a", "int", 4});
    g.addArgument({"b", "char *", 7});
    EXPECT_EQ(g.text(0), "g (int __a, char *b)");
    EXPECT_EQ(g.text(0x17), "void g(int a,\n       char *b)");
}

TEST(SourceBrowserSymbols, AddFindAndReplace)
{
    SourceBrowserDatabase db;
    db.add(variable("v", "int"));
    db.add(variable("v", "char"));
    ASSERT_EQ(db.variables.size(), 1);
    EXPECT_EQ(db.findVariable("v")->type(), "char");
    auto *c1 = new SourceBrowserContainer(SourceBrowserObject::Class);
    c1->name = "C";
    auto *c2 = new SourceBrowserContainer(SourceBrowserObject::Class);
    c2->name = "C";
    db.add(c1);
    db.add(c2);
    EXPECT_EQ(db.findClass("C"), c2);
    db.removeClass("C");
    EXPECT_EQ(db.findClass("C"), c1);
    db.add(method("m", {"int"}, "a.c", {}));
    db.add(method("m", {"char"}, "a.c", {}));
    db.add(method("n", {}, "a.c", {}));
    const QList<SourceBrowserMethod *> ms = db.methodsNamed("m");
    ASSERT_EQ(ms.size(), 2);
    EXPECT_EQ(ms[0]->arguments[0].type, "int");
    EXPECT_EQ(ms[1]->arguments[0].type, "char");
    std::unique_ptr<SourceBrowserMethod> probe(method("m", {"char"}, {}, {}));
    EXPECT_EQ(db.findSameMethod(probe.get()), ms[1]);
    // A class entered in two containers is released once, with the database.
    auto *ns = new SourceBrowserContainer(SourceBrowserObject::Namespace);
    ns->name = "N";
    db.add(ns);
    ns->add(c2);
    EXPECT_EQ(c2->scope, "N");
}

TEST(SourceBrowserSymbols, PurgeFile)
{
    SourceBrowserDatabase db;
    SourceBrowserMethod *split = method("split", {}, "a.h", "a.c");
    SourceBrowserMethod *local = method("local", {}, "a.c", "a.c");
    SourceBrowserMethod *defOnly = method("defOnly", {}, {}, "a.c");
    db.add(split);
    db.add(local);
    db.add(defOnly);
    db.purgeFile("a.c");
    EXPECT_EQ(db.methodsNamed("split").size(), 1);
    EXPECT_TRUE(split->definitionFile.isNull());
    EXPECT_EQ(split->declarationFile, "a.h");
    EXPECT_TRUE(db.methodsNamed("local").isEmpty());
    EXPECT_TRUE(db.methodsNamed("defOnly").isEmpty());

    SourceBrowserDatabase db2;
    SourceBrowserMethod *s2 = method("split", {}, "a.h", "a.c");
    db2.add(s2);
    db2.purgeFile("a.h");
    ASSERT_EQ(db2.methodsNamed("split").size(), 1);
    EXPECT_TRUE(s2->declarationFile.isNull());
    EXPECT_EQ(s2->definitionFile, "a.c");
}

}  // namespace
