// The builder of tool runs: the project system's commands for a tool (a preprocessor run, a
// syntax check) run one at a time to their end, and their output goes through the log's
// diagnostic parser into the tool's log.
#pragma once

#include "project/build/Builder.h"

class Tool;
class ToolHost;
class ToolLog;

class ToolKestBuilder : public Builder {
public:
    // Owns none of the three; the host pumps events after each command (may be null).
    ToolKestBuilder(ToolLog *log, ToolHost *host, Tool *owner);
    ~ToolKestBuilder() override;

    void beginStep(ProjectElement *node, const QString &text, const QString &configuration, int flags) override;
    void endStep(ProjectElement *node, const QString &configuration) override;
    void runCommand(const QString &workingDirectory, const QStringList &arguments,
                    const QString &outputFile) override;
    bool poll() override { return false; }
    void logError(const QString &text) override;

    Tool *owner() const { return m_owner; }
    ToolLog *log() const { return m_log; }

private:
    ToolLog *m_log;
    ToolHost *m_host;
    Tool *m_owner;
};
