#include "properties/XMLPP2.h"

#include <QFile>
#include <QTemporaryDir>
#include <gtest/gtest.h>

#include <cstring>

namespace {

// Collects messages the way a reading class would, for checking.
class RecordingPP : public XMLPP2 {
public:
    void reportError(const QString &message) override { messages.append(message); }
    QStringList messages;
};

// Elements and attributes in document order: "<a x=1><b/></a>" as "a(x=1)[b]".
std::string shape(const XMLNode *node)
{
    std::string out;
    for (; node; node = node->nextSibling()) {
        if (!node->isElement())
            continue;
        out += node->value();
        const auto *element = static_cast<const XMLElement *>(node);
        if (!element->attributes().isEmpty()) {
            std::vector<std::string> pairs;
            for (const XMLAttribute a : element->attributes())
                pairs.push_back(std::string(a.name) + "=" + (a.value ? a.value : "(null)"));
            std::sort(pairs.begin(), pairs.end());
            out += "(";
            for (size_t i = 0; i < pairs.size(); ++i)
                out += (i ? " " : "") + pairs[i];
            out += ")";
        }
        if (node->firstChild())
            out += "[" + shape(node->firstChild()) + "]";
        out += ";";
    }
    return out;
}

class XMLPP2Test : public testing::Test {
protected:
    QString write(const char *name, const char *content)
    {
        const QString path = dir.filePath(QString::fromUtf8(name));
        QFile file(path);
        EXPECT_TRUE(file.open(QIODevice::WriteOnly));
        file.write(content);
        return path;
    }

    std::string run(const char *content, bool expandAll = false, const char *definitions = "")
    {
        pp.messages.clear();
        EXPECT_TRUE(pp.readPreprocessed(write("main.xml", content), QString::fromUtf8(definitions), expandAll));
        return shape(pp.rootElement()->firstChild());
    }

    QTemporaryDir dir;
    RecordingPP pp;
};

TEST_F(XMLPP2Test, DefinitionsAreScopedByElement)
{
    EXPECT_EQ(run("<r><ifdef name=\"m\"><define name=\"d\" value=\"v\"/><a x=\"$(d)\"/></ifdef><b x=\"$(d)\"/></r>",
                  true, "m=1"),
              "a(x=v);b(x=$(d));");
    EXPECT_EQ(run("<r><define name=\"n\" expression=\"3*4\"/><define name=\"h\" hex_expression=\"255\"/>"
                  "<define name=\"bad\" expression=\"3+\"/><e a=\"$(n)\" b=\"$(h)\" c=\"$(bad)\"/></r>",
                  true),
              "e(a=12 b=0xFF c=$(bad));");
    EXPECT_TRUE(pp.messages.isEmpty());
}

TEST_F(XMLPP2Test, ExpressionTests)
{
    EXPECT_EQ(run("<r><ifex expression=\"$(v) > 2\"><yes/></ifex><ifex expression=\"1\"><number/></ifex>"
                  "<ifex expression=\"((\"><broken/></ifex><ifex><plain/></ifex></r>",
                  false, "v=3"),
              "yes;ifex[plain;];");
}

TEST_F(XMLPP2Test, CountedRepetition)
{
    EXPECT_EQ(run("<r><for index=\"i\" start=\"0\" end=\"3\" incr=\"1\" add=\"16\" mul=\"2\">"
                  "<e n=\"$(i)\" a=\"$(i_alpha)\" h=\"$(i_hex)\" p=\"$(i_ap)\" q=\"$(i_ap_hex)\" k=\"$(other)\"/></for></r>"),
              "e(a=A h=0x0 k=$(other) n=0 p=16 q=0x10);e(a=B h=0x1 k=$(other) n=1 p=18 q=0x12);"
              "e(a=C h=0x2 k=$(other) n=2 p=20 q=0x14);");
    EXPECT_EQ(run("<r><for index=\"i\" start=\"0\" end=\"1\" incr=\"1\" sub=\"1\"><e p=\"$(i_ap)\"/></for></r>"),
              "e(p=4294967295);");
    EXPECT_EQ(run("<r><for index=\"i\" start=\"3\" end=\"3\" incr=\"1\"><e/></for><z/></r>"), "z;");
    EXPECT_EQ(run("<r><for index=\"i\" start=\"0\" end=\"2\" incr=\"1\"><for index=\"j\" start=\"0\" end=\"2\" "
                  "incr=\"1\"><e v=\"$(i)$(j)\"/></for></for></r>"),
              "e(v=00);e(v=01);e(v=10);e(v=11);");
}

TEST_F(XMLPP2Test, RefusedRepetitionsReport)
{
    const std::string usage = "XmlPP::processConditionals(): <for index=\"i\" start=\"0\" end=\"32\" incr=\"1\">";
    for (const char *bad : {"<r><for index=\"i\" start=\"0\" end=\"3\"><e/></for></r>",
                            "<r><for index=\"i\" start=\"0\" end=\"3\" incr=\"1\"/></r>",
                            "<r><for index=\"i\" start=\"0\" end=\"3\" incr=\"0\"><e/></for></r>",
                            "<r><for index=\"i\" start=\"0\" end=\"0xFFFFFFFF\" incr=\"1\"><e/></for></r>"}) {
        EXPECT_EQ(run(bad), "") << bad;
        ASSERT_EQ(pp.messages.size(), 1) << bad;
        EXPECT_EQ(pp.messages.first().toStdString(), usage);
    }
}

TEST_F(XMLPP2Test, CartesianRepetition)
{
    EXPECT_EQ(run("<r><foreach n=\"1,2\" c=\"x,\ny\"><e v=\"$(n)$(c)\"/></foreach></r>"),
              "e(v=1x);e(v=1y);e(v=2x);e(v=2y);");
    EXPECT_EQ(run("<r><foreach><e/></foreach></r>"), "e;");
    EXPECT_EQ(run("<r><foreach n=\"\"><e/></foreach></r>"), "");
}

TEST_F(XMLPP2Test, IncludesLiftEnvelopesAndInheritAttributes)
{
    write("env.xml", "<envelope><a/><b/></envelope>");
    write("part.xml", "<part><p/></part>");
    write("bad.xml", "<x><y></x>");
    write("empty.xml", "<!-- nothing -->");
    EXPECT_EQ(run("<r><include filename=\"env.xml\"/><include filename=\"part.xml\" inherit_attributes=\"k;missing\" "
                  "k=\"7\"/></r>"),
              "a;b;part(k=7)[p;];");
    EXPECT_TRUE(pp.messages.isEmpty());

    const std::string root = shape(pp.rootElement());
    run("<r><include filename=\"bad.xml\"/><include filename=\"empty.xml\"/><include filename=\"none.xml\"/></r>");
    EXPECT_EQ(shape(pp.rootElement()), "r[include(filename=bad.xml);include(filename=empty.xml);include(filename=none.xml);];");
    ASSERT_EQ(pp.messages.size(), 3);
    EXPECT_TRUE(pp.messages[0].startsWith("XmlPP::processConditionals(): error \"tagName mismatch\" in include file "));
    EXPECT_EQ(pp.messages[1], "XmlPP::processConditionals(): error: include file '" + dir.filePath("empty.xml") +
                                  "' is empty");
    EXPECT_TRUE(pp.messages[2].startsWith("XmlPP::processConditionals(): error \"couldn't read "));

    write("self.xml", "<s><include filename=\"self.xml\" no_root=\"1\"/></s>");
    run("<r><include filename=\"self.xml\"/></r>");
    EXPECT_EQ(pp.messages.size(), 1);
}

// Each file nests within the bound, but an include would put one inside the other: it is
// refused with a message, so a chain of includes cannot nest past the bound either.
TEST_F(XMLPP2Test, IncludesThatWouldNestPastTheBoundAreRefused)
{
    const std::string deep = [] {
        std::string text;
        for (int i = 0; i < 200; ++i)
            text += "<d>";
        text += "<include filename=\"deep.xml\"/>";
        for (int i = 0; i < 200; ++i)
            text += "</d>";
        return text;
    }();
    write("deep.xml", deep.c_str());
    run(("<r>" + deep + "</r>").c_str());
    ASSERT_EQ(pp.messages.size(), 1);
    EXPECT_EQ(pp.messages[0], "XmlPP::processConditionals(): include file " + dir.filePath("deep.xml")
                                  + " would nest elements more than 256 levels deep");
    write("shallow.xml", "<s><t/></s>");
    EXPECT_EQ(run("<r><include filename=\"shallow.xml\"/></r>"), "s[t;];");
    EXPECT_TRUE(pp.messages.isEmpty());
}

// Six small files that each include the next ten times would make 10^5 copies of the last:
// the run stops at the include bound with one message, and the read fails saying why.
TEST_F(XMLPP2Test, IncludesThatMultiplyStopAtTheirBound)
{
    for (int level = 0; level < 5; ++level) {
        std::string text = "<f>";
        for (int i = 0; i < 10; ++i)
            text += "<include filename=\"f" + std::to_string(level + 1) + ".xml\" no_root=\"1\"/>";
        write(("f" + std::to_string(level) + ".xml").c_str(), (text + "</f>").c_str());
    }
    write("f5.xml", "<l><x/></l>");
    const QString main = write("main.xml", "<r><include filename=\"f0.xml\"/></r>");
    pp.messages.clear();
    EXPECT_FALSE(pp.readPreprocessed(main, QString(), false));
    ASSERT_EQ(pp.messages.size(), 1) << pp.messages.join('\n').left(2000).toStdString();
    EXPECT_TRUE(pp.messages[0].startsWith("XmlPP::processConditionals(): more than 4096 include files read at " + dir.path()))
        << pp.messages[0].toStdString();
    EXPECT_EQ(QString::fromUtf8(pp.errorText()), "more than 4096 include files read at " + main);
    // A file that includes itself ten times stops there too, with its nesting messages.
    std::string self = "<s>";
    for (int i = 0; i < 10; ++i)
        self += "<include filename=\"self.xml\" no_root=\"1\"/>";
    write("self.xml", (self + "</s>").c_str());
    EXPECT_FALSE(pp.readPreprocessed(write("main.xml", "<r><include filename=\"self.xml\"/></r>"), QString(), false));
    // Below the bound the same files expand whole: 1 + 10 + 100 reads.
    std::string two = "<g>";
    for (int i = 0; i < 10; ++i)
        two += "<include filename=\"leaf.xml\" no_root=\"1\"/>";
    write("leaf.xml", "<l><x/></l>");
    write("two.xml", (two + "</g>").c_str());
    std::string top = "<r>";
    for (int i = 0; i < 10; ++i)
        top += "<include filename=\"two.xml\" no_root=\"1\"/>";
    pp.messages.clear();
    EXPECT_TRUE(pp.readPreprocessed(write("top.xml", (top + "</r>").c_str()), QString(), false));
    EXPECT_TRUE(pp.messages.isEmpty());
    std::string expected;
    for (int i = 0; i < 100; ++i)
        expected += "x;";
    EXPECT_EQ(shape(pp.rootElement()->firstChild()), expected);
}

TEST_F(XMLPP2Test, FragmentsAreCopiedPerUse)
{
    EXPECT_EQ(run("<r><xmldef name=\"f\"><e v=\"$(x)\"/></xmldef><xmlput name=\"f\" expand_macros=\"1\" macros=\"x=1\"/>"
                  "<xmlput name=\"f\" expand_macros=\"1\" macros=\"x=2\"/><xmlput name=\"none\"/></r>"),
              "e(v=1);e(v=2);xmlput(name=none);");
    EXPECT_EQ(pp.messages, QStringList{"XmlPP::processConditionals(): xmlput cannot fine xmldef named none"});
    // Fragments stay with the object for later files.
    EXPECT_EQ(run("<r><xmlput name=\"f\"/></r>"), "e(v=$(x));");
}

TEST_F(XMLPP2Test, DirectivesAtTheRootStayOrdinary)
{
    EXPECT_EQ(run("<r><ifdef name=\"nothing\"/></r>"), "");
    pp.messages.clear();
    ASSERT_TRUE(pp.readPreprocessed(write("root.xml", "<ifdef name=\"none\"><a/></ifdef>"), QString(), false));
    EXPECT_EQ(shape(pp.rootElement()), "ifdef(name=none)[a;];");
    EXPECT_EQ(pp.messages.size(), 1);
}

} // namespace
