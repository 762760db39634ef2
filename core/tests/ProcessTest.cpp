// Child processes as the build engine uses them: real children (sh, printf, sleep), redirections
// into real files, captured lines, exit codes, and children started without waiting.
#include "core/Process.h"
#include "core/QTxProcess.h"

#include <QTemporaryDir>
#include <cerrno>
#include <chrono>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <gtest/gtest.h>
#include <map>
#include <optional>
#include <poll.h>
#include <sstream>
#include <thread>
#include <unistd.h>

namespace fs = std::filesystem;
using Lines = std::vector<std::string>;

namespace {

class LineRecorder : public Process {
public:
    Lines out, err;
    int idleCalls = 0;

protected:
    void handleOutputLine(bool fromStdout, const char *line) override
    {
        (fromStdout ? out : err).push_back(line);
    }
    void idle() override { ++idleCalls; }
};

std::optional<std::string> readFile(const fs::path &path)
{
    std::ifstream in(path, std::ios::binary);
    if (!in)
        return std::nullopt;
    std::ostringstream text;
    text << in.rdbuf();
    return text.str();
}

void writeProcessFile(const fs::path &path, const std::string &text)
{
    std::ofstream(path, std::ios::binary) << text;
}

// Polls a child started without waiting until it ends; fails the test after 10 s.
// A search path of system folders only, for the cases that look for a program that is nowhere:
// a folder of the caller's path that this user may not search (another user's home, as in a
// root shell's path) makes the search end in EACCES rather than ENOENT.
class SystemSearchPath {
public:
    SystemSearchPath()
    {
        if (const char *path = std::getenv("PATH"))
            saved = path;
        ::setenv("PATH", "/usr/bin:/bin", 1);
    }
    ~SystemSearchPath()
    {
        if (saved)
            ::setenv("PATH", saved->c_str(), 1);
        else
            ::unsetenv("PATH");
    }

private:
    std::optional<std::string> saved;
};

int collect(Process &process)
{
    int code = -1;
    for (int i = 0; i < 10000 && process.isRunning(code); ++i)
        process.wait(1);
    EXPECT_FALSE(process.hasChild()) << "child did not end";
    return code;
}

} // namespace

// ---------------------------------------------------------------------------------------------
// The displayed command line.

struct CommandLineCase {
    Lines args;
    std::string workingDirectory;
    std::string expected;

    friend void PrintTo(const CommandLineCase &c, std::ostream *out) { *out << c.expected; }
};

class CommandLineText : public testing::TestWithParam<CommandLineCase> {};

TEST_P(CommandLineText, QuotesOnlyBlanksAndEscapesOnlyDoubleQuotes)
{
    EXPECT_EQ(commandLineText(GetParam().args, GetParam().workingDirectory), GetParam().expected);
}

INSTANTIATE_TEST_SUITE_P(Cases, CommandLineText, testing::Values(
    CommandLineCase{{"prog", "plain", "with blank", "q\"x"}, "", "prog plain \"with blank\" q\\\"x"},
    CommandLineCase{{"say \"hi\""}, "", "\"say \\\"hi\\\"\""},
    CommandLineCase{{"a\\b", "tab\there"}, "", "a\\b tab\there"},
    CommandLineCase{{"\"q b\""}, "", "\"\\\"q b\\\"\""},
    CommandLineCase{{"../bin/tool", "x"}, "/w/p", "/w/p/../bin/tool x"},
    CommandLineCase{{"../bin/tool", "x"}, "", "../bin/tool x"},
    CommandLineCase{{"bin/tool", "../x"}, "/w/p", "bin/tool ../x"},
    CommandLineCase{{}, "/w", ""}));

// ---------------------------------------------------------------------------------------------
// Redirections: every case runs a child that prints "O" plus its arguments to standard output
// and "E" to standard error, with relative file names in a scratch working directory.

struct RedirectionCase {
    const char *name;
    Lines words;                                            // appended to the child's command
    std::map<std::string, std::string> before;              // files present before the start
    std::map<std::string, std::optional<std::string>> after;  // nullopt: must not exist
    Lines out, err;                                         // lines that were captured instead

    friend void PrintTo(const RedirectionCase &c, std::ostream *out) { *out << c.name; }
};

class Redirection : public testing::TestWithParam<RedirectionCase> {};

TEST_P(Redirection, SendsStreamsToTheFirstTargetAndHidesTheWords)
{
    const RedirectionCase &c = GetParam();
    QTemporaryDir dir;
    ASSERT_TRUE(dir.isValid());
    const fs::path root = dir.path().toStdString();
    for (const auto &[file, text] : c.before)
        writeProcessFile(root / file, text);
    const fs::path cwdBefore = fs::current_path();

    Lines args = {"sh", "-c", "echo \"O$*\"; echo E >&2", "sh"};
    args.insert(args.end(), c.words.begin(), c.words.end());
    LineRecorder process;
    EXPECT_EQ(process.start(args, true, root.string(), true, true), 0);

    for (const auto &[file, text] : c.after) {
        EXPECT_EQ(readFile(root / file), text) << file;
        if (fs::path(file).is_relative()) {
            EXPECT_FALSE(fs::exists(cwdBefore / file)) << "opened relative to the caller: " << file;
        }
    }
    EXPECT_EQ(process.out, c.out);
    EXPECT_EQ(process.err, c.err);
    EXPECT_EQ(fs::current_path(), cwdBefore);
}

INSTANTIATE_TEST_SUITE_P(Cases, Redirection, testing::Values(
    RedirectionCase{"BothSeparately", {">", "o", "2>", "e"}, {{"o", "stale text\n"}},
                    {{"o", "O\n"}, {"e", "E\n"}}, {}, {}},
    RedirectionCase{"OneOnly", {"1>", "o"}, {}, {{"o", "O\n"}}, {}, {"E"}},
    RedirectionCase{"ErrorOnly", {"2>", "e"}, {}, {{"e", "E\n"}}, {"O"}, {}},
    RedirectionCase{"Both", {"&>", "b"}, {}, {{"b", "O\nE\n"}}, {}, {}},
    RedirectionCase{"BothThenSingle", {"&>", "b", ">", "o", "2>", "e"}, {},
                    {{"b", "O\nE\n"}, {"o", std::nullopt}, {"e", std::nullopt}}, {}, {}},
    RedirectionCase{"SingleThenBoth", {">", "o", "&>", "b"}, {},
                    {{"o", "O\n"}, {"b", std::nullopt}}, {}, {"E"}},
    RedirectionCase{"SingleBothError", {">", "o", "&>", "b", "2>", "e"}, {},
                    {{"o", "O\n"}, {"b", std::nullopt}, {"e", "E\n"}}, {}, {}},
    RedirectionCase{"FirstTargetWins", {">", "o", "1>>", "p"}, {}, {{"o", "O\n"}, {"p", std::nullopt}}, {}, {"E"}},
    RedirectionCase{"Append", {">>", "o"}, {{"o", "old\n"}}, {{"o", "old\nO\n"}}, {}, {"E"}},
    RedirectionCase{"AppendOne", {"1>>", "o"}, {{"o", "old\n"}}, {{"o", "old\nO\n"}}, {}, {"E"}},
    RedirectionCase{"AppendError", {"2>>", "e"}, {{"e", "old\n"}}, {{"e", "old\nE\n"}}, {"O"}, {}},
    RedirectionCase{"AppendBoth", {"&>>", "b"}, {{"b", "old\n"}}, {{"b", "old\nO\nE\n"}}, {}, {}},
    RedirectionCase{"LoneOperatorIsDropped", {">"}, {}, {}, {"O"}, {"E"}},
    RedirectionCase{"WordsBeforeStayAfterGo", {"kept", ">", "o", "stray"}, {}, {{"o", "Okept\n"}, {"stray", std::nullopt}}, {}, {"E"}},
    RedirectionCase{"UnknownOperatorEndsTheWords", {"x", "3>", "f", "more"}, {}, {{"f", std::nullopt}}, {"Ox"}, {"E"}},
    RedirectionCase{"UnopenableFileLeavesStream", {">", "missing/o", "2>", "e"}, {},
                    {{"e", "E\n"}}, {"O"}, {}},
    RedirectionCase{"UnopenableThenOpenable", {">", "missing/o", ">", "o"}, {}, {{"o", "O\n"}}, {}, {"E"}}),
    [](const testing::TestParamInfo<RedirectionCase> &info) { return std::string(info.param.name); });

TEST(Process, KeepsRedirectionOfAChildStartedWithoutWaitingUntilItEnds)
{
    QTemporaryDir dir;
    LineRecorder process;
    ASSERT_EQ(process.start({"sh", "-c", "sleep 0.2; echo late", ">", "o"}, false, dir.path().toStdString(), true, true), 0);
    EXPECT_EQ(collect(process), 0);
    EXPECT_EQ(readFile(fs::path(dir.path().toStdString()) / "o"), "late\n");
    EXPECT_TRUE(process.out.empty());
}

TEST(Process, RefusesAListOfOnlyRedirectionsWithoutTouchingTheFile)
{
    QTemporaryDir dir;
    const fs::path file = fs::path(dir.path().toStdString()) / "keep";
    writeProcessFile(file, "precious\n");
    LineRecorder process;
    EXPECT_EQ(process.start({">", "keep"}, true, dir.path().toStdString(), true, true), -1);
    EXPECT_EQ(process.start({}, true, "", true, true), -1);
    EXPECT_EQ(readFile(file), "precious\n");
}

// ---------------------------------------------------------------------------------------------
// Line capture.

struct CaptureCase {
    const char *name;
    Lines args;
    Lines out, err;

    friend void PrintTo(const CaptureCase &c, std::ostream *out) { *out << c.name; }
};

class Capture : public testing::TestWithParam<CaptureCase> {};

TEST_P(Capture, DeliversEveryLineOnce)
{
    LineRecorder process;
    EXPECT_EQ(process.start(GetParam().args, true, "", true, true), 0);
    EXPECT_EQ(process.out, GetParam().out);
    EXPECT_EQ(process.err, GetParam().err);
}

INSTANTIATE_TEST_SUITE_P(Cases, Capture, testing::Values(
    CaptureCase{"CrLf", {"printf", "a\\r\\nb\\n"}, {"a", "b"}, {}},
    CaptureCase{"LoneCrEndsALine", {"printf", "a\\rb\\n"}, {"a", "b"}, {}},
    CaptureCase{"CrCrLf", {"printf", "a\\r\\r\\nb"}, {"a", "", "b"}, {}},
    CaptureCase{"TrailingCr", {"printf", "a\\r"}, {"a"}, {}},
    CaptureCase{"ProgressLines", {"printf", "1%%\\r2%%\\r3%%\\rdone\\n"}, {"1%", "2%", "3%", "done"}, {}},
    CaptureCase{"MixedLineEnds", {"printf", "a\\nb\\rc\\r\\nd\\n\\re"}, {"a", "b", "c", "d", "", "e"}, {}},
    CaptureCase{"UnterminatedLast", {"printf", "x\\ny"}, {"x", "y"}, {}},
    CaptureCase{"NoLineEndAtAll", {"printf", "noend"}, {"noend"}, {}},
    CaptureCase{"EmptyLines", {"printf", "\\n\\n"}, {"", ""}, {}},
    CaptureCase{"Nothing", {"printf", ""}, {}, {}},
    CaptureCase{"StreamsApart", {"sh", "-c", "printf o; printf e >&2"}, {"o"}, {"e"}},
    // A CR LF split across two writes must still be one line end.
    CaptureCase{"CrLfAcrossWrites", {"sh", "-c", "printf 'a\\r'; sleep 0.1; printf '\\nb\\n'"}, {"a", "b"}, {}}),
    [](const testing::TestParamInfo<CaptureCase> &info) { return std::string(info.param.name); });

TEST(Process, CapturesLongLinesAndManyLinesWithoutLoss)
{
    LineRecorder process;
    ASSERT_EQ(process.start({"sh", "-c", "head -c 300000 /dev/zero | tr '\\0' x; echo; seq 1 100000"},
                            true, "", true, true), 0);
    ASSERT_EQ(process.out.size(), 100001u);
    EXPECT_EQ(process.out[0], std::string(300000, 'x'));
    for (size_t i = 1; i < process.out.size(); ++i)
        ASSERT_EQ(process.out[i], std::to_string(i));
}

TEST(Process, DeliversCompleteLinesWhileRunningAndTheRestAtTheEnd)
{
    QTemporaryDir dir;
    const fs::path go = fs::path(dir.path().toStdString()) / "go";
    LineRecorder process;
    ASSERT_EQ(process.start({"sh", "-c", "printf 'x\\ny'; while [ ! -e \"$0\" ]; do sleep 0.01; done", go.string()},
                            false, "", true, true), 0);
    int code = 0;
    for (int i = 0; i < 5000 && process.out.empty(); ++i) {
        ASSERT_TRUE(process.isRunning(code));
        process.wait(1);
    }
    EXPECT_EQ(process.out, Lines{"x"});
    writeProcessFile(go, "");
    EXPECT_EQ(collect(process), 0);
    EXPECT_EQ(process.out, (Lines{"x", "y"}));
}

TEST(Process, CallsIdleWhileWaitingForCapturedOutput)
{
    LineRecorder process;
    EXPECT_EQ(process.start({"sleep", "0.1"}, true, "", true, true), 0);
    EXPECT_GE(process.idleCalls, 1);
}

// A GUI handles events in both hooks; a stop command there may poll or kill the same child.
class StoppingProcess : public Process {
public:
    bool sawRunning = true;
    int lines = 0;

protected:
    void handleOutputLine(bool, const char *) override
    {
        int code;
        sawRunning &= isRunning(code);
        ++lines;
    }
    void idle() override
    {
        int code;
        sawRunning &= isRunning(code);
        if (lines > 0)
            kill();
    }
};

TEST(Process, HooksMayPollAndKillTheirOwnChild)
{
    StoppingProcess process;
    EXPECT_EQ(process.start({"sh", "-c", "echo started; exec sleep 30"}, true, "", true, true), 137);
    EXPECT_TRUE(process.sawRunning);
    EXPECT_EQ(process.lines, 1);
    EXPECT_FALSE(process.hasChild());
}

// ---------------------------------------------------------------------------------------------
// Exit codes, failures, kill and wait.

struct ExitCase {
    const char *name;
    Lines args;
    bool capture;
    int expected;

    friend void PrintTo(const ExitCase &c, std::ostream *out) { *out << c.name; }
};

class ExitCode : public testing::TestWithParam<ExitCase> {};

TEST_P(ExitCode, IsReturnedByAWaitingStart)
{
    LineRecorder process;
    EXPECT_EQ(process.start(GetParam().args, true, "", GetParam().capture, GetParam().capture), GetParam().expected);
    EXPECT_FALSE(process.hasChild());
}

INSTANTIATE_TEST_SUITE_P(Cases, ExitCode, testing::Values(
    ExitCase{"Zero", {"true"}, true, 0},
    ExitCase{"Seven", {"sh", "-c", "exit 7"}, true, 7},
    ExitCase{"SevenUncaptured", {"sh", "-c", "exit 7"}, false, 7},
    // A tool that crashes must not look successful.
    ExitCase{"Signalled", {"sh", "-c", "kill -9 $$"}, true, 137},
    ExitCase{"MissingProgram", {"no-such-program-tarvex"}, true, -1},
    ExitCase{"MissingPath", {"/no/such/dir/prog"}, true, -1},
    ExitCase{"EmptyProgram", {""}, true, -1}),
    [](const testing::TestParamInfo<ExitCase> &info) { return std::string(info.param.name); });

TEST(Process, FailsToStartInAMissingWorkingDirectory)
{
    LineRecorder process;
    EXPECT_EQ(process.start({"true"}, true, "/no/such/dir", true, true), -1);
    int code = 0;
    EXPECT_FALSE(process.isRunning(code));
    EXPECT_EQ(code, -1);
}

// A relay takes the bytes as they come: no line splitting, a last piece without a line end
// kept as it is, and words ending in '>' handed to the child when the arguments are verbatim.
class ByteRecorder : public Process {
public:
    std::string out, err;

protected:
    void handleOutputLine(bool, const char *) override { ADD_FAILURE() << "lines while relaying bytes"; }
    void handleOutputData(bool fromStdout, const char *data, std::size_t size) override
    {
        (fromStdout ? out : err).append(data, size);
    }
};

TEST(Process, RelaysRawBytesAndVerbatimWordsWithAnEmptyInput)
{
    ByteRecorder process;
    process.setVerbatimArguments(true);
    process.setEmptyInput(true);
    const int code = process.start({"sh", "-c", "cat; printf 'a\\r\\nb\\rc%s' \"$1\"; printf 'e\\n' >&2; exit 4",
                                    "sh", "x>"},
                                   true, "", true, true);
    EXPECT_EQ(code, 4);
    EXPECT_EQ(process.out, "a\r\nb\rcx>");
    EXPECT_EQ(process.err, "e\n");
    EXPECT_EQ(process.startError(), 0);
}

TEST(Process, ReportsWhyNothingStarted)
{
    SystemSearchPath path;
    LineRecorder process;
    EXPECT_EQ(process.start({"no-such-program-tarvex"}, true, "", true, true), -1);
    EXPECT_EQ(process.startError(), ENOENT);
    EXPECT_EQ(process.start({"true"}, true, "", true, true), 0);
    EXPECT_EQ(process.startError(), 0);
}

TEST(Process, HasNoChildBeforeStartAndAfterTheEnd)
{
    LineRecorder process;
    int code = 0;
    EXPECT_FALSE(process.isRunning(code));
    EXPECT_EQ(code, -1);
    EXPECT_EQ(process.wait(0), Process::WaitFailed);
    ASSERT_EQ(process.start({"sh", "-c", "exit 3"}, false, "", true, true), 0);
    EXPECT_EQ(collect(process), 3);
    EXPECT_FALSE(process.isRunning(code));
    EXPECT_EQ(code, -1);
}

TEST(Process, KilledChildReportsFailureThroughWaitAndIsRunning)
{
    LineRecorder process;
    ASSERT_EQ(process.start({"sleep", "30"}, false, "", true, true), 0);
    EXPECT_EQ(process.wait(50), Process::WaitTimedOut);
    int code = 0;
    EXPECT_TRUE(process.isRunning(code));
    EXPECT_EQ(process.kill(), 0);
    EXPECT_EQ(process.wait(10000), Process::WaitEnded);
    EXPECT_FALSE(process.isRunning(code));
    EXPECT_EQ(code, 137);
    // The object is free again.
    EXPECT_EQ(process.start({"printf", "again"}, true, "", true, true), 0);
    EXPECT_EQ(process.out, Lines{"again"});
}

TEST(Process, RunsAProgramBesideTheWorkingDirectoryAndRelativeToTheCaller)
{
    QTemporaryDir dir;
    const fs::path root = fs::canonical(dir.path().toStdString());
    fs::create_directory(root / "sub");
    writeProcessFile(root / "tool.sh", "#!/bin/sh\npwd\n");
    fs::permissions(root / "tool.sh", fs::perms::owner_all);

    LineRecorder beside;
    EXPECT_EQ(beside.start({"../tool.sh"}, true, (root / "sub").string(), true, true), 0);
    EXPECT_EQ(beside.out, Lines{(root / "sub").string()});

    // A relative path without ".." means what it means to the caller, whatever the child's directory.
    LineRecorder relative;
    const std::string fromHere = "./" + fs::relative(root / "tool.sh").string();
    EXPECT_EQ(relative.start({fromHere}, true, (root / "sub").string(), true, true), 0);
    EXPECT_EQ(relative.out, Lines{(root / "sub").string()});
}

TEST(Process, RunsSixteenChildrenAtOnce)
{
    std::vector<std::unique_ptr<LineRecorder>> processes;
    for (int i = 0; i < 16; ++i) {
        processes.push_back(std::make_unique<LineRecorder>());
        ASSERT_EQ(processes.back()->start({"sh", "-c", "sleep 0.1; echo child$0; exit $0", std::to_string(i)},
                                          false, "", true, true), 0);
    }
    for (int i = 0; i < 16; ++i) {
        EXPECT_EQ(collect(*processes[i]), i);
        EXPECT_EQ(processes[i]->out, Lines{"child" + std::to_string(i)});
    }
}

// ---------------------------------------------------------------------------------------------
// Starts in the background: the caller goes on at once and learns the outcome when it polls.

TEST(Process, BackgroundStartsCaptureRedirectAndEndAsOthersDo)
{
    QTemporaryDir dir;
    std::vector<std::unique_ptr<LineRecorder>> processes;
    for (int i = 0; i < 16; ++i) {
        processes.push_back(std::make_unique<LineRecorder>());
        processes.back()->setBackgroundStart(true);
        // Every other child writes both streams into one file, which the start must close once.
        const Lines redirect = i % 2 ? Lines{"&>", "both" + std::to_string(i)} : Lines{};
        Lines words = {"sh", "-c", "echo child$0; echo err$0 >&2; exit $0", std::to_string(i)};
        words.insert(words.end(), redirect.begin(), redirect.end());
        ASSERT_EQ(processes.back()->start(words, false, dir.path().toStdString(), true, true), 0);
    }
    for (int i = 0; i < 16; ++i) {
        SCOPED_TRACE(i);
        EXPECT_EQ(collect(*processes[i]), i);
        EXPECT_EQ(processes[i]->startError(), 0);
        const std::string n = std::to_string(i);
        if (i % 2) {
            EXPECT_TRUE(processes[i]->out.empty());
            EXPECT_EQ(readFile(fs::path(dir.path().toStdString()) / ("both" + n)), "child" + n + "\nerr" + n + "\n");
        } else {
            EXPECT_EQ(processes[i]->out, Lines{"child" + n});
            EXPECT_EQ(processes[i]->err, Lines{"err" + n});
        }
    }
}

// An executable file that is no program: found, so started in the background, and refused there.
std::string unrunnableProgram(const QTemporaryDir &dir)
{
    const fs::path path = fs::path(dir.path().toStdString()) / "garbage";
    writeProcessFile(path, std::string("\x7fXYZ not a program\n"));
    fs::permissions(path, fs::perms::owner_all);
    return path.string();
}

TEST(Process, FailedBackgroundStartEndsAsAStartThatStartedNothing)
{
    SystemSearchPath path;
    QTemporaryDir dir;
    LineRecorder process;
    process.setBackgroundStart(true);
    ASSERT_EQ(process.start({unrunnableProgram(dir)}, false, "", true, true), 0);
    EXPECT_EQ(collect(process), -1);
    EXPECT_EQ(process.startError(), ENOEXEC);
    EXPECT_EQ(process.processId(), 0);
    // A program or working directory that is not there fails at once, as without the background.
    EXPECT_EQ(process.start({"no-such-program-tarvex"}, false, "", true, true), -1);
    EXPECT_EQ(process.startError(), ENOENT);
    EXPECT_EQ(process.start({"/no/such/dir/prog"}, false, "", true, true), -1);
    EXPECT_EQ(process.start({"true"}, false, "/no/such/dir", true, true), -1);
    EXPECT_FALSE(process.hasChild());
    // The object is free again, and a start that works clears the error.
    ASSERT_EQ(process.start({"sh", "-c", "echo again"}, false, "", true, true), 0);
    EXPECT_EQ(collect(process), 0);
    EXPECT_EQ(process.startError(), 0);
    EXPECT_EQ(process.out, Lines{"again"});
}

TEST(Process, BackgroundStartIsSignalledKilledAndLeftBehindSafely)
{
    QTemporaryDir dir;
    LineRecorder process;
    process.setBackgroundStart(true);
    // Without captured streams, the end descriptor says when the start is done; the child's
    // own one follows.
    ASSERT_EQ(process.start({"sleep", "30", "&>", "o"}, false, dir.path().toStdString(), true, true), 0);
    EXPECT_TRUE(process.hasChild());
    pollfd done{process.endDescriptor(), POLLIN, 0};
    ASSERT_GE(done.fd, 0);
    EXPECT_EQ(::poll(&done, 1, 10000), 1);
    int code = 0;
    EXPECT_TRUE(process.isRunning(code));
    EXPECT_GT(process.processId(), 0);
    EXPECT_NE(process.endDescriptor(), done.fd);

    // With captured streams, a failed start wakes a caller waiting on them only once its
    // outcome is there to be read.
    const std::string garbage = unrunnableProgram(dir);
    for (int i = 0; i < 20; ++i) {
        LineRecorder failing;
        failing.setBackgroundStart(true);
        ASSERT_EQ(failing.start({garbage}, false, "", true, true), 0);
        std::vector<pollfd> fds;
        for (int fd : {failing.endDescriptor(), failing.outputDescriptor(0), failing.outputDescriptor(1)})
            if (fd >= 0)
                fds.push_back({fd, POLLIN, 0});
        ASSERT_FALSE(fds.empty());
        EXPECT_GT(::poll(fds.data(), fds.size(), 10000), 0);
        EXPECT_FALSE(failing.isRunning(code));
        EXPECT_EQ(failing.startError(), ENOEXEC);
    }

    // Killed while still being started: the kill waits for the child it ends.
    LineRecorder starting;
    starting.setBackgroundStart(true);
    ASSERT_EQ(starting.start({"sleep", "30"}, false, "", true, true), 0);
    EXPECT_EQ(starting.kill(), 0);
    EXPECT_EQ(collect(starting), 137);
    EXPECT_EQ(process.kill(), 0);
    EXPECT_EQ(collect(process), 137);

    // An object that goes while its child is being started waits for the start, not the child.
    const auto before = std::chrono::steady_clock::now();
    {
        LineRecorder gone;
        gone.setBackgroundStart(true);
        ASSERT_EQ(gone.start({"sleep", "2"}, false, "", true, true), 0);
    }
    EXPECT_LT(std::chrono::steady_clock::now() - before, std::chrono::milliseconds(1500));

    // A waiting start is never put in the background.
    LineRecorder waiting;
    waiting.setBackgroundStart(true);
    EXPECT_EQ(waiting.start({"sh", "-c", "exit 5"}, true, "", true, true), 5);
    EXPECT_EQ(waiting.start({"no-such-program-tarvex"}, true, "", true, true), -1);
}

// ---------------------------------------------------------------------------------------------
// The string-list form.

TEST(RunCommand, WaitingCollectsBothStreamsAndTheExitCode)
{
    QStringList out, err;
    EXPECT_EQ(runCommand({"sh", "-c", "echo 'é 1'; echo two; echo bad >&2; exit 4"}, true, QString(), &out, &err), 4);
    EXPECT_EQ(out, (QStringList{QString::fromUtf8("é 1"), "two"}));
    EXPECT_EQ(err, QStringList{"bad"});
    EXPECT_EQ(runCommand({"sh", "-c", "echo dropped"}, true, QString(), nullptr, nullptr), 0);
    EXPECT_EQ(runCommand({}, true, QString(), &out, &err), -1);
}

TEST(RunCommand, WithoutWaitingReturnsAtOnceAndCapturesNothing)
{
    QTemporaryDir dir;
    QStringList out, err;
    // The child cannot end before this test creates "go": returning at all proves no wait.
    EXPECT_EQ(runCommand({"sh", "-c", "while [ ! -e go ]; do sleep 0.01; done; echo done > marker"},
                         false, dir.path(), &out, &err), 0);
    const fs::path root = dir.path().toStdString();
    writeProcessFile(root / "go", "");
    for (int i = 0; i < 1000 && readFile(root / "marker") != "done\n"; ++i)
        std::this_thread::sleep_for(std::chrono::milliseconds(10));
    EXPECT_EQ(readFile(root / "marker"), "done\n");
    EXPECT_TRUE(out.isEmpty());
    EXPECT_TRUE(err.isEmpty());
}
