// Collecting child output into string lists; tools on this platform write UTF-8, and file
// names go to the system in the same form.
#include "core/QTxProcess.h"

void QTxProcess::handleOutputLine(bool fromStdout, const char *line)
{
    if (QStringList *receiver = fromStdout ? m_stdoutLines : m_stderrLines)
        receiver->append(QString::fromUtf8(line));
}

int runCommand(const QStringList &args, bool wait, const QString &workingDirectory,
               QStringList *stdoutLines, QStringList *stderrLines)
{
    std::vector<std::string> words;
    words.reserve(args.size());
    for (const QString &arg : args)
        words.push_back(arg.toStdString());
    QTxProcess process(stdoutLines, stderrLines);
    return process.start(words, wait, workingDirectory.toStdString(), wait, wait);
}
