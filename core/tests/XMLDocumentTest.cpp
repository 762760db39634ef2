// Reader, writer and tree operations of the core XML model, mostly as tables of inputs and
// the trees or texts they must give; xmllint checks that written files are well-formed.
#include "core/QXMLDocument.h"
#include "core/XMLDocument.h"
#include "core/XMLReader.h"
#include "core/XMLDepth.h"

#include <QDir>
#include <QFile>
#include <QString>
#include <QTemporaryDir>
#include <gtest/gtest.h>

#include <sys/stat.h>
#include <sys/wait.h>

#include <cstdio>
#include <cstdlib>
#include <string>
#include <vector>

namespace {

std::string str(const char *text) { return text ? text : "<null>"; }

std::vector<XMLNode *> children(const XMLNode *node)
{
    std::vector<XMLNode *> list;
    for (XMLNode *c = node->firstChild(); c; c = c->nextSibling())
        list.push_back(c);
    return list;
}

std::string attributesOf(const XMLElement *e)
{
    std::string out;
    for (const XMLAttribute a : e->attributes())
        out += str(a.name) + "=" + str(a.value) + ";";
    return out;
}

// A compact picture of a tree: element(name attr=value;...){children}, "text", !comment, [cdata]
std::string shape(const XMLNode *n)
{
    switch (n->kind()) {
    case XMLNodeKind::Data: return "\"" + str(n->value()) + "\"";
    case XMLNodeKind::Comment: return "!" + str(n->value());
    case XMLNodeKind::CDATASection: return "[" + str(n->value()) + "]";
    case XMLNodeKind::Element: break;
    }
    std::string out = str(n->value());
    const std::string attrs = attributesOf(static_cast<const XMLElement *>(n));
    if (!attrs.empty())
        out += "(" + attrs + ")";
    if (n->firstChild()) {
        out += "{";
        for (XMLNode *c : children(n))
            out += shape(c) + ",";
        out += "}";
    }
    return out;
}

std::string written(XMLDocument &doc, int indent, int wrap)
{
    std::FILE *f = std::tmpfile();
    EXPECT_TRUE(doc.write(f, indent, wrap));
    std::rewind(f);
    std::string out;
    char buf[4096];
    std::size_t n;
    while ((n = std::fread(buf, 1, sizeof buf, f)) > 0)
        out.append(buf, n);
    std::fclose(f);
    return out;
}

std::string writeXmlFile(const QString &path, const std::string &bytes)
{
    QFile f(path);
    EXPECT_TRUE(f.open(QIODevice::WriteOnly));
    f.write(bytes.data(), qint64(bytes.size()));
    return QFile::encodeName(path).toStdString();
}

// Elements of a derived document count themselves, so leaks and the use of createElement show.
struct CountedElement : XMLElement {
    static inline int live = 0;
    explicit CountedElement(const char *name) : XMLElement(name) { ++live; }
    ~CountedElement() override { --live; }
};

struct CountingDocument : XMLDocument {
    using XMLDocument::XMLDocument;
    int made = 0;
    XMLElement *createElement(const char *name) override
    {
        ++made;
        return new CountedElement(name);
    }
};

} // namespace

// ---- reader ----------------------------------------------------------------------------

struct ReadCase {
    const char *text;
    int keep;
    const char *tree;  // shape of the root, "" when there is none
};

class XMLRead : public testing::TestWithParam<ReadCase> {};

TEST_P(XMLRead, GivesTree)
{
    const ReadCase &c = GetParam();
    XMLDocument doc(c.keep);
    ASSERT_TRUE(doc.parse(c.text)) << doc.errorText();
    EXPECT_EQ(doc.rootElement() ? shape(doc.rootElement()) : "", c.tree);
}

INSTANTIATE_TEST_SUITE_P(Cases, XMLRead, testing::ValuesIn(std::vector<ReadCase>{
    // Text is dropped without the keep option, kept decoded and without CR with it.
    {"<a>x &amp; y\r\nz</a>", 0, "a"},
    {"<a>x &amp; y\r\nz</a>", 1, "a{\"x & y\nz\",}"},
    {"<a><b/></a>", 1, "a{\"\",b,\"\",}"},
    {"<a><!-- c --><b>t</b></a>", 1, "a{\"\",! c ,\"\",b{\"t\",},\"\",}"},
    {"<a><!-- c --></a>", 0, "a"},
    // CDATA sections are kept either way; comment and CDATA endings found at every position.
    {"<a><![CDATA[x<y>&amp;]]></a>", 0, "a{[x<y>&amp;],}"},
    {"<a><![CDATA[x]]]></a>", 0, "a{[x]],}"},
    {"<a><!-- x ---><b/></a>", 0, "a{b,}"},
    {"<a><!-- x --><b/><!-- y - --></a>", 1, "a{\"\",! x ,\"\",b,\"\",! y - ,\"\",}"},
    // Attributes: order, replacement in place, no blank needed, '<' '>' and newlines inside.
    {"<a x=\"1\" y=\"2\" x=\"3\"/>", 0, "a(x=3;y=2;)"},
    {"<a x=\"1\"y=\"2\"/>", 0, "a(x=1;y=2;)"},
    {"<a x=\"<&gt;\n\r\"/>", 0, "a(x=<>\n\r;)"},
    {"<a checked x = \"1\" y=z/>", 0, "a(x=1;)"},
    {"<a :b=\"1\" _c=\"2\" -d=\"3\"></a >", 0, "a(:b=1;_c=2;-d=3;)"},
    // Two top-level elements: the last one closed is the root.
    {"<a/><b/>", 0, "b"},
    {"  \n<a><b/><c></c></a>", 0, "a{b,c,}"},
    {"<a></>", 0, "a"},
    // Declarations, doctypes and processing instructions do not disturb the tree.
    {"<?xml version=\"1.0\" ! ?>\n<!DOCTYPE a>\n<?xml-stylesheet href=\"x\"?><a/>", 0, "a"},
    {"<!DOCTYPE a [ <!ELEMENT a ANY> ]><a/>", 0, "a"},
    // No root: text first, unquoted declaration value, never closed, comment never ended.
    {"text<a/>", 0, ""},
    {"\xEF\xBB\xBF<a/>", 0, ""},
    {"<?xml version=1.0?><a/>", 0, ""},
    {"<a><b></b>", 1, ""},
    {"<a><!-- x </a>", 0, ""},
    {"<a><![CDATA[ x </a>", 0, ""},
    {"<a/><!-- x", 0, "a"},
    {"", 0, ""},
}));

struct EntityCase {
    const char *raw;
    const char *decoded;
};

class XMLEntities : public testing::TestWithParam<EntityCase> {};

TEST_P(XMLEntities, DecodeInAttributeValues)
{
    XMLDocument doc;
    const std::string text = std::string("<a v=\"") + GetParam().raw + "\"/>";
    ASSERT_TRUE(doc.parse(text.c_str()));
    ASSERT_NE(doc.rootElement(), nullptr);
    EXPECT_EQ(str(doc.rootElement()->attribute("v")), GetParam().decoded);
}

INSTANTIATE_TEST_SUITE_P(Cases, XMLEntities, testing::ValuesIn(std::vector<EntityCase>{
    {"&#65;&#x41;", "AA"},
    {"&#xC3;&#xc3;&#233;", "\xC3\xC3\xE9"},
    {"&#x2603;", "\xE2\x98\x83"},        // above 0xFF: UTF-8, not the low byte
    {"&#x10FFFF;", "\xF4\x8F\xBF\xBF"},
    {"&#x110000;&#xD800;", "\xEF\xBF\xBD\xEF\xBF\xBD"},
    {"&#99999999999999999999;", "\xEF\xBF\xBD"},
    {"a&#0;b", "ab"},
    {"&lt;&gt;&quot;&apos;&amp;", "<>\"'&"},
    {"&amp x", "&amp x"},
    {"&nbsp;&#;&#65&#x", "&nbsp;&#;&#65&#x"},
    {"&", "&"},
    {"&#1a;", "\x14"},                    // letters count 10 and up, also in decimal
}));

struct BadCase {
    const char *text;
    const char *error;
    int line;
};

class XMLBadInput : public testing::TestWithParam<BadCase> {};

TEST_P(XMLBadInput, FailsWithMessageAndLine)
{
    XMLDocument doc;
    EXPECT_FALSE(doc.parse(GetParam().text));
    EXPECT_STREQ(doc.errorText(), GetParam().error);
    EXPECT_EQ(doc.errorLine(), GetParam().line);
}

INSTANTIATE_TEST_SUITE_P(Cases, XMLBadInput, testing::ValuesIn(std::vector<BadCase>{
    {"<a></b>", "tagName mismatch", 0},
    {"<ab></a>", "tagName mismatch", 0},
    {"<a>\n<b>\n</b>\n\n</c>", "tagName mismatch", 4},
    {"<a/b>", "tagName mismatch", 0},
    {"<a x='y'/>", "bad tagName", 0},
    {"<a\n\n1x=\"y\"/>", "bad tagName", 2},
    {"<a x=\"1\" \"y\"/>", "bad tagName", 0},
}));

TEST(XMLReader, FailedParseKeepsWhatWasReadAndReleasesTheRest)
{
    {
        CountingDocument doc;
        EXPECT_FALSE(doc.parse("<a><b x=\"1\"/><c><d y=\"2\" 'z'/></c>"));
        ASSERT_NE(doc.rootElement(), nullptr);
        EXPECT_EQ(shape(doc.rootElement()), "a{b(x=1;),c{d(y=2;),},}");
    }
    EXPECT_EQ(CountedElement::live, 0);
    {
        // A root that is never closed is freed at once: no root, nothing left behind.
        CountingDocument doc;
        EXPECT_TRUE(doc.parse("<a><b><c/></b><d>"));
        EXPECT_EQ(doc.rootElement(), nullptr);
        EXPECT_EQ(doc.made, 4);
        EXPECT_EQ(CountedElement::live, 0);
    }
}

TEST(XMLReader, RecordsLinesDeclarationAndDoctype)
{
    XMLDocument doc(1);
    ASSERT_TRUE(doc.parse("<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n<!DOCTYPE Menu>\n<a>\n  <b\n  x=\"1\"/>text\n<!--c--></a>"));
    EXPECT_STREQ(doc.version(), "1.0");
    EXPECT_STREQ(doc.encoding(), "UTF-8");
    EXPECT_STREQ(doc.doctype(), "Menu");
    XMLElement *a = doc.rootElement();
    ASSERT_NE(a, nullptr);
    EXPECT_EQ(a->line(), 2);
    std::vector<int> lines;
    for (XMLNode *c : children(a))
        lines.push_back(c->line());
    // A text run that starts on a newline counts that newline already.
    EXPECT_EQ(lines, (std::vector<int>{3, 3, 4, 5, 5}));
    EXPECT_EQ(children(a)[1]->parent(), a);

    XMLDocument subset;
    ASSERT_TRUE(subset.parse("<!DOCTYPE Menu SYSTEM \"m.dtd\"><a/>"));
    EXPECT_EQ(subset.doctype(), nullptr);
}

TEST(XMLReader, NestingPastTheBoundIsRefusedWithItsLine)
{
    auto nested = [](int depth) {
        std::string text;
        for (int i = 0; i < depth; ++i)
            text += "<e>\n";
        for (int i = 0; i < depth; ++i)
            text += "</e>";
        return text;
    };
    XMLDocument fits;
    EXPECT_TRUE(fits.parse(nested(xmlMaximumDepth).c_str()));
    EXPECT_NE(fits.rootElement(), nullptr);
    for (int depth : {xmlMaximumDepth + 1, 20000}) {
        XMLDocument doc;
        EXPECT_FALSE(doc.parse(nested(depth).c_str()));
        EXPECT_STREQ(doc.errorText(), "elements nested more than 256 levels deep");
        EXPECT_EQ(doc.errorLine(), xmlMaximumDepth);
    }
}

TEST(XMLReader, DeeplyNestedTreeIsCopiedWrittenAndFreedWithoutRecursion)
{
    // Built in code: the reader refuses such nesting, the other walks must still cope.
    const int depth = 300000;
    XMLDocument doc;
    doc.setRootElement(new XMLElement("e"));
    XMLNode *innermost = doc.rootElement();
    for (int i = 1; i < depth; ++i)
        innermost = innermost->appendChild(new XMLElement("e"));
    XMLDocument copy;
    copy.setRootElement(static_cast<XMLElement *>(copy.cloneNode(doc.rootElement(), nullptr)));
    EXPECT_EQ(written(copy, 0, 0).size(), std::size_t(depth) * 7 - 3);  // "<e>...<e/>...</e>"
}

TEST(XMLReader, ReadFileSkipsByteOrderMarkAndReportsUnreadableFiles)
{
    QTemporaryDir dir;
    const std::string plain = writeXmlFile(dir.filePath("plain.xml"), "<a x=\"1\"><b/></a>");
    const std::string bom = writeXmlFile(dir.filePath("bom.xml"), "\xEF\xBB\xBF<a x=\"1\"><b/></a>");
    XMLDocument a, b;
    ASSERT_TRUE(a.readFile(plain.c_str()));
    ASSERT_TRUE(b.readFile(bom.c_str()));
    ASSERT_NE(b.rootElement(), nullptr);
    EXPECT_EQ(shape(a.rootElement()), shape(b.rootElement()));

    XMLDocument missing;
    const std::string path = QFile::encodeName(dir.filePath("none.xml")).toStdString();
    EXPECT_FALSE(missing.readFile(path.c_str()));
    EXPECT_EQ(std::string(missing.errorText()), "couldn't read " + path);
    EXPECT_EQ(missing.errorLine(), 0);

    // The Unicode-path reader: a name outside ASCII, and the message on failure.
    const QString unicode = dir.filePath(QString::fromUtf8("b\xC3\xA9zier.xml"));
    writeXmlFile(unicode, "<curve/>");
    QXMLDocument q;
    ASSERT_TRUE(q.read(unicode));
    EXPECT_STREQ(q.rootElement()->value(), "curve");
    const QString gone = dir.filePath(QString::fromUtf8("\xC3\xA9t\xC3\xA9.xml"));
    EXPECT_FALSE(q.read(gone));
    EXPECT_EQ(std::string(q.errorText()), "couldn't read " + gone.toLatin1().toStdString());
}

TEST(XMLReader, DoctypeOfFile)
{
    QTemporaryDir dir;
    struct {
        std::string bytes;
        const char *doctype;
    } cases[] = {
        {"<?xml version=\"1.0\"?>\n<!DOCTYPE Foo_1 [\n<!ELEMENT a ANY>\n]>\n<a/>", "Foo_1"},
        {"<?xml version=\"1.0\"?>\n<!-- note -->\n<!DOCTYPE Foo_1>\n<a/>", nullptr},
        {"<!DOCTYPE  \n Bar>", "Bar"},
        {"<!DOCTYPEBar>", nullptr},
        {"<a/>", nullptr},
        {"", nullptr},
        {"<!DOCTYPE " + std::string(1014, 'x'), nullptr},  // name runs to the end of what is read
    };
    int n = 0;
    for (const auto &c : cases) {
        const std::string path = writeXmlFile(dir.filePath(QString::number(n++)), c.bytes);
        const char *got = xmlDoctypeOf(path.c_str());
        EXPECT_EQ(str(got), str(c.doctype)) << c.bytes;
    }
    EXPECT_EQ(xmlDoctypeOf(QFile::encodeName(dir.filePath("none")).constData()), nullptr);
}

// ---- tree --------------------------------------------------------------------------------

TEST(XMLElement, EditingAttributesKeepsOtherTextsValid)
{
    XMLDocument doc;
    ASSERT_TRUE(doc.parse("<item name=\"n\" value=\"v\" kind=\"k\"/>"));
    XMLElement *e = doc.rootElement();
    const char *name = e->attribute("name");
    const char *tag = e->value();
    e->setAttribute("value", "w");
    e->setAttribute("extra", nullptr);
    for (int i = 0; i < 50; ++i)
        e->setAttribute(("a" + std::to_string(i)).c_str(), "x");
    e->removeAttribute("kind");
    e->removeAttribute("missing");
    EXPECT_STREQ(name, "n");
    EXPECT_STREQ(tag, "item");
    EXPECT_STREQ(e->attribute("value"), "w");
    EXPECT_TRUE(e->hasAttribute("extra"));
    EXPECT_EQ(e->attribute("extra"), nullptr);
    EXPECT_FALSE(e->hasAttribute("kind"));
    EXPECT_EQ(e->attribute("kind"), nullptr);
    EXPECT_EQ(e->attributes().count(), 53);
    EXPECT_EQ(attributesOf(e).substr(0, 27), "name=n;value=w;extra=<null>");
    e->setValue("renamed");
    EXPECT_STREQ(e->value(), "renamed");
}

TEST(XMLNode, LinkOperations)
{
    XMLElement root("r");
    XMLNode *a = root.appendChild(new XMLElement("a"));
    XMLNode *b = new XMLElement("b");
    b->appendChild(new XMLData("t"));
    root.appendChild(b);
    root.prependChild(new XMLComment("c"));
    EXPECT_EQ(shape(&root), "r{!c,a,b{\"t\",},}");

    XMLNode *x = new XMLElement("x");
    EXPECT_EQ(root.replaceChild(a, x), a);
    EXPECT_EQ(x->parent(), &root);
    EXPECT_EQ(x->nextSibling(), b);
    delete a;
    EXPECT_EQ(root.removeChild(b), b);
    EXPECT_EQ(shape(&root), "r{!c,x,}");

    // A chain goes in after the reference child, every node parented.
    XMLElement holder("h");
    XMLNode *chain = holder.appendChild(new XMLElement("m1"));
    XMLNode *m2 = holder.appendChild(new XMLElement("m2"));
    holder.removeChild(chain);  // unlinked nodes keep their next link: m1 still leads to m2
    holder.removeChild(m2);
    EXPECT_EQ(holder.firstChild(), nullptr);
    root.insertChildrenAfter(root.firstChild(), chain);
    EXPECT_EQ(shape(&root), "r{!c,m1,m2,x,}");
    EXPECT_EQ(m2->parent(), &root);
    delete b;
}

// Appending goes on from the cached end of the list, so it must stay right through every
// change of the list: the node appended next lands last, whatever came before.
TEST(XMLNode, AppendLandsLastAfterEveryChangeOfTheList)
{
    XMLElement root("r");
    const auto append = [&](const char *name) { return root.appendChild(new XMLElement(name)); };
    XMLNode *a = append("a");
    XMLNode *b = append("b");
    EXPECT_EQ(root.lastChild(), b);
    delete root.removeChild(b);  // the last one goes
    EXPECT_EQ(root.lastChild(), a);
    append("c");
    EXPECT_EQ(shape(&root), "r{a,c,}");
    XMLNode *d = new XMLElement("d");
    delete root.replaceChild(root.lastChild(), d);
    EXPECT_EQ(root.lastChild(), d);
    append("e");
    EXPECT_EQ(shape(&root), "r{a,d,e,}");
    // A chain inserted behind the last child.
    XMLElement holder("h");
    XMLNode *chain = holder.appendChild(new XMLElement("m1"));
    holder.appendChild(new XMLElement("m2"));
    holder.removeChild(chain);
    holder.removeChild(chain->nextSibling());
    root.insertChildrenAfter(root.lastChild(), chain);
    append("f");
    EXPECT_EQ(shape(&root), "r{a,d,e,m1,m2,f,}");
    // Emptied and filled again from the front.
    while (XMLNode *child = root.firstChild())
        delete root.removeChild(child);
    EXPECT_EQ(root.lastChild(), nullptr);
    root.prependChild(new XMLElement("p"));
    append("g");
    EXPECT_EQ(shape(&root), "r{p,g,}");
    // A tree that was read appends behind what the reader linked.
    XMLDocument document;
    ASSERT_TRUE(document.parse("<r><x/><y/></r>"));
    document.rootElement()->appendChild(new XMLElement("z"));
    EXPECT_EQ(shape(document.rootElement()), "r{x,y,z,}");
}

TEST(XMLDocument, CloneNodeMakesDeepCopiesThroughCreateElement)
{
    XMLDocument source(1);
    ASSERT_TRUE(source.parse("<a x=\"1\" y=\"2\"><b z=\"3\">t<!--c--><![CDATA[d]]></b><e/></a>"));
    {
        CountingDocument target;
        XMLElement *holder = target.createElement("holder");
        XMLNode *copy = target.cloneNode(source.rootElement(), holder);
        target.setRootElement(holder);
        EXPECT_EQ(copy->parent(), holder);
        EXPECT_EQ(shape(copy), shape(source.rootElement()));
        EXPECT_EQ(target.made, 1 + 3);
        EXPECT_NE(dynamic_cast<CountedElement *>(copy), nullptr);
        static_cast<XMLElement *>(copy)->setAttribute("x", "changed");
        EXPECT_STREQ(source.rootElement()->attribute("x"), "1");
        EXPECT_EQ(copy->line(), source.rootElement()->line());
    }
    EXPECT_EQ(CountedElement::live, 0);
}

// ---- writer ------------------------------------------------------------------------------

TEST(XMLWriter, DeclarationDoctypeWrappingAndEmptyElements)
{
    XMLDocument doc;
    doc.setVersion("1.0");
    doc.setEncoding("UTF-8");
    doc.setDoctype("Board_Memory_Definition_File");
    XMLElement *root = new XMLElement("root");
    doc.setRootElement(root);
    XMLElement *wide = new XMLElement("MemorySegment");
    wide->setAttribute("name", "Peripherals and special function registers");
    wide->setAttribute("start", "0x0000");
    wide->setAttribute("size", "0x0200");
    root->appendChild(wide);
    XMLElement *narrow = new XMLElement("Register");
    narrow->setAttribute("name", "P1IN");
    narrow->setAttribute("empty", nullptr);
    narrow->appendChild(new XMLData("text"));
    root->appendChild(narrow);
    root->appendChild(new XMLElement("bare"));

    EXPECT_EQ(written(doc, 2, 75),
              "<?xml  version=\"1.0\" encoding=\"UTF-8\" ?>\n"
              "<!DOCTYPE Board_Memory_Definition_File>\n"
              "<root>\n"
              "  <MemorySegment\n"
              "    name=\"Peripherals and special function registers\"\n"
              "    start=\"0x0000\"\n"
              "    size=\"0x0200\" />\n"
              "  <Register name=\"P1IN\" empty=\"\">text</Register>\n"
              "  <bare/>\n"
              "</root>\n");
    EXPECT_EQ(doc.indentWidth(), 2);
    EXPECT_EQ(doc.wrapWidth(), 75);
    const std::string flat = written(doc, 0, 0);
    EXPECT_EQ(flat.substr(flat.find("<root>")),
              "<root><MemorySegment name=\"Peripherals and special function registers\" "
              "start=\"0x0000\" size=\"0x0200\" /><Register name=\"P1IN\" empty=\"\">text</Register>"
              "<bare/></root>");
}

TEST(XMLWriter, EscapesBytesAndReadsThemBack)
{
    const std::string value = "tab\there \xE9 \xE2\x98\x83 <&> \"q\" 'a' \n\r";
    XMLDocument doc;
    XMLElement *root = new XMLElement("a");
    root->setAttribute("v", value.c_str());
    root->appendChild(new XMLData(value.c_str()));
    doc.setRootElement(root);
    const std::string out = written(doc, 2, 75);
    EXPECT_EQ(out,
              "<a v=\"tab&#x9;here &#xe9; &#xe2;&#x98;&#x83; &lt;&amp;&gt; &quot;q&quot; 'a' &#xa;&#xd;\">"
              "tab&#x9;here &#xe9; &#xe2;&#x98;&#x83; &lt;&amp;&gt; &quot;q&quot; 'a' &#xa;&#xd;</a>\n");
    XMLDocument back(1);
    ASSERT_TRUE(back.parse(out.c_str()));
    EXPECT_EQ(str(back.rootElement()->attribute("v")), value);
    // Raw carriage returns leave text nodes, but a written reference brings its CR back.
    EXPECT_EQ(str(back.rootElement()->firstChild()->value()), value);
}

TEST(XMLWriter, MixedContentIsWrittenWhole)
{
    XMLDocument doc(1);
    ASSERT_TRUE(doc.parse("<r><p>one <b>two<i/></b> three<!--c--></p><q/></r>"));
    const std::string out = written(doc, 2, 75);
    XMLDocument back(1);
    ASSERT_TRUE(back.parse(out.c_str()));
    const XMLNode *p = doc.rootElement()->firstChild()->nextSibling();
    EXPECT_EQ(shape(p), "p{\"one \",b{\"two\",i,\"\",},\" three\",!c,\"\",}");
    EXPECT_EQ(shape(back.rootElement()), shape(doc.rootElement())) << out;
}

TEST(XMLWriter, CommentsAndSectionsBetweenElementsEndTheirLines)
{
    XMLDocument doc(1);
    XMLElement *root = new XMLElement("r");
    root->appendChild(new XMLComment(" note "));
    root->appendChild(new XMLElement("a"));
    root->appendChild(new XMLCDATASection("x<y"));
    root->appendChild(new XMLElement("b"));
    doc.setRootElement(root);
    EXPECT_EQ(written(doc, 2, 75), "<r>\n  <!-- note -->\n  <a/>\n  <![CDATA[x<y]]>\n  <b/>\n</r>\n");
}

namespace {
bool xmllintAccepts(const std::string &path)
{
    const std::string command = "xmllint --noout '" + path + "' 2>/dev/null";
    const int status = std::system(command.c_str());
    return status != -1 && WIFEXITED(status) && WEXITSTATUS(status) == 0;
}
} // namespace

TEST(XMLWriter, FileOutputIsWellFormedAndReplacesTheOldFile)
{
    if (std::system("xmllint --version >/dev/null 2>&1") != 0)
        GTEST_SKIP() << "xmllint is not installed";
    QTemporaryDir dir;
    XMLDocument doc;
    ASSERT_TRUE(doc.parse("<?xml version=\"1.0\" encoding=\"UTF-8\"?><!DOCTYPE set><set name=\"a &amp; b\">"
                          "<item v=\"&lt;tag&gt; &quot;q&quot; &#9;&#10;\" w=\"&#xE9;\"/>"
                          "<item><![CDATA[<raw> & ]]></item><text>a&lt;b</text></set>"));
    const std::string path = QFile::encodeName(dir.filePath("out.xml")).toStdString();
    writeXmlFile(dir.filePath("out.xml"), "old");
    ASSERT_EQ(chmod(path.c_str(), 0640), 0);
    ASSERT_TRUE(doc.write(path.c_str(), 2, 75)) << doc.errorText();
    EXPECT_TRUE(xmllintAccepts(path));
    struct stat st {};
    ASSERT_EQ(stat(path.c_str(), &st), 0);
    EXPECT_EQ(st.st_mode & 0777, 0640u);
    EXPECT_EQ(QDir(dir.path()).entryList(QDir::Files).size(), 1);  // no temporary left

    XMLDocument back;
    ASSERT_TRUE(back.readFile(path.c_str()));
    EXPECT_EQ(shape(back.rootElement()), shape(doc.rootElement()));

    const std::string bad = QFile::encodeName(dir.filePath("no/such/dir.xml")).toStdString();
    EXPECT_FALSE(doc.write(bad.c_str(), 2, 75));
    EXPECT_EQ(std::string(doc.errorText()), "couldn't write " + bad);
}
