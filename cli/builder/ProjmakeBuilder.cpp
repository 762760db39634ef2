// Console output of a build: headings with project and configuration, echoed command lines,
// and the tools' own lines copied through unchanged.
#include "cli/builder/ProjmakeBuilder.h"

#include "core/PreciseSleep.h"
#include "project/build/DiagnosticParser.h"
#include "project/model/ProjectSystem.h"

namespace {

const QString startFailure = QStringLiteral("Error starting process ");

}  // namespace

ProjmakeBuilder::ProjmakeBuilder(int number, bool echo, bool show, bool nostderr, DiagnosticParser *parser,
                                 bool wait)
    : ProcessBuilder(number, parser, false, 0), m_number(number), m_echo(echo || show), m_show(show), m_wait(wait),
      m_errorStream(nostderr ? stdout : stderr)
{
}

void ProjmakeBuilder::writeOutputLine(const QString &text)
{
    if (m_number > 0) {
        std::fprintf(stdout, "%d>%s\n", m_number, text.toUtf8().constData());
    } else {
        QByteArray line(m_indent, ' ');
        for (QChar c : text)
            if (c.unicode() >= 0x20 && c.unicode() <= 0x7e)
                line.append(char(c.unicode()));
        line.append('\n');
        std::fputs(line.constData(), stdout);
    }
    std::fflush(stdout);
}

void ProjmakeBuilder::beginStep(ProjectElement *node, const QString &text, const QString &configuration, int)
{
    m_indent += 2;
    QString project;
    if (ProjectSystem *system = projectSystem())
        if (ProjectElement *owner = system->projectOf(node))
            project = owner->attribute(QStringLiteral("Name"));
    writeOutputLine(text + QStringLiteral(" from project ") + quoted(project) + QStringLiteral(" in configuration ")
                    + quoted(configuration));
}

void ProjmakeBuilder::endStep(ProjectElement *, const QString &)
{
    m_indent -= 2;
}

bool ProjmakeBuilder::prepare(const QStringList &arguments)
{
    if (m_echo)
        writeOutputLine(arguments.join(u' '));
    return !m_show;
}

void ProjmakeBuilder::runCommand(const QString &workingDirectory, const QStringList &arguments,
                                 const QString &outputFile)
{
    if (prepare(arguments))
        ProcessBuilder::runCommand(workingDirectory, arguments, outputFile);
}

void ProjmakeBuilder::startCommand(const QString &workingDirectory, const QStringList &arguments,
                                   const QString &outputFile)
{
    if (prepare(arguments))
        ProcessBuilder::startCommand(workingDirectory, arguments, outputFile);
}

bool ProjmakeBuilder::poll()
{
    return ProcessBuilder::poll();
}

void ProjmakeBuilder::logError(const QString &text)
{
    // A tool that cannot be started is named as the project system gave it.
    if (text.startsWith(startFailure))
        writeOutputLine(QStringLiteral("can't execute command \"") + text.mid(startFailure.size()) + u'"');
    else
        writeOutputLine(text);
}

void ProjmakeBuilder::onProcessOutput(bool fromStdout, const QString &line)
{
    if (DiagnosticParser *parser = diagnosticParser())
        if (parser->filter(line))
            return;
    std::FILE *stream = fromStdout ? stdout : m_errorStream;
    if (m_number > 0)
        std::fprintf(stream, "%d>", m_number);
    if (!line.isEmpty())
        std::fputs(line.toUtf8().constData(), stream);
    std::fputc('\n', stream);
    std::fflush(stream);
}

void ProjmakeBuilder::onIdle()
{
    preciseSleep(1);
}

void ProjmakeBuilder::processEvents()
{
    // A console build has no events: the step generator's call costs nothing.
}

void ProjmakeBuilder::showActiveBuilders(int, Builder *const *)
{
    // The scheduler itself waits for a child to end between polling passes, which keeps
    // projmake off the processor while the tools run, with or without -wait.
}

int consoleBuildStatus(int failures, int result)
{
    if (failures != 0) {
        std::fprintf(stderr, "There were %d build errors\n", failures);
        return 1;
    }
    return result == BuildFailedResult || result == BuildTerminatedResult ? 1 : 0;
}
