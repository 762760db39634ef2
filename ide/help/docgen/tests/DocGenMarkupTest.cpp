// Markup commands and generator blocks against the exact HTML they are to write.
#include "DocGenTestSupport.h"

#include "ide/help/docgen/DocGenColour.h"

#include <gtest/gtest.h>

using docgentest::generate;
using docgentest::withoutTags;

namespace {

struct Golden {
    const char *name;
    const char16_t *markup;
    const char *html;
};

const char kTable1[] = "<table bgcolor=\"#f0f0f0\" width=\"100%\" cellpadding=\"2\" cellspacing=\"2\" "
                       "border=\"0\" cols=\"";

const Golden kGolden[] = {
    {"tilde", u"\\pi~r", "<p>&#x3c0;r</p>"},
    {"dashKeepsTilde", u"\\-~", "<p>&ndash;~</p>"},
    {"backslashSpace", u"a\\ b", "<p>a b</p>"},
    {"unknownCommand", u"a\\frobnicate x", "<p>a x</p>"},
    {"barDashUnknown", u"a\\|-b", "<p>ab</p>"},
    {"bar", u"\\|", "<p>|</p>"},
    {"dotsName", u"\\...x", "<p>&hellip;x</p>"},
    {"braceWord", u"\\b{a<b}", "<p><b>a&lt;b</b></p>"},
    {"bareWord", u"\\b a<b", "<p><b>a</b><b</p>"},
    {"itemLabel", u"\\item{Note} text", "<ul><li><i>Note</i>:&nbsp;&nbsp;text</li></ul>"},
    {"xrefLocal", u"\\xref{intro}", "<p><a href=\"intro.htm\">intro</a></p>"},
    {"xrefWeb", u"\\xref{http://x/y Site}", "<p><a href=\"http://x/y\" target=\"_blank\">Site</a></p>"},
    {"xrefColon", u"\\xref{a:b}", "<p><a href=\"a:b\">a:b</a></p>"},
    {"xrefHtm", u"\\xref{a.htm}", "<p><a href=\"a.htm\">a.htm</a></p>"},
    {"xrefText", u"\\ref{guide The  guide}", "<p><a href=\"guide.htm\">The guide</a></p>"},
    {"titleref", u"\\titleref{a B}", "<p><big><a href=\"a.htm\">B</a></big><br/></p>"},
    {"img", u"\\img{chip}", "<p><img src=\"chip.png\" /></p>"},
    {"imgExtension", u"\\img{chip.gif}", "<p><img src=\"chip.gif\" /></p>"},
    {"screen", u"\\screen{shot Main  window}",
     "<p><img class=\"screen\" src=\"shot.png\" alt=\"Main window\"/></p>"},
    {"screenBare", u"\\screen{shot}", "<p><img class=\"screen\" src=\"shot.png\" /></p>"},
    {"codeWithSpace", u"\\code {c}\nx", "\n<pre class=\"zqk-code\">{c}\nx</pre>"},
    {"showInDocument", u"\\show{foo}", ""},
    {"paragraphs", u"a\n\nb", "<p>a</p><p>b</p>"},
    {"singleNewline", u"a\nb", "<p>a\nb</p>"},
    {"listAtEnd", u"\\item a", "<ul><li>a</li></ul>"},
    {"items", u"\\item a\n\\item b", "<ul><li>a\n</li>\n<li>b</li></ul>"},
    {"steps", u"\\step one\\step two", "<ol><li> one</li>\n<li> two</li></ol>"},
    {"definitions", u"\\term T\\item D", "<dl><dt>T</dt>\n<dd>D</dd></dl>"},
    {"styleOnce", u"\\style{h4}text\n\nnext", "<h4>text</h4><p>next</p>"},
    {"styleOpenParagraph", u"a\\style{h3}b", "<p>ab</h3>"},
    {"contentsDown", u"\\contents down\n\\section B", "<h3>B</h3>"},
    {"sectionDepth0", u"\\section A", "<h2>A</h2>"},
    {"subsection", u"\\subsection S", "<h3>S</h3>"},
    {"overview", u"\\overview", "<h2>Overview</h2>"},
    {"titleTwice", u"\\title T", "<h1>T</h1><h1>T</h1>"},
    {"split", u"text\\split{x}more", "<p>more</p>"},
    {"contentsTop", u"gone\\contents top\nkept", "<p>kept</p>"},
    {"middleDot", u"a\u00B7b", "<p>a&#160;b</p>"},
    {"middleDotInArgument", u"\\b{a\u00B7b}", "<p><b>a&middot;b</b></p>"},
    {"nbsp", u"a<>b", "<p>a&nbsp;b</p>"},
    {"htmlPasses", u"a <i>b</i>", "<p>a <i>b</i></p>"},
    {"pre", u"\\pre\na<b>c  \u00A0\n\\endpre", "\n<pre class=\"zqk-code\">a<b&gt;c   </pre>"},
    {"preTrimsBreaks", u"\\pre\nx\n\n\n\\endpre", "\n<pre class=\"zqk-code\">x</pre>"},
    {"param", u"\\param x", "<p><b>x</b> &mdash;</p>"},
    {"returnInDocument", u"\\return", "<p><b></b> returns &mdash;</p>"},
    {"dq", u"\\dq{hi}", "<p>&ldquo;hi&rdquo;</p>"},
    {"sq", u"\\q{hi}", "<p>&lsquo;hi&rsquo;</p>"},
    {"bi", u"\\bi{x}", "<p><b><i>x</i></b></p>"},
    {"input", u"\\input{y}", "<p><b>y</b> &#8629;</p>"},
    {"tt", u"\\file{a.c}", "<p><tt>a.c</tt></p>"},
    {"subSup", u"x\\sub{1}\\sup{2}", "<p>x<sub>1</sub><sup>2</sup></p>"},
    {"wordToSpace", u"\\i a-b c", "<p><i>a</i>-b c</p>"},
    {"wordPunct", u"\\i (a) c", "<p><i>(a)</i> c</p>"},
    {"h2", u"\\h2 Head", "<h2>Head</h2>"},
    {"document", u"\\document Manual", "<document>Manual</document>"},
    {"errors", u"x\\errors", "<p>x</p><h5>Errors</h5>"},
    {"seeAlso", u"\\seealso", "<h5>See Also</h5>"},
    {"returnValue", u"\\rv", "<h5>Return Value</h5>"},
    {"task", u"\\task Do <i>it</i>", "<h5>Do <i>it</i></h5>"},
    {"side", u"\\side Note", "<h6>Note</h6>"},
    {"copy", u"\\copy <hr/>", "<hr/>"},
    {"key", u"\\key{Ctrl+S}", "<p><b>Ctrl+S</b></p>"},
    {"tip", u"\\tip{x}", "<p><b>***ERROR NO TIP*** x</b></p>"},
    {"or", u"\\or~x", "<p>&mdash;or&mdash;x</p>"},
    {"brKeepsTilde", u"\\n~", "<p><br/>~</p>"},
    {"backslash", u"x\\\\y", "<p>x&#x5c;y</p>"},
    {"ampersand", u"\\&\\lt\\>", "<p>&amp;&lt;&gt;</p>"},
    {"thinSpace", u"1\\,000", "<p>1&#x202f;000</p>"},
    {"characters", u"\\ge~\\le~\\ne~\\half", "<p>&#x2265;&#x2264;&#x2260;&#xbd;</p>"},
    {"vdots", u"\\:~x", "<p>&#x205e;x</p>"},
    {"brief", u"\\brief Short\ntext", "<p>text</p>"},
    {"remarks", u"\\rem hidden\n\\fixme later\nshown", "<p>shown</p>"},
    {"caseSensitive", u"\\Pi x", "<p>x</p>"},
    {"trailingBackslash", u"a\\", "<p>a</p>"},
    {"unterminatedBrace", u"\\b{abc", "<p><b>abc</b></p>"},
    {"braceStopsAtNewline", u"\\b{ab\ncd}", "<p><b>ab</b>cd}</p>"},
    {"copyinMissing", u"a\\copyin /nonexistent/file.txt\nb", "<p>a</p><p>b</p>"},
    {"presentMissing", u"\\present{c} /nonexistent/m.c",
     "\n<pre class=\"zqk-code\">***/nonexistent/m.c not found ***</pre>"},
    {"emptyText", u"", ""},
};

class GoldenTest : public ::testing::TestWithParam<Golden> {};

TEST_P(GoldenTest, WritesExactHtml)
{
    const Golden &g = GetParam();
    EXPECT_EQ(generate(QString::fromUtf16(g.markup)), QString::fromUtf8(g.html));
}

INSTANTIATE_TEST_SUITE_P(Markup, GoldenTest, ::testing::ValuesIn(kGolden),
                         [](const auto &info) { return std::string(info.param.name); });

TEST(DocGenTable, WidthsInInchesAndCentimetres)
{
    for (const char16_t *markup : {u"\\table{1in,*}", u"\\table{2.54cm,*}", u"\\table{1, *}"}) {
        const QString html = generate(QString::fromUtf16(markup));
        EXPECT_EQ(html, QString::fromLatin1(kTable1) + "1in,4in\" fm_widths=\"\">\n</table>") << html.toStdString();
    }
    EXPECT_TRUE(generate("\\table{x,*}").contains("cols=\"0in,5in\""));
}

TEST(DocGenTable, HeaderAndDataRows)
{
    EXPECT_EQ(generate("\\table{2in,*}\n||A|B||1|2\n\\endtable"),
              QString::fromLatin1(kTable1) +
                  "2in,3in\" fm_widths=\"\">\n\n<tr bgcolor=\"#cccccc\"><th>\nA</th><th>B</th></tr>\n"
                  "<tr><td>1</td><td valign=\"top\">2\n</td></tr></table>");
}

TEST(DocGenTable, LaterRowsGroupRowsAndEscapedBar)
{
    EXPECT_EQ(generate("\\table{1in}||A||x\\|y||z||-  Group  <one>\nw\n\nafter"),
              QString::fromLatin1(kTable1) +
                  "1in\" fm_widths=\"\">\n<tr bgcolor=\"#cccccc\"><th>\nA</th></tr>\n<tr><td>x|y"
                  "</td></tr>\n<tr><td valign=\"top\">z</td></tr>\n"
                  "<tr><td colspan=\"100%\"><b>Group &lt;one&gt;</b>\nw</td></tr></table>"
                  "<p>after</p>");
}

TEST(DocGenMatrix, RowsAndFilledLastRow)
{
    EXPECT_EQ(generate("\\matrix{a,b}|1|2|3\\endmatrix"),
              "<table bgcolor=\"#f0f0f0\" width=\"100%\" cellpadding=\"0\" cellspacing=\"4\" "
              "border=\"0\" cols=\"2\" fm_widths=\"2in,2in,2in\">\n<col width=\"47%\"/>"
              "<col width=\"47%\"/><tr>\n<td valign=\"top\">\n1</td>\n<td valign=\"top\">\n2"
              "</td>\n</tr>\n<tr><td valign=\"top\">\n3</td>\n<td valign=\"top\">\n"
              "</td></tr></table>");
}

TEST(DocGenMatrix, ColumnWidthsAndBlankLineEnd)
{
    const QString html = generate("\\matrix{a,b,c}|x\n\ny");
    EXPECT_EQ(html.count("<col width=\"30%\"/>"), 3);
    EXPECT_TRUE(html.endsWith("x</td></tr></table><p>y</p>")) << html.toStdString();
    EXPECT_TRUE(generate("\\matrix{}").contains("cols=\"1\""));
}

TEST(DocGenCode, BracedBlockColoursExactlyTheCode)
{
    const QString html = generate("\\code{c}\nint x;\n\\endcode");
    ASSERT_TRUE(html.startsWith("\n<pre class=\"zqk-code\">")) << html.toStdString();
    EXPECT_TRUE(html.endsWith("</pre>"));
    EXPECT_TRUE(html.contains("zqk-code-keyword")) << html.toStdString();
    EXPECT_EQ(withoutTags(html), "\nint x;");
}

TEST(DocGenCode, TrailingBlankLinesAreTrimmed)
{
    const QString html = generate("\\code{c}  \nint a;\n\n\n\\endcode after");
    EXPECT_FALSE(html.contains("\n</pre>")) << html.toStdString();
    EXPECT_EQ(withoutTags(html), "\nint a;after");
}

TEST(DocGenCode, CommandsInsideBracedCodeAreText)
{
    const QString html = generate("\\code{plain}\n\\b{x} a<b\n\\endcode");
    EXPECT_EQ(html, "\n<pre class=\"zqk-code\">\\b{x} a&lt;b</pre>");
}

TEST(DocGenDiagnostics, ChooseAndMenu)
{
    docgentest::DiagnosticCapture capture;
    setDocGenMenuPathLookup([](const QString &name) {
        return name == "FileSave" ? QStringLiteral("File > Save") : QString();
    });
    EXPECT_EQ(generate("\\choose{FileSave}"), "press <b>File &gt; Save</b>");
    EXPECT_EQ(generate("\\Choosing FileSave"), "Pressing <b>File &gt; Save</b>");
    EXPECT_EQ(generate("\\choose{}"), "***ERROR***");
    EXPECT_EQ(generate("\\choose{Nope}"), "***ERROR***");
    EXPECT_EQ(generate("\\menu{FileSave}"), "<p><b>File &gt; Save</b></p>");
    EXPECT_EQ(generate("\\menu{Tools>Run}"), "<p><b>Tools&gt;Run</b></p>");
    EXPECT_EQ(generate("\\menu{Gone}"), "<p><b>Gone</b></p>");
    setDocGenMenuPathLookup({});
    EXPECT_EQ(capture.messages,
              QStringList({"error: docgen: choose has empty action name",
                           "error: docgen: missing both menu path and accelerator for Nope",
                           "\\menu Can't find Gone"}));
}

TEST(DocGenSettings, UnknownPropertyAndPage)
{
    EXPECT_EQ(generate("\\property{No/Such}"),
              "<font color=\"red\">Unknown property No/Such</font>");
    EXPECT_EQ(generate("\\envpage{Nothing}"),
              "<table bgcolor=\"#f0f0f0\" width=\"100%\" cellpadding=\"2\" cellspacing=\"0\" "
              "border=\"0\" cols=\"200pt 200pt\">\n<tr><td valign=\"center\" bgcolor=\"#cccccc\">"
              "<b>Property</b></td> <td valign=\"center\" bgcolor=\"#cccccc\"><b>Description</b>"
              "</td></tr>\n</table>");
}

TEST(DocGenGenerator, BufferAccumulatesUntilCleared)
{
    DocGen generator;
    EXPECT_EQ(generator.generateHtml("a", nullptr), "<p>a</p>");
    EXPECT_EQ(generator.generateHtml("b", nullptr), "<p>a</p><p>b</p>");
    EXPECT_EQ(generator.generateHtml("", nullptr), "");
    generator.clearOutput();
    EXPECT_EQ(generator.generateHtml("c", nullptr), "<p>c</p>");
    EXPECT_EQ(DocGen::paragraphTag(), "p");
}

}  // namespace
