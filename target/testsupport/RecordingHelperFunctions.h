// Host callbacks for tests: every log, progress and build-log call is recorded as one line of
// text in call order, cancellation can be requested after a number of polls, and the script
// and debugger answers are fixed values a test can set.
#pragma once

#include "target/ProjectTargetInterfaceHelperFunctions.h"

#include <QMap>
#include <QStringList>

class RecordingHelperFunctions : public ProjectTargetInterfaceHelperFunctions {
public:
    void progress(int64_t done, int64_t total, const QString &caption, const QString &unit, bool flag) override;
    void addBuildLogMessage(const QString &text, bool error, bool marked) override;
    void addLogMessage(const QString &text) override;
    void addLogError(const QString &text) override;
    bool askYesNo(const QString &text) override;
    void beginLogGroup(const QString &text, bool selectable, bool timeStamped, bool third) override;
    void endLogGroup(const QString &text) override;
    bool isCancelRequested() override;
    bool differentialDownloadEnabled() override { return differential; }
    uint64_t evaluateExpression(const QString &) override { return 0; }
    bool constantValue(uint32_t, bool, uint64_t &value) override
    {
        value = 0;
        return false;
    }
    void processEvents() override {}
    bool runScript(const QString &program, const QString &fileName) override;
    QStringList evaluateScript(const QString &program, const QString &fileName) override;
    QString chooseItem(const QString &, const QString &, const QStringList &, const QString &) override { return {}; }
    char *terminalText(char *buffer, std::size_t bufferSize) override;
    // A value in properties (by save name) answers before the bound project.
    QString propertyValue(const PropertyClass *property, bool expand, const QString &configuration) override;
    QString projectTargetScriptFile() override;

    // Lines such as "group <text> 0xc100", "end <text>", "msg <text>", "error <text>",
    // "build <text> e m", "progress <done> <total> <caption> <unit>".
    QStringList log;
    QStringList progressCalls;
    bool differential = false;
    // Cancel requests answer true from this poll on (0 = the first); -1 never.
    int cancelAfterPolls = -1;
    int polls = 0;
    bool yesNoAnswer = false;
    bool scriptResult = true;
    QStringList scriptsRun;
    QStringList evaluateResult;
    // Input the terminal hands back.
    QByteArray terminalInput;
    QByteArray terminalOutput;
    QMap<QString, QString> properties;
    QString scriptFile;

    // Log lines that start with the prefix.
    QStringList linesStartingWith(const QString &prefix) const;
};
