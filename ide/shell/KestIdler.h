// The main window's idler: the build engine's progress calls become timed groups with progress
// counts in the build log, the project explorer hears of finished steps, and the user interface
// gets at most a millisecond of event processing per call, so builds stay responsive without
// being slowed.
#pragma once

#include "project/build/Builder.h"

#include <QList>
#include <QString>

#include <functional>

class BuildLog;
class BuildLogItem;

class KestIdler : public Idler {
public:
    // Flags of the group a step opens in the build log: timed, and closed as a group.
    static constexpr unsigned GroupFlags = 0x14000;

    explicit KestIdler(BuildLog *log);
    ~KestIdler() override;

    void processEvents() override;
    void beginGroup(ProjectElement *node, const QString &heading, const QString &configuration, int total) override;
    void stepDone(ProjectElement *node, const QString &configuration) override;
    void endGroup(ProjectElement *node, const QString &configuration) override;
    void finish() override;

    // The group of the node or, failing that, of its nearest enclosing element that has one.
    BuildLogItem *findItem(ProjectElement *node, const QString &configuration) const;
    int openGroups() const { return int(m_entries.size()); }
    BuildLog *log() const { return m_log; }

    // Told when a step ended (node, configuration): the project explorer marks its item.
    std::function<void(ProjectElement *, const QString &)> stepEnded;

private:
    struct Entry {
        ProjectElement *node;
        QString configuration;
        BuildLogItem *item;
    };
    BuildLog *m_log;
    QList<Entry> m_entries;
};
