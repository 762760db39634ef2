// The Windows-style compiler's message reader on its documented forms and on what clang-cl
// prints here with /diagnostics:classic and /showIncludes.
#include "project/build/Bookmark.h"
#include "project/flavours/host/CLDiagnosticParser.h"

#include <QFile>
#include <QFileInfo>
#include <QProcess>
#include <QSet>
#include <QStandardPaths>
#include <QTemporaryDir>
#include <gtest/gtest.h>

namespace {

class TableParser : public CLDiagnosticParser {
public:
    QSet<QString> files;

protected:
    bool fileExists(const QString &path) const override { return files.contains(path); }
};

TEST(CLDiagnosticParser, MessageForms)
{
    struct Row {
        const char *line;
        bool result;
        const char *file;
        int line_;
        int kind;
        const char *message;
    } rows[] = {
        {"C:\\p\\a.c(12) : error C2065: 'x' : undeclared identifier", true, "C:\\p\\a.c", 12, 4,
         "C2065: 'x' : undeclared identifier"},
        {"C:\\p\\a.c(3) : warning C4101: error unreferenced", true, "C:\\p\\a.c", 3, 3, "C4101: error unreferenced"},
        {"b.c(7): error: use of undeclared identifier 'y'", true, "/d/b.c", 7, 4,
         "use of undeclared identifier 'y'"},
        {"C:\\p\\a.c(x) : note", true, "C:\\p\\a.c", 0, 0, ""},
        {"LINK : fatal error LNK1104: cannot open file 'x.lib'", false, "", 0, 0, ""},
        {"gone.c(4) : error C1: x", false, "", 0, 0, ""},
        {"C:\\p\\a.c(4 : error", false, "", 0, 0, ""},
    };
    for (const Row &row : rows) {
        TableParser parser;
        parser.files = {QStringLiteral("C:\\p\\a.c"), QStringLiteral("/d/b.c")};
        parser.directory = QStringLiteral("/d");
        Bookmark mark;
        SCOPED_TRACE(row.line);
        EXPECT_FALSE(parser.filter(QString::fromUtf8(row.line)));
        ASSERT_EQ(parser.parse(QString::fromUtf8(row.line), mark, false), row.result);
        if (!row.result)
            continue;
        EXPECT_EQ(mark.location, QString::fromUtf8(row.file));
        EXPECT_EQ(mark.line, row.line_);
        EXPECT_EQ(mark.kind, row.kind);
        EXPECT_EQ(mark.text, QString::fromUtf8(row.message));
    }
}

TEST(CLDiagnosticParser, FirstLineAndIncludeSet)
{
    TableParser parser;
    parser.directory = QStringLiteral("/d");
    parser.beginCompile();
    EXPECT_TRUE(parser.filter(QStringLiteral("C:\\p\\a.c(1) : error C1: dropped")));
    EXPECT_TRUE(parser.filter(QStringLiteral("Note: including file: /inc/z.h")));
    EXPECT_TRUE(parser.filter(QStringLiteral("Note: including file:    ./b.h")));
    EXPECT_TRUE(parser.filter(QStringLiteral("Note: including file: /inc/z.h")));
    EXPECT_TRUE(parser.filter(QStringLiteral("Note: including file: C:\\p\\w.h")));
    EXPECT_FALSE(parser.filter(QStringLiteral("a.c(2): error: kept")));
    EXPECT_EQ(parser.includes(), (QStringList{"/d/./b.h", "/inc/z.h", "C:\\p\\w.h"}));
    parser.beginCompile();
    EXPECT_TRUE(parser.includes().isEmpty());
    parser.skipFirstLine = false;  // a link parses its first line
    EXPECT_FALSE(parser.filter(QStringLiteral("first")));

    // With the source known only its echo is dropped: a compiler that echoes nothing keeps
    // its first message and its first include report.
    parser.beginCompile(QStringLiteral("src/e.c"));
    EXPECT_TRUE(parser.filter(QStringLiteral("e.c")));
    EXPECT_FALSE(parser.filter(QStringLiteral("e.c(2): error: second line")));
    parser.beginCompile(QStringLiteral("src/e.c"));
    EXPECT_FALSE(parser.filter(QStringLiteral("e.c(2): error: kept")));
    parser.beginCompile(QStringLiteral("src/e.c"));
    EXPECT_TRUE(parser.filter(QStringLiteral("Note: including file: /inc/first.h")));
    EXPECT_EQ(parser.includes(), QStringList{"/inc/first.h"});
}

TEST(CLDiagnosticParser, ReadsClangClOutput)
{
    const QString compiler = QStandardPaths::findExecutable(QStringLiteral("clang-cl-14"));
    if (compiler.isEmpty())
        GTEST_SKIP() << "clang-cl-14 is not installed";
    QTemporaryDir dir;
    ASSERT_TRUE(dir.isValid());
    for (const auto &[name, text] : {std::pair{"h.h", "#define X 1\n"},
                                     std::pair{"a.c", "#include \"h.h\"\nint f(void) { return undeclared_x; }\n"}}) {
        QFile file(dir.filePath(QLatin1String(name)));
        ASSERT_TRUE(file.open(QIODevice::WriteOnly));
        file.write(text);
    }
    QProcess process;
    process.setWorkingDirectory(dir.path());
    process.setProcessChannelMode(QProcess::MergedChannels);
    process.start(compiler, {QStringLiteral("-nologo"), QStringLiteral("/diagnostics:classic"),
                             QStringLiteral("-showIncludes"), QStringLiteral("-c"), QStringLiteral("a.c"),
                             QStringLiteral("-Foa.obj")});
    ASSERT_TRUE(process.waitForFinished(60000));
    CLDiagnosticParser parser;
    parser.directory = dir.path();
    bool error = false;
    for (const QString &line : QString::fromLocal8Bit(process.readAll()).split(u'\n', Qt::SkipEmptyParts)) {
        if (parser.filter(line.trimmed()))
            continue;
        Bookmark mark;
        if (parser.parse(line.trimmed(), mark, false))
            error = error
                    || (mark.kind == 4 && mark.line == 2 && mark.location == dir.filePath(QStringLiteral("a.c"))
                        && mark.text.contains(QStringLiteral("undeclared_x")));
    }
    EXPECT_TRUE(error);
    EXPECT_EQ(parser.includes(), QStringList{dir.path() + QStringLiteral("/./h.h")});
}

}  // namespace
