// The source-control host: provider list, plug-in loading and the client runner for providers.
#include "ide/scc/SourceCodeControlSystem.h"

#include "core/ApplicationPaths.h"
#include "core/LibraryLoader.h"
#include "core/XMLDocument.h"
#include "ide/scc/SourceControl.h"
#include "properties/EnvironmentPropertyValue.h"
#include "properties/EnvironmentSettings.h"
#include "properties/MacroSystem.h"
#include "properties/PropertyClass.h"

#include <QMutexLocker>

#include <cerrno>
#include <csignal>
#include <fcntl.h>
#include <sys/mman.h>
#include <sys/stat.h>
#include <unistd.h>

namespace {

// What every client gets besides our environment: no prompt of git or of the programs it
// starts for passwords, and untranslated messages in Mercurial's plain form, unchanged by a
// user's aliases and defaults (the providers read the clients' texts).
const std::vector<std::string> kClientEnvironment = {
    "GIT_TERMINAL_PROMPT=0", "GIT_ASKPASS=", "SSH_ASKPASS=", "LC_ALL=C.UTF-8", "LANGUAGE", "HGPLAIN=1",
};

bool isPasswordOption(const std::string &word)
{
    return word == "--password" || word == "-p";
}

} // namespace

void SourceCodeControlSystemProcess::handleOutputLine(bool fromStdout, const char *line)
{
    (fromStdout ? m_output : m_errors).emplace_back(line);
}

void SourceCodeControlSystemProcess::handleOutputData(bool fromStdout, const char *data, std::size_t size)
{
    if (!fromStdout || m_outputFd < 0) {
        Process::handleOutputData(fromStdout, data, size);
        return;
    }
    while (size > 0 && !m_outputFailed) {
        const ssize_t n = ::write(m_outputFd, data, size);
        if (n < 0 && errno == EINTR)
            continue;
        if (n <= 0) {
            m_outputFailed = true;
            break;
        }
        data += n;
        size -= static_cast<std::size_t>(n);
    }
}

int SourceCodeControlSystemProcess::runToFile(const std::vector<std::string> &words,
                                              const std::string &workingDirectory, int timeLimitMs,
                                              const std::string &input, const std::string &outputFile)
{
    m_output.clear();
    m_errors.clear();
    m_outputFailed = false;
    m_outputFd = outputFile.empty() ? -1 : ::open(outputFile.c_str(), O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC, 0666);
    if (m_outputFd < 0) {
        m_errors.push_back("Cannot write " + outputFile);
        return -1;
    }
    int status = input.empty() ? run(words, workingDirectory, timeLimitMs)
                               : runWithInput(words, workingDirectory, timeLimitMs, input);
    if (::close(m_outputFd) != 0)
        m_outputFailed = true;
    m_outputFd = -1;
    if (m_outputFailed) {
        m_errors.push_back("Cannot write " + outputFile);
        status = -1;
    }
    // What a failed run wrote is no copy of anything.
    if (status != 0)
        ::unlink(outputFile.c_str());
    return status;
}

int SourceCodeControlSystemProcess::run(const std::vector<std::string> &words, const std::string &workingDirectory,
                                        int timeLimitMs)
{
    m_output.clear();
    m_errors.clear();
    if (words.empty() || words.front().empty())
        return -1;
    setNoTerminal(true);
    setEnvironmentChanges(kClientEnvironment);
    // Every word is the client's: a file name such as "out>" is no redirection.
    setVerbatimArguments(true);
    if (start(words, false, workingDirectory, true, true) < 0)
        return -1;
    bool timedOut = false;
    if (wait(timeLimitMs) == WaitTimedOut) {
        timedOut = true;
        // The child leads its own session: end whatever it started too.
        ::kill(-processId(), SIGKILL);
        kill();
        wait(-1);
    }
    int exitCode = -1;
    while (isRunning(exitCode))
        wait(-1);
    if (timedOut) {
        m_errors.push_back("The command did not end within " + std::to_string(timeLimitMs) + " ms and was stopped");
        if (exitCode == 0)
            exitCode = -1;
    }
    return exitCode;
}

int SourceCodeControlSystemProcess::runWithInput(const std::vector<std::string> &words,
                                                 const std::string &workingDirectory, int timeLimitMs,
                                                 const std::string &input)
{
    m_output.clear();
    m_errors.clear();
    const int fd = ::memfd_create("client-input", MFD_CLOEXEC);
    if (fd < 0)
        return -1;
    // Reachable only through /proc by a process of ours; the mode says so too.
    ::fchmod(fd, 0600);
    std::size_t written = 0;
    while (written < input.size()) {
        const ssize_t n = ::write(fd, input.data() + written, input.size() - written);
        if (n <= 0) {
            ::close(fd);
            return -1;
        }
        written += static_cast<std::size_t>(n);
    }
    ::lseek(fd, 0, SEEK_SET);
    setInputDescriptor(fd);
    const int status = run(words, workingDirectory, timeLimitMs);
    setInputDescriptor(-1);
    ::close(fd);
    return status;
}

QString maskedCommandLine(const std::vector<std::string> &words)
{
    QString text;
    bool maskNext = false;
    for (const std::string &word : words) {
        if (!text.isEmpty())
            text += QLatin1Char(' ');
        if (maskNext) {
            text += QStringLiteral("********");
            maskNext = false;
            continue;
        }
        if (word.rfind("--password=", 0) == 0) {
            text += QStringLiteral("--password=********");
            continue;
        }
        maskNext = isPasswordOption(word);
        text += QString::fromUtf8(word.data(), qsizetype(word.size()));
    }
    return text;
}

SourceCodeControlSystem::SourceCodeControlSystem()
{
    sourceControl().setHost(this);
}

SourceCodeControlSystem::~SourceCodeControlSystem()
{
    // Each plug-in frees the provider it made, before its library goes.
    for (auto &record : m_providers)
        releaseProvider(record.get());
    if (sourceControl().host() == this)
        sourceControl().setHost(nullptr);
}

SourceCodeControlSystem *sourceCodeControlSystem()
{
    return sourceControl().host();
}

SourceCodeControlSystemProviderInterface *activeSourceControlProvider()
{
    SourceCodeControlSystem *host = sourceControl().host();
    SourceControlProviderRecord *record = host ? host->activeProvider() : nullptr;
    return record ? record->provider : nullptr;
}

QString SourceCodeControlSystem::installationDirectory() const
{
    return m_installationDirectory.isEmpty() ? ::installationDirectory() : m_installationDirectory;
}

void SourceCodeControlSystem::readProviderList()
{
    const QByteArray file = (installationDirectory() + QStringLiteral("/bin/scproviders.xml")).toUtf8();
    XMLDocument document;
    if (!document.readFile(file.constData()) || !document.rootElement())
        return;
    EnvironmentSettings *settings = environmentSettings();
    for (XMLNode *node = document.rootElement()->firstChild(); node; node = node->nextSibling()) {
        if (node->kind() != XMLNodeKind::Element)
            continue;
        const auto *element = static_cast<const XMLElement *>(node);
        auto attribute = [element](const char *name) {
            const char *value = element->attribute(name);
            return value ? QString::fromUtf8(value) : QString();
        };
        auto record = std::make_unique<SourceControlProviderRecord>();
        record->name = attribute("name");
        record->dll = attribute("dll");
        record->repositoryName = attribute("repositoryname");
        record->browse = attribute("browse");
        for (XMLNode *child = node->firstChild(); child; child = child->nextSibling()) {
            if (child->kind() != XMLNodeKind::Element)
                continue;
            auto *propertyClass = new PropertyClass(static_cast<const XMLElement *>(child));
            if (settings)
                settings->adoptClass(propertyClass);
            else
                m_ownedClasses.emplace_back(propertyClass);
            auto *value = new EnvironmentPropertyValue(propertyClass, EnvironmentSettings::VersionStore);
            if (settings)
                settings->addSetting(QStringLiteral("Source Control"), value);
            else
                m_ownedSettings.emplace_back(value);
            record->settings.push_back(value);
        }
        m_providers.push_back(std::move(record));
    }
}

void SourceCodeControlSystem::loadProviders()
{
    for (auto &record : m_providers)
        loadProvider(record.get());
    setActiveProvider(nullptr);
}

void SourceCodeControlSystem::loadProvider(SourceControlProviderRecord *record)
{
    if (!record)
        return;
    QString dll = record->dll;
    if (MacroSystem *macros = macroSystem())
        dll = macros->expandGlobalMacros(dll);
    const QByteArray path = (installationDirectory() + QStringLiteral("/bin/") + dll).toUtf8();
    record->library = loadLibrary(path.constData());
    if (!record->library)
        return;
    auto allocate = reinterpret_cast<AllocateSourceCodeControlSystemInterfaceFunction>(
        resolveSymbol(record->library, "AllocateSourceCodeControlSystemInterface"));
    if (!allocate)
        return;
    record->provider = allocate();
    if (!record->provider) {
        releaseProvider(record);
        return;
    }
    record->provider->setHelpers(this);
    for (EnvironmentPropertyValue *setting : record->settings) {
        const QByteArray name = setting->propertyClass()->name().toUtf8();
        const QByteArray value = setting->value().toUtf8();
        record->provider->setSetting(name.constData(), value.constData());
    }
}

void SourceCodeControlSystem::releaseProvider(SourceControlProviderRecord *record)
{
    if (!record || !record->library)
        return;
    auto release = reinterpret_cast<ReleaseSourceCodeControlSystemInterfaceFunction>(
        resolveSymbol(record->library, "ReleaseSourceCodeControlSystemInterface"));
    if (release)
        release(record->provider);
    if (m_active == record)
        setActiveProvider(nullptr);
    freeLibrary(record->library);
    record->library = nullptr;
    record->provider = nullptr;
}

SourceControlProviderRecord *SourceCodeControlSystem::findProvider(const QString &path, RepositoryInfo &info)
{
    const QByteArray directory = path.toUtf8();
    for (auto &record : m_providers) {
        if (record->provider && record->provider->repositoryRoot(directory.constData(), info))
            return record.get();
    }
    return nullptr;
}

void SourceCodeControlSystem::setActiveProvider(SourceControlProviderRecord *record)
{
    m_active = record;
}

void SourceCodeControlSystem::settingChanged(const QString &key)
{
    QMutexLocker locker(&sourceControl().mutex());
    for (auto &record : m_providers) {
        if (!record->provider)
            continue;
        for (EnvironmentPropertyValue *setting : record->settings) {
            if (setting->propertyClass()->name() != key)
                continue;
            const QByteArray name = key.toUtf8();
            const QByteArray value = setting->value().toUtf8();
            record->provider->setSetting(name.constData(), value.constData());
        }
    }
}

QStringList SourceCodeControlSystem::takeCommandLog()
{
    std::lock_guard<std::mutex> lock(m_commandLogMutex);
    QStringList taken;
    taken.swap(m_commandLog);
    return taken;
}

void SourceCodeControlSystem::echoCommand(const std::vector<std::string> &words, const std::string &directory)
{
    if (!sourceControl().echoCommands())
        return;
    std::lock_guard<std::mutex> lock(m_commandLogMutex);
    if (!directory.empty())
        m_commandLog.append(QStringLiteral("cd ") + QString::fromUtf8(directory.c_str()));
    m_commandLog.append(maskedCommandLine(words));
}

int SourceCodeControlSystem::runCommand(std::vector<std::string> words, const char *workingDirectory)
{
    m_command = std::make_unique<SourceCodeControlSystemProcess>();
    const std::string directory = workingDirectory ? workingDirectory : "";
    echoCommand(words, directory);
    return m_command->run(words, directory, m_timeLimitMs);
}

int SourceCodeControlSystem::runCommandWithInput(std::vector<std::string> words, const char *workingDirectory,
                                                 const std::string &input)
{
    m_command = std::make_unique<SourceCodeControlSystemProcess>();
    const std::string directory = workingDirectory ? workingDirectory : "";
    echoCommand(words, directory);
    return m_command->runWithInput(words, directory, m_timeLimitMs, input);
}

int SourceCodeControlSystem::runCommandToFile(std::vector<std::string> words, const char *workingDirectory,
                                              const std::string &input, const char *outputFile)
{
    m_command = std::make_unique<SourceCodeControlSystemProcess>();
    const std::string directory = workingDirectory ? workingDirectory : "";
    echoCommand(words, directory);
    return m_command->runToFile(words, directory, m_timeLimitMs, input, outputFile ? outputFile : "");
}

const std::vector<std::string> &SourceCodeControlSystem::lastOutput()
{
    static const std::vector<std::string> none;
    return m_command ? m_command->outputLines() : none;
}

const std::vector<std::string> &SourceCodeControlSystem::lastErrorOutput()
{
    static const std::vector<std::string> none;
    return m_command ? m_command->errorLines() : none;
}
