// The has program end to end: usage, version, option errors and exit statuses, and an
// object file written only after a run without errors.
#include <gtest/gtest.h>

#include <QDir>
#include <QFile>
#include <QProcess>
#include <QFileInfo>
#include <QTemporaryDir>

namespace {

struct HasRun {
    int status;
    QString errors;
};

HasRun runHas(const QStringList &arguments, const QString &directory)
{
    QProcess process;
    process.setWorkingDirectory(directory);
    process.start(QString(TARVEX_ROOT_DIR) + "/bin/has", arguments);
    process.waitForFinished(60000);
    return {process.exitCode(), QString::fromUtf8(process.readAllStandardError())};
}

void writeText(const QString &path, const QByteArray &text)
{
    QFile file(path);
    ASSERT_TRUE(file.open(QIODevice::WriteOnly));
    file.write(text);
}

class HasProgram : public ::testing::Test {
protected:
    void SetUp() override
    {
        ASSERT_TRUE(dir.isValid());
        writeText(dir.filePath("a.s"), "#ifdef __MSP430_CPUX\n\t.MSP430X\n#endif\n\t.CODE\nstart:: mov #4, r5\n"
                                       "\tmovx r4, r5\n\tjmp start\n");
        writeText(dir.filePath("bad.s"), "\t.CODE\n\tfoo r5\n");
    }
    QTemporaryDir dir;
};

TEST_F(HasProgram, UsageVersionAndOptionChecks)
{
    const struct {
        QStringList arguments;
        int status;
        const char *text;
    } cases[] = {
        {{}, 0, "Usage: has [option | file]..."},
        {{"-V"}, 0, "Release build on "},
        {{"a.s"}, 1, "error: no output file."},
        {{"-o", "x.kxo"}, 1, "error: no input file."},
        {{"a.s", "-o", "x", "-o", "y"}, 1, "error: more than one output file supplied."},
        {{"-q", "a.s", "-o", "x"}, 1, "unrecognised option -q"},
        {{"missing.s", "-o", "x"}, 1, "missing.s"},
    };
    for (const auto &c : cases) {
        const HasRun run = runHas(c.arguments, dir.path());
        EXPECT_EQ(run.status, c.status) << c.arguments.join(' ').toStdString();
        EXPECT_TRUE(run.errors.contains(c.text)) << run.errors.toStdString();
    }
}

TEST_F(HasProgram, WritesTheObjectOnlyWithoutErrors)
{
    // Without -mcpux the preprocessor leaves MOVX unactivated, which is an error.
    HasRun run = runHas({"a.s", "-o", "a.kxo"}, dir.path());
    EXPECT_EQ(run.status, 1);
    EXPECT_TRUE(run.errors.contains("a.s(6): error: MSP430X instructions are not activated")) << run.errors.toStdString();
    EXPECT_FALSE(QFile::exists(dir.filePath("a.kxo")));

    run = runHas({"-mcpux", "a.s", "-o", "a.kxo"}, dir.path());
    EXPECT_EQ(run.status, 0) << run.errors.toStdString();
    EXPECT_TRUE(QFile::exists(dir.filePath("a.kxo")));

    writeText(dir.filePath("keep.kxo"), "old");
    run = runHas({"bad.s", "-o", "keep.kxo"}, dir.path());
    EXPECT_EQ(run.status, 1);
    QFile kept(dir.filePath("keep.kxo"));
    ASSERT_TRUE(kept.open(QIODevice::ReadOnly));
    EXPECT_EQ(kept.readAll(), QByteArray("old"));
}

// INCLUDE finds its file through -I; the program's macro call, repeat and include all end
// up in one object, and a missing include fails the run.
TEST_F(HasProgram, IncludeSearchPathAndMacros)
{
    ASSERT_TRUE(QDir(dir.path()).mkpath("inc"));
    writeText(dir.filePath("inc/defs.inc"), "TWICE .MACRO op\n\top\n\top\n\t.ENDM\n");
    writeText(dir.filePath("m.s"), "\t.INCLUDE \"defs.inc\"\n\t.CODE\n\tTWICE nop\n\t.REPT 2\n\tTWICE ret\n\t.ENDR\n");
    HasRun run = runHas({"-Iinc", "m.s", "-o", "m.kxo"}, dir.path());
    EXPECT_EQ(run.status, 0) << run.errors.toStdString();
    EXPECT_TRUE(QFile::exists(dir.filePath("m.kxo")));

    run = runHas({"m.s", "-o", "n.kxo"}, dir.path());
    EXPECT_EQ(run.status, 1);
    EXPECT_TRUE(run.errors.contains("m.s(1): error: can't access file 'defs.inc'")) << run.errors.toStdString();
    EXPECT_FALSE(QFile::exists(dir.filePath("n.kxo")));
}

// A diagnostic inside an included file names it as it is on disk, so the path opens the file.
TEST_F(HasProgram, IncludedFileNamesKeepTheirCase)
{
    ASSERT_TRUE(QDir(dir.path()).mkpath("Inc"));
    writeText(dir.filePath("Inc/Defs.inc"), "\t.CODE\n\tfoo r5\n");
    writeText(dir.filePath("u.s"), "\t.INCLUDE \"Defs.inc\"\n");
    const HasRun run = runHas({"-IInc", "u.s", "-o", "u.kxo"}, dir.path());
    EXPECT_EQ(run.status, 1);
    const QString named = run.errors.section(QLatin1Char('('), 0, 0);
    EXPECT_TRUE(named.endsWith("Inc/Defs.inc")) << run.errors.toStdString();
    EXPECT_TRUE(QFileInfo::exists(named)) << named.toStdString();
}

TEST_F(HasProgram, UnwritableOutputIsReportedAndLeavesNothing)
{
    const HasRun run = runHas({"-mcpux", "a.s", "-o", "no/such/dir/a.kxo"}, dir.path());
    EXPECT_EQ(run.status, 1);
    EXPECT_TRUE(run.errors.contains("can't open no/such/dir/a.kxo for writing.")) << run.errors.toStdString();
}

// An output named like a source, a preprocessor header or an .INCLUDE file is refused before
// anything is written, so the input survives.
TEST_F(HasProgram, OutputThatWouldOverwriteAnInputIsRefused)
{
    const QByteArray source = "#include \"h.h\"\n\t.INCLUDE \"i.inc\"\n\t.CODE\n\tnop\n";
    const struct {
        QStringList args;
        const char *clash;
    } cases[] = {
        {{"-mcpux", "a.s", "m.s", "-o", "m.s"}, "m.s"},
        {{"m.s", "-o", "./m.s"}, "m.s"},
        {{"m.s", "-o", "h.h"}, "h.h"},
        {{"m.s", "-o", "i.inc"}, "i.inc"},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.args.join(' ').toStdString());
        writeText(dir.filePath("m.s"), source);
        writeText(dir.filePath("h.h"), "#define N 1\n");
        writeText(dir.filePath("i.inc"), "X .EQU 1\n");
        const HasRun run = runHas(QStringList{"-I."} + c.args, dir.path());
        EXPECT_EQ(run.status, 1);
        EXPECT_TRUE(run.errors.contains("error: output file " + c.args.last() + " would overwrite input file "))
            << run.errors.toStdString();
        const std::pair<const char *, QByteArray> kept[] = {{"m.s", source}, {"h.h", "#define N 1\n"}, {"i.inc", "X .EQU 1\n"}};
        for (const auto &[name, text] : kept) {
            QFile file(dir.filePath(name));
            ASSERT_TRUE(file.open(QIODevice::ReadOnly));
            EXPECT_EQ(file.readAll(), text) << name;
        }
    }
}

// A macro that defines and calls itself without end ends the run with one message.
TEST_F(HasProgram, RunawayMacroEndsTheRun)
{
    writeText(dir.filePath("r.s"), "\t.CODE\nM .MACRO\n\tM\n\tM\n\t.ENDM\n\tM\n");
    const HasRun run = runHas({"r.s", "a.s", "-o", "r.kxo"}, dir.path());
    EXPECT_EQ(run.status, 1);
    EXPECT_EQ(run.errors.count('\n'), 1) << run.errors.toStdString();
    EXPECT_TRUE(run.errors.contains("error: exceeded macro instantiation level limit 1024")) << run.errors.toStdString();
    EXPECT_FALSE(QFile::exists(dir.filePath("r.kxo")));
}

} // namespace
