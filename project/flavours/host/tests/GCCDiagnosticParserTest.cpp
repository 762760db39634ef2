// The GCC flavour's message reader on the documented examples, the edge cases of its rules and
// lines that gcc and ld print on this machine.
#include "project/build/Bookmark.h"
#include "project/flavours/host/GCCDiagnosticParser.h"

#include <QSet>
#include <gtest/gtest.h>

namespace {

// Existence comes from a fixed set, so Windows-style names can stand for existing files.
class GCCTableParser : public GCCDiagnosticParser {
public:
    QSet<QString> files;
    mutable int stats = 0;

protected:
    bool fileExists(const QString &path) const override
    {
        ++stats;
        return files.contains(path);
    }
};

struct Row {
    const char *line;
    const char *tool;
    const char *directory;
    bool fromStderr;
    bool result;
    const char *file;
    int line_;
    int kind;
    const char *message;
};

const Row rows[] = {
    {"C:/p/a.c:12:5: error: x undeclared", "gcc", "", false, true, "C:/p/a.c", 12, 4, "x undeclared"},
    {"src/a.c:7: warning: y is shadowed", "gcc", "C:/p", false, true, "C:/p/src/a.c", 7, 3, "y is shadowed"},
    {"ld: cannot find -lfoo", "ld", "C:/p", true, true, "", -1, 4, "cannot find -lfoo"},
    {"In file included from C:/p/a.h:3:0,", "gcc", "", false, true, "C:/p/a.h", 3, 1, ""},
    // Both words: the error wins whatever the order.
    {"C:/p/a.c:3: warning: error: both", "gcc", "", false, true, "C:/p/a.c", 3, 4, "both"},
    {"C:/p/a.c:3: error: warning: both", "gcc", "", false, true, "C:/p/a.c", 3, 4, "warning: both"},
    // A location without a line number.
    {"C:/p/a.c: some text", "gcc", "", false, true, "C:/p/a.c", -1, 0, "some text"},
    // Object and ELF files get no link.
    {"C:/p/b.o:12: something bad", "gcc", "", false, true, "", 12, 4, "something bad"},
    {"C:/p/x.elf:4: something bad", "gcc", "", false, true, "", 4, 4, "something bad"},
    {"C:/p/a.c:5: Error: capital", "gcc", "", false, true, "C:/p/a.c", 5, 4, "capital"},
    {"C:/p/a.c:5: Note: not a note", "gcc", "", false, true, "C:/p/a.c", 5, 4, "Note: not a note"},
    {"C:/p/a.c:5: note: a note", "gcc", "", false, true, "C:/p/a.c", 5, 2, "a note"},
    {"C:/p/a.c:5: Info: info", "gcc", "", false, true, "C:/p/a.c", 5, 2, "info"},
    {"C:/p/a.c:5: warning: cannot open x", "gcc", "", false, true, "C:/p/a.c", 5, 4,
     "C:/p/a.c:5: warning: cannot open x"},
    {"disk is full", "gcc", "", false, true, "", -1, 4, "disk is full"},
    {"IN FILE INCLUDED FROM C:/p/a.h:9:0,", "gcc", "", false, true, "C:/p/a.h", 9, 1, ""},
    {"                 from C:/p/a.h:4,", "gcc", "", false, true, "C:/p/a.h", 4, 1, ""},
    // A missing file is not linked.
    {"C:/p/gone.c:5: warning: w", "gcc", "", false, true, "", 5, 3, "w"},
    // g++ is the program run, so the linker's own rules stay out.
    {"ld: cannot find -lfoo", "g++", "", true, true, "", -1, 0, "cannot find -lfoo"},
    // The linker run by the driver names itself by its path.
    {"/usr/bin/ld: cannot find -lnope: No such file or directory", "g++", "/p", true, true, "", -1, 4,
     "cannot find -lnope: No such file or directory"},
    {"main.c:(.text+0x9): undefined reference to `foo'", "gcc", "", false, true, "", -1, 4,
     "main.c:(.text+0x9): undefined reference to `foo'"},
    // The linker's pointer to the first definition links there, as a plain location.
    {"/p/b.c:(.text+0x0): multiple definition of `f'; C:/p/a.c:3: first defined here", "ld", "", true, true,
     "C:/p/a.c", 3, 1, "(.text+0x0): multiple definition of `f'; C:/p/a.c:3: first defined here"},
    {"collect2: ld returned 1 exit status", "ld", "", true, true, "", -1, 4, "collect2: ld returned 1 exit status"},
    {"plain text", "gcc", "", false, false, "", -1, 0, ""},
    {"\"C:\\p\\a.c\",12  Error[Pe020]: x", "iccarm", "", false, true, "C:\\p\\a.c", 12, 4, "Error[Pe020]: x"},
    {"\"C:\\p\\a.c\",4  Warning[Pe177]: y", "iasmarm", "", false, true, "C:\\p\\a.c", 4, 3, "Warning[Pe177]: y"},
    {"\"C:\\p\\a.c\",7  Fatal error[Pe035]: z", "iccarm", "", false, true, "C:\\p\\a.c", 7, 4,
     "Fatal error[Pe035]: z"},
    {"Warning[Pe177] no comma", "iccarm", "", false, false, "", -1, 0, ""},
    {"Error[Li005]: no definition for \"main\"", "ilinkarm", "", false, true, "", 0, 4,
     "Error[Li005]: no definition for \"main\""},
    {"Warning[Li006]: w", "ilinkarm", "", false, false, "", -1, 0, ""},
};

TEST(GCCDiagnosticParser, ExamplesAndRules)
{
    for (const Row &row : rows) {
        GCCTableParser parser;
        parser.files = {QStringLiteral("C:/p/a.c"), QStringLiteral("C:/p/src/a.c"), QStringLiteral("C:/p/a.h"),
                        QStringLiteral("C:/p/b.o"), QStringLiteral("C:/p/x.elf")};
        parser.program = QLatin1String(row.tool);
        parser.directory = QLatin1String(row.directory);
        Bookmark mark;
        const bool result = parser.parse(QString::fromUtf8(row.line), mark, row.fromStderr);
        SCOPED_TRACE(row.line);
        EXPECT_EQ(result, row.result);
        if (!row.result && !mark.location.isEmpty())
            ADD_FAILURE() << "unexpected link";
        if (!row.result)
            continue;
        EXPECT_EQ(mark.location, QString::fromUtf8(row.file));
        EXPECT_EQ(mark.line, row.line_);
        EXPECT_EQ(mark.kind, row.kind);
        EXPECT_EQ(mark.text, QString::fromUtf8(row.message));
    }
}

TEST(GCCDiagnosticParser, FiltersContextLinesAndBanners)
{
    struct Case {
        const char *tool;
        const char *line;
        bool filtered;
    } cases[] = {
        {"gcc", "C:/p/b.o: In function 'main':", true},
        {"g++", "a.cpp: In member function 'void A::f()':", true},
        {"gcc", "a.c: At top level:", true},
        {"gcc", "a.c:1:1: error: x", false},
        {"iccarm", "   IAR ANSI C/C++ Compiler V8", true},
        {"ilinkarm", "   IAR ELF Linker V8", true},
        {"iccarm", "a.c: In function 'main':", false},
    };
    for (const Case &c : cases) {
        GCCDiagnosticParser parser;
        parser.program = QLatin1String(c.tool);
        EXPECT_EQ(parser.filter(QLatin1String(c.line)), c.filtered) << c.line;
    }
}

TEST(GCCDiagnosticParser, ScansLocations)
{
    struct Case {
        const char *text;
        qsizetype end;
        const char *path;
        int line;
        int column;
    } cases[] = {
        {"/a/b.c:12:5: x", 11, "/a/b.c", 12, 5},
        {"/a/b.c:12: x", 9, "/a/b.c", 12, -1},
        {"/a/b.c: x", 7, "/a/b.c", -1, -1},
        {"./b.c:1:x", 7, "./b.c", 1, -1},
        {"../b.c:3:4", 10, "../b.c", 3, 4},
        {"C:\\p\\b.c(3)", -1, "", -1, -1},
        {"see /x/y:2", 10, "/x/y", 2, -1},
        {"b.c:1: x", -1, "", -1, -1},
        {"word/x:1", -1, "", -1, -1},
    };
    for (const Case &c : cases) {
        QString path;
        int line = 0;
        int column = 0;
        EXPECT_EQ(scanGccLocation(QString::fromUtf8(c.text), path, line, column), c.end) << c.text;
        EXPECT_EQ(path, QString::fromUtf8(c.path)) << c.text;
        if (c.end >= 0) {
            EXPECT_EQ(line, c.line) << c.text;
            EXPECT_EQ(column, c.column) << c.text;
        }
    }
}

}  // namespace
