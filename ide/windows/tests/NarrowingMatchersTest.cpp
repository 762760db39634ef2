// The symbol and file matchers as tables of typed texts and the entries they give.
#include "ToolWindowsTestApp.h"

#include "ide/windows/FileMatcher.h"
#include "ide/windows/SourceBrowserSymbols.h"
#include "ide/windows/SymbolMatcher.h"

#include <gtest/gtest.h>

#include <QDir>
#include <QFile>
#include <QTemporaryDir>

namespace {

class ListedSymbols : public SourceBrowserSymbols {
public:
    bool projectLoaded() const override { return true; }
    bool indexed() const override { return true; }
    QList<Row> symbolRows() const override { return rows; }
    void showSymbol(const void *) override {}
    QList<Row> rows;
};

ListedSymbols browserOf(const QStringList &texts)
{
    toolWindowsTestApp();  // the entries carry pictures
    ListedSymbols browser;
    for (const QString &text : texts)
        browser.rows.append({text, QPixmap(), nullptr, true});
    return browser;
}

struct SymbolCase {
    const char *typed;
    QStringList shown;          // texts, in the browser's order
    QList<int> starts;          // where the typed text was found in each name
};

class SymbolMatcherCases : public testing::TestWithParam<SymbolCase> {};

const QStringList browserSymbols = {"open(int)", "vector_init(struct vec*)", "open(const char*)", "close(void)",
                                    "Reopen(void)", "main(void)"};

TEST_P(SymbolMatcherCases, NarrowsByNameKeepingOverloadsApart)
{
    ListedSymbols browser = browserOf(browserSymbols);
    SymbolMatcher matcher(&browser);
    const QList<MatchData> found = matcher.matches(QString::fromLatin1(GetParam().typed));
    QStringList texts;
    QList<int> starts;
    for (const MatchData &match : found) {
        texts << match.text;
        starts << match.start;
        EXPECT_EQ(match.length, int(qstrlen(GetParam().typed)));
    }
    EXPECT_EQ(texts, GetParam().shown);
    EXPECT_EQ(starts, GetParam().starts);
}

INSTANTIATE_TEST_SUITE_P(
    Typed, SymbolMatcherCases,
    testing::Values(SymbolCase{"op", {"open(int)", "open(const char*)", "Reopen"}, {0, 0, 2}},
                    SymbolCase{"clo", {"close"}, {0}},
                    SymbolCase{"VEC", {"vector_init"}, {0}},
                    // the parameter list is not searched
                    SymbolCase{"void", {}, {}},
                    SymbolCase{"", {"open(int)", "vector_init", "open(const char*)", "close", "Reopen", "main"},
                               {0, 0, 0, 0, 0, 0}}));

TEST(SymbolMatcher, SkipsRowsThatAreNotSymbolsAndCarriesTheItem)
{
    ListedSymbols browser = browserOf({"close(void)"});
    const int item = 7;
    browser.rows[0].item = &item;
    browser.rows.prepend({"Functions", QPixmap(), nullptr, false});
    SymbolMatcher matcher(&browser);
    const QList<MatchData> found = matcher.matches("");
    ASSERT_EQ(found.size(), 1);
    EXPECT_EQ(found[0].target, &item);
    EXPECT_EQ(found[0].detail, "close");
    EXPECT_TRUE(SymbolMatcher(nullptr).matches("c").isEmpty());
}

struct FileCase {
    const char *typed;  // under the fixture's folder, "@" standing for it
    int mode;
    QStringList names;  // sorted for the comparison; the listing itself is the file system's order
};

class FileMatcherCases : public testing::TestWithParam<FileCase> {
protected:
    static void SetUpTestSuite()
    {
        toolWindowsTestApp();
        root = new QTemporaryDir;
        QDir dir(root->path());
        dir.mkpath("src/drivers");
        dir.mkpath("Source");
        for (const char *file : {"main.c", "Main.h", "makefile", "src/uart.c", "src/util.h", ".hidden"})
            QFile(dir.filePath(file)).open(QIODevice::WriteOnly);
    }
    static void TearDownTestSuite()
    {
        delete root;
        root = nullptr;
    }
    static QTemporaryDir *root;
};

QTemporaryDir *FileMatcherCases::root = nullptr;

TEST_P(FileMatcherCases, ListsTheFolderOfTheTypedPath)
{
    const QString base = root->path();
    FileMatcher matcher(GetParam().mode);
    const QString typed = QString::fromLatin1(GetParam().typed).replace("@", base);
    QStringList names;
    for (const MatchData &match : matcher.matches(typed)) {
        EXPECT_EQ(match.start, -1);
        ASSERT_TRUE(match.text.startsWith(base + "/")) << match.text.toStdString();
        names << match.text.mid(base.size() + 1);
    }
    names.sort();
    EXPECT_EQ(names, GetParam().names);
}

INSTANTIATE_TEST_SUITE_P(
    Typed, FileMatcherCases,
    testing::Values(FileCase{"@/", 0, {".hidden", "Main.h", "Source", "main.c", "makefile", "src"}},
                    FileCase{"@\\src\\", 0, {"src/drivers", "src/uart.c", "src/util.h"}},
                    FileCase{"@/ma", 0, {"main.c", "makefile"}},  // case-sensitive: not Main.h
                    FileCase{"@/M", 0, {"Main.h"}},
                    FileCase{"@/S", 1, {"Source"}},
                    FileCase{"@/", 1, {"Source", "src"}},
                    FileCase{"@/src/u", 0, {"src/uart.c", "src/util.h"}},
                    FileCase{"@/nowhere/", 0, {}},
                    FileCase{"@/nowhere/ma", 0, {}},
                    FileCase{"main", 0, {}}));

} // namespace
