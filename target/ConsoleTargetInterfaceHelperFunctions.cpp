// Console host callbacks: one line per log entry, groups indented, and terminal input read
// a line at a time without ever writing past the caller's buffer.
#include "target/ConsoleTargetInterfaceHelperFunctions.h"

#include <algorithm>
#include <cstring>

ConsoleTargetInterfaceHelperFunctions::ConsoleTargetInterfaceHelperFunctions(std::FILE *output, bool verbose)
    : m_output(output ? output : stdout), m_verbose(verbose)
{
}

void ConsoleTargetInterfaceHelperFunctions::writeLine(const QString &text)
{
    const QByteArray line = (QString(2 * m_depth, QLatin1Char(' ')) + text).toUtf8();
    std::fprintf(m_output, "%s\n", line.constData());
    std::fflush(m_output);
}

void ConsoleTargetInterfaceHelperFunctions::progress(int64_t done, int64_t total, const QString &caption,
                                                     const QString &unit, bool)
{
    if (m_verbose && total >= 0 && !caption.isEmpty())
        writeLine(QStringLiteral("%1 (%2 %3)").arg(caption).arg(total).arg(unit).trimmed());
    (void)done;
}

void ConsoleTargetInterfaceHelperFunctions::addBuildLogMessage(const QString &text, bool error, bool)
{
    writeLine(error ? QStringLiteral("error: ") + text : text);
}

void ConsoleTargetInterfaceHelperFunctions::addLogMessage(const QString &text)
{
    if (m_verbose)
        writeLine(text);
}

void ConsoleTargetInterfaceHelperFunctions::addLogError(const QString &text)
{
    writeLine(QStringLiteral("error: ") + text);
}

bool ConsoleTargetInterfaceHelperFunctions::askYesNo(const QString &text)
{
    writeLine(text + QStringLiteral(" (answered no)"));
    return false;
}

void ConsoleTargetInterfaceHelperFunctions::beginLogGroup(const QString &text, bool, bool, bool)
{
    if (m_verbose)
        writeLine(text);
    m_depth = 1;
}

void ConsoleTargetInterfaceHelperFunctions::endLogGroup(const QString &text)
{
    m_depth = 0;
    if (m_verbose && !text.isEmpty())
        writeLine(text);
}

bool ConsoleTargetInterfaceHelperFunctions::constantValue(uint32_t, bool, uint64_t &value)
{
    value = 0;
    return false;
}

char *ConsoleTargetInterfaceHelperFunctions::terminalText(char *buffer, std::size_t bufferSize)
{
    if (!buffer || !bufferSize)
        return buffer;
    std::fputs(buffer, m_output);
    std::fflush(m_output);
    buffer[0] = 0;
    if (bufferSize > 1 && std::fgets(buffer, int(std::min<std::size_t>(bufferSize, 1u << 30)), stdin) == nullptr)
        buffer[0] = 0;
    return buffer + std::strlen(buffer);
}
