#include "ide/shell/KestProjectLoadProgress.h"

#include "ide/shell/BuildLog.h"

#include <QCoreApplication>

namespace {

// Timed groups counting nothing; the outer one also names what its progress counts.
constexpr unsigned nestedFlags = 0x402800;
constexpr unsigned outerFlags = 0x406800;

unsigned unitOfKind(int kind)
{
    switch (kind) {
    case 0:
        return BuildLogItem::UnitProjects;
    case 2:
        return BuildLogItem::UnitFiles;
    case 3:
        return BuildLogItem::UnitFolders;
    default:
        return 0;
    }
}

} // namespace

KestProjectLoadProgress::KestProjectLoadProgress(BuildLog *log, bool silent) : m_log(log), m_silent(silent) {}

void KestProjectLoadProgress::beginStage(const QString &text, int kind)
{
    if (m_silent || !m_log)
        return;
    if (m_depth > 0)
        m_log->beginGroup(text, nestedFlags);
    else
        m_outer = m_log->beginGroup(text, outerFlags | unitOfKind(kind));
    ++m_depth;
    QCoreApplication::processEvents(QEventLoop::ExcludeUserInputEvents, 1000);
}

void KestProjectLoadProgress::endStage()
{
    if (m_silent || !m_log)
        return;
    m_log->endGroup();
    --m_depth;
}

void KestProjectLoadProgress::addOutputLine(const QString &text)
{
    if (m_log)
        m_log->addMessage(text);
}

int KestProjectLoadProgress::nestingDepth()
{
    return m_silent ? 0 : m_depth;
}

void KestProjectLoadProgress::setProgress(int done, int total)
{
    if (m_silent || !m_outer)
        return;
    m_outer->setProgressTotal(total);
    m_outer->setProgress(done);
}
