// Host callbacks for programs without windows: the target log and build log go to a text
// stream, questions are answered no, and the terminal is the program's own input.
#pragma once

#include "target/ProjectTargetInterfaceHelperFunctions.h"

#include <cstdio>

class ConsoleTargetInterfaceHelperFunctions : public ProjectTargetInterfaceHelperFunctions {
public:
    // Writes to output (stdout when null); verbose adds progress and plain messages.
    explicit ConsoleTargetInterfaceHelperFunctions(std::FILE *output = nullptr, bool verbose = false);

    void progress(int64_t done, int64_t total, const QString &caption, const QString &unit, bool flag) override;
    void addBuildLogMessage(const QString &text, bool error, bool marked) override;
    void addLogMessage(const QString &text) override;
    void addLogError(const QString &text) override;
    bool askYesNo(const QString &text) override;
    void beginLogGroup(const QString &text, bool selectable, bool timeStamped, bool third) override;
    void endLogGroup(const QString &text) override;
    bool isCancelRequested() override { return m_cancelRequested; }
    bool differentialDownloadEnabled() override { return m_differential; }
    uint64_t evaluateExpression(const QString &) override { return 0; }
    bool constantValue(uint32_t, bool, uint64_t &value) override;
    void processEvents() override {}
    // No script engine runs here: a script counts as done.
    bool runScript(const QString &, const QString &) override { return true; }
    QStringList evaluateScript(const QString &, const QString &) override { return QStringList(); }
    QString chooseItem(const QString &, const QString &, const QStringList &, const QString &current) override
    {
        return current;
    }
    char *terminalText(char *buffer, std::size_t bufferSize) override;

    // A signal handler may set it; the next chunk boundary cancels.
    void requestCancel() { m_cancelRequested = true; }
    void setDifferentialDownload(bool on) { m_differential = on; }

private:
    void writeLine(const QString &text);

    std::FILE *m_output;
    bool m_verbose;
    volatile bool m_cancelRequested = false;
    bool m_differential = true;
    int m_depth = 0;
};
