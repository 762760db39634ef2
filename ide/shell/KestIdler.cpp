#include "ide/shell/KestIdler.h"

#include "ide/shell/BuildLog.h"
#include "project/model/ProjectElement.h"

#include <QCoreApplication>

KestIdler::KestIdler(BuildLog *log) : m_log(log) {}

KestIdler::~KestIdler() = default;

void KestIdler::processEvents()
{
    QCoreApplication::processEvents(QEventLoop::AllEvents, 1);
}

void KestIdler::beginGroup(ProjectElement *node, const QString &heading, const QString &configuration, int total)
{
    BuildLogItem *item = m_log ? m_log->beginGroup(nullptr, heading, GroupFlags) : nullptr;
    m_entries.append({node, configuration, item});
    if (item)
        item->setProgressTotal(total);
}

BuildLogItem *KestIdler::findItem(ProjectElement *node, const QString &configuration) const
{
    for (ProjectElement *n = node; n; n = n->parentElement())
        for (const Entry &entry : m_entries)
            if (entry.node == n && entry.configuration == configuration)
                return entry.item;
    return nullptr;
}

void KestIdler::stepDone(ProjectElement *node, const QString &configuration)
{
    if (BuildLogItem *item = findItem(node, configuration))
        item->step();
}

void KestIdler::endGroup(ProjectElement *node, const QString &configuration)
{
    if (BuildLogItem *item = findItem(node, configuration); item && m_log)
        m_log->endGroup(item);
    if (stepEnded)
        stepEnded(node, configuration);
    // Only the exact entry goes; an enclosing element's group stays open.
    for (qsizetype i = 0; i < m_entries.size(); ++i) {
        if (m_entries.at(i).node == node && m_entries.at(i).configuration == configuration) {
            m_entries.removeAt(i);
            break;
        }
    }
}

void KestIdler::finish()
{
    m_entries.clear();
}
