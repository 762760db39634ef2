#include "core/FilePath.h"

#include <QFile>
#include <QMap>
#include <QTemporaryDir>
#include <gtest/gtest.h>

namespace {

struct CleanCase {
    const char *text;
    char preferred;
    const char *expected;
};

const CleanCase cleanCases[] = {
    {"a\\b/./c//d/", '/', "a/b/c/d"},
    {"a\\b/./c//d/", '\\', "a\\b\\c\\d"},
    {"a\\b", '/', "a/b"},
    {"../../x", '/', "../../x"},
    {"a/../../x", '/', "../x"},
    {"a/b/../..", '/', ""},
    {"//server/share/../x", '/', "//server/x"},
    {"///a", '/', "//a"},
    {"/", '/', "/"},
    {"/a/..", '/', "/"},
    {"/usr/./lib/", '/', "/usr/lib"},
    {"C:/", '/', "C:"},
    {"C:/..", '/', ""},
    {"C:\\Work\\..\\A.c", '/', "C:/A.c"},
    {"", '/', ""},
};

class CleanPathTest : public testing::TestWithParam<CleanCase> {};

TEST_P(CleanPathTest, Cleans)
{
    QString text = QString::fromUtf8(GetParam().text);
    cleanPath(text, QLatin1Char(GetParam().preferred));
    EXPECT_EQ(text.toStdString(), GetParam().expected) << GetParam().text;
}

INSTANTIATE_TEST_SUITE_P(Table, CleanPathTest, testing::ValuesIn(cleanCases));

TEST(CleanPath, LeavesCleanTextInItsOwnStorage)
{
    QString text = QStringLiteral("a/b/c");
    const QChar *before = text.constData();
    cleanPath(text);
    EXPECT_EQ(text.constData(), before);
}

TEST(FindPathSeparator, CountsNegativeStartsFromTheEnd)
{
    const QString text = QStringLiteral("ab\\cd/e");
    EXPECT_EQ(findPathSeparator(text, 0), 2);
    EXPECT_EQ(findPathSeparator(text, 3), 5);
    EXPECT_EQ(findPathSeparator(text, -2), 5);
    EXPECT_EQ(findPathSeparator(text, 6), -1);
    EXPECT_EQ(findPathSeparator(text, 7), -1);
    EXPECT_EQ(findPathSeparator(text, -8), -1);
}

TEST(FilePath, ComparesCaseSensitivelyAfterCleaning)
{
    EXPECT_EQ(FilePath("/work/./a.c"), FilePath("/work//a.c"));
    EXPECT_EQ(FilePath("src\\main.c"), FilePath("src/main.c"));
    const FilePath upper("/Work/A.c"), lower("/work/a.c");
    EXPECT_NE(upper, lower);
    EXPECT_TRUE(upper < lower || lower < upper);

    QMap<FilePath, int> files;
    files[FilePath("/p/b.c")] = 1;
    files[FilePath("/p/./b.c")] = 2;
    files[FilePath("/p/B.c")] = 3;
    EXPECT_EQ(files.size(), 2);
    EXPECT_EQ(files.value(FilePath("/p/b.c")), 2);
}

TEST(FilePath, SetPathDetachesOnlyTheChangedCopy)
{
    FilePath first("/a/./b.c");
    EXPECT_EQ(first.key(), QStringLiteral("/a/b.c"));
    FilePath second = first;
    EXPECT_FALSE(second < first);
    second.setPath(QStringLiteral("/x/y.c"));
    EXPECT_EQ(first.path(), QStringLiteral("/a/b.c"));
    EXPECT_EQ(first.key(), QStringLiteral("/a/b.c"));
    EXPECT_EQ(first.nativePath(), QStringLiteral("/a/b.c"));
    EXPECT_EQ(second.path(), QStringLiteral("/x/y.c"));
    EXPECT_NE(first, second);
}

TEST(FilePath, NamesAndExtensions)
{
    const FilePath path("/src/lib/archive.tar.gz");
    EXPECT_EQ(path.fileName(), QStringLiteral("archive.tar.gz"));
    EXPECT_EQ(path.baseName(true), QStringLiteral("archive.tar"));
    EXPECT_EQ(path.baseName(false), QStringLiteral("archive"));
    EXPECT_EQ(path.extension(true), QStringLiteral("tar.gz"));
    EXPECT_EQ(path.extension(false), QStringLiteral("gz"));
    EXPECT_EQ(path.dirPath(), QStringLiteral("/src/lib"));
    EXPECT_EQ(FilePath("C:x.c").fileName(), QStringLiteral("x.c"));
    EXPECT_EQ(appendPath(FilePath("/a/./b"), QStringLiteral(".o")).path(), QStringLiteral("/a/b.o"));
    EXPECT_TRUE(FilePath().isEmpty());
}

struct RelativeCase {
    const char *directory;
    const char *file;
    bool ok;
    const char *expected;
};

const RelativeCase relativeCases[] = {
    {"/w/p/q", "/w/p/r/f.c", true, "../r/f.c"},
    {"/w/p", "/w/p/f.c", true, "f.c"},
    {"/w/p", "/w/p/sub/f.c", true, "sub/f.c"},
    {"/w/p/q/r", "/w/f.c", true, "../../../f.c"},
    {"/w/p", "/x/p/f.c", false, ""},
    {"/p", "/r/f.c", false, ""},
};

class RelativeFilePathTest : public testing::TestWithParam<RelativeCase> {};

TEST_P(RelativeFilePathTest, Relates)
{
    const RelativeCase &c = GetParam();
    QString result;
    EXPECT_EQ(relativeFilePath(QString::fromUtf8(c.directory), QString::fromUtf8(c.file), result), c.ok);
    const QString shown = relativeOrAbsolutePath(QString::fromUtf8(c.directory), QString::fromUtf8(c.file));
    EXPECT_EQ(shown.toStdString(), c.ok ? c.expected : c.file);
}

INSTANTIATE_TEST_SUITE_P(Table, RelativeFilePathTest, testing::ValuesIn(relativeCases));

TEST(RelativePath, DotAndAncestors)
{
    QString result = QStringLiteral("junk");
    EXPECT_TRUE(relativePath(QStringLiteral("/anything"), QStringLiteral("."), result));
    EXPECT_TRUE(result.isEmpty());
    EXPECT_TRUE(relativePath(QStringLiteral("/w/a/b"), QStringLiteral("/w"), result));
    EXPECT_EQ(result, QStringLiteral("../.."));
    EXPECT_TRUE(relativePath(QStringLiteral("/w/a"), QStringLiteral("/w/a"), result));
    EXPECT_TRUE(result.isEmpty());
}

class FileSystemTest : public testing::Test {
protected:
    void SetUp() override
    {
        ASSERT_TRUE(dir.isValid());
        previous = QDir::currentPath();
        QDir::setCurrent(dir.path());
    }
    void TearDown() override { QDir::setCurrent(previous); }

    void touch(const QString &name)
    {
        createParentDirectory(name);
        QFile file(name);
        ASSERT_TRUE(file.open(QIODevice::WriteOnly));
    }

    static QStringList texts(const QList<FilePath> &list)
    {
        QStringList out;
        for (const FilePath &p : list)
            out << p.path();
        out.sort();
        return out;
    }

    QTemporaryDir dir;
    QString previous;
};

TEST_F(FileSystemTest, ExpandsWildcardsDepthFirst)
{
    touch(QStringLiteral("src/a.c"));
    touch(QStringLiteral("src/b.c"));
    touch(QStringLiteral("src/b.h"));
    touch(QStringLiteral("src/.hidden.c"));
    touch(QStringLiteral("ax/b.c"));
    touch(QStringLiteral("a/b.c"));
    touch(QStringLiteral("alongname/b.c"));
    touch(QStringLiteral("ay/c.c"));

    QList<FilePath> list;
    expandWildcards(FilePath("src/*.c"), list);
    EXPECT_EQ(texts(list), (QStringList{"src/a.c", "src/b.c"}));

    list.clear();
    expandWildcards(FilePath("a*/b.c"), list);
    EXPECT_EQ(texts(list), (QStringList{"a/b.c", "alongname/b.c", "ax/b.c"}));

    list.clear();
    expandWildcards(FilePath("src/?.h"), list);
    expandWildcards(FilePath("src/a.c"), list);
    expandWildcards(FilePath("src/none.c"), list);
    expandWildcards(FilePath("nowhere/*.c"), list);
    EXPECT_EQ(texts(list), (QStringList{"src/a.c", "src/b.h"}));
}

TEST_F(FileSystemTest, CreatesDirectoryTreesAndCorrectsCase)
{
    createDirectoryTree(QDir(QStringLiteral("one/two/three")));
    EXPECT_TRUE(QFileInfo(QStringLiteral("one/two/three")).isDir());
    createParentDirectory(QStringLiteral("x/y/file.txt"));
    EXPECT_TRUE(QFileInfo(QStringLiteral("x/y")).isDir());

    touch(QStringLiteral("one/Readme.TXT"));
    FilePath exact(dir.path() + QStringLiteral("/one/./Readme.TXT"));
    FilePath copy = exact;
    exact.correctCase();
    EXPECT_EQ(copy.path(), QDir(dir.path()).absolutePath() + QStringLiteral("/one/Readme.TXT"));
    EXPECT_TRUE(copy.exists());
    EXPECT_FALSE(copy.isDir());
    EXPECT_TRUE(FilePath(QStringLiteral("one")).isDir());
    EXPECT_FALSE(FilePath(QStringLiteral("missing")).exists());
}

} // namespace
