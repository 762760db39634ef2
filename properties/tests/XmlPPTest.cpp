#include "core/HException.h"
#include "properties/XmlPP.h"

#include <QFile>
#include <QTemporaryDir>
#include <QTextStream>
#include <gtest/gtest.h>

namespace {

QStringList &warnings()
{
    static QStringList lines;
    return lines;
}

void collect(QtMsgType, const QMessageLogContext &, const QString &message)
{
    warnings().append(message);
}

class XmlPPTest : public testing::Test {
protected:
    void SetUp() override
    {
        warnings().clear();
        previous = qInstallMessageHandler(collect);
    }
    void TearDown() override { qInstallMessageHandler(previous); }

    // Preprocesses the text and gives the root's content back in a compact form.
    QString run(const QString &text, bool expandAll = false)
    {
        XmlPP pp;
        QString message;
        int line = 0, column = 0;
        EXPECT_TRUE(pp.setContent(text, expandAll, &message, &line, &column, dir.filePath(QStringLiteral("main.xml"))))
            << message.toStdString();
        return canonical(pp.document().documentElement());
    }

    // The DOM writes attributes in no fixed order; this form sorts them.
    static QString canonical(const QDomNode &node)
    {
        if (node.isText())
            return node.nodeValue();
        const QDomElement element = node.toElement();
        QStringList attributes;
        const QDomNamedNodeMap map = element.attributes();
        for (int i = 0; i < map.count(); ++i)
            attributes << QStringLiteral(" %1=\"%2\"").arg(map.item(i).nodeName(), map.item(i).nodeValue());
        attributes.sort();
        QString children;
        for (QDomNode child = node.firstChild(); !child.isNull(); child = child.nextSibling())
            children += canonical(child);
        const QString open = QLatin1Char('<') + element.tagName() + attributes.join(QString());
        return children.isEmpty() ? open + QStringLiteral("/>")
                                  : open + QLatin1Char('>') + children + QStringLiteral("</") + element.tagName() + QLatin1Char('>');
    }

    void write(const QString &name, const QByteArray &content)
    {
        QFile file(dir.filePath(name));
        ASSERT_TRUE(file.open(QIODevice::WriteOnly));
        file.write(content);
    }

    QTemporaryDir dir;
    QtMessageHandler previous = nullptr;
};

struct Case {
    const char *input;
    const char *output;
};

TEST_F(XmlPPTest, Directives)
{
    const Case cases[] = {
        {"<r><if m=\"\"><a/></if></r>", "<r/>"},
        {"<r><ifnot m=\"\"><a/></ifnot></r>", "<r><a/></r>"},
        {"<r><define name=\"m\" value=\"y\"/><if m=\"x, y\"><a/></if><if m=\"x,y\"><b/></if></r>", "<r><b/></r>"},
        {"<r><if q=\"z\"/><ifdef name=\"q\"><a/></ifdef><ifndef name=\"q\"><b/></ifndef></r>", "<r><a/></r>"},
        {"<r><switch name=\"platform\"><default><a/></default><case value=\"x\"><b/></case><default><c/></default>"
         "</switch></r>",
         "<r><c/></r>"},
        {"<r><switch name=\"platform\"><case value=\"ARM,MSP430\"><b/></case></switch></r>", "<r><b/></r>"},
        {"<r><switch name=\"none\"><case value=\"x\"><b/></case></switch><z/></r>", "<r><z/></r>"},
        {"<r><ifdef name=\"platform\"><define name=\"d\" value=\"v\"/></ifdef><e a=\"$(d)\" expand_attributes=\"a\"/></r>",
         "<r><e a=\"v\"/></r>"},
        {"<r><define name=\"w\" value=\"Two Words\"/><expand_definition name=\"w\" lowercase=\"1\" "
         "underscore_spaces=\"1\"/></r>",
         "<r>two_words</r>"},
        {"<r><expand_definition name=\"nothing\"/><a/></r>", "<r><a/></r>"},
        {"<r><e a=\"$(ide)-$(host_os)\" expand_attributes=\"a,b\"/></r>", "<r><e a=\"Kestrum-linux\" b=\"\"/></r>"},
    };
    for (const Case &c : cases)
        EXPECT_EQ(run(QString::fromUtf8(c.input)).toStdString(), c.output) << c.input;
    EXPECT_EQ(run(QStringLiteral("<r><e a=\"$(ide)\" expand_attributes=\"a\"/></r>"), true),
              QStringLiteral("<r><e a=\"Kestrum\" expand_attributes=\"a\"/></r>"));
}

TEST_F(XmlPPTest, BadDirectivesWarnAndStay)
{
    // Attribute order in the DOM's output is not fixed, so the bad "if" has one attribute per test.
    EXPECT_EQ(run(QStringLiteral("<r><if><x/></if><define name=\"n\"/><include/></r>")),
              QStringLiteral("<r><if><x/></if><include/></r>"));
    EXPECT_EQ(warnings(),
              (QStringList{"XmlPP::processConditionals(): one condition required for <if[not]>",
                           "XmlPP::processConditionals(): missing name and/or value in <define_macro>",
                           "XmlPP::processConditionals(): missing filename in <include>"}));
}

TEST_F(XmlPPTest, IncludesThatMultiplyStopAtTheirBound)
{
    for (int level = 0; level < 5; ++level) {
        QByteArray text = "<f>";
        for (int i = 0; i < 10; ++i)
            text += "<include filename=\"f" + QByteArray::number(level + 1) + ".xml\" no_root=\"1\"/>";
        write(QStringLiteral("f%1.xml").arg(level), text + "</f>");
    }
    write(QStringLiteral("f5.xml"), "<l><x/></l>");
    XmlPP pp;
    QString message;
    int line = 0, column = 0;
    const QString main = dir.filePath(QStringLiteral("main.xml"));
    EXPECT_FALSE(pp.setContent(QStringLiteral("<r><include filename=\"f0.xml\"/></r>"), false, &message, &line,
                               &column, main));
    EXPECT_EQ(message, QStringLiteral("more than 4096 include files read at ") + main);
    ASSERT_EQ(warnings().size(), 1) << warnings().join('\n').left(2000).toStdString();
    EXPECT_TRUE(warnings().first().startsWith(QStringLiteral("XmlPP::processConditionals(): more than 4096 include files read at ")
                                              + dir.path()));
}

TEST_F(XmlPPTest, Includes)
{
    write(QStringLiteral("part.xml"), "<part><define name=\"fromPart\" value=\"1\"/><p/></part>");
    write(QStringLiteral("bad.xml"), "<bad><unclosed></bad>");
    write(QStringLiteral("self.xml"), "<s><include filename=\"self.xml\" no_root=\"1\"/></s>");

    EXPECT_EQ(run(QStringLiteral("<r><include filename=\"part.xml\"/><ifdef name=\"fromPart\"><y/></ifdef></r>")),
              QStringLiteral("<r><part><p/></part><y/></r>"));
    EXPECT_EQ(run(QStringLiteral("<r><include filename=\"part.xml\" no_root=\"1\"/></r>")),
              QStringLiteral("<r><p/></r>"));
    EXPECT_EQ(run(QStringLiteral("<r><include filename=\"missing.xml\"/></r>")),
              QStringLiteral("<r><include filename=\"missing.xml\"/></r>"));
    EXPECT_EQ(warnings().last(),
              QStringLiteral("XmlPP::processConditionals(): couldn't open include file ") + dir.path() +
                  QStringLiteral("/missing.xml"));
    warnings().clear();
    EXPECT_EQ(run(QStringLiteral("<r><include filename=\"bad.xml\" no_root=\"1\"><kept/></include></r>")),
              QStringLiteral("<r><kept/></r>"));
    ASSERT_EQ(warnings().size(), 1);
    EXPECT_TRUE(warnings().first().startsWith(QStringLiteral("XmlPP::processConditionals(): error \"")));
    EXPECT_TRUE(warnings().first().contains(QStringLiteral("\" in include file ") + dir.path() +
                                            QStringLiteral("/bad.xml line:1 column:")));

    warnings().clear();
    run(QStringLiteral("<r><include filename=\"self.xml\"/></r>"));
    EXPECT_EQ(warnings().size(), 1); // the nesting limit stops the self-include with one message
}

// As in the core model's preprocessor: an include that would nest the whole past the bound
// is refused with one message; each file alone keeps to it.
TEST_F(XmlPPTest, IncludesThatWouldNestPastTheBoundAreRefused)
{
    const QByteArray deep = QByteArray("<d>").repeated(200) + "<include filename=\"deep.xml\"/>" + QByteArray("</d>").repeated(200);
    write(QStringLiteral("deep.xml"), deep);
    run(QString::fromLatin1("<r>" + deep + "</r>"));
    ASSERT_EQ(warnings().size(), 1);
    EXPECT_EQ(warnings().first(), QStringLiteral("XmlPP::processConditionals(): include file ") + dir.path()
                                      + QStringLiteral("/deep.xml would nest elements more than 256 levels deep"));
}

TEST_F(XmlPPTest, LoadKeepsDefinitionsOutOfTheObjectMap)
{
    write(QStringLiteral("doc.xml"), "<r><define name=\"inner\" value=\"1\"/><e a=\"$(outer)\" expand_attributes=\"a\"/></r>");
    XmlPP pp;
    ASSERT_TRUE(pp.load(dir.filePath(QStringLiteral("doc.xml")), QStringLiteral("outer=o\n;x=\\;"), false));
    EXPECT_FALSE(pp.macros().contains(QStringLiteral("inner")));
    EXPECT_FALSE(pp.macros().contains(QStringLiteral("outer")));
    EXPECT_EQ(pp.document().documentElement().firstChildElement().attribute(QStringLiteral("a")), QStringLiteral("o"));
    EXPECT_FALSE(XmlPP().load(dir.filePath(QStringLiteral("none.xml")), QString(), false));
}

TEST_F(XmlPPTest, LoadXmlFileReportsFailures)
{
    write(QStringLiteral("page.xml"), "<r><if output=\"html\"><h/></if></r>");
    EXPECT_EQ(loadXmlFile(dir.filePath(QStringLiteral("page.xml")), 2).documentElement().firstChildElement().tagName(),
              QStringLiteral("h"));
    try {
        loadXmlFile(dir.filePath(QStringLiteral("none.xml")), 0);
        FAIL();
    } catch (const HException &e) {
        EXPECT_EQ(QString::fromStdString(e.message()), QStringLiteral("cannot open xml file ") + dir.filePath("none.xml"));
    }
    write(QStringLiteral("broken.xml"), "<r>");
    try {
        loadXmlFile(dir.filePath(QStringLiteral("broken.xml")), 0);
        FAIL();
    } catch (const HException &e) {
        EXPECT_EQ(e.message().rfind("Cannot load xml file: " + dir.filePath("broken.xml").toStdString() + " - ", 0), 0u);
    }
}

} // namespace
