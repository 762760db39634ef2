// Tool runs through the build protocol: log groups per step, commands run synchronously with
// their output parsed into the log, start failures reported as errors.
#include "ide/commands/tools/ToolKestBuilder.h"

#include "core/QTxProcess.h"
#include "project/tools/Tool.h"
#include "properties/EnvironmentSettings.h"

#include <QDir>
#include <QFileInfo>

ToolKestBuilder::ToolKestBuilder(ToolLog *log, ToolHost *host, Tool *owner) : m_log(log), m_host(host), m_owner(owner)
{
}

ToolKestBuilder::~ToolKestBuilder() = default;

void ToolKestBuilder::beginStep(ProjectElement *, const QString &text, const QString &, int flags)
{
    if (m_log)
        m_log->beginGroup(text, unsigned(flags), -1);
}

void ToolKestBuilder::endStep(ProjectElement *, const QString &)
{
    if (m_log)
        m_log->endGroup(QString(), QString());
}

void ToolKestBuilder::runCommand(const QString &workingDirectory, const QStringList &arguments,
                                 const QString &outputFile)
{
    // The tool writes into the build's directories, which need not exist before a first build.
    if (!outputFile.isEmpty()) {
        const QString directory = QFileInfo(QDir(workingDirectory).absoluteFilePath(outputFile)).absolutePath();
        if (!QDir().mkpath(directory)) {
            logError(QStringLiteral("Error creating directory ") + directory);
            return;
        }
    }
    if (m_log && environmentSettingFlag(EnvironmentSettings::BuildShowCommandLines, false)) {
        m_log->addMessage(QStringLiteral("Command line: ") + arguments.join(QLatin1Char(' ')), ToolLog::MultiLine);
        m_log->addMessage(QStringLiteral("Working directory: ") + workingDirectory, ToolLog::MultiLine);
    }
    QStringList out;
    QStringList err;
    const int result = arguments.isEmpty() ? -1 : ::runCommand(arguments, true, workingDirectory, &out, &err);
    if (m_log) {
        // Both streams go to the parser as ordinary output: compilers print diagnostics on either.
        for (const QString &line : std::as_const(out))
            m_log->processOutput(line, false);
        for (const QString &line : std::as_const(err))
            m_log->processOutput(line, false);
    }
    if (m_host)
        m_host->processEvents();
    if (result == -1 && m_log)
        m_log->addError(QStringLiteral("Error starting process ") + arguments.value(0));
}

void ToolKestBuilder::logError(const QString &text)
{
    if (m_log)
        m_log->addError(text);
}
