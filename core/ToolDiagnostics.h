// The one diagnostics sink of a console program: every error, warning and fatal line goes
// through it, so the program name prefix and the counts that decide the exit status agree.
#pragma once

#include <ostream>
#include <string>

class ToolDiagnostics {
public:
    // The newest sink becomes the process-wide one until it is destroyed.
    explicit ToolDiagnostics(std::string programName, std::ostream &stream);
    explicit ToolDiagnostics(std::string programName);  // standard error
    ToolDiagnostics(const ToolDiagnostics &) = delete;
    ToolDiagnostics &operator=(const ToolDiagnostics &) = delete;
    ~ToolDiagnostics();

    // The sink `main` made, or null before there is one.
    static ToolDiagnostics *current();

    const std::string &programName() const { return m_programName; }
    std::ostream &stream() { return m_stream; }

    // Each writes the program name and the severity ("name: error: ") and returns the
    // stream; the caller writes the message and the line end.
    std::ostream &error();    // counted as an error
    std::ostream &warning();  // counted as a warning
    std::ostream &fatal();    // not counted: the run ends anyway

    // Numbered forms of the compilers: "file(line): error E0123: ", with the number in
    // four digits; the place replaces the program name.
    std::ostream &errorAt(const char *fileName, long line, int number);    // counted
    std::ostream &warningAt(const char *fileName, long line, int number);  // counted
    std::ostream &noteAt(const char *fileName, long line, int number);     // not counted

    int errorCount() const { return m_errorCount; }
    int warningCount() const { return m_warningCount; }
    void resetCounts();

    // While muted, messages go nowhere; the counts still grow. A tool that does a piece of
    // work a second time, to compare, mutes the repeat and puts its counts back.
    void setMuted(bool muted) { m_muted = muted; }
    void setCounts(int errors, int warnings)
    {
        m_errorCount = errors;
        m_warningCount = warnings;
    }

private:
    std::ostream &begin(const char *severity);
    std::ostream &beginAt(const char *fileName, long line, const char *severity, int number);

    std::ostream &out() { return m_muted ? m_discard : m_stream; }

    std::string m_programName;
    std::ostream &m_stream;
    std::ostream m_discard{nullptr};
    bool m_muted = false;
    int m_errorCount = 0;
    int m_warningCount = 0;
    ToolDiagnostics *m_previous = nullptr;
};

// A source place as the tools write it in front of a severity: "file(line)", or
// "<no file>(line)" for a place without a file name.
void writeLocation(std::ostream &out, const char *fileName, long line);
