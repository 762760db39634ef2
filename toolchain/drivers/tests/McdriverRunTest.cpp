// mcdriver run as a program over stub translators: the command lines it builds, the files it
// leaves and removes, its exit status, how it relays tool output and how it takes a break.
#include "McdriverFixture.h"

#include <QElapsedTimer>
#include <QRandomGenerator>
#include <QRegularExpression>
#include <QThread>

#include <csignal>

namespace mcdrivertest {
namespace {

List concat(std::initializer_list<List> parts)
{
    List all;
    for (const List &part : parts)
        all.insert(all.end(), part.begin(), part.end());
    return all;
}

List stderrLines(const RunResult &r)
{
    List lines;
    for (const QByteArray &line : r.err.split('\n'))
        lines.push_back(line.toStdString());
    if (!lines.empty() && lines.back().empty())
        lines.pop_back();
    return lines;
}

std::string joined(const List &words)
{
    std::string line;
    for (const std::string &w : words)
        line += (line.empty() ? "" : " ") + (w.find(' ') != std::string::npos ? '"' + w + '"' : w);
    return line;
}

class McdriverRun : public McdriverFixture {};

TEST_F(McdriverRun, WithoutArgumentsOrWithHelpShowsTheUsage)
{
    for (const List &args : {List{}, List{"-help", "a.c"}}) {
        RunResult r = run(args);
        EXPECT_EQ(r.exitCode, 0);
        const List lines = stderrLines(r);
        ASSERT_GT(lines.size(), 5u);
        EXPECT_TRUE(QByteArray::fromStdString(lines[0]).startsWith("Tarvex for MSP430 Compiler Driver - Release"))
            << lines[0];
        EXPECT_NE(std::find(lines.begin(), lines.end(), "Usage: mcdriver [option | file]..."), lines.end());
        EXPECT_EQ(lines.back(), "-x type       subsequent files are considered to be of the type 'type'");
        for (const char *line : {"-mmcu=name    link for the device 'name' (default MSP430F449)",
                                 "-msd          treat double as float (4 bytes); without it double has 8 bytes"})
            EXPECT_NE(std::find(lines.begin(), lines.end(), line), lines.end()) << line;
        EXPECT_TRUE(calls().empty());
    }
}

TEST_F(McdriverRun, VerboseLinkRunsEachToolAndRemovesTheTemporaryObjects)
{
    touch({"main.c", "util.s"});
    RunResult r = run({"-v", "-o", "app", "main.c", "util.s"});
    ASSERT_EQ(r.exitCode, 0) << r.errText();

    const std::vector<ToolCall> c = calls();
    ASSERT_EQ(c.size(), 3u) << r.errText();
    const std::string tempStem = tmp().toStdString() + "/mcdriver" + std::to_string(r.pid);
    const std::string obj0 = tempStem + "0.kxo", obj1 = tempStem + "1.kxo";
    const List includes = {"-I.", "-J" + root() + "include"};
    const List systemFirst = {"-J" + root() + "include", "-I."};

    EXPECT_EQ(c[0].program, tool("mccomp"));
    EXPECT_EQ(c[0].args, concat({includes, kPredefinedMacros, {"main.c", "-o", obj0}}));
    EXPECT_EQ(c[1].program, tool("has"));
    EXPECT_EQ(c[1].args, concat({systemFirst, kPredefinedMacros, {"util.s", "-o", obj1}}));
    EXPECT_EQ(c[2].program, tool("mclink"));
    EXPECT_EQ(c[2].args, concat({{root() + "lib/crt0.kxo", "-L" + root() + "lib", "-Fkxx", obj0, obj1},
                                 deviceWords(), {"-o", "app"}}));
    // The temporary objects were there before the tools ran, private to the user.
    EXPECT_EQ(c[0].outputMode, "600");
    EXPECT_EQ(c[1].outputMode, "600");

    EXPECT_EQ(stderrLines(r), (List{joined(concat({{tool("mccomp")}, c[0].args})),
                                    joined(concat({{tool("has")}, c[1].args})),
                                    joined(concat({{tool("mclink")}, c[2].args})),
                                    "del " + obj0, "del " + obj1}));
    EXPECT_TRUE(tempFiles().isEmpty()) << tempFiles().join(' ').toStdString();
    EXPECT_EQ(readFile(work("app")), "output of mclink\n");
}

struct LinkCase {
    const char *name;
    List args;
    List expectedStart;  // the link arguments up to the objects
    std::string output;
};

class McdriverLink : public McdriverFixture, public ::testing::WithParamInterface<LinkCase> {};

TEST_P(McdriverLink, ChoosesStartupFormatAndOutputName)
{
    touch({"main.c", "x.kxo", "lib.a"});
    RunResult r = run(GetParam().args);
    ASSERT_EQ(r.exitCode, 0) << r.errText();
    const std::vector<ToolCall> c = calls();
    ASSERT_FALSE(c.empty());
    const List &link = c.back().args;
    ASSERT_GE(link.size(), GetParam().expectedStart.size() + 2);
    List start;
    for (const std::string &arg : GetParam().expectedStart)
        start.push_back(QString::fromStdString(arg).replace("<root>", m_root).toStdString());
    EXPECT_EQ(List(link.begin(), link.begin() + long(start.size())), start);
    EXPECT_EQ(link[link.size() - 2], "-o");
    EXPECT_EQ(link.back(), GetParam().output);
}

INSTANTIATE_TEST_SUITE_P(Names, McdriverLink, ::testing::Values(
    LinkCase{"DefaultFormat", {"main.c"}, {"<root>lib/crt0.kxo", "-L<root>lib", "-Fkxx"}, "main.kxx"},
    LinkCase{"HexFormat", {"-Fhex", "main.c"}, {"<root>lib/crt0.kxo", "-L<root>lib", "-Fhex"}, "main.hex"},
    LinkCase{"ObjectNamesTheOutput", {"x.kxo"}, {"<root>lib/crt0.kxo"}, "x.kxx"},
    LinkCase{"UnknownKindNamesNothing", {"lib.a"}, {"<root>lib/crt0.kxo"}, "a.kxx"},
    LinkCase{"NoStartup", {"-s-", "-Mmap", "main.c"}, {"-L<root>lib", "-Mmap", "-Fkxx"}, "main.kxx"},
    LinkCase{"OtherStartup", {"-sboot", "main.c"}, {"<root>lib/boot.kxo", "-L<root>lib"}, "main.kxx"},
    LinkCase{"Relocatable", {"-r", "main.c"}, {"-L<root>lib", "-r", "-Fkxx"}, "main.kxx"}),
    [](const ::testing::TestParamInfo<LinkCase> &info) { return info.param.name; });

TEST_F(McdriverRun, LinkerChosenWithXAndObjectsPassedOnce)
{
    touch({"a.c", "a.kxo"});
    const std::string linker = base("mylinker").toStdString();
    RunResult r = run({"-Xl," + linker, "-o", "app", "a.c", "a.kxo", "a.kxo"});
    ASSERT_EQ(r.exitCode, 0) << r.errText();
    const std::vector<ToolCall> c = calls();
    ASSERT_EQ(c.size(), 2u);
    EXPECT_EQ(c[1].program, linker);
    const List &args = c[1].args;
    EXPECT_EQ(std::count(args.begin(), args.end(), "a.kxo"), 1);
    EXPECT_EQ(args[args.size() - 4 - deviceWords().size()], c[0].args.back())
        << "the temporary object of a.c comes first";
}

TEST_F(McdriverRun, CompileOnlyWritesObjectsHereAndDropsAConflictingOutputName)
{
    touch({"a.c", "b.s"});
    RunResult r = run({"-c", "-o", "x.kxo", "a.c", "b.s"});
    EXPECT_EQ(r.exitCode, 0) << r.errText();
    EXPECT_TRUE(r.err.contains(": warning: -o x.kxo ignored: conflicts with -c\n")) << r.errText();
    std::vector<ToolCall> c = calls();
    ASSERT_EQ(c.size(), 2u);
    EXPECT_EQ(c[0].args.back(), "a.kxo");
    EXPECT_EQ(c[1].args.back(), "b.kxo");
    EXPECT_EQ(readFile(work("a.kxo")), "output of mccomp\n");
    EXPECT_EQ(readFile(work("b.kxo")), "output of has\n");
    EXPECT_FALSE(QFile::exists(work("x.kxo")));

    QFile::remove(logPath());
    r = run({"-c", "-o", "x.kxo", "a.c"});
    EXPECT_EQ(r.exitCode, 0) << r.errText();
    EXPECT_TRUE(r.err.isEmpty()) << r.errText();
    c = calls();
    ASSERT_EQ(c.size(), 1u);
    EXPECT_EQ(readFile(work("x.kxo")), "output of mccomp\n");
}

// -E preprocesses the C sources only, to standard output (or to the -o file), and writes no
// object: an object of the same name stays as it was.
TEST_F(McdriverRun, PreprocessOnlyWritesNoObject)
{
    touch({"a.c", "b.s", "a.kxo"});
    RunResult r = run({"-E", "a.c", "b.s"});
    ASSERT_EQ(r.exitCode, 0) << r.errText();
    std::vector<ToolCall> c = calls();
    ASSERT_EQ(c.size(), 1u);
    EXPECT_EQ(c[0].program, tool("mccomp"));
    EXPECT_EQ(List(c[0].args.end() - 4, c[0].args.end()), (List{"-e", "a.c", "-o", "/dev/null"}));
    EXPECT_EQ(readFile(work("a.kxo")), "source\n");

    QFile::remove(logPath());
    r = run({"-E", "-o", "a.i", "a.c"});
    ASSERT_EQ(r.exitCode, 0) << r.errText();
    c = calls();
    ASSERT_EQ(c.size(), 1u);
    EXPECT_EQ(List(c[0].args.end() - 4, c[0].args.end()), (List{"-E", "a.c", "-o", "a.i"}));
}

TEST_F(McdriverRun, ArchiveRunsTheInstalledArchiver)
{
    touch({"a.c", "b.c"});
    RunResult r = run({"-ar", "-o", "lib.kxa", "a.c", "b.c"});
    ASSERT_EQ(r.exitCode, 0) << r.errText();
    const std::vector<ToolCall> c = calls();
    ASSERT_EQ(c.size(), 3u);
    EXPECT_EQ(c[2].program, tool("mcarch"));
    EXPECT_EQ(c[2].args, (List{"-c", "lib.kxa", c[0].args.back(), c[1].args.back()}));

    QFile::remove(logPath());
    r = run({"-ar", "a.c"});
    EXPECT_EQ(r.exitCode, 1);
    EXPECT_TRUE(r.err.endsWith(": error: -o option required with -ar\n")) << r.errText();
    EXPECT_EQ(calls().size(), 1u) << "compiled, but nothing archived";
    EXPECT_TRUE(tempFiles().isEmpty());
}

TEST_F(McdriverRun, MissingInputIsAnErrorUnlessOnlyShowing)
{
    RunResult r = run({"-o", "app", "missing.c"});
    EXPECT_EQ(r.exitCode, 1);
    EXPECT_TRUE(r.err.endsWith(": error: can't find 'missing.c'\n")) << r.errText();
    EXPECT_TRUE(calls().empty());

    r = run({"-n", "-v", "-o", "app", "missing.c"});
    EXPECT_EQ(r.exitCode, 0) << r.errText();
    EXPECT_TRUE(calls().empty());
    EXPECT_TRUE(tempFiles().isEmpty()) << "show only makes no files";
    const List lines = stderrLines(r);
    ASSERT_EQ(lines.size(), 3u) << r.errText();
    EXPECT_TRUE(QByteArray::fromStdString(lines[0]).startsWith(QByteArray::fromStdString(tool("mccomp") + " -I.")));
    EXPECT_TRUE(QByteArray::fromStdString(lines[1]).startsWith(QByteArray::fromStdString(tool("mclink") + ' ')));
    EXPECT_EQ(lines[2].substr(0, 4), "del ");
}

// A source that cannot be found fails the run before the link, which could only report the
// missing file's symbols as undefined; the other sources are still compiled, for their
// diagnostics.
TEST_F(McdriverRun, MissingInputBesideOthersPreventsTheLink)
{
    touch({"b.c"});
    RunResult r = run({"-o", "app", "missing.c", "b.c"});
    EXPECT_EQ(r.exitCode, 1);
    EXPECT_TRUE(r.err.endsWith(": error: can't find 'missing.c'\n")) << r.errText();
    const std::vector<ToolCall> c = calls();
    ASSERT_EQ(c.size(), 1u) << "b.c compiled, nothing linked";
    EXPECT_EQ(c[0].program, tool("mccomp"));
    EXPECT_TRUE(tempFiles().isEmpty());
}

// -mmcu= names a device in any letter case; the installed map is found in its own spelling.
TEST_F(McdriverRun, DeviceNamesIgnoreLetterCase)
{
    touch({"a.c"});
    for (const char *device : {"-mmcu=msp430f449", "-mmcu=MSP430F449", "-mmcu=Msp430F449"}) {
        SCOPED_TRACE(device);
        QFile::remove(logPath());
        RunResult r = run({device, "-o", "app", "a.c"});
        ASSERT_EQ(r.exitCode, 0) << r.errText();
        const std::vector<ToolCall> c = calls();
        ASSERT_EQ(c.size(), 2u);
        EXPECT_EQ(c[1].program, tool("mclink"));
        const List words = deviceWords();
        ASSERT_GE(c[1].args.size(), words.size() + 2);
        EXPECT_EQ(List(c[1].args.end() - 2 - std::ptrdiff_t(words.size()), c[1].args.end() - 2), words);
    }
    RunResult unknown = run({"-mmcu=msp430f194", "-o", "app", "a.c"});
    EXPECT_EQ(unknown.exitCode, 1);
    EXPECT_NE(unknown.errText().find("no memory map " + root() + "targets/msp430/msp430f194.xml for the device msp430f194"),
              std::string::npos)
        << unknown.errText();
}

TEST_F(McdriverRun, OptionsWithoutFilesFailTheRun)
{
    for (const List &args : {List{"-o", "app"}, List{"-E"}, List{"-v", "-c"}}) {
        RunResult r = run(args);
        EXPECT_EQ(r.exitCode, 1);
        EXPECT_TRUE(r.err.endsWith(": error: no input files\n")) << r.errText();
        EXPECT_TRUE(calls().empty());
    }
    RunResult version = run({"-V"});
    EXPECT_EQ(version.exitCode, 0) << version.errText();
}

TEST_F(McdriverRun, UnknownOptionFailsTheRun)
{
    touch({"a.c"});
    RunResult r = run({"-q", "-c", "a.c"});
    EXPECT_EQ(r.exitCode, 1);
    EXPECT_TRUE(r.err.endsWith(": error: unrecognised option -q\n")) << r.errText();
}

TEST_F(McdriverRun, TemporaryDirectoryLosesItsTrailingSlashes)
{
    setEnv("TMP", tmp() + "//");
    RunResult r = run({"-n", "-v", "-o", "app", "a.c"});
    ASSERT_EQ(r.exitCode, 0) << r.errText();
    EXPECT_EQ(stderrLines(r).back(), "del " + tmp().toStdString() + "/mcdriver" + std::to_string(r.pid) + "0.kxo");
}

TEST_F(McdriverRun, FailingToolStillCompilesTheRestButPreventsTheLink)
{
    touch({"a.c", "b.c"});
    setEnv("STUB_FAIL_INPUT", "a.c");
    RunResult r = run({"-o", "app", "a.c", "b.c"});
    EXPECT_EQ(r.exitCode, 1);
    EXPECT_EQ(r.err, "a.c(1): error: stub refuses it\n");
    const std::vector<ToolCall> c = calls();
    ASSERT_EQ(c.size(), 2u);
    EXPECT_EQ(c[1].args[c[1].args.size() - 3], "b.c");
    EXPECT_TRUE(tempFiles().isEmpty());
}

TEST_F(McdriverRun, ToolThatCannotStartGivesTheSystemMessage)
{
    touch({"a.c"});
    RunResult r = run({"-Xc,/nonexistent/cc", "-o", "app", "a.c"});
    EXPECT_EQ(r.exitCode, 1);
    EXPECT_EQ(r.err, (m_driver + ": No such file or directory\n").toUtf8());
    EXPECT_TRUE(calls().empty());
}

TEST_F(McdriverRun, DebugMacrosAndPassThroughReachEachToolOnce)
{
    touch({"a.c", "u.s"});
    RunResult r = run({"-g", "-g", "-D-", "-DX", "-I-", "-Iinc", "-Wl,-Map,out", "-o", "app", "a.c", "u.s"});
    ASSERT_EQ(r.exitCode, 0) << r.errText();
    const std::vector<ToolCall> c = calls();
    ASSERT_EQ(c.size(), 3u);
    EXPECT_EQ(c[0].args, (List{"-g", "-Iinc", "-DX", "a.c", "-o", c[0].args.back()}));
    EXPECT_EQ(c[1].args, (List{"-Iinc", "-g", "-DX", "u.s", "-o", c[1].args.back()}));
    EXPECT_EQ(List(c[2].args.begin(), c[2].args.begin() + 4),
              (List{root() + "lib/crt0.kxo", "-L" + root() + "lib", "-g", "-Map,out"}));
}

TEST_F(McdriverRun, JavaSourcesGoThroughJavacAndTheClassTranslator)
{
    touch({"a.txt"});
    RunResult r = run({"-x", "Java", "-o", "app", "a.txt"});
    ASSERT_EQ(r.exitCode, 0) << r.errText();
    const std::vector<ToolCall> c = calls();
    ASSERT_EQ(c.size(), 3u);
    const List classPath = {"-classpath", root() + "lib/libj.jar:."};
    EXPECT_EQ(c[0].program, base("path/javac").toStdString()) << "javac comes from the search path";
    EXPECT_EQ(c[0].args, concat({classPath, {"a.txt"}}));
    EXPECT_EQ(c[1].program, tool("mcjava"));
    EXPECT_EQ(c[1].args, concat({classPath, {"a.class", "-o", c[1].args.back()}}));
    EXPECT_TRUE(QFile::exists(work("a.class"))) << "the class file is kept";
}

TEST_F(McdriverRun, RelaysLargeOutputUnchangedOnBothStreams)
{
    // Random bytes, so nothing may be taken for a line end or a terminator on the way.
    QByteArray small(100 * 1024, '\0');
    QRandomGenerator generator(20261216);
    for (char &byte : small)
        byte = char(generator.bounded(256));
    writeFile(base("small.bin"), small);
    touch({"a.c"});
    setEnv("STUB_STDERR_FILE", base("small.bin"));
    RunResult r = run({"-c", "a.c"});
    EXPECT_EQ(r.exitCode, 0);
    EXPECT_TRUE(r.out.isEmpty());
    EXPECT_TRUE(r.err == small) << "stderr holds " << r.err.size() << " bytes";

    // Both streams at once, each far beyond a pipe's capacity: neither may block the other.
    QByteArray big;
    big.reserve(10 * 1024 * 1024);
    while (big.size() < 10 * 1024 * 1024)
        big += small;
    writeFile(base("big.bin"), big);
    m_extraEnvironment.clear();
    setEnv("STUB_BOTH_FILE", base("big.bin"));
    r = run({"-c", "a.c"});
    EXPECT_EQ(r.exitCode, 0);
    EXPECT_TRUE(r.out == big) << "stdout holds " << r.out.size() << " bytes";
    EXPECT_TRUE(r.err == big) << "stderr holds " << r.err.size() << " bytes";
}

TEST_F(McdriverRun, ArgumentsWithBlanksStayWhole)
{
    touch({"a.c"});
    RunResult r = run({"-v", "-DNAME=a b", "-c", "a.c"});
    ASSERT_EQ(r.exitCode, 0) << r.errText();
    const std::vector<ToolCall> c = calls();
    ASSERT_EQ(c.size(), 1u);
    EXPECT_EQ(c[0].args[c[0].args.size() - 4], "-DNAME=a b");
    EXPECT_TRUE(r.err.contains(" \"-DNAME=a b\" a.c -o a.kxo\n")) << r.errText();
}

class McdriverInstalledWithBlank : public McdriverFixture {
protected:
    QString installationName() const override { return QStringLiteral("my tools"); }
};

TEST_F(McdriverInstalledWithBlank, FindsItsToolsAndQuotesThemWhenShown)
{
    touch({"a.c"});
    RunResult r = run({"-v", "-o", "app", "a.c"});
    ASSERT_EQ(r.exitCode, 0) << r.errText();
    const std::vector<ToolCall> c = calls();
    ASSERT_EQ(c.size(), 2u);
    EXPECT_EQ(c[0].program, tool("mccomp"));
    EXPECT_EQ(c[0].args[1], "-J" + root() + "include");
    EXPECT_EQ(stderrLines(r).at(0).substr(0, tool("mccomp").size() + 3), '"' + tool("mccomp") + "\" ");
}

class McdriverBreak : public McdriverFixture, public ::testing::WithParamInterface<int> {};

TEST_P(McdriverBreak, RemovesTheTemporaryFilesAndFails)
{
    touch({"a.c"});
    setEnv("STUB_SLEEP_IN", "mclink");
    long stubPid = 0;
    RunResult r = run({"-v", "-o", "app", "a.c"}, [&](QProcess &process) {
        QElapsedTimer timer;
        timer.start();
        while (timer.elapsed() < 30000) {
            const std::vector<ToolCall> c = calls();
            if (c.size() == 2 && c[1].pid != 0) {
                stubPid = c[1].pid;
                break;
            }
            QThread::msleep(10);
        }
        ASSERT_EQ(tempFiles().size(), 1);
        ::kill(pid_t(process.processId()), GetParam());
    });
    if (stubPid > 0)
        ::kill(pid_t(stubPid), SIGKILL);
    ASSERT_NE(stubPid, 0) << "the linker stub never started";
    EXPECT_EQ(r.exitCode, 1);
    const std::vector<ToolCall> c = calls();
    const std::string object = c[0].args.back();
    EXPECT_TRUE(r.err.endsWith(("\nUSER BREAK\ndel " + object + "\n").c_str())) << r.errText();
    EXPECT_TRUE(tempFiles().isEmpty());
}

INSTANTIATE_TEST_SUITE_P(Signals, McdriverBreak, ::testing::Values(SIGINT, SIGTERM));

} // namespace
} // namespace mcdrivertest
