// The has program end to end: usage, version, option errors and exit statuses, and an
// object file written only after a run without errors.
#include <gtest/gtest.h>

#include <QDir>
#include <QFile>
#include <QProcess>
#include <QFileInfo>
#include <QTemporaryDir>

#include <sys/stat.h>

namespace {

struct HasRun {
    int status;  // -1 when has did not end by itself (a crash, a hang)
    QString errors;
};

HasRun runHas(const QStringList &arguments, const QString &directory)
{
    QProcess process;
    process.setWorkingDirectory(directory);
    process.start(QString(TARVEX_ROOT_DIR) + "/bin/has", arguments);
    const bool ended = process.waitForFinished(60000);
    if (!ended)
        process.kill();
    const int status = ended && process.exitStatus() == QProcess::NormalExit ? process.exitCode() : -1;
    return {status, QString::fromUtf8(process.readAllStandardError())};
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
    EXPECT_TRUE(run.errors.contains("can't open no/such/dir/a.kxo for writing: No such file or directory")) << run.errors.toStdString();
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

// Operands nested past the limit are refused with one message, wherever the nesting is: in
// parentheses, prefix operators or array sizes.
TEST_F(HasProgram, DeeplyNestedOperandsAreRefused)
{
    const auto nest = [](const char *open, const char *inner, const char *close, int depth) {
        QByteArray text;
        for (int i = 0; i < depth; ++i)
            text += open;
        text += inner;
        for (int i = 0; i < depth; ++i)
            text += close;
        return text;
    };
    const struct {
        const char *what;
        QByteArray source;
    } cases[] = {
        {".DW", "\t.CODE\n\t.DW " + nest("(", "1", ")", 9000) + "\n"},
        {".IF", "\t.IF " + nest("(", "1", ")", 9000) + "\n\t.ENDIF\n\t.CODE\n\tnop\n"},
        {"negation", "\t.CODE\n\tmov #" + nest("-(", "1", ")", 9000) + ", r5\n"},
        {"prefix operators", "\t.CODE\n\t.DW " + nest("~", "1", "", 9000) + "\n"},
        {"array sizes", "\t.CODE\nx\t.LABEL BYTE" + nest("[1]", "", "", 9000) + "\n\tnop\n"},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.what);
        writeText(dir.filePath("deep.s"), c.source);
        const HasRun run = runHas({"deep.s", "-o", "deep.kxo"}, dir.path());
        EXPECT_EQ(run.status, 1) << run.errors.left(2000).toStdString();
        EXPECT_EQ(run.errors.count("error:"), 1) << run.errors.left(2000).toStdString();
        EXPECT_TRUE(run.errors.contains("deep.s(")) << run.errors.left(2000).toStdString();
        EXPECT_TRUE(run.errors.contains("error: exceeded expression nesting level limit 256"))
            << run.errors.left(2000).toStdString();
        EXPECT_FALSE(QFile::exists(dir.filePath("deep.kxo")));
    }
    writeText(dir.filePath("fits.s"), "\t.CODE\n\t.DW " + nest("(", "1", ")", 200) + "\n\tmov #" + nest("-(", "1", ")", 100)
                                          + ", r5\n");
    const HasRun fits = runHas({"fits.s", "-o", "fits.kxo"}, dir.path());
    EXPECT_EQ(fits.status, 0) << fits.errors.toStdString();
}

// INCLUDE reads regular files only, and files that include each other can neither nest past
// the level limit nor read more than the input limit in all.
TEST_F(HasProgram, IncludesAreRegularFilesWithinBounds)
{
    ASSERT_TRUE(QDir(dir.path()).mkpath("inc/folder.inc"));
    ASSERT_EQ(::mkfifo(dir.filePath("inc/pipe.inc").toLocal8Bit().constData(), 0600), 0);
    const struct {
        const char *source;
        const char *message;
    } cases[] = {
        {"\t.INCLUDE \"/dev/zero\"\n", "i.s(1): error: can't include '/dev/zero': '/dev/zero' is not a regular file"},
        {"\t.INCLUDE \"pipe.inc\"\n", "i.s(1): error: can't include 'pipe.inc': 'inc/pipe.inc' is not a regular file"},
        {"\t.INCLUDE \"folder.inc\"\n", "i.s(1): error: can't include 'folder.inc': 'inc/folder.inc' is not a regular file"},
        {"\t.INCLUDEBIN \"/dev/zero\"\n", "i.s(1): error: can't include '/dev/zero': '/dev/zero' is not a regular file"},
        // Each level reads 100 kB and includes itself twice: 2^1024 inclusions without the limit.
        {"\t.INCLUDE \"fan.inc\"\n", "error: exceeded INCLUDE input limit of 67108864 bytes"},
        {"\t.INCLUDE \"chain.inc\"\n", "error: exceeded INCLUDE level limit 1024"},
    };
    writeText(dir.filePath("inc/fan.inc"), "; " + QByteArray(100000, 'x') + "\n\t.INCLUDE \"fan.inc\"\n\t.INCLUDE \"fan.inc\"\n");
    writeText(dir.filePath("inc/chain.inc"), "\t.INCLUDE \"chain.inc\"\n");
    for (const auto &c : cases) {
        SCOPED_TRACE(c.source);
        writeText(dir.filePath("i.s"), c.source);
        const HasRun run = runHas({"-Iinc", "i.s", "-o", "i.kxo"}, dir.path());
        EXPECT_EQ(run.status, 1) << run.errors.left(2000).toStdString();
        EXPECT_TRUE(run.errors.contains(c.message)) << run.errors.left(2000).toStdString();
        EXPECT_FALSE(QFile::exists(dir.filePath("i.kxo")));
    }
    // A file included after a deep chain of others still reads on where it was left.
    writeText(dir.filePath("inc/level.inc"), "\t.IF DEPTH < 300\nDEPTH .SET DEPTH + 1\n\t.INCLUDE \"level.inc\"\n\t.ENDIF\n\tnop\n");
    writeText(dir.filePath("i.s"), "DEPTH .SET 0\n\t.CODE\n\t.INCLUDE \"level.inc\"\n\tret\n");
    const HasRun deep = runHas({"-Iinc", "i.s", "-o", "i.kxo"}, dir.path());
    EXPECT_EQ(deep.status, 0) << deep.errors.left(2000).toStdString();
}

} // namespace
