#include "ide/shell/KestBuilder.h"

#include "core/PreciseSleep.h"
#include "ide/shell/BuildLog.h"
#include "project/build/DiagnosticParser.h"

#include <QCoreApplication>
#include <QEventLoop>

KestBuilder::KestBuilder(int number, DiagnosticParser *parser, BuildLog *log, Idler *idler, unsigned flags)
    : ProcessBuilder(number, parser, true, flags), m_log(log), m_idler(idler)
{
    m_timer.start();
}

KestBuilder::~KestBuilder() = default;

BuildLog *KestBuilder::log() const
{
    return m_log ? m_log : mainBuildLog();
}

void KestBuilder::beginStep(ProjectElement *node, const QString &text, const QString &, int flags)
{
    BuildLog *target = log();
    if (!target)
        return;
    BuildLogItem *group =
        target->beginGroup(m_groups.isEmpty() ? nullptr : m_groups.last(), text, unsigned(flags), number());
    m_groups.append(group);
    if (node)
        m_currentItem = group;
}

void KestBuilder::endStep(ProjectElement *, const QString &)
{
    if (!m_groups.isEmpty())
        if (BuildLog *target = log())
            target->endGroup(m_groups.takeLast());
    m_currentItem = nullptr;
}

void KestBuilder::bindNode(ProjectElement *node, const QString &configuration)
{
    if (auto *lookup = dynamic_cast<BuildGroupLookup *>(m_idler))
        if (BuildLogItem *group = lookup->groupFor(node, configuration))
            m_groups.append(group);
}

void KestBuilder::abort()
{
    if (!m_groups.isEmpty())
        if (BuildLog *target = log())
            target->terminated(m_groups.first());
}

void KestBuilder::markTerminated()
{
    abort();
}

void KestBuilder::logLine(const QString &text, unsigned kind)
{
    if (BuildLog *target = log())
        target->addMessage(number(), m_groups.isEmpty() ? nullptr : m_groups.last(), text, kind);
}

void KestBuilder::echoCommandLine(const QString &text)
{
    if (BuildLog *target = log())
        target->addMessage(number(), m_groups.isEmpty() ? nullptr : m_groups.last(), text, 0x100400);
}

void KestBuilder::onProcessOutput(bool fromStdout, const QString &line)
{
    BuildLog *target = log();
    if (!target)
        return;
    target->addPlainOutput(number(), line);
    DiagnosticParser *parser = diagnosticParser();
    if (!parser || parser->filter(line))
        return;
    Bookmark mark;
    if (!parser->parse(line, mark, !fromStdout))
        return;
    mark.project = QStringLiteral("PROJECT_NAME");
    BuildLogItem *parent = m_currentItem ? m_currentItem : m_groups.isEmpty() ? nullptr : m_groups.last();
    target->addProcessedOutput(number(), parent, mark);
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
