// The recording host: plain text lines keep expectations readable in test failures.
#include "target/testsupport/RecordingHelperFunctions.h"

#include "properties/PropertyClass.h"

#include <algorithm>

void RecordingHelperFunctions::progress(int64_t done, int64_t total, const QString &caption, const QString &unit, bool)
{
    progressCalls << QStringLiteral("progress %1 %2 %3 %4").arg(done).arg(total).arg(caption, unit).trimmed();
}

void RecordingHelperFunctions::addBuildLogMessage(const QString &text, bool error, bool marked)
{
    log << QStringLiteral("build %1 %2 %3").arg(text).arg(int(error)).arg(int(marked));
}

void RecordingHelperFunctions::addLogMessage(const QString &text)
{
    log << QStringLiteral("msg ") + text;
}

void RecordingHelperFunctions::addLogError(const QString &text)
{
    log << QStringLiteral("error ") + text;
}

bool RecordingHelperFunctions::askYesNo(const QString &text)
{
    log << QStringLiteral("ask ") + text;
    return yesNoAnswer;
}

void RecordingHelperFunctions::beginLogGroup(const QString &text, bool selectable, bool timeStamped, bool third)
{
    log << QStringLiteral("group %1 0x%2").arg(text).arg(logGroupFlags(selectable, timeStamped, third), 0, 16);
}

void RecordingHelperFunctions::endLogGroup(const QString &text)
{
    log << QStringLiteral("end ") + text;
}

bool RecordingHelperFunctions::isCancelRequested()
{
    return cancelAfterPolls >= 0 && polls++ >= cancelAfterPolls;
}

bool RecordingHelperFunctions::runScript(const QString &program, const QString &)
{
    scriptsRun << program;
    return scriptResult;
}

QStringList RecordingHelperFunctions::evaluateScript(const QString &program, const QString &)
{
    scriptsRun << program;
    return evaluateResult;
}

char *RecordingHelperFunctions::terminalText(char *buffer, std::size_t bufferSize)
{
    terminalOutput = QByteArray(buffer);
    if (!bufferSize)
        return buffer;
    const std::size_t n = std::min<std::size_t>(std::size_t(terminalInput.size()), bufferSize - 1);
    std::copy_n(terminalInput.constData(), n, buffer);
    buffer[n] = 0;
    return buffer + n;
}

QStringList RecordingHelperFunctions::linesStartingWith(const QString &prefix) const
{
    QStringList lines;
    for (const QString &line : log) {
        if (line.startsWith(prefix))
            lines << line;
    }
    return lines;
}

QString RecordingHelperFunctions::propertyValue(const PropertyClass *property, bool expand, const QString &configuration)
{
    if (property && properties.contains(property->name()))
        return properties.value(property->name());
    return ProjectTargetInterfaceHelperFunctions::propertyValue(property, expand, configuration);
}

QString RecordingHelperFunctions::projectTargetScriptFile()
{
    return scriptFile.isEmpty() ? ProjectTargetInterfaceHelperFunctions::projectTargetScriptFile() : scriptFile;
}
