// The source-control host: reads the installation's provider list, loads the provider
// plug-ins, keeps the active one, forwards settings, and runs clients for the providers.
#pragma once

#include "core/Process.h"
#include "plugins/scc/SourceCodeControlSystemProviderInterface.h"

#include <QString>
#include <QStringList>

#include <memory>
#include <mutex>
#include <string>
#include <vector>

class EnvironmentPropertyValue;
class PropertyClass;

struct SourceControlProviderRecord {
    QString name;
    QString dll;
    QString repositoryName;
    QString browse;
    std::vector<EnvironmentPropertyValue *> settings;  // owned by the environment settings
    void *library = nullptr;
    SourceCodeControlSystemProviderInterface *provider = nullptr;
};

// One client run: its standard-output and error-output lines, in order.
class SourceCodeControlSystemProcess : public Process {
public:
    // Runs without a terminal and with prompts switched off; a run that outlasts the limit
    // (milliseconds, negative: none) is killed and gets an error line saying so.
    int run(const std::vector<std::string> &words, const std::string &workingDirectory, int timeLimitMs);
    // The same with input as the client's standard input, handed over in an anonymous
    // in-memory file that no other user can open; -1 when it cannot be made.
    int runWithInput(const std::vector<std::string> &words, const std::string &workingDirectory, int timeLimitMs,
                     const std::string &input);
    // Either of them (an empty input: none) with standard output written as it arrives to the
    // file (created or emptied); -1, with an error line, when it cannot be made or written.
    int runToFile(const std::vector<std::string> &words, const std::string &workingDirectory, int timeLimitMs,
                  const std::string &input, const std::string &outputFile);

    const std::vector<std::string> &outputLines() const { return m_output; }
    const std::vector<std::string> &errorLines() const { return m_errors; }

protected:
    void handleOutputLine(bool fromStdout, const char *line) override;
    void handleOutputData(bool fromStdout, const char *data, std::size_t size) override;

private:
    int m_outputFd = -1;  // standard output goes here as bytes, not lines
    bool m_outputFailed = false;
    std::vector<std::string> m_output;
    std::vector<std::string> m_errors;
};

// The command line as echoed into the log: the words joined by blanks, with the value of every
// password option replaced.
QString maskedCommandLine(const std::vector<std::string> &words);

class SourceCodeControlSystem : public SourceCodeControlSystemProviderInterfaceHelpers {
public:
    SourceCodeControlSystem();
    SourceCodeControlSystem(const SourceCodeControlSystem &) = delete;
    SourceCodeControlSystem &operator=(const SourceCodeControlSystem &) = delete;
    // Releases every provider it loaded.
    virtual ~SourceCodeControlSystem();

    // The installation directory whose bin/ holds the list and the libraries; by default the
    // running installation's.
    void setInstallationDirectory(const QString &directory) { m_installationDirectory = directory; }
    QString installationDirectory() const;

    // bin/scproviders.xml: one record per child of the root, its settings registered under
    // "Source Control". A missing or malformed file gives no records, silently.
    void readProviderList();
    void loadProviders();
    void loadProvider(SourceControlProviderRecord *record);
    void releaseProvider(SourceControlProviderRecord *record);
    // The first loaded provider that controls the directory, with info filled; or null.
    SourceControlProviderRecord *findProvider(const QString &path, RepositoryInfo &info);
    void setActiveProvider(SourceControlProviderRecord *record);
    SourceControlProviderRecord *activeProvider() const { return m_active; }
    // Hands every loaded provider the setting of exactly this key, under the source-control mutex.
    void settingChanged(const QString &key);
    QStringList takeCommandLog();

    const std::vector<std::unique_ptr<SourceControlProviderRecord>> &providers() const { return m_providers; }

    // Milliseconds a client may run before it is killed (negative: no limit).
    void setCommandTimeLimit(int milliseconds) { m_timeLimitMs = milliseconds; }
    int commandTimeLimit() const { return m_timeLimitMs; }

    int runCommand(std::vector<std::string> words, const char *workingDirectory) override;
    int runCommandWithInput(std::vector<std::string> words, const char *workingDirectory,
                            const std::string &input) override;
    int runCommandToFile(std::vector<std::string> words, const char *workingDirectory, const std::string &input,
                         const char *outputFile) override;
    const std::vector<std::string> &lastOutput() override;
    const std::vector<std::string> &lastErrorOutput() override;

private:
    void echoCommand(const std::vector<std::string> &words, const std::string &directory);

    std::vector<std::unique_ptr<SourceControlProviderRecord>> m_providers;
    SourceControlProviderRecord *m_active = nullptr;
    std::unique_ptr<SourceCodeControlSystemProcess> m_command;
    QStringList m_commandLog;
    std::mutex m_commandLogMutex;
    QString m_installationDirectory;
    // Setting classes and values kept here when there is no settings object to own them.
    std::vector<std::unique_ptr<PropertyClass>> m_ownedClasses;
    std::vector<std::unique_ptr<EnvironmentPropertyValue>> m_ownedSettings;
    int m_timeLimitMs = 120000;
};

// The provider of the active record, or null: every caller reaches the provider through it.
SourceCodeControlSystemProviderInterface *activeSourceControlProvider();
// The process's host: the one made last and not yet destroyed, or null.
SourceCodeControlSystem *sourceCodeControlSystem();
