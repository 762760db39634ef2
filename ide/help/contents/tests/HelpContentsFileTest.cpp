// Contents files read against fixtures written by Python's struct (make-fixtures), the writer
// against the same bytes, the word rule of the index, and a small set built from its sources.
#include "ide/help/contents/HelpContentsFile.h"
#include "ide/help/contents/set/HelpPages.h"

#include <gtest/gtest.h>

#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QProcess>
#include <QTemporaryDir>

#include <algorithm>
#include <functional>

namespace {

const QString kTests = QStringLiteral(TARVEX_SOURCE_DIR "/ide/help/contents/tests");

QByteArray readBytes(const QString &path)
{
    QFile file(path);
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
}

void writeText(const QString &path, const QString &text)
{
    QFile file(path);
    ASSERT_TRUE(file.open(QIODevice::WriteOnly | QIODevice::Truncate));
    file.write(text.toUtf8());
}

class HelpContentsFixtures : public ::testing::Test {
protected:
    static void SetUpTestSuite()
    {
        dir = new QTemporaryDir;
        QProcess python;
        python.start(QStringLiteral("python3"), {kTests + QStringLiteral("/make-fixtures"), dir->path()});
        ASSERT_TRUE(python.waitForFinished(60000));
        ASSERT_EQ(python.exitCode(), 0) << python.readAllStandardError().toStdString();
    }
    static void TearDownTestSuite() { delete dir; }
    static QByteArray fixture(const char *name) { return readBytes(dir->filePath(QString::fromLatin1(name))); }
    static QTemporaryDir *dir;
};
QTemporaryDir *HelpContentsFixtures::dir = nullptr;

TEST_F(HelpContentsFixtures, AValidFileReadsWholeAndWritesBackToTheSameBytes)
{
    const QByteArray bytes = fixture("valid.bin");
    HelpContents contents;
    ASSERT_TRUE(readHelpContents(bytes, contents));
    ASSERT_EQ(contents.pairs.size(), 1u);
    EXPECT_EQ(contents.root.title, QStringLiteral("Guide"));
    ASSERT_EQ(contents.root.children.size(), 4u);
    EXPECT_EQ(contents.root.children[0].location, QStringLiteral("intro.htm#top"));
    EXPECT_EQ(contents.root.children[1].location, QStringLiteral(""));
    EXPECT_FALSE(contents.root.children[1].location.isNull());
    EXPECT_TRUE(contents.root.children[2].location.isNull());
    EXPECT_EQ(contents.root.children[3].title, QStringLiteral("Gr\u00fc\u00dfe"));
    EXPECT_EQ(contents.root.children[1].children.at(0).nodeNumber, 4);
    ASSERT_EQ(contents.words.size(), 2u);
    EXPECT_EQ(contents.words[0].word, QStringLiteral("Word"));
    ASSERT_EQ(contents.words[0].pages.size(), 2u);
    EXPECT_EQ(contents.words[0].pages[0].frequency, 3);
    EXPECT_TRUE(contents.words[1].pages.empty());
    EXPECT_EQ(writeHelpContents(contents), bytes);

    ASSERT_TRUE(readHelpContents(fixture("minimal.bin"), contents));
    EXPECT_EQ(contents.root.title, QStringLiteral("Only"));
    EXPECT_TRUE(contents.root.children.empty());
    EXPECT_TRUE(contents.words.empty());
    ASSERT_TRUE(readHelpContents(fixture("nested-200.bin"), contents));
}

TEST_F(HelpContentsFixtures, CorruptFilesStopTheReadingAndKeepWhatCameBefore)
{
    for (const char *name : {"negative-pairs.bin", "huge-pairs.bin", "odd-string.bin", "string-past-end.bin",
                             "truncated-tree.bin", "huge-children.bin", "negative-words.bin",
                             "truncated-index.bin", "huge-pages.bin", "deep.bin"}) {
        HelpContents contents;
        EXPECT_FALSE(readHelpContents(fixture(name), contents)) << name;
    }
    HelpContents contents;
    EXPECT_FALSE(readHelpContents(fixture("truncated-index.bin"), contents));
    EXPECT_EQ(contents.root.children.size(), 4u);
    EXPECT_EQ(contents.words.size(), 1u);
    EXPECT_FALSE(readHelpContents(QByteArrayView(), contents));
}

TEST(HelpWords, WordCharactersAndSeparators)
{
    const struct {
        const char16_t *text;
        QStringList words;
    } cases[] = {
        {u"Ctrl+S", {"Ctrl", "S"}},
        {u"my_var some-name", {"my_var", "some-name"}},
        {u"caf\u00e9 na\u00efve", {"caf", "na", "ve"}},
        {u"a.b,c;d", {"a", "b", "c", "d"}},
        {u"!#$%&-/@\\_", {"!#$%&-/@\\_"}},
        {u"Word word", {"Word", "word"}},
        {u" .,;:()+*", {}},
        {u"\u65e5\u672c x", {"x"}},
    };
    for (const auto &c : cases)
        EXPECT_EQ(tokenizeSearchText(QString::fromUtf16(c.text)), c.words) << QString::fromUtf16(c.text).toStdString();
}

TEST(HelpWords, TheBinaryOfADescriptionIsNamedUpToTheFirstDot)
{
    EXPECT_EQ(helpContentsBinaryPath(QStringLiteral("dir/guide.release.xml")), QStringLiteral("dir/guide.bin"));
    EXPECT_EQ(helpContentsBinaryPath(QStringLiteral("/opt/t/html/contents.xml")), QStringLiteral("/opt/t/html/contents.bin"));
    EXPECT_EQ(helpContentsBinaryPath(QStringLiteral("../a/b.c/contents.xml")), QStringLiteral("../a/b.c/contents.bin"));
}

TEST(HelpMarkdown, TheGuidesBlocksAndInlineMarks)
{
    const QString html = markdownToHtml(QStringLiteral(
        "## 3. Sections and memory maps\n\nText with `a<b` and **`mccomp`**: *one* and [x](y.htm).\n"
        "<!-- example: first -->\n```c file=hello.c\nint main() { return 1 < 2; }\n```\n"
        "- first\n  continued\n\n- second\n\n1. one\n2. two\n\n| A | B |\n|---|---|\n| 1 | `|x` |\n"));
    EXPECT_TRUE(html.contains(QStringLiteral("<h2 id=\"3-sections-and-memory-maps\">3. Sections and memory maps</h2>")));
    EXPECT_TRUE(html.contains(QStringLiteral("<tt>a&lt;b</tt>")));
    EXPECT_TRUE(html.contains(QStringLiteral("<b><tt>mccomp</tt></b>")));
    EXPECT_TRUE(html.contains(QStringLiteral("<i>one</i>")));
    EXPECT_TRUE(html.contains(QStringLiteral("<a href=\"y.htm\">x</a>")));
    EXPECT_FALSE(html.contains(QStringLiteral("example")));
    EXPECT_TRUE(html.contains(QStringLiteral("<p class=\"file\"><tt>hello.c</tt></p>")));
    EXPECT_TRUE(html.contains(QStringLiteral("<pre class=\"zqk-code\">int main() { return 1 &lt; 2; }</pre>")));
    EXPECT_TRUE(html.contains(QStringLiteral("<ul>\n<li>first\ncontinued</li>\n<li>second</li>\n</ul>")));
    EXPECT_TRUE(html.contains(QStringLiteral("<ol>\n<li>one</li>\n<li>two</li>\n</ol>")));
    EXPECT_TRUE(html.contains(QStringLiteral("<tr><th>A</th><th>B</th></tr>")));
    EXPECT_EQ(htmlPageText(QStringLiteral("<p>a&amp;b<!-- c --> &lt;d&#x41;&nbsp;e</p>")), QStringLiteral(" a&b  <dA e "));
}

TEST(HelpSet, ASetBuiltFromItsSourcesNumbersTheTreeAndIndexesEachPageOnce)
{
    QTemporaryDir source, out;
    writeText(source.filePath("contents.xml"),
              "<contents title=\"Docs\" page=\"home.dg\">\n"
              "  <topic title=\"Start\" page=\"start.dg\"><topic title=\"Part\" page=\"start.dg#x\"/></topic>\n"
              "  <guide file=\"guide.md\"/>\n  <topic title=\"Site\" href=\"http://example.org/\"/>\n"
              "  <file name=\"help.css\"/>\n</contents>\n");
    writeText(source.filePath("home.dg"), "Welcome home.\n");
    writeText(source.filePath("start.dg"), "Build build build the blinker.\n");
    writeText(source.filePath("guide.md"), "# The guide\n\nIntro.\n\n## 1. First\n\nText.\n\n### A place\n\nMore blinker.\n\n"
                                           "```sh\n## not a section\n```\n\n## 2. Second\n\nEnd.\n");
    writeText(source.filePath("help.css"), "body { }\n");
    QString error;
    ASSERT_TRUE(buildHelpSet(source.path(), out.path(), error)) << error.toStdString();
    for (const char *page : {"home.htm", "start.htm", "guide.htm", "guide_01.htm", "guide_02.htm", "help.css", "contents.xml"})
        EXPECT_TRUE(QFile::exists(out.filePath(page))) << page;
    HelpContents contents;
    ASSERT_TRUE(readHelpContents(readBytes(out.filePath("contents.bin")), contents));
    // Children are stored last first, as the contents window shows them in reverse.
    std::function<void(HelpContentsNode &)> reverse = [&](HelpContentsNode &n) {
        std::reverse(n.children.begin(), n.children.end());
        for (HelpContentsNode &c : n.children)
            reverse(c);
    };
    EXPECT_EQ(contents.root.children.at(0).location, QStringLiteral("http://example.org/"));
    reverse(contents.root);
    const HelpContentsNode &root = contents.root;
    EXPECT_EQ(root.location, QStringLiteral("home.htm"));
    EXPECT_EQ(root.nodeNumber, 1);
    ASSERT_EQ(root.children.size(), 3u);
    EXPECT_EQ(root.children[0].children.at(0).location, QStringLiteral("start.htm#x"));
    const HelpContentsNode &guide = root.children[1];
    EXPECT_EQ(guide.title, QStringLiteral("The guide"));
    ASSERT_EQ(guide.children.size(), 2u);
    EXPECT_EQ(guide.children[0].title, QStringLiteral("1. First"));
    ASSERT_EQ(guide.children[0].children.size(), 1u);
    EXPECT_EQ(guide.children[0].children[0].location, QStringLiteral("guide_01.htm#a-place"));
    EXPECT_TRUE(readBytes(out.filePath("guide_01.htm")).contains("id=\"a-place\""));
    EXPECT_EQ(readBytes(out.filePath("start.htm")).count("<h1>Start</h1>"), 1);
    EXPECT_EQ(root.children[2].location, QStringLiteral("http://example.org/"));
    // "build" three times on the start page (and once in its title), counted for that page's
    // node only, not again for its fragment's.
    auto word = std::find_if(contents.words.begin(), contents.words.end(),
                             [](const HelpIndexWord &w) { return w.word == QStringLiteral("build"); });
    ASSERT_NE(word, contents.words.end());
    ASSERT_EQ(word->pages.size(), 1u);
    EXPECT_EQ(word->pages[0].nodeNumber, root.children[0].nodeNumber);
    EXPECT_GE(word->pages[0].frequency, 3);
    auto blinker = std::find_if(contents.words.begin(), contents.words.end(),
                                [](const HelpIndexWord &w) { return w.word == QStringLiteral("blinker"); });
    ASSERT_NE(blinker, contents.words.end());
    EXPECT_EQ(blinker->pages.size(), 2u);

    writeText(source.filePath("contents.xml"), "<contents title=\"Docs\" page=\"missing.dg\"/>\n");
    EXPECT_FALSE(buildHelpSet(source.path(), out.path(), error));
    EXPECT_TRUE(error.startsWith(QStringLiteral("cannot read"))) << error.toStdString();
}

} // namespace
