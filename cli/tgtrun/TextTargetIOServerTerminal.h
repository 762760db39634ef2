// The loader's console during a debug-I/O session: the program's output, a prompt, a line
// editor with history for typed input and commands, and the program's exit code.
#pragma once

#include "target/TargetIOServer.h"

#include <QString>
#include <QStringList>
#include <cstdio>
#include <deque>
#include <functional>

class TextTargetIOServerTerminal : public TargetIOServerTerminalInterface, public TargetIOServerHelperFunctions {
public:
    // Input is bounded: keys are taken only while fewer lines than this wait for a reader, and
    // a line grows to at most maxLineLength characters (piped input longer than that goes on
    // in a new line; typed keys beyond it are refused).
    static constexpr qsizetype maxWaitingLines = 256;
    static constexpr qsizetype maxLineLength = 4096;

    // Key codes as ConsoleKeyboard delivers them; a negative code means none waits.
    using KeySource = std::function<int()>;

    // keys gives the next key without waiting; interactive turns on echo and the prompt.
    TextTargetIOServerTerminal(const QStringList &programArguments, KeySource keys, bool interactive,
                               std::FILE *output = stdout);
    ~TextTargetIOServerTerminal() override;

    // The debug-I/O service of this console, started with the program arguments.
    TargetIOServer *server() { return &m_server; }

    // ---- What the debug-I/O service reads and writes.
    void writeText(const QString &text) override;
    // The oldest completed line, or a null text when none is complete.
    QString readLine() override;
    int completedLineCount() override;
    // The first pending character (typed lines end in '\n'), 0 when none, -1 once input has
    // ended and nothing is left.
    int takeCharacter() override;
    bool hasInput() override;
    bool inputEnded() override { return m_inputEnded; }

    // ---- The service's host requests: only the program's exit matters on a console.
    void reportTargetError(const QString &) override {}
    void breakTarget() override {}
    void revealTerminalForInput() override {}
    void revealTerminalForOutput() override {}
    void programExited(int status) override;
    void loadDebugInformation(const QString &, uint32_t, const QString *) override {}
    void unloadDebugInformation(const QString &) override {}

    // ---- Session control.
    void requestExit() { m_exitRequested = true; }
    bool exitRequested() const { return m_exitRequested; }
    int exitCode() const { return m_exitCode; }
    bool programHasExited() const { return m_programExited; }
    // Piped input has ended: the line being typed counts as complete, though a character
    // reader gets no newline that the input did not hold.
    void endOfInput();

    void setPrompt(const QString &text);
    // Session messages: the prompt is wiped first and written again after the lines.
    void printLines(const QStringList &lines);
    const QStringList &arguments() const { return m_arguments; }
    const QStringList &history() const { return m_history; }
    int cursor() const { return m_cursor; }
    QString currentLine() const { return m_lines.last(); }

    // One key code of the line editor.
    void handleKey(int code);

private:
    void takeKeystrokes();
    // Piped input: one byte as it came.
    void takeByte(int code);
    // Ends the line being filled; ended tells whether the input held a newline there.
    void completeLine(bool ended);
    void replaceLine(const QString &text);
    void write(const QString &text);
    void flush() { std::fflush(m_output); }

    QStringList m_arguments;
    KeySource m_keys;
    bool m_interactive;
    std::FILE *m_output;
    int m_exitCode = 0;
    bool m_exitRequested = false;
    bool m_programExited = false;
    bool m_inputEnded = false;
    QStringList m_lines{QString()};
    // One for each completed line of m_lines: false where no newline ended it (the last line
    // of ended input, a piece of a line too long to hold whole).
    std::deque<bool> m_lineEnds;
    int m_historyPosition = -1;
    int m_cursor = 0;
    QStringList m_history;
    QString m_prompt;
    bool m_extended = false;
    // Last: it writes to the terminal until it has closed the program's streams.
    TargetIOServer m_server{this, this};
};
