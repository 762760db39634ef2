// The loader never waits for the user inside a target operation: progress is drawn, questions
// get "no", and polling hands the time to the debug-I/O session when one runs.
#include "cli/tgtrun/TgtrunHostFunctions.h"

#include "cli/tgtrun/TextTargetIOServerTerminal.h"
#include "properties/MacroSystem.h"
#include "properties/PropertyClass.h"
#include "script/host/BinaryFileESClass.h"
#include "script/host/BuiltinScript.h"
#include "script/host/ScriptRunner.h"
#include "script/host/TzSysESClass.h"
#include "target/TargetInterface.h"

#include <algorithm>
#include <cstring>
#include <unistd.h>

TextProgressBar::TextProgressBar(int width, std::FILE *output)
    : TextProgressBar(width, output, output && isatty(fileno(output)))
{
}

void TextProgressBar::clearLine()
{
    if (!m_terminal)
        return;
    std::fprintf(m_output, "\r%s\r", QByteArray(std::max(m_width - 1, 0), ' ').constData());
}

void TextProgressBar::draw()
{
    if (m_title.isEmpty() || !m_terminal)
        return;
    // A total of 0 has no fraction to show: the bar stays empty at 0 %.
    const double fraction = m_total > 0 && m_position > 0 ? double(m_position) / double(m_total) : 0.0;
    const int filled = std::clamp(int(fraction * m_barWidth), 0, std::max(m_barWidth, 0));
    std::fprintf(m_output, "\r%s [", m_title.toLocal8Bit().constData());
    for (int i = 0; i < m_barWidth; ++i)
        std::fputc(i < filled ? '*' : '.', m_output);
    std::fprintf(m_output, "] %3d%% ", int(fraction * 100));
}

void TextProgressBar::progress(int64_t position, int64_t total, const QString &title, const QString &units)
{
    if (!title.isNull()) {
        m_title = title;
        m_barWidth = m_width - int(title.size()) - 10;
        m_timer.restart();
    }
    if (!units.isNull())
        m_units = units;
    if (total != -1)
        m_total = total;
    if (position != -1)
        m_position = position;
    draw();
    if (m_position == m_total && !m_title.isEmpty()) {
        clearLine();
        const qint64 elapsed = m_timer.isValid() ? m_timer.elapsed() : 0;
        if (elapsed <= 1000)
            std::fprintf(m_output, "%s completed in %0.1f milliseconds", m_title.toLocal8Bit().constData(),
                         double(elapsed));
        else
            std::fprintf(m_output, "%s completed in %0.1f seconds", m_title.toLocal8Bit().constData(),
                         double(elapsed) / 1000.0);
        if (!m_units.isEmpty()) {
            const double seconds = double(std::max<qint64>(elapsed, 1)) / 1000.0;
            std::fprintf(m_output, " (%0.1f %s/sec)", double(m_position) / seconds, m_units.toLocal8Bit().constData());
        }
        std::fputc('\n', m_output);
        m_title.clear();
        m_units.clear();
    }
    std::fflush(m_output);
}

void TextProgressBar::message(const QString &text)
{
    clearLine();
    std::fprintf(m_output, "%s\n", text.toLocal8Bit().constData());
    draw();
    std::fflush(m_output);
}

TgtrunProjectTargetInterfaceHelperFunctions::TgtrunProjectTargetInterfaceHelperFunctions(std::FILE *output)
    : m_bar(80, output), m_wscript(std::make_unique<BuiltinScript>()), m_tzSys(std::make_unique<TzSysESClass>()),
      m_binaryFile(std::make_unique<BinaryFileESClass>())
{
    m_wscript->setEchoSink([](const QString &text) {
        std::fputs(text.toLocal8Bit().constData(), stdout);
        std::fflush(stdout);
    });
    m_scripts = std::make_unique<ScriptRunner>(
        [this](ESContext &context) {
            m_wscript->installWScriptObject(&context);
            m_tzSys->install(&context);
            m_binaryFile->install(&context);
            if (TargetInterface *target = m_scriptTarget ? m_scriptTarget() : nullptr)
                target->install(&context);
        },
        [](const ScriptFailure &failure) {
            std::fflush(stdout);
            std::fprintf(stderr, "%s\n", failure.text.toLocal8Bit().constData());
            if (!failure.detail.isEmpty())
                std::fprintf(stderr, "%s\n", failure.detail.toLocal8Bit().constData());
        });
}

TgtrunProjectTargetInterfaceHelperFunctions::~TgtrunProjectTargetInterfaceHelperFunctions() = default;

bool TgtrunProjectTargetInterfaceHelperFunctions::runScript(const QString &program, const QString &fileName)
{
    return m_scripts->runScript(program, fileName);
}

QStringList TgtrunProjectTargetInterfaceHelperFunctions::evaluateScript(const QString &program, const QString &fileName)
{
    return m_scripts->evaluateToString(program, fileName);
}

void TgtrunProjectTargetInterfaceHelperFunctions::progress(int64_t done, int64_t total, const QString &caption,
                                                           const QString &unit, bool)
{
    if (!m_quiet)
        m_bar.progress(done, total, caption, unit);
}

void TgtrunProjectTargetInterfaceHelperFunctions::message(const QString &text)
{
    if (m_verbose && !m_quiet)
        m_bar.message(text);
}

void TgtrunProjectTargetInterfaceHelperFunctions::addBuildLogMessage(const QString &text, bool, bool)
{
    message(text);
}

void TgtrunProjectTargetInterfaceHelperFunctions::addLogMessage(const QString &text)
{
    message(text);
}

void TgtrunProjectTargetInterfaceHelperFunctions::addLogError(const QString &text)
{
    message(text);
}

uint64_t TgtrunProjectTargetInterfaceHelperFunctions::evaluateExpression(const QString &text)
{
    uint64_t value = 0;
    if (m_session && m_session->evaluate && m_session->evaluate(text, value))
        return value;
    return 0;
}

bool TgtrunProjectTargetInterfaceHelperFunctions::constantValue(uint32_t address, bool narrow, uint64_t &value)
{
    if (m_session && m_session->constantValue)
        return m_session->constantValue(address, narrow, value);
    value = 0;
    return false;
}

void TgtrunProjectTargetInterfaceHelperFunctions::processEvents()
{
    if (!m_session || !m_session->terminal)
        return;
    if (m_session->terminal->exitRequested())
        throw TerminalExited();
    if (m_session->serveOnce)
        m_session->serveOnce();
}

QString TgtrunProjectTargetInterfaceHelperFunctions::propertyValue(const PropertyClass *property, bool expand,
                                                                  const QString &configuration)
{
    if (projectNode() || !property)
        return ProjectTargetInterfaceHelperFunctions::propertyValue(property, expand, configuration);
    MacroSystem *macros = macroSystem();
    return expand && macros ? macros->expandMacros(property->defaultText(), MacroMap(), true, true)
                            : property->defaultText();
}

char *TgtrunProjectTargetInterfaceHelperFunctions::terminalText(char *buffer, std::size_t bufferSize)
{
    if (!buffer || bufferSize == 0)
        return buffer;
    TextTargetIOServerTerminal *terminal = m_session ? m_session->terminal : nullptr;
    if (!terminal) {
        buffer[0] = 0;
        return buffer;
    }
    terminal->setPrompt(QString::fromLocal8Bit(buffer, qsizetype(strnlen(buffer, bufferSize))));
    std::size_t position = 0;
    while (position + 1 < bufferSize && terminal->hasInput()) {
        const int c = terminal->takeCharacter();
        if (c < 0)
            break;
        buffer[position++] = c > 0xFF ? 0 : char(c);
    }
    buffer[position] = 0;
    return buffer + position;
}
