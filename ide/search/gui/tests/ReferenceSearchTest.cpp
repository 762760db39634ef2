// The reference search over the fixture's three files (a header both sources include), run on
// libclang in process and compared with c-index-test-14 -file-refs-at, file by file.
#include "ide/search/gui/ReferenceSearch.h"

#include "core/Process.h"
#include "ide/language/ClangDLL.h"
#include "project/build/Bookmark.h"

#include <QDir>
#include <QFile>
#include <QRegularExpression>

#include <gtest/gtest.h>

#include <memory>
#include <set>
#include <tuple>

namespace {

QString dataPath(const char *name)
{
    return QStringLiteral(TARVEX_TEST_DATA "/") + QLatin1String(name);
}

struct Place {
    QString file;
    int line;
    int column;
    bool operator<(const Place &o) const { return std::tie(file, line, column) < std::tie(o.file, o.line, o.column); }
    bool operator==(const Place &o) const { return file == o.file && line == o.line && column == o.column; }
};

class RecordingHost : public ReferenceSearchHost {
public:
    QStringList files;
    QStringList groups;
    std::vector<std::pair<int, Bookmark>> rows;
    QList<QPair<int, int>> highlights;
    QStringList closing;
    QString status;
    std::function<void()> afterFile;

    QStringList filesToSearch() override { return files; }
    QStringList parseArguments(const QString &file) override
    {
        return {QStringLiteral("-working-directory=") + QStringLiteral(TARVEX_TEST_DATA), file};
    }
    void clearResults() override
    {
        groups.clear();
        rows.clear();
    }
    void setEmptyText(const QString &) override {}
    int beginFileGroup(const QString &title) override
    {
        groups.append(title);
        return int(groups.size() - 1);
    }
    void addResult(int group, const Bookmark &link, int start, int length) override
    {
        rows.emplace_back(group, link);
        highlights.append({start, length});
    }
    void endFileGroup(int, const QString &) override {}
    void addClosingRow(const QString &text, bool) override { closing.append(text); }
    void searchFinished(const QString &text) override { status = text; }
    void processEvents() override
    {
        if (afterFile)
            afterFile();
    }

    std::set<Place> places() const
    {
        std::set<Place> all;
        for (const auto &[group, link] : rows)
            all.insert({QFileInfo(link.location).fileName(), link.line, link.column});
        return all;
    }
};

// c-index-test's places of the entity at file:line:column within that file, with its byte
// columns turned into the character columns the search reports.
std::set<Place> oracle(const char *file, int line, int column)
{
    class Lines : public Process {
    public:
        QStringList lines;

    protected:
        void handleOutputLine(bool fromStdout, const char *text) override
        {
            if (fromStdout)
                lines.append(QString::fromUtf8(text));
        }
    } tool;
    const std::string at = "-file-refs-at=" + std::string(file) + ":" + std::to_string(line) + ":"
                           + std::to_string(column);
    tool.start({"/usr/bin/c-index-test-14", at, file}, true, TARVEX_TEST_DATA, true, true);
    QFile source(dataPath(file));
    source.open(QIODevice::ReadOnly);
    const QList<QByteArray> sourceLines = source.readAll().split('\n');
    std::set<Place> places;
    static const QRegularExpression range(QStringLiteral("=\\[(\\d+):(\\d+) - "));
    for (const QString &printed : tool.lines) {
        const auto match = range.match(printed);
        if (!match.hasMatch())
            continue;
        const int l = match.captured(1).toInt();
        const int byteColumn = match.captured(2).toInt();
        const int characters = int(QString::fromUtf8(sourceLines.value(l - 1).left(byteColumn - 1)).size());
        places.insert({QLatin1String(file), l, characters + 1});
    }
    return places;
}

class ReferenceSearchTest : public testing::Test {
protected:
    static void SetUpTestSuite() { clang = new ClangDLL(QStringLiteral(TARVEX_LIBCLANG_PATH)); }
    static void TearDownTestSuite()
    {
        delete clang;
        clang = nullptr;
    }

    // The unified name and spelling of what the place names (a macro definition itself).
    static std::pair<QString, QString> entityAt(const char *file, int line, int column)
    {
        const uint32_t unit = clang->parseTranslationUnit(0, nullptr, 0, {dataPath(file)}, true, false);
        ClangCursor cursor = clang->cursorAt(unit, dataPath(file), line, column);
        if (clang->cursorKind(cursor) != ClangKindMacroDefinition)
            cursor = clang->cursorReferenced(cursor);
        std::pair<QString, QString> entity{clang->cursorUSR(cursor), clang->cursorSpelling(cursor)};
        clang->disposeTranslationUnit(unit);
        return entity;
    }

    void SetUp() override { host.files = {dataPath("first.c"), dataPath("second.c")}; }

    static ClangDLL *clang;
    RecordingHost host;
};

ClangDLL *ReferenceSearchTest::clang = nullptr;

TEST_F(ReferenceSearchTest, PlacesAgreeWithCIndexTestAndAHeaderIsListedOnce)
{
    // A function declared in the header, defined in one source and called in the header's inline
    // function and in the other source, after non-ASCII text on its line.
    const auto [usr, spelling] = entityAt("second.c", 9, 9);
    ASSERT_FALSE(usr.isEmpty());
    ReferenceSearch search(host);
    ASSERT_TRUE(search.run(clang, nullptr, 0, usr, spelling));
    std::set<Place> expected = oracle("first.c", 3, 5);
    for (const Place &p : oracle("second.c", 9, 9))
        expected.insert(p);
    for (const Place &p : oracle("counter.h", 6, 5))
        expected.insert(p);
    EXPECT_EQ(host.places(), expected);
    // Every place once, though both sources include the header.
    EXPECT_EQ(host.rows.size(), expected.size());
    EXPECT_EQ(host.groups.size(), 3);
    EXPECT_EQ(search.matchCount(), int(expected.size()));
    EXPECT_EQ(host.closing, QStringList{QStringLiteral("Find complete")});
    EXPECT_EQ(host.status, QStringLiteral("Search complete -- 6 matches in 3 files"));
    // The highlight covers the spelling at its character column, less the removed indentation.
    for (size_t i = 0; i < host.rows.size(); ++i) {
        const Bookmark &row = host.rows[i].second;
        const auto [start, length] = host.highlights[qsizetype(i)];
        EXPECT_EQ(row.text.mid(start, length), QStringLiteral("bump")) << row.text.toStdString();
    }
}

TEST_F(ReferenceSearchTest, AMacroDefinitionIsSearchedForItself)
{
    const auto [usr, spelling] = entityAt("counter.h", 4, 9);
    ASSERT_EQ(spelling, QStringLiteral("STEP"));
    ReferenceSearch search(host);
    ASSERT_TRUE(search.run(clang, nullptr, 0, usr, spelling));
    std::set<Place> expected = oracle("first.c", 5, 20);
    for (const Place &p : oracle("second.c", 9, 21))
        expected.insert(p);
    for (const Place &p : oracle("counter.h", 4, 9))
        expected.insert(p);
    EXPECT_EQ(host.places(), expected);
}

TEST_F(ReferenceSearchTest, NothingFoundStillEndsWithFindComplete)
{
    ReferenceSearch search(host);
    ASSERT_TRUE(search.run(clang, nullptr, 0, QStringLiteral("c:@F@no_such_function"), QStringLiteral("x")));
    EXPECT_TRUE(host.rows.empty());
    EXPECT_EQ(host.closing, QStringList{QStringLiteral("Find complete")});
    EXPECT_EQ(host.status, QStringLiteral("Search complete -- no matches"));
}

TEST_F(ReferenceSearchTest, StopEndsAfterTheFileInProgress)
{
    const auto [usr, spelling] = entityAt("second.c", 9, 9);
    ReferenceSearch search(host);
    host.afterFile = [&search] { search.stop(); };
    ASSERT_TRUE(search.run(clang, nullptr, 0, usr, spelling));
    for (const auto &[group, link] : host.rows)
        EXPECT_NE(QFileInfo(link.location).fileName(), QStringLiteral("second.c"));
    EXPECT_FALSE(host.rows.empty());
    EXPECT_EQ(host.closing, QStringList{QStringLiteral("Find interrupted")});
    EXPECT_TRUE(host.status.startsWith(QStringLiteral("Interrupted -- "))) << host.status.toStdString();
    EXPECT_FALSE(search.busy());
}

TEST_F(ReferenceSearchTest, NoServiceSearchesNothing)
{
    ReferenceSearch search(host);
    EXPECT_FALSE(search.run(nullptr, nullptr, 0, QStringLiteral("c:@F@bump"), QStringLiteral("bump")));
    EXPECT_TRUE(host.closing.isEmpty());
}

TEST(ReferenceRows, HighlightFollowsTheRemovedIndentation)
{
    const QStringList lines = {QStringLiteral("    call(x);"), QStringLiteral("\tcall(y);"), QStringLiteral("Zähler call")};
    struct Case {
        int line, column, length;
        const char *text;
        int start, highlight;
    };
    const Case cases[] = {
        {1, 5, 4, "call(x);", 0, 4},  // the spelling right after the indentation
        {1, 7, 2, "call(x);", 2, 2},
        {1, 3, 4, "call(x);", 0, 2},  // a column inside the indentation keeps what lies past it
        {1, 1, 2, "call(x);", -1, 0}, // none of it is left
        {2, 2, 4, "call(y);", 0, 4},
        {3, 8, 4, "Zähler call", 7, 4}, // character columns
        {9, 1, 4, "", 0, 4},           // a line the file does not have
    };
    for (const Case &c : cases) {
        const ReferenceSearch::Row row = ReferenceSearch::rowAt(lines, c.line, c.column, c.length);
        EXPECT_EQ(row.text, QString::fromUtf8(c.text)) << c.line << ":" << c.column;
        EXPECT_EQ(row.start, c.start) << c.line << ":" << c.column;
        EXPECT_EQ(row.length, c.highlight) << c.line << ":" << c.column;
    }
}

} // namespace
