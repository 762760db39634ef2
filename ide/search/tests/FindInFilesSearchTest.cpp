#include "ide/search/FindInFilesSearch.h"
#include "ide/search/LineSource.h"

#include "core/PunctuationProvider.h"
#include "project/build/Bookmark.h"

#include <gtest/gtest.h>

#include <QDir>
#include <QFile>
#include <QMap>
#include <QProcess>
#include <QRandomGenerator>
#include <QSet>
#include <QStandardPaths>
#include <QTemporaryDir>

#include <functional>

namespace {

struct Row {
    Bookmark bookmark;
    int start;
    int length;
};

class RecordingHost : public FindInFilesHost, public OpenDocumentLines {
public:
    bool currentDocument(QString &path) override
    {
        path = current;
        return !current.isEmpty();
    }
    bool projectFiles(bool, QStringList &paths) override
    {
        paths = project;
        return true;
    }
    const OpenDocumentLines *openDocumentLines() override { return this; }
    bool documentLines(const QString &path, QStringList &lines) const override
    {
        if (!editors.contains(path))
            return false;
        lines = editors.value(path);
        return true;
    }
    void beginFileGroup(const QString &title) override { groups << title; }
    void addResult(const Bookmark &b, int start, int length) override
    {
        rows.push_back({b, start, length});
    }
    void endFileGroup(const QString &status) override { groupStatus << status; }
    void addClosingRow(const QString &text, bool interrupted) override
    {
        closing = text;
        closingRed = interrupted;
    }
    void setEmptyText(const QString &text) override { emptyText = text; }
    void statusChanged(const QString &status) override { lastStatus = status; }
    void processEvents() override
    {
        ++pumps;
        if (onPump)
            onPump();
    }

    QString current;
    QStringList project;
    QMap<QString, QStringList> editors;
    QStringList groups, groupStatus;
    std::vector<Row> rows;
    QString closing, emptyText, lastStatus;
    bool closingRed = false;
    int pumps = 0;
    std::function<void()> onPump;
};

void writeFile(const QString &path, const QByteArray &text)
{
    QDir().mkpath(QFileInfo(path).path());
    QFile f(path);
    ASSERT_TRUE(f.open(QIODevice::WriteOnly));
    f.write(text);
}

FindOptions options(int scope, const QString &text, quint32 bits = 0, const QString &filter = "*",
                    const QString &folder = {})
{
    FindOptions o;
    o.context = scope;
    o.findText = text;
    o.flags = bits;
    o.fileTypes = filter;
    o.folder = folder;
    return o;
}

class FindInFiles : public testing::Test {
protected:
    void SetUp() override { search.setPunctuation(&typographic); }
    QTemporaryDir tmp;
    RecordingHost host;
    PunctuationProvider typographic{1};
    FindInFilesSearch search{host};
};

TEST_F(FindInFiles, LeadingWhiteSpaceShiftsTheHighlight)
{
    const QString file = tmp.filePath("a.c");
    writeFile(file, "\t\tint x; int count;\n  count count\n    \n");
    ASSERT_TRUE(search.run(options(2, "count")));
    host.project = {};
    ASSERT_EQ(host.rows.size(), 0u);  // an empty project list: nothing
    EXPECT_EQ(host.emptyText, "No results");
    EXPECT_TRUE(host.closing.isEmpty());

    host.project = {file};
    ASSERT_TRUE(search.run(options(2, "count")));
    ASSERT_EQ(host.rows.size(), 2u);  // two matches on one line give one row
    EXPECT_EQ(host.rows[0].bookmark.column, 14);
    EXPECT_EQ(host.rows[0].bookmark.line, 1);
    EXPECT_EQ(host.rows[0].bookmark.text, "int x; int count;");
    EXPECT_EQ(host.rows[0].start, 11);
    EXPECT_EQ(host.rows[0].length, 5);
    EXPECT_EQ(host.groupStatus, QStringList{"2 matches"});
    EXPECT_EQ(host.closing, "Find complete");
    EXPECT_FALSE(host.closingRed);
    EXPECT_EQ(search.statusText(), QString("Search complete %1 2 matches in 1 file").arg(QChar(0x2014)));

    host.rows.clear();
    ASSERT_TRUE(search.run(options(2, "\t")));
    ASSERT_GE(host.rows.size(), 1u);
    EXPECT_EQ(host.rows[0].start, -1);  // wholly inside the indentation
    EXPECT_EQ(host.rows[0].length, 0);
}

TEST_F(FindInFiles, UnsavedEditorTextIsSearched)
{
    const QString file = tmp.filePath("b.c");
    writeFile(file, "old text\n");
    host.current = file;
    host.editors[file] = {"new text", "more new"};
    ASSERT_TRUE(search.run(options(0, "new")));
    EXPECT_EQ(host.rows.size(), 2u);
    EXPECT_EQ(search.statusText(), QString("Search complete %1 2 matches").arg(QChar(0x2014)));
    EXPECT_EQ(host.groupStatus, QStringList{"2 matches"});
}

TEST_F(FindInFiles, StatusWording)
{
    const QString a = tmp.filePath("a.txt"), b = tmp.filePath("b.txt");
    writeFile(a, "hit\nhit\n");
    writeFile(b, "hit\n");
    host.project = {a, b};
    ASSERT_TRUE(search.run(options(2, "hit")));
    const QString dash(QChar(0x2014));
    EXPECT_EQ(search.statusText(), "Search complete " + dash + " 3 matches in 2 files");
    search.setFilteredOut(2);
    EXPECT_EQ(search.statusText(), "Search complete " + dash + " 3 matches in 2 files " + dash + " 2 filtered out");
    EXPECT_EQ(host.groupStatus, (QStringList{"2 matches", "1 match"}));
    // Interrupted after the first file.
    host.onPump = [&] {
        EXPECT_EQ(search.statusText(), "Searching " + dash + " 2 matches in 1 file");
        search.stop();
    };
    ASSERT_TRUE(search.run(options(2, "hit")));
    EXPECT_EQ(host.closing, "Find interrupted");
    EXPECT_TRUE(host.closingRed);
    EXPECT_TRUE(search.statusText().startsWith("Interrupted " + dash));
    host.onPump = [&] { search.stop(); };
    ASSERT_TRUE(search.run(options(2, "absent")));
    EXPECT_EQ(search.statusText(), "Interrupted " + dash + " no matches");
    EXPECT_EQ(host.closing, "Find interrupted");
    // A search while one runs is refused.
    bool refused = false;
    host.onPump = [&] { refused = !search.run(options(2, "hit")); };
    ASSERT_TRUE(search.run(options(2, "hit")));
    EXPECT_TRUE(refused);
    // A single match.
    host.onPump = nullptr;
    host.project = {b};
    ASSERT_TRUE(search.run(options(2, "hit")));
    EXPECT_EQ(search.statusText(), "Search complete " + dash + " 1 match in 1 file");
}

TEST_F(FindInFiles, EmptyTextAndEmptyMatchesFindNothing)
{
    const QString a = tmp.filePath("a.txt");
    writeFile(a, "abc\n");
    host.project = {a};
    for (const auto &[text, bits] : {std::pair<QString, quint32>{"", 0u}, {"x*", FindParameters::Regexp}}) {
        host.rows.clear();
        host.closing.clear();
        ASSERT_TRUE(search.run(options(2, text, bits)));
        EXPECT_TRUE(host.rows.empty()) << text.toStdString();
        EXPECT_EQ(host.emptyText, "No results");
        EXPECT_TRUE(host.closing.isEmpty());
    }
}

TEST_F(FindInFiles, FilePatternsMatchFileNames)
{
    struct Case {
        const char *filter;
        QStringList expected;
    };
    const QStringList all{"a1.c", "b.h", "main.c", "main2.cpp", "x.txt"};
    for (const QString &n : all)
        writeFile(tmp.filePath(n), "hit\n");
    const Case cases[] = {
        {"*.c;*.h", {"a1.c", "b.h", "main.c"}},
        {"*.c *.h", {"a1.c", "b.h", "main.c"}},
        {"*.c, *.h", {"a1.c", "b.h", "main.c"}},
        {"C files (*.c *.h)", {"a1.c", "b.h", "main.c"}},
        {"main*.c", {"main.c"}},
        {"a*.c", {"a1.c"}},
        {"", all},
        {"*.C", {"a1.c", "main.c"}},
    };
    for (const Case &c : cases) {
        for (int scope : {2, 4}) {
            host.rows.clear();
            host.project.clear();
            for (const QString &n : all)
                host.project << tmp.filePath(n);
            ASSERT_TRUE(search.run(options(scope, "hit", 0, c.filter, tmp.path())));
            QStringList found;
            for (const Row &r : host.rows)
                found << QFileInfo(r.bookmark.location).fileName();
            found.sort();
            EXPECT_EQ(found, c.expected) << c.filter << " scope " << scope;
        }
    }
}

TEST_F(FindInFiles, FolderOrderHiddenFilesAndLinkLoops)
{
    writeFile(tmp.filePath("z.txt"), "hit\n");
    writeFile(tmp.filePath("beta/b.txt"), "hit\n");
    writeFile(tmp.filePath("Alpha/a.txt"), "hit\n");
    writeFile(tmp.filePath("Alpha/B.txt"), "hit\n");
    writeFile(tmp.filePath(".hidden"), "hit\n");
    writeFile(tmp.filePath(".dot/c.txt"), "hit\n");
    ASSERT_TRUE(QFile::link(tmp.path(), tmp.filePath("Alpha/loop")));
    writeFile(tmp.filePath("y.txt"), "hit\n");
    ASSERT_TRUE(search.run(options(5, "hit", 0, "*", tmp.path())));
    QStringList order;
    for (const Row &r : host.rows)
        order << QDir(tmp.path()).relativeFilePath(r.bookmark.location);
    EXPECT_EQ(order, (QStringList{"y.txt", "z.txt", "Alpha/a.txt", "Alpha/B.txt", "beta/b.txt"}));
    host.rows.clear();
    ASSERT_TRUE(search.run(options(4, "hit", 0, "*", tmp.path())));
    EXPECT_EQ(host.rows.size(), 2u);
}

TEST(ShortenPath, Forms)
{
    PunctuationProvider typographic(1);
    const QString dash(QChar(0x2014));
    EXPECT_EQ(shortenPath("/work/project/source/drivers/uart.c", 1, 40, &typographic),
              "uart.c " + dash + " /work/project/source/drivers");
    EXPECT_EQ(shortenPath("/work/a/b/c/d/e/f/g/h/i/j/k/l/m/n/o/p/q/uart.c", 1, 40, &typographic),
              "uart.c " + dash + " /.../c/d/e/f/g/h/i/j/k/l/m/n/o/p/q");
    EXPECT_EQ(shortenPath("/x/verylongname.c", 0, 10), "verylongname.c");
    EXPECT_EQ(shortenPath("/short", 0, 10), "/short");
    EXPECT_EQ(shortenPath("/aaaa/bbbb/cccc/f.c", 0, 12), "/.../f.c");
    EXPECT_EQ(shortenPath("//server/share/dir/f.c", 0, 17), "//server/.../f.c");
}

// GNU grep gives the set of (file, line) hits for literal, extended, case-blind and
// whole-word searches over a random tree.
TEST(FindInFilesOracle, AgreesWithGrep)
{
    const QString grep = QStandardPaths::findExecutable("grep");
    if (grep.isEmpty())
        GTEST_SKIP() << "grep not installed";
    QTemporaryDir tmp;
    ASSERT_TRUE(tmp.isValid());
    QRandomGenerator rng(25109);
    const QStringList words{"count", "counter", "my_count", "Count", "f(count)", "x", "abc",
                            "abbbc", "12", "foo.bar", "fooXbar", "\t", " "};
    for (int f = 0; f < 40; ++f) {
        const QString dir = f % 3 ? "sub" : (f % 2 ? "sub/deeper" : "");
        QByteArray text;
        for (int l = rng.bounded(30); l > 0; --l) {
            for (int w = rng.bounded(6); w > 0; --w)
                text += words.at(rng.bounded(words.size())).toUtf8() + ' ';
            text += '\n';
        }
        // Relative to the tree: a name that began with "/" would land in the root.
        const QString name = QString("f%1.txt").arg(f);
        writeFile(QDir(tmp.path()).filePath(dir.isEmpty() ? name : dir + '/' + name), text);
    }
    struct Query {
        QString text;
        quint32 bits;
        QStringList grepArgs;
    };
    const Query queries[] = {
        {"count", FindParameters::MatchCase, {"-F"}},
        {"count", 0, {"-F", "-i"}},
        {"count", FindParameters::MatchCase | FindParameters::WholeWord, {"-F", "-w"}},
        {"foo.bar", FindParameters::MatchCase, {"-F"}},
        {"ab+c|12", FindParameters::MatchCase | FindParameters::Regexp, {"-E"}},
        {"COUNT", FindParameters::WholeWord, {"-F", "-i", "-w"}},
    };
    for (const Query &q : queries) {
        RecordingHost host;
        FindInFilesSearch search(host);
        ASSERT_TRUE(search.run(options(5, q.text, q.bits, "*", tmp.path())));
        QSet<QString> ours;
        for (const Row &r : host.rows)
            ours.insert(QDir(tmp.path()).relativeFilePath(r.bookmark.location) + ":" +
                        QString::number(r.bookmark.line));
        QProcess p;
        p.setWorkingDirectory(tmp.path());
        p.start(grep, QStringList{"-rn"} + q.grepArgs + QStringList{"-e", q.text, "."});
        ASSERT_TRUE(p.waitForFinished());
        QSet<QString> theirs;
        for (const QString &line : QString::fromUtf8(p.readAllStandardOutput()).split('\n', Qt::SkipEmptyParts)) {
            const QStringList parts = line.split(':');
            theirs.insert(QDir::cleanPath(parts[0]) + ":" + parts[1]);
        }
        EXPECT_EQ(ours, theirs) << q.text.toStdString();
        EXPECT_FALSE(theirs.isEmpty());
    }
}

// The same over the repository's own sources: every (file, line) hit of the C++ files of four
// libraries, for literal, case-blind, whole-word and extended searches, is GNU grep's.
TEST(FindInFilesOracle, AgreesWithGrepOverTheSourceTree)
{
    const QString grep = QStandardPaths::findExecutable("grep");
    if (grep.isEmpty())
        GTEST_SKIP() << "grep not installed";
    const QDir root(QStringLiteral(TARVEX_SOURCE_DIR));
    const QStringList folders{"core", "kit", "project", "ide"};
    struct Query {
        QString text;
        quint32 bits;
        QStringList grepArgs;
    };
    const Query queries[] = {
        {"findInFiles", FindParameters::MatchCase, {"-F"}},
        {"searchbox", 0, {"-F", "-i"}},
        {"count", FindParameters::MatchCase | FindParameters::WholeWord, {"-F", "-w"}},
        {"Path", FindParameters::WholeWord, {"-F", "-w", "-i"}},
        {"(void)", FindParameters::MatchCase, {"-F"}},
        {"Find(In|Window)[A-Z]", FindParameters::MatchCase | FindParameters::Regexp, {"-E"}},
        {"^#include \"kit/[A-Z]", FindParameters::MatchCase | FindParameters::Regexp, {"-E"}},
    };
    for (const Query &q : queries) {
        QSet<QString> ours;
        for (const QString &folder : folders) {
            RecordingHost host;
            FindInFilesSearch search(host);
            ASSERT_TRUE(search.run(options(5, q.text, q.bits, "*.cpp *.h", root.filePath(folder))));
            for (const Row &r : host.rows)
                ours.insert(root.relativeFilePath(r.bookmark.location) + ":" + QString::number(r.bookmark.line));
        }
        QProcess p;
        p.setWorkingDirectory(root.path());
        QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
        environment.insert("LC_ALL", "C");
        p.setProcessEnvironment(environment);
        p.start(grep, QStringList{"-rn", "--include=*.cpp", "--include=*.h", "--exclude=.*", "--exclude-dir=.*"} +
                          q.grepArgs + QStringList{"-e", q.text} + folders);
        ASSERT_TRUE(p.waitForFinished(60000));
        QSet<QString> theirs;
        for (const QString &line : QString::fromUtf8(p.readAllStandardOutput()).split('\n', Qt::SkipEmptyParts)) {
            const QStringList parts = line.split(':');
            theirs.insert(QDir::cleanPath(parts[0]) + ":" + parts[1]);
        }
        EXPECT_FALSE(theirs.isEmpty()) << q.text.toStdString();
        EXPECT_EQ(ours.size(), theirs.size()) << q.text.toStdString();
        EXPECT_TRUE(ours == theirs) << q.text.toStdString() << ": only ours "
                                    << QStringList((ours - theirs).values()).mid(0, 5).join(' ').toStdString()
                                    << "; only grep's "
                                    << QStringList((theirs - ours).values()).mid(0, 5).join(' ').toStdString();
    }
}

}  // namespace
