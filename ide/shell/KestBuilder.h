// The IDE's builder: runs a build's command lines as child processes, like the console
// builders, but writes step groups, echoed command lines and the tools' diagnostics into a
// build log, and keeps the event loop turning while a tool runs.
#pragma once

#include "project/build/Builder.h"

#include <QElapsedTimer>
#include <QList>

class BuildLog;
class BuildLogItem;

class KestBuilder : public ProcessBuilder {
public:
    // Takes the parser. A null log is the main build log; the idler may be null.
    KestBuilder(int number, DiagnosticParser *parser, BuildLog *log, Idler *idler, unsigned flags);
    ~KestBuilder() override;

    void reset() override { m_groups.clear(); }
    void beginStep(ProjectElement *node, const QString &text, const QString &configuration, int flags) override;
    void endStep(ProjectElement *node, const QString &configuration) override;
    void logError(const QString &text) override { logLine(text, 4); }
    void logWarning(const QString &text) override { logLine(text, 3); }
    void logMessage(const QString &text) override { logLine(text, 2); }
    void logUpToDate(const QString &text) override { logLine(text, 0x800000); }
    void logStatus(const QString &text) override { logLine(text, 2); }
    void abort() override;
    void bindNode(ProjectElement *node, const QString &configuration) override;

    BuildLog *log() const;
    Idler *idler() const { return m_idler; }
    void setIdler(Idler *idler) { m_idler = idler; }
    // The open groups, innermost last.
    const QList<BuildLogItem *> &groups() const { return m_groups; }
    BuildLogItem *currentItem() const { return m_currentItem; }

protected:
    void onProcessOutput(bool fromStdout, const QString &line) override;
    void echoCommandLine(const QString &text) override;
    void markTerminated() override;
    void onIdle() override;

private:
    void logLine(const QString &text, unsigned kind);

    BuildLog *m_log;
    Idler *m_idler;
    QList<BuildLogItem *> m_groups;
    BuildLogItem *m_currentItem = nullptr;
    QElapsedTimer m_timer;
};

// Where an idler finds the log group a node's steps go under (the group of the node or of the
// nearest enclosing node that has one); the idler of the main window implements it.
class BuildGroupLookup {
public:
    virtual ~BuildGroupLookup() = default;
    virtual BuildLogItem *groupFor(ProjectElement *node, const QString &configuration) = 0;
};
