// The IDE's builder: each command runs as a child process whose output goes into the build log,
// through the builder's diagnostic parser, under the group of the step that started it. The
// main window owns sixteen of them (numbers 1 to 16); a clean makes a temporary one (number 0).
#pragma once

#include "project/build/Builder.h"

#include <QElapsedTimer>
#include <QList>

class BuildLog;
class BuildLogItem;
class KestIdler;

class KestBuilder : public ProcessBuilder {
public:
    // Takes ownership of the parser (may be null).
    KestBuilder(int number, DiagnosticParser *parser, BuildLog *log, KestIdler *idler, unsigned flags);
    ~KestBuilder() override;

    void reset() override;
    void beginStep(ProjectElement *node, const QString &text, const QString &configuration, int flags) override;
    void endStep(ProjectElement *node, const QString &configuration) override;
    void logError(const QString &text) override;
    void logWarning(const QString &text) override;
    void logMessage(const QString &text) override;
    void logUpToDate(const QString &text) override;
    void logStatus(const QString &text) override;
    void abort() override;
    void bindNode(ProjectElement *node, const QString &configuration) override;
    // The directory of the command running, against which its diagnostics' files are read.
    void runCommand(const QString &workingDirectory, const QStringList &arguments, const QString &outputFile) override;
    void startCommand(const QString &workingDirectory, const QStringList &arguments,
                      const QString &outputFile) override;

    BuildLog *log() const { return m_log; }
    int openGroups() const { return int(m_groups.size()); }

protected:
    void onProcessOutput(bool fromStdout, const QString &line) override;
    void echoCommandLine(const QString &text) override;
    void markTerminated() override;
    void onIdle() override;

private:
    void logLine(const QString &text, unsigned kind);
    BuildLogItem *innermost() const { return m_groups.isEmpty() ? nullptr : m_groups.last(); }

    BuildLog *m_log;
    KestIdler *m_idler;
    QList<BuildLogItem *> m_groups;
    BuildLogItem *m_current = nullptr;
    QElapsedTimer m_timer;
    QString m_commandDirectory;
};
