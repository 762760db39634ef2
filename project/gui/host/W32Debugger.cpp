#include "project/gui/host/W32Debugger.h"

#include "core/ExpressionValue.h"

#include <cstdlib>

W32Debugger::W32Debugger() = default;
W32Debugger::~W32Debugger() = default;

bool W32Debugger::startProcess(const QString &path, QString *reason)
{
    m_stopped = false;
    return m_process.start(path, reason);
}

void W32Debugger::stopProcess()
{
    m_process.kill();
    m_stopped = false;
}

void W32Debugger::go()
{
    if (m_stopped)
        m_process.resume();
    m_stopped = false;
}

bool W32Debugger::poll()
{
    switch (m_process.poll()) {
    case TracedProcess::Event::Stopped:
        m_stopped = true;
        break;
    case TracedProcess::Event::Exited:
        // An ended process stands stopped no more, and nothing is sent to it again.
        m_stopped = false;
        break;
    case TracedProcess::Event::None:
        break;
    }
    return m_stopped;
}

bool W32Debugger::evaluate(const EvaluationContext &, const QString &expression, ExpressionValue &value)
{
    const QByteArray text = expression.trimmed().toLatin1();
    // strtoul's base 0 is C's notation; a sign or a number too long for 32 bits reads as
    // what fits.
    const unsigned long long number = text.startsWith('-') || text.startsWith('+')
                                          ? 0
                                          : std::strtoull(text.constData(), nullptr, 0);
    value = ExpressionValue::fromUnsigned(std::uint32_t(number), 4);
    return true;
}

void W32KestrumDebugger::reportError(const QString &message)
{
    if (m_callbacks.reportError)
        m_callbacks.reportError(message);
}

FilePath W32KestrumDebugger::locateSourceFile(const FilePath &file)
{
    if (m_callbacks.locateSourceFile)
        m_callbacks.locateSourceFile(file);
    return file;
}
