// Counting and prefixing of console diagnostics, and the process-wide sink that option
// parsers and the tools reach without passing it around.
#include "core/ToolDiagnostics.h"

#include <cstdio>
#include <iostream>

namespace {
ToolDiagnostics *g_current = nullptr;
}

ToolDiagnostics::ToolDiagnostics(std::string programName, std::ostream &stream)
    : m_programName(std::move(programName)), m_stream(stream), m_previous(g_current)
{
    g_current = this;
}

ToolDiagnostics::ToolDiagnostics(std::string programName)
    : ToolDiagnostics(std::move(programName), std::cerr)
{
}

ToolDiagnostics::~ToolDiagnostics()
{
    // Sinks nest (a test may make one inside another); unwind to the outer one.
    if (g_current == this)
        g_current = m_previous;
}

ToolDiagnostics *ToolDiagnostics::current()
{
    return g_current;
}

std::ostream &ToolDiagnostics::begin(const char *severity)
{
    return out() << m_programName << severity;
}

std::ostream &ToolDiagnostics::error()
{
    ++m_errorCount;
    return begin(": error: ");
}

std::ostream &ToolDiagnostics::warning()
{
    ++m_warningCount;
    return begin(": warning: ");
}

std::ostream &ToolDiagnostics::fatal()
{
    return begin(": fatal: ");
}

std::ostream &ToolDiagnostics::beginAt(const char *fileName, long line, const char *severity,
                                       int number)
{
    writeLocation(out(), fileName, line);
    char digits[16];
    std::snprintf(digits, sizeof digits, "%04d", number);
    return out() << severity << digits << ": ";
}

std::ostream &ToolDiagnostics::errorAt(const char *fileName, long line, int number)
{
    ++m_errorCount;
    return beginAt(fileName, line, ": error E", number);
}

std::ostream &ToolDiagnostics::warningAt(const char *fileName, long line, int number)
{
    ++m_warningCount;
    return beginAt(fileName, line, ": warning W", number);
}

std::ostream &ToolDiagnostics::noteAt(const char *fileName, long line, int number)
{
    return beginAt(fileName, line, ": note N", number);
}

void ToolDiagnostics::resetCounts()
{
    m_errorCount = 0;
    m_warningCount = 0;
}

void writeLocation(std::ostream &out, const char *fileName, long line)
{
    // The line is shown even without a file: the compiler's and assembler's messages keep
    // their "place(line): error: ..." shape for generated text too.
    out << (fileName == nullptr || *fileName == '\0' ? "<no file>" : fileName) << '(' << line << ')';
}
