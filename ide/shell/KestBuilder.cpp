#include "ide/shell/KestBuilder.h"

#include "core/PreciseSleep.h"
#include "ide/shell/BuildLog.h"
#include "ide/shell/KestIdler.h"

#include <QCoreApplication>

KestBuilder::KestBuilder(int number, DiagnosticParser *parser, BuildLog *log, KestIdler *idler, unsigned flags)
    : ProcessBuilder(number, parser, true, flags), m_log(log), m_idler(idler)
{
    m_timer.start();
}

KestBuilder::~KestBuilder() = default;

void KestBuilder::reset()
{
    m_groups.clear();
    m_current = nullptr;
}

void KestBuilder::beginStep(ProjectElement *node, const QString &text, const QString &, int flags)
{
    BuildLogItem *group = m_log->beginGroup(innermost(), text, unsigned(flags), number());
    m_groups.append(group);
    if (node)
        m_current = group;
}

void KestBuilder::endStep(ProjectElement *node, const QString &configuration)
{
    if (!m_groups.isEmpty())
        m_log->endGroup(m_groups.takeLast());
    m_current = nullptr;
    if (node && m_idler && m_idler->stepEnded)
        m_idler->stepEnded(node, configuration);
}

void KestBuilder::bindNode(ProjectElement *node, const QString &configuration)
{
    if (m_idler)
        if (BuildLogItem *group = m_idler->findItem(node, configuration))
            m_groups.append(group);
}

void KestBuilder::logLine(const QString &text, unsigned kind)
{
    m_log->addMessage(number(), innermost(), text, kind);
}

void KestBuilder::logError(const QString &text)
{
    logLine(text, BuildLogItem::Error);
}

void KestBuilder::logWarning(const QString &text)
{
    logLine(text, BuildLogItem::Warning);
}

void KestBuilder::logMessage(const QString &text)
{
    logLine(text, BuildLogItem::Note);
}

void KestBuilder::logStatus(const QString &text)
{
    logLine(text, BuildLogItem::Note);
}

void KestBuilder::logUpToDate(const QString &text)
{
    logLine(text, BuildLogItem::CompletedAtOnce);
}

void KestBuilder::echoCommandLine(const QString &text)
{
    m_log->addMessage(number(), innermost(), text, BuildLogItem::MultiLine | BuildLogItem::Enlarged);
}

// A build of one project marks that project's heading, the group bound for this builder's
// first step.
void KestBuilder::abort()
{
    if (!m_groups.isEmpty())
        m_log->terminated(m_groups.first());
}

void KestBuilder::markTerminated()
{
    abort();
}

void KestBuilder::onProcessOutput(bool fromStdout, const QString &line)
{
    BuildLogItem *parent = m_current ? m_current : innermost();
    m_log->processOutput(number(), diagnosticParser(), parent, line, !fromStdout, m_commandDirectory);
}

void KestBuilder::runCommand(const QString &workingDirectory, const QStringList &arguments, const QString &outputFile)
{
    m_commandDirectory = workingDirectory;
    ProcessBuilder::runCommand(workingDirectory, arguments, outputFile);
}

void KestBuilder::startCommand(const QString &workingDirectory, const QStringList &arguments,
                               const QString &outputFile)
{
    m_commandDirectory = workingDirectory;
    ProcessBuilder::startCommand(workingDirectory, arguments, outputFile);
}

void KestBuilder::onIdle()
{
    if (m_timer.elapsed() > 100) {
        m_timer.restart();
        logStatus(QStringLiteral("Idle"));
    }
    if (m_idler)
        QCoreApplication::processEvents(QEventLoop::AllEvents, 1);
    else
        preciseSleep(1);
}
