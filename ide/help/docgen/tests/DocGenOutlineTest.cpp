// The outline the generator fills: placeholders, levels, tasks and side notes, "\here", the
// ten-level limit, and declaration comments prepared for the generator.
#include "DocGenTestSupport.h"

#include "ide/help/docgen/DocGenOutline.h"
#include "ide/help/docgen/DocGenPreview.h"
#include "ide/language/sourcebrowser/SourceBrowserSymbols.h"

#include <gtest/gtest.h>

#include <memory>

using docgentest::generate;
using docgentest::withoutTags;

namespace {

QString preview(const QStringList &lines, int cursorLine, DocGenOutlineView &view)
{
    DocGen generator;
    return docGenDocumentPreview(generator, lines, cursorLine, &view);
}

TEST(DocGenOutline, SectionWithoutTitleGetsPlaceholder)
{
    DocGenOutlineView view;
    EXPECT_EQ(generate("\\section A", &view), "<h2>A</h2>");
    EXPECT_EQ(view.dump(), "-5 -1 *** PHANTOM ***\n  -3 -1 A\n");
}

TEST(DocGenOutline, DocumentTree)
{
    DocGenOutlineView view;
    const QString html = preview({"\\title Manual", "Intro text.", "\\section Start",
                                  "\\task Install", "\\task Configure", "\\side Beware",
                                  "\\subsection Details", "\\side Deep note", "\\section Next"},
                                 7, view);
    EXPECT_EQ(view.dump(), "+4 0 Manual\n"
                           "  -3 2 Start\n"
                           "    -0 3 Install\n"
                           "    -0 4 Configure\n"
                           "    -1 5 Beware\n"
                           "    -3 6 Details\n"
                           "      -1 7 Deep note\n"
                           "  -3 8 Next\n");
    EXPECT_TRUE(html.startsWith("<h1>Manual</h1><h1>Manual</h1><p>Intro text.")) << html.toStdString();
    EXPECT_TRUE(html.contains("<h2>Start</h2><h5>Install</h5>"));
    EXPECT_TRUE(html.contains("<h3>Details</h3><h6>Deep note</h6><h2>Next</h2>"));
    EXPECT_EQ(view.topLevelItems().front()->icon(), DocGenOutlineListViewItem::SectionIcon);
}

TEST(DocGenOutline, DepthMovesHeadingsAndLevels)
{
    DocGenOutlineView view;
    const QString html = preview({"\\title Top", "\\contents down", "\\title Inner",
                                  "\\section S", "\\here"},
                                 -1, view);
    EXPECT_EQ(view.dump(), "+4 0 Top\n  +4 2 Inner\n    -3 3 S\n");
    EXPECT_EQ(html, "<h1>Top</h1><h1>Top</h1><h2>Inner</h2><h1>Inner</h1><h3>S</h3>");
}

TEST(DocGenOutline, LevelsAboveNineMakeNoItem)
{
    DocGenOutlineView view;
    QStringList lines;
    for (int i = 0; i < 9; ++i)
        lines << "\\contents down";
    lines << "\\title Deep" << "\\section Lost" << "\\subsection Gone" << "\\task T" << "\\side S";
    const QString html = preview(lines, -1, view);
    QString expected;
    for (int level = 0; level < 9; ++level)
        expected += QString(level * 2, ' ') + "-5 -1 *** PHANTOM ***\n";
    expected += QString(18, ' ') + "-4 9 Deep\n";
    EXPECT_EQ(view.dump(), expected);
    EXPECT_TRUE(html.contains("<h11>Lost</h11><h12>Gone</h12>")) << html.toStdString();
}

TEST(DocGenOutline, TaskWithoutAnyItemIsNotAdded)
{
    DocGenOutlineView view;
    EXPECT_EQ(generate("\\task Alone\\side Also", &view), "<h5>Alone</h5><h6>Also</h6>");
    EXPECT_EQ(view.dump(), "");
}

TEST(DocGenOutline, IconsByKind)
{
    DocGenOutlineView view;
    const int kinds[] = {0, 1, 2, 3, 4, 5, 6};
    const DocGenOutlineListViewItem::Icon icons[] = {
        DocGenOutlineListViewItem::TaskIcon,    DocGenOutlineListViewItem::SectionIcon,
        DocGenOutlineListViewItem::SectionIcon, DocGenOutlineListViewItem::SectionIcon,
        DocGenOutlineListViewItem::SectionIcon, DocGenOutlineListViewItem::PlaceholderIcon,
        DocGenOutlineListViewItem::NoIcon};
    for (int i = 0; i < 7; ++i)
        EXPECT_EQ((new DocGenOutlineListViewItem(&view, kinds[i], i))->icon(), icons[i]);
    view.clear();
    EXPECT_TRUE(view.topLevelItems().empty());
}

std::unique_ptr<SourceBrowserVariable> declaration(const QString &name, const QString &comment)
{
    auto v = std::make_unique<SourceBrowserVariable>();
    v->name = name;
    v->comment = comment;
    return v;
}

TEST(DocGenDocumentItem, StarsAndCodeIndentationAreStripped)
{
    DocGen generator;
    const auto v =
        declaration("a", "!\n * Adds.\n * \\code\n *   int a;\n * \\endcode\n");
    const QString html = generator.documentItem(v.get());
    ASSERT_TRUE(html.contains("<pre class=\"zqk-code\">")) << html.toStdString();
    EXPECT_TRUE(html.contains("zqk-code-keyword"));
    EXPECT_EQ(withoutTags(html), "Adds.\n  \nint a;");
}

TEST(DocGenDocumentItem, ThisReturnAndMissingBang)
{
    DocGen generator;
    const auto v = declaration("add", "!\\this is \\b{\\this}.\n\\return");
    EXPECT_EQ(generator.documentItem(v.get()),
              "<p>add is <b>add</b>.\n</p><p><b>add</b> returns &mdash;</p>");
    generator.clearOutput();
    const auto plain = declaration("x", " not documented");
    EXPECT_EQ(generator.documentItem(plain.get()), "");
    EXPECT_EQ(generator.generateHtml("text", plain.get()), "");
}

TEST(DocGenDocumentItem, UnstarredCommentKeepsItsText)
{
    DocGen generator;
    const auto v = declaration("v", "! One\n  two * three\n");
    EXPECT_EQ(generator.documentItem(v.get()), "<p>One\n  two * three\n</p>");
}

TEST(DocGenDocumentItem, BracedCodeKeepsItsLanguage)
{
    DocGen generator;
    const auto v = declaration("v", "!\\code{plain}\n  a<b\n\\endcode");
    EXPECT_EQ(generator.documentItem(v.get()), "\n<pre class=\"zqk-code\">a&lt;b</pre>");
}

}  // namespace
