// The shared builder rules: how a command word becomes a program, how a command line is
// echoed, and how a child process is run, polled and failed, whatever log the output goes to.
#include "project/build/Builder.h"

#include "core/ApplicationPaths.h"
#include "core/FileOperations.h"
#include "project/build/DiagnosticParser.h"
#include "project/model/CommandLineSplit.h"
#include "project/model/ProjectSystem.h"
#include "project/model/StandardProjectSystem.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>

#include <cerrno>
#include <csignal>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

void BuildStepList::append(const BuildStep &step)
{
    const int index = int(m_steps.size());
    m_steps.append(step);
    if (step.isBarrier())
        m_lastBarrier = index;
    else if (step.node)
        m_queued.insert({step.node, step.configuration}, index);
}

bool isInternalBuildCommand(const QString &program)
{
    static const QStringList names{QStringLiteral("filecopy"), QStringLiteral("tagcopy"), QStringLiteral("regdefgen"),
                                   QStringLiteral("fileperm"), QStringLiteral("filedelete")};
    return names.contains(program);
}

QString internalCommandPath(const QString &program)
{
    if (!isInternalBuildCommand(program))
        return program;
    return installationDirectory() + QStringLiteral("/bin/") + program;
}

QString commandLineEcho(const QStringList &arguments)
{
    QStringList words;
    for (const QString &argument : arguments)
        words.append(quoteIfSpaces(argument));
    return words.join(QLatin1Char(' '));
}

int runInternalCommandInProcess(const QString &directory, const QStringList &arguments)
{
    if (arguments.size() == 2 && arguments[0] == QLatin1String("filedelete")) {
        const QString path = QFileInfo(arguments[1]).isAbsolute() ? arguments[1] : directory + '/' + arguments[1];
        if (!QFileInfo::exists(path) && !QFileInfo(path).isSymLink())
            return 1;
        setFileWritableIn(directory, arguments[1], true);
        return removeFileIn(directory, arguments[1]) ? 1 : 0;
    }
    if (arguments.size() == 3 && arguments[0] == QLatin1String("fileperm")
        && (arguments[1] == QLatin1String("-w") || arguments[1] == QLatin1String("+w")))
        return setFileWritableIn(directory, arguments[2], arguments[1] == QLatin1String("+w")) ? 1 : 0;
    return -1;
}

void Builder::startCommand(const QString &, const QStringList &, const QString &) {}

namespace {

// True when the file holds exactly bytes. Asked once a compile: plain calls, no file object.
bool fileHolds(const QString &path, const QByteArray &bytes)
{
    const int fd = ::open(QFile::encodeName(path).constData(), O_RDONLY | O_CLOEXEC);
    if (fd < 0)
        return false;
    struct stat info {};
    bool same = ::fstat(fd, &info) == 0 && info.st_size == bytes.size();
    if (same) {
        QByteArray held(bytes.size(), Qt::Uninitialized);
        qsizetype got = 0;
        while (got < held.size()) {
            const ssize_t n = ::read(fd, held.data() + got, size_t(held.size() - got));
            if (n < 0 && errno == EINTR)
                continue;
            if (n <= 0)
                break;
            got += n;
        }
        same = got == held.size() && held == bytes;
    }
    ::close(fd);
    return same;
}

}  // namespace

void Builder::markBuildFailed()
{
    if (m_boundSystem)
        m_boundSystem->setBuildFailed(true);
}

void Builder::recordCommandLines(const QString &recordPath, const QString &text)
{
    ProjectSystem *system = m_boundSystem;
    if (system && (system->buildFailed() || system->buildTerminated()))
        return;
    // A rebuild with the same command lines leaves the record as it is: replacing a file
    // safely (a new file, flushed to the disk, renamed over the old) costs more than many a
    // compile's own output.
    const QByteArray bytes = text.toUtf8();
    if (fileHolds(recordPath, bytes))
        return;
    // A record that cannot be written only costs the next build a rebuild of the output.
    if (!writeBuildTextFile(recordPath, bytes))
        logWarning(QStringLiteral("Cannot write ") + recordPath);
}

// ---- ExportBuilder

ExportBuilder::ExportBuilder(DiagnosticParser *parser) : m_parser(parser) {}

ExportBuilder::~ExportBuilder()
{
    delete m_parser;
}

void ExportBuilder::runCommand(const QString &workingDirectory, const QStringList &arguments, const QString &)
{
    if (arguments.isEmpty())
        return;
    if (!m_haveDirectory || workingDirectory != m_lastDirectory) {
        m_lines.append(QStringLiteral("cd ") + QDir::toNativeSeparators(workingDirectory));
        m_lastDirectory = workingDirectory;
        m_haveDirectory = true;
    }
    QStringList words{quoteIfSpaces(QDir::toNativeSeparators(internalCommandPath(arguments.first())))};
    for (qsizetype i = 1; i < arguments.size(); ++i)
        words.append(quoteIfSpaces(arguments.at(i)));
    m_lines.append(words.join(QLatin1Char(' ')));
}

void ExportBuilder::logError(const QString &text)
{
    m_lines.append(QStringLiteral("ERROR occurred ") + text);
}

// ---- ProcessBuilder

ProcessBuilder::ProcessBuilder(int number, DiagnosticParser *parser, bool ownsParser, unsigned flags)
    : m_number(number), m_parser(parser), m_ownsParser(ownsParser), m_flags(flags)
{
}

ProcessBuilder::~ProcessBuilder()
{
    if (m_started) {
        Process::kill();
        Process::wait(1000);
    }
    if (m_ownsParser)
        delete m_parser;
}

void ProcessBuilder::runCommand(const QString &workingDirectory, const QStringList &arguments,
                                const QString &outputFile)
{
    launch(workingDirectory, arguments, outputFile, true);
}

void ProcessBuilder::startCommand(const QString &workingDirectory, const QStringList &arguments,
                                  const QString &outputFile)
{
    launch(workingDirectory, arguments, outputFile, false);
}

bool ProcessBuilder::launch(const QString &workingDirectory, const QStringList &arguments,
                            const QString &outputFile, bool wait)
{
    m_started = false;
    m_outputFile = outputFile.isEmpty() ? QString() : QDir(workingDirectory).absoluteFilePath(outputFile);
    m_commandOutputs.clear();
    // The outputs beside an output file belong to the command that makes it, not to a helper
    // command of the step (the image deleted before a link) that names none.
    if (!outputFile.isEmpty()) {
        for (const QString &other : std::as_const(m_otherOutputs))
            if (!other.isEmpty())
                m_commandOutputs.append(QDir(workingDirectory).absoluteFilePath(other));
        m_otherOutputs.clear();
    }
    // Nothing to run is nothing that can fail.
    if (arguments.isEmpty())
        return true;
    if (!outputFile.isEmpty()) {
        const QString directory = QFileInfo(m_outputFile).absolutePath();
        if (!makeDirectoryPath(directory)) {
            logError(QStringLiteral("Error creating directory ") + directory);
            markBuildFailed();
            ++m_failures;
            return false;
        }
    }
    if (m_flags & BuildFlags::ShowCommandLines)
        echoCommandLine(commandLineEcho(arguments));
    const int internal = runInternalCommandInProcess(workingDirectory, arguments);
    if (internal >= 0) {
        if (internal == 0)
            commandFailed();
        return internal == 1;
    }
    if (m_parser) {
        m_parser->directory = workingDirectory;
        m_parser->program = QFileInfo(arguments.first()).fileName();
    }
    std::vector<std::string> argv;
    argv.reserve(size_t(arguments.size()));
    argv.push_back(internalCommandPath(arguments.first()).toStdString());
    for (qsizetype i = 1; i < arguments.size(); ++i)
        argv.push_back(arguments.at(i).toStdString());

    m_killed = false;
    // A start in the background is learnt of at the next poll: a failed one is reported then,
    // before anything else of this builder's.
    m_program = arguments.first();
    setBackgroundStart(!wait && m_backgroundStarts);
    const int result = start(argv, wait, workingDirectory.toStdString(), true, true);
    if (result == -1) {
        logError(QStringLiteral("Error starting process ") + arguments.first());
        commandFailed();
        return false;
    }
    if (!wait) {
        m_started = true;
        return true;
    }
    if (result != 0 || m_killed) {
        commandFailed();
        return false;
    }
    return true;
}

void ProcessBuilder::commandFailed()
{
    if (!m_outputFile.isEmpty())
        removeFile(m_outputFile);
    for (const QString &other : std::as_const(m_commandOutputs))
        if (QFileInfo::exists(other))
            removeFile(other);
    markBuildFailed();
    ++m_failures;
    if (m_killed)
        markTerminated();
}

bool ProcessBuilder::poll()
{
    if (!m_started)
        return true;
    int exitCode = -1;
    if (isRunning(exitCode))
        return false;
    m_started = false;
    if (startError() != 0) {
        logError(QStringLiteral("Error starting process ") + m_program);
        commandFailed();
        return true;
    }
    if (exitCode != 0 || m_killed)
        commandFailed();
    return true;
}

namespace {
// The children a tool started (make, sh) would keep the output pipes open after the tool
// itself is gone, so the whole tree below it is ended too.
void collectDescendants(pid_t pid, QList<pid_t> &list)
{
    const QDir tasks(QStringLiteral("/proc/%1/task").arg(pid));
    for (const QString &task : tasks.entryList(QDir::Dirs | QDir::NoDotAndDotDot)) {
        QFile file(tasks.filePath(task + QStringLiteral("/children")));
        if (!file.open(QIODevice::ReadOnly))
            continue;
        for (const QByteArray &word : file.readAll().split(' ')) {
            bool ok = false;
            const pid_t child = pid_t(word.trimmed().toInt(&ok));
            if (ok && child > 0 && !list.contains(child)) {
                list.append(child);
                collectDescendants(child, list);
            }
        }
    }
}
} // namespace

void ProcessBuilder::terminate()
{
    // A child still being started is known only once it is.
    awaitStart();
    if (!hasChild())
        return;
    m_killed = true;
    QList<pid_t> descendants;
    collectDescendants(processId(), descendants);
    Process::kill();
    for (pid_t pid : descendants)
        ::kill(pid, SIGKILL);
}

void ProcessBuilder::handleOutputLine(bool fromStdout, const char *line)
{
    onProcessOutput(fromStdout, QString::fromUtf8(line));
}

void ProcessBuilder::idle()
{
    onIdle();
}
