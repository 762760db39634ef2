// mccomp as a program: usage and version text, option handling, exit statuses and the
// preprocessed output, checked by running the built binary the way a build runs it.
#include "core/Banner.h"

#include <gtest/gtest.h>

#include <QDir>
#include <QFile>
#include <QProcess>
#include <QRegularExpression>
#include <QTemporaryDir>

namespace {

struct ProgramRun {
    int status = -1;
    std::string out;
    std::string err;
};

class Mccomp : public ::testing::Test {
protected:
    ProgramRun run(const QStringList &args)
    {
        QProcess process;
        process.setWorkingDirectory(m_dir.path());
        process.start(QStringLiteral(TARVEX_ROOT_DIR "/bin/mccomp"), args);
        process.waitForFinished(60000);
        ProgramRun r;
        r.status = process.exitStatus() == QProcess::NormalExit ? process.exitCode() : -1;
        r.out = process.readAllStandardOutput().toStdString();
        // The program names itself as typed; a build types "mccomp".
        r.err = process.readAllStandardError().replace(TARVEX_ROOT_DIR "/bin/mccomp", "mccomp").toStdString();
        m_allErrors += r.err;
        return r;
    }
    void write(const QString &name, const QByteArray &text)
    {
        QFile file(m_dir.filePath(name));
        file.open(QIODevice::WriteOnly);
        file.write(text);
    }
    std::string read(const QString &name)
    {
        QFile file(m_dir.filePath(name));
        file.open(QIODevice::ReadOnly);
        return file.readAll().toStdString();
    }

    QTemporaryDir m_dir;
    std::string m_allErrors;
};

// The release text carries the build stamp and number, which the build decides.
const std::string banner = "Tarvex for MSP430 C Compiler - Release " + releaseText() + "\n";

TEST_F(Mccomp, NoArgumentsPrintsBannerAndUsage)
{
    const ProgramRun r = run({});
    EXPECT_EQ(r.status, 0);
    EXPECT_EQ(r.err.rfind(banner, 0), 0u) << r.err;
    const std::size_t usage = r.err.find("\n\nUsage: mccomp [-options] <file>\n\n-ansi ");
    ASSERT_NE(usage, std::string::npos) << r.err;
    const std::string tail = r.err.substr(usage + 2);
    EXPECT_EQ(std::count(tail.begin(), tail.end(), '\n'), 16) << "15 lines and one empty line";
    EXPECT_NE(tail.find("\n-we         treat warnings as errors\n"), std::string::npos);
}

TEST_F(Mccomp, VersionShowsTheBuildTime)
{
    const ProgramRun r = run({"-V"});
    EXPECT_EQ(r.status, 0);
    EXPECT_EQ(r.err.rfind(banner, 0), 0u);
    static const QRegularExpression release(
        QStringLiteral("\n\nRelease build on [A-Z][a-z]{2} [ 1-3][0-9] [0-9]{4} at [0-9]{2}:[0-9]{2}:[0-9]{2}\n$"));
    EXPECT_TRUE(release.match(QString::fromStdString(r.err)).hasMatch()) << r.err;
}

TEST_F(Mccomp, InputWithoutOutputFails)
{
    write("t.c", "int x;\n");
    for (const QStringList &args : {QStringList {"t.c"}, QStringList {"-e", "t.c"}}) {
        const ProgramRun r = run(args);
        EXPECT_EQ(r.status, 1);
        EXPECT_EQ(r.err, "mccomp: error: no output file\n");
    }
    const ProgramRun none = run({"-w"});
    EXPECT_EQ(none.status, 1);
    EXPECT_EQ(none.err, "mccomp: error: no input file\n");
}

TEST_F(Mccomp, PreprocessToStandardOutput)
{
    write("t.c", "#define N 4\nint a[N];\n");
    const ProgramRun r = run({"-e", "t.c", "-o", "ignored.i"});
    EXPECT_EQ(r.status, 0) << r.err;
    EXPECT_EQ(r.out, "#line 1 \"t.c\"\n\nint a[4];\n");
    EXPECT_FALSE(QFile::exists(m_dir.filePath("ignored.i")));
}

TEST_F(Mccomp, PreprocessToFileWinsOverStandardOutput)
{
    write("t.c", "X\n");
    const ProgramRun r = run({"-e", "-E", "-DX=done", "t.c", "-o", "t.i"});
    EXPECT_EQ(r.status, 0) << r.err;
    EXPECT_EQ(r.out, "");
    EXPECT_EQ(read("t.i"), "#line 1 \"t.c\"\ndone\n");
}

TEST_F(Mccomp, UnwritableOutputIsReportedWithoutProgramName)
{
    write("t.c", "x\n");
    const ProgramRun r = run({"-E", "t.c", "-o", "no/such/dir/t.i"});
    EXPECT_EQ(r.status, 1);
    EXPECT_EQ(r.err, "Can't open no/such/dir/t.i for writing: No such file or directory\n");
}

TEST_F(Mccomp, UnknownOptionsAreCountedAndPreprocessingStillRuns)
{
    write("t.c", "#error kept\n");
    const ProgramRun r = run({"-zz", "-E", "t.c", "-Rc,", "-o", "t.i", "-o"});
    EXPECT_EQ(r.status, 1);
    EXPECT_EQ(r.err, "mccomp: error: unknown option: -zz\n"
                     "mccomp: error: unknown option: -Rc,\n"
                     "mccomp: error: unknown option: -o\n"
                     "t.c(1): error E1023: #error kept\n");
    EXPECT_FALSE(QFile::exists(m_dir.filePath("t.i"))) << "nothing is written after errors";
}

TEST_F(Mccomp, TargetAndOptimisationOptionsAreAccepted)
{
    write("t.c", "x\n");
    const ProgramRun r = run({"-O", "-O2", "-O+", "-Ox", "-Orl", "-mcpux", "-m64k", "-Zregalloc", "-g",
                       "-g0", "-ansi", "-fna", "-fwc", "-Rc,TEXT", "-w", "-we", "-Iinc", "-Jsys",
                       "-E", "t.c", "-o", "t.i"});
    EXPECT_EQ(r.status, 0) << r.err;
    EXPECT_EQ(r.err, "");
}

TEST_F(Mccomp, LastInputFileWins)
{
    write("a.c", "from_a\n");
    write("b.c", "from_b\n");
    const ProgramRun r = run({"-e", "a.c", "b.c", "-o", "x"});
    EXPECT_EQ(r.out, "#line 1 \"b.c\"\nfrom_b\n");
}

TEST_F(Mccomp, FatalConditionsEndWithStatusTen)
{
    write("t.c", "x\n");
    const ProgramRun d = run({"-D=1", "-e", "t.c", "-o", "x"});
    EXPECT_EQ(d.status, 10);
    EXPECT_EQ(d.err, "mccomp: fatal: illegal -D or -U argument =1\n");

    std::string nested;
    for (int i = 0; i < 32; ++i)
        nested += "#if 1\n";
    write("deep.c", QByteArray::fromStdString(nested));
    EXPECT_EQ(run({"-e", "deep.c", "-o", "x"}).status, 10);

    write("str.c", "\"open");
    const ProgramRun s = run({"-e", "str.c", "-o", "x"});
    EXPECT_EQ(s.status, 10);
    EXPECT_EQ(s.err, "str.c(1): fatal: end of file in string or character constant\n");
}

TEST_F(Mccomp, ExceptionsAreFatalEvenWithoutCountedErrors)
{
    QByteArray line;
    for (int i = 0; i < 30000; ++i)
        line += "abcdefg \\\n";
    write("long.c", line + "\n");
    const ProgramRun r = run({"-e", "long.c", "-o", "x"});
    EXPECT_EQ(r.status, 10);
    EXPECT_EQ(r.err, "mccomp: fatal: fatal error: input buffer overflow\n");
}

TEST_F(Mccomp, MissingInputFileFailsWithStatusOne)
{
    const ProgramRun r = run({"-e", "gone.c", "-o", "x"});
    EXPECT_EQ(r.status, 1);
    EXPECT_EQ(r.err, "mccomp: fatal: can't open input file 'gone.c'\n");
}

TEST_F(Mccomp, CompilationWritesAnObjectOnlyWithoutErrors)
{
    write("t.c", "int x;\n");
    ProgramRun r = run({"t.c", "-o", "t.kxo"});
    EXPECT_EQ(r.status, 0);
    EXPECT_TRUE(QFile::exists(m_dir.filePath("t.kxo")));
    write("e.c", "int f( {\n");
    r = run({"e.c", "-o", "e.kxo"});
    EXPECT_EQ(r.status, 1);
    EXPECT_FALSE(QFile::exists(m_dir.filePath("e.kxo")));
}

// Every line mccomp writes must be one the build log's parser recognises as a diagnostic.
TEST_F(Mccomp, EveryDiagnosticLineIsRecognisedByTheBuildLog)
{
    write("h.h", "#warning in header\n#if\n#endif\n");
    write("t.c", "#include \"h.h\"\n#remark r\n#error e\n\"x\n#define f(a) a\nf(1,2)\n");
    run({"-I", "-zz", "-E", "t.c", "-o", "t.i"});
    run({"-D=", "-e", "t.c", "-o", "x"});
    run({"-e", "gone.c", "-o", "x"});
    run({"t.c"});
    ASSERT_FALSE(m_allErrors.empty());
    for (const QString &line : QString::fromStdString(m_allErrors).split('\n', Qt::SkipEmptyParts)) {
        QString word;
        for (const char *w : {"note", "warning", "error", "fatal"})
            if (line.contains(QStringLiteral(": ") + w)) {
                word = w;
                break;
            }
        ASSERT_FALSE(word.isEmpty()) << line.toStdString();
        const QRegularExpression placed(QStringLiteral("(.*)\\((\\d+)\\): ") + word + QStringLiteral(".*:\\s(.+$)"));
        const QRegularExpression bare(QStringLiteral(": ") + word + QStringLiteral(":\\s(.+$)"));
        const QRegularExpressionMatch m = bare.match(line);
        EXPECT_TRUE(placed.match(line).hasMatch() || (m.hasMatch() && m.capturedStart() > 0))
            << line.toStdString();
    }
}

} // namespace

namespace {

// The memory-model and CPU options define the CPU macros before the source is read.
TEST_F(Mccomp, TargetOptionsDefineTheCpuMacros)
{
    write("t.c", "CPU __MSP430_CPU CPUX __MSP430_CPUX BITS __MSP430_CODE_ADDRESS_BITS\n");
    const ProgramRun plain = run({"-e", "t.c", "-o", "x"});
    EXPECT_NE(plain.out.find("CPU __MSP430_CPU CPUX __MSP430_CPUX BITS __MSP430_CODE_ADDRESS_BITS"),
              std::string::npos)
        << plain.out;
    const ProgramRun cpux = run({"-mcpux", "-e", "t.c", "-o", "x"});
    EXPECT_NE(cpux.out.find("CPU __MSP430_CPU CPUX 1 BITS 20"), std::string::npos) << cpux.out;
    const ProgramRun small = run({"-mcpux", "-m64k", "-e", "t.c", "-o", "x"});
    EXPECT_NE(small.out.find("CPUX 1 BITS 16"), std::string::npos) << small.out;
    const ProgramRun base = run({"-m1m", "-e", "t.c", "-o", "x"});
    EXPECT_NE(base.out.find("CPU 1 CPUX __MSP430_CPUX BITS 16"), std::string::npos) << base.out;
}

// An output named like the source or one of its headers (by any spelling or link) is
// refused before anything is written, so the input survives; -e writes no file and may.
TEST_F(Mccomp, OutputThatWouldOverwriteAnInputIsRefused)
{
    const QByteArray source = "#include \"h.h\"\nint x = N;\n";
    const struct {
        QStringList args;
        const char *clash;
    } cases[] = {
        {{"t.c", "-o", "t.c"}, "t.c"},
        {{"t.c", "-o", "./t.c"}, "t.c"},
        {{"t.c", "-o", "link.c"}, "t.c"},
        {{"-E", "t.c", "-o", "t.c"}, "t.c"},
        {{"t.c", "-o", "h.h"}, "h.h"},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.args.join(' ').toStdString());
        write("t.c", source);
        write("h.h", "#define N 1\n");
        QFile::remove(m_dir.filePath("link.c"));
        QFile::link(m_dir.filePath("t.c"), m_dir.filePath("link.c"));
        const ProgramRun r = run(QStringList{"-I."} + c.args);
        EXPECT_EQ(r.status, 1);
        EXPECT_NE(r.err.find("error: output file " + c.args.last().toStdString() + " would overwrite input file "),
                  std::string::npos)
            << r.err;
        EXPECT_EQ(read("t.c"), source.toStdString());
        EXPECT_EQ(read("h.h"), "#define N 1\n");
    }
    const ProgramRun r = run({"-I.", "-e", "t.c", "-o", "t.c"});
    EXPECT_EQ(r.status, 0) << r.err;
    EXPECT_EQ(read("t.c"), source.toStdString());
}

// A function defined again and again is reported once per extra definition, against the
// definition before it, not once for every earlier one.
TEST_F(Mccomp, RedefinitionIsReportedOnce)
{
    QByteArray text;
    for (int i = 0; i < 5; ++i)
        text += "void f(void) {}\n";
    write("t.c", text);
    const ProgramRun r = run({"t.c", "-o", "t.kxo"});
    EXPECT_EQ(r.status, 1);
    std::string expected;
    for (int line = 2; line <= 5; ++line)
        expected += "t.c(" + std::to_string(line) + "): error E2008: redefinition of 'f'...\nt.c(" +
                    std::to_string(line - 1) + "): error E2009: ...'f' previously defined here\n";
    EXPECT_EQ(r.err, expected);
}

// A unit full of errors stops after a hundred of them, with a message that says why.
TEST_F(Mccomp, TooManyErrorsEndTheRun)
{
    QByteArray text;
    for (int i = 0; i < 300; ++i)
        text += "int v" + QByteArray::number(i) + " = undeclared" + QByteArray::number(i) + ";\n";
    write("t.c", text);
    const ProgramRun r = run({"t.c", "-o", "t.kxo"});
    EXPECT_EQ(r.status, 10);
    EXPECT_EQ(std::count(r.err.begin(), r.err.end(), '\n'), 101) << r.err;
    EXPECT_TRUE(r.err.ends_with("mccomp: fatal: too many errors\n")) << r.err;
    EXPECT_FALSE(QFile::exists(m_dir.filePath("t.kxo")));
}

} // namespace

// A vector is a word: an odd offset, from the function's list or from the vector pragma, is
// refused with the offset named, and no object is written; even offsets build.
TEST_F(Mccomp, OddInterruptVectorOffsetsAreRefused)
{
    write("t.c", "int x;\n"
                 "void f(void) __interrupt[9] { x = 1; }\n"
                 "#pragma vector=5\n"
                 "__interrupt void g(void) { x = 2; }\n"
                 "void h(void) __interrupt[2, 7] { x = 3; }\n");
    const ProgramRun r = run({"t.c", "-o", "t.kxo"});
    EXPECT_EQ(r.status, 1);
    const std::string text = "is odd: a vector is a word at an even offset\n";
    EXPECT_EQ(r.err, "t.c(2): error E8013: interrupt vector offset 9 " + text +
                         "t.c(4): error E8013: interrupt vector offset 5 " + text +
                         "t.c(5): error E8013: interrupt vector offset 7 " + text);
    EXPECT_FALSE(QFile::exists(m_dir.filePath("t.kxo")));
    write("u.c", "int x;\nvoid f(void) __interrupt[26] { x = 1; }\n#pragma vector=4\n__interrupt void g(void) { }\n");
    const ProgramRun even = run({"u.c", "-o", "u.kxo"});
    EXPECT_EQ(even.status, 0) << even.err;
    EXPECT_TRUE(QFile::exists(m_dir.filePath("u.kxo")));
}
