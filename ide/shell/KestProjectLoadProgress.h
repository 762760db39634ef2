// What a solution load reports while it runs: its stages become nested groups of the build log
// with the outer one counting progress, its output lines become messages, and the window gets
// a moment between stages to repaint.
#pragma once

#include "project/solution/SolutionFile.h"

class BuildLog;
class BuildLogItem;

class KestProjectLoadProgress : public ProjectLoadProgressInterface {
public:
    // A silent load writes only its output lines.
    KestProjectLoadProgress(BuildLog *log, bool silent);

    void beginStage(const QString &text, int kind) override;
    void endStage() override;
    void addOutputLine(const QString &text) override;
    int nestingDepth() override;
    void setProgress(int done, int total) override;

    BuildLogItem *outerItem() const { return m_outer; }

private:
    BuildLog *m_log;
    bool m_silent;
    int m_depth = 0;
    BuildLogItem *m_outer = nullptr;
};
