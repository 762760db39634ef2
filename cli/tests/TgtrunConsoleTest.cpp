// tgtrun's console pieces: the progress bar and its timing line, the debug-I/O terminal's line
// editor and input, and the host callbacks' answers without a session.
#include "cli/tgtrun/ConsoleKeyboard.h"
#include "cli/tgtrun/TextTargetIOServerTerminal.h"
#include "cli/tgtrun/TgtrunHostFunctions.h"

#include <cstdio>
#include <unistd.h>
#include <deque>
#include <vector>
#include <gtest/gtest.h>

namespace {

// Everything written to a temporary stream, read back.
class CapturedFile {
public:
    CapturedFile() : m_file(std::tmpfile()) {}
    ~CapturedFile() { std::fclose(m_file); }
    std::FILE *file() { return m_file; }
    std::string text()
    {
        std::fflush(m_file);
        std::string result;
        std::rewind(m_file);
        for (int c; (c = std::fgetc(m_file)) != EOF;)
            result.push_back(char(c));
        return result;
    }

private:
    std::FILE *m_file;
};

TEST(TextProgressBar, DrawsTheBarAndEndsWithTheRate)
{
    CapturedFile out;
    TextProgressBar bar(80, out.file(), true);
    bar.progress(0, 4096, QStringLiteral("Downloading"), QStringLiteral("bytes"));
    bar.progress(2048, -1, QString(), QString());
    bar.progress(4096, -1, QString(), QString());
    const std::string text = out.text();
    // 80 - 11 - 10 = 59 columns of bar; half of them filled at 2048.
    const std::string half = "\rDownloading [" + std::string(29, '*') + std::string(30, '.') + "]  50% ";
    EXPECT_NE(text.find(half), std::string::npos) << text;
    EXPECT_NE(text.find("\rDownloading [" + std::string(59, '.') + "]   0% "), std::string::npos);
    EXPECT_NE(text.find("Downloading completed in "), std::string::npos);
    EXPECT_NE(text.find(" milliseconds ("), std::string::npos);
    EXPECT_EQ(text.substr(text.size() - 12), " bytes/sec)\n");
    EXPECT_EQ(text.find("Downloading completed"), text.rfind("Downloading completed")) << "one completion line";
}

TEST(TextProgressBar, ZeroTotalDrawsZeroPercent)
{
    CapturedFile out;
    TextProgressBar bar(80, out.file(), true);
    bar.progress(5, 0, QStringLiteral("Erasing"), QString());
    EXPECT_NE(out.text().find("]   0% "), std::string::npos);
}

// Into a file or a pipe nothing is redrawn: only the lines that finish an operation.
TEST(TextProgressBar, WithoutATerminalOnlyTheFinishingLines)
{
    CapturedFile out;
    TextProgressBar bar(80, out.file());
    bar.progress(0, 4096, QStringLiteral("Downloading"), QStringLiteral("bytes"));
    bar.progress(2048, -1, QString(), QString());
    bar.message(QStringLiteral("a message"));
    bar.progress(4096, -1, QString(), QString());
    const std::string text = out.text();
    EXPECT_EQ(text.find('\r'), std::string::npos) << text;
    EXPECT_EQ(text.rfind("a message\nDownloading completed in ", 0), 0u) << text;
    EXPECT_EQ(text.substr(text.size() - 12), " bytes/sec)\n");
}

TEST(TgtrunHostFunctions, QuietAndVerboseAndAnswersWithoutSession)
{
    CapturedFile out;
    TgtrunProjectTargetInterfaceHelperFunctions helpers(out.file());
    helpers.addLogMessage(QStringLiteral("not shown"));
    helpers.setVerbose(true);
    helpers.addLogMessage(QStringLiteral("shown"));
    helpers.setQuiet(true);
    helpers.addLogMessage(QStringLiteral("quiet wins"));
    helpers.progress(0, 10, QStringLiteral("Verifying"), QString(), true);
    EXPECT_EQ(out.text(), "shown\n");

    EXPECT_FALSE(helpers.askYesNo(QStringLiteral("Stop the debugger?")));
    EXPECT_EQ(helpers.evaluateExpression(QStringLiteral("main")), 0u);
    uint64_t value = 7;
    EXPECT_FALSE(helpers.constantValue(0x8000, false, value));
    char buffer[8] = "ask";
    EXPECT_EQ(helpers.terminalText(buffer, sizeof buffer), buffer);
    EXPECT_STREQ(buffer, "");
    EXPECT_NO_THROW(helpers.processEvents());
}

TEST(TgtrunHostFunctions, TerminalInputIsBoundedAndTheRestStays)
{
    TextTargetIOServerTerminal terminal({QString()}, nullptr, false, std::tmpfile());
    for (char c : std::string("abcdefghij"))
        terminal.handleKey(c);
    terminal.handleKey('\r');
    TgtrunSession session;
    session.terminal = &terminal;
    TgtrunProjectTargetInterfaceHelperFunctions helpers;
    helpers.setSession(&session);
    char buffer[5] = "";
    char *end = helpers.terminalText(buffer, sizeof buffer);
    EXPECT_STREQ(buffer, "abcd");
    EXPECT_EQ(end, buffer + 4);
    EXPECT_EQ(terminal.takeCharacter(), 'e');

    terminal.requestExit();
    EXPECT_THROW(helpers.processEvents(), TerminalExited);
}

// A terminal fed from a script of key codes.
class TerminalTest : public ::testing::Test {
protected:
    TerminalTest()
        : terminal({QString(), QStringLiteral("arg")}, [this] { return next(); }, true, out.file())
    {
    }
    int next()
    {
        if (keys.empty())
            return -1;
        const int code = keys.front();
        keys.pop_front();
        return code;
    }
    void type(const std::string &text)
    {
        for (char c : text)
            keys.push_back(static_cast<unsigned char>(c));
    }
    // Lets the terminal take the queued keys, as any of its input queries does.
    void pump() { terminal.hasInput(); }
    void arrow(int code)
    {
        keys.push_back(224);
        keys.push_back(code);
    }

    std::deque<int> keys;
    CapturedFile out;
    TextTargetIOServerTerminal terminal;
};

TEST_F(TerminalTest, CursorMovesAndInsertsInTheLine)
{
    type("abc");
    arrow(75);
    arrow(75);
    type("d");
    EXPECT_EQ(terminal.completedLineCount(), 0);
    EXPECT_EQ(terminal.currentLine(), QStringLiteral("adbc"));
    EXPECT_EQ(terminal.cursor(), 2);
    arrow(77);
    type("\x7f");
    pump();
    EXPECT_EQ(terminal.currentLine(), QStringLiteral("adc"));
    type("\r");
    EXPECT_EQ(terminal.readLine(), QStringLiteral("adc"));
    EXPECT_TRUE(terminal.readLine().isNull());
}

TEST_F(TerminalTest, BackspaceAtStartAndEscapeDoNothing)
{
    type("\b");
    keys.push_back(27);
    type("x");
    pump();
    EXPECT_EQ(terminal.currentLine(), QStringLiteral("x"));
    EXPECT_EQ(terminal.cursor(), 1);
}

TEST_F(TerminalTest, HistoryKeepsRepeatedCommandsOnce)
{
    arrow(72);
    pump();
    EXPECT_EQ(terminal.currentLine(), QString());
    type("go\r");
    EXPECT_EQ(terminal.readLine(), QStringLiteral("go"));
    type("go\r");
    EXPECT_EQ(terminal.readLine(), QStringLiteral("go"));
    type("step\r");
    EXPECT_EQ(terminal.readLine(), QStringLiteral("step"));
    EXPECT_EQ(terminal.history(), QStringList({QStringLiteral("go"), QStringLiteral("step")}));
    arrow(72);
    arrow(72);
    pump();
    EXPECT_EQ(terminal.currentLine(), QStringLiteral("go"));
    arrow(80);
    pump();
    EXPECT_EQ(terminal.currentLine(), QStringLiteral("step"));
    arrow(80);
    pump();
    EXPECT_EQ(terminal.currentLine(), QString());
}

TEST_F(TerminalTest, CharactersArriveBeforeEnter)
{
    type("ab");
    EXPECT_EQ(terminal.takeCharacter(), 'a');
    EXPECT_EQ(terminal.takeCharacter(), 'b');
    EXPECT_EQ(terminal.takeCharacter(), 0);
    type("\r");
    EXPECT_EQ(terminal.takeCharacter(), '\n');
    EXPECT_FALSE(terminal.hasInput());
}

TEST_F(TerminalTest, PrintLinesRewritesThePrompt)
{
    terminal.setPrompt(QStringLiteral(">"));
    terminal.printLines({QStringLiteral("stopped at main"), QString()});
    EXPECT_EQ(out.text(), ">\b \bstopped at main\n>");
}

TEST_F(TerminalTest, EndedInputCompletesTheLineAndThenReportsTheEnd)
{
    type("last");
    terminal.endOfInput();
    EXPECT_EQ(terminal.completedLineCount(), 1);
    EXPECT_EQ(terminal.readLine(), QStringLiteral("last"));
    EXPECT_EQ(terminal.takeCharacter(), -1);
    EXPECT_EQ(terminal.completedLineCount(), 0);
    EXPECT_TRUE(terminal.inputEnded()) << "a reader is answered with the end, not left waiting";
    EXPECT_TRUE(terminal.readLine().isNull());
}

// Characters of ended input are exactly those of the input: no newline is made up for an
// unterminated last line, and a terminated one keeps its own.
TEST_F(TerminalTest, EndedInputGivesItsCharactersAndThenTheEnd)
{
    const struct {
        const char *input;
        std::vector<int> characters;
    } cases[] = {
        {"x", {'x', -1, -1}},
        {"a\n", {'a', '\n', -1}},
        {"a\nb", {'a', '\n', 'b', -1}},
        {"", {-1}},
    };
    for (const auto &entry : cases) {
        SCOPED_TRACE(entry.input);
        keys.clear();
        TextTargetIOServerTerminal piped({QString()}, [this] { return next(); }, false, out.file());
        type(entry.input);
        while (!keys.empty())
            piped.hasInput();
        piped.endOfInput();
        for (int expected : entry.characters)
            EXPECT_EQ(piped.takeCharacter(), expected);
    }
}

// Piped input is taken only as far as readers need it: a line longer than the editor holds
// goes on in the next line, and keys stay unread while enough lines wait.
TEST_F(TerminalTest, PipedInputIsBounded)
{
    TextTargetIOServerTerminal piped({QString()}, [this] { return next(); }, false, out.file());
    std::string longLine(size_t(TextTargetIOServerTerminal::maxLineLength + 10), 'a');
    longLine.push_back('\n');
    type(longLine);
    EXPECT_EQ(piped.readLine().size(), TextTargetIOServerTerminal::maxLineLength);
    EXPECT_EQ(piped.readLine(), QStringLiteral("aaaaaaaaaa"));
    for (int i = 0; i < 2 * TextTargetIOServerTerminal::maxWaitingLines; ++i)
        type("x\n");
    EXPECT_LE(piped.completedLineCount(), TextTargetIOServerTerminal::maxWaitingLines);
    EXPECT_FALSE(keys.empty()) << "the rest stays in the input";
    int lines = 0;
    while (!piped.readLine().isNull())
        ++lines;
    EXPECT_EQ(lines, 2 * TextTargetIOServerTerminal::maxWaitingLines);
}

// Piped input is bytes, not keys: the program reads them as they came, without the line
// editor's filtering, prefixes or line ends, and no newline is made up in a long line.
TEST_F(TerminalTest, PipedInputReachesTheProgramByteForByte)
{
    std::string longLine(size_t(TextTargetIOServerTerminal::maxLineLength + 904), 'x');
    const std::string inputs[] = {std::string("a\tb\001c\351d\r\ne\0f\n", 13), "\x1b[A\xe0H\x7f\b\x04" "end", longLine + "\n"};
    for (const std::string &input : inputs) {
        SCOPED_TRACE(input.substr(0, 20));
        keys.clear();
        TextTargetIOServerTerminal piped({QString()}, [this] { return next(); }, false, out.file());
        type(input);
        std::string read;
        for (int c; (c = piped.takeCharacter()) > 0 || (c == 0 && piped.hasInput());)
            read.push_back(char(c));
        piped.endOfInput();
        for (int c; (c = piped.takeCharacter()) >= 0;)
            read.push_back(char(c));
        EXPECT_EQ(read, input);
    }
    EXPECT_EQ(out.text(), "") << "piped input is not echoed";
}

// The keyboard hands piped bytes on unchanged; only a terminal's escape sequences are keys.
TEST(ConsoleKeyboardPipe, GivesThePipedBytesUnchanged)
{
    int fds[2];
    ASSERT_EQ(::pipe(fds), 0);
    const std::string bytes("\x1b[A\0\xe0H\xff\r\n", 9);
    ASSERT_EQ(::write(fds[1], bytes.data(), bytes.size()), ssize_t(bytes.size()));
    ::close(fds[1]);
    ConsoleKeyboard keyboard(fds[0]);
    EXPECT_FALSE(keyboard.isTerminal());
    std::string read;
    for (int c; (c = keyboard.next()) != ConsoleKeyboard::noKey;)
        read.push_back(char(c));
    EXPECT_EQ(read, bytes);
    EXPECT_TRUE(keyboard.atEnd());
    ::close(fds[0]);
}

TEST_F(TerminalTest, CtrlDOnAnEmptyLineEndsTypedInput)
{
    type("ab\x04");
    EXPECT_EQ(terminal.readLine(), QString()) << "not at the start of a line";
    EXPECT_FALSE(terminal.inputEnded());
    type("\r\x04");
    EXPECT_EQ(terminal.readLine(), QStringLiteral("ab"));
    EXPECT_TRUE(terminal.inputEnded());
    EXPECT_EQ(terminal.takeCharacter(), -1);
}

TEST_F(TerminalTest, ProgramExitRecordsTheCode)
{
    EXPECT_FALSE(terminal.exitRequested());
    terminal.programExited(3);
    EXPECT_TRUE(terminal.exitRequested());
    EXPECT_EQ(terminal.exitCode(), 3);
    EXPECT_EQ(terminal.arguments(), QStringList({QString(), QStringLiteral("arg")}));
}

}  // namespace
