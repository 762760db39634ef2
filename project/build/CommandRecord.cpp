// The record beside an output of the command lines that made it: an output is up to date only
// while the step would run the same command lines again, whatever edited the solution.
#include "core/FileOperations.h"
#include "project/build/Builder.h"
#include "project/model/StandardProjectSystem.h"

#include <QFile>
#include <QFileInfo>

QString StandardProjectSystem::commandRecordPath(const QString &absoluteOutput)
{
    // Hidden beside the output: "obj/main.kxo" keeps its record in "obj/.main.kxo.cmd".
    const QFileInfo output(absoluteOutput);
    return output.path() + QStringLiteral("/.") + output.fileName() + QStringLiteral(".cmd");
}

bool StandardProjectSystem::commandLinesUnchanged(const QString &outputName, const QString &absoluteOutput,
                                                  const QString &text, Builder *builder, bool quiet)
{
    QFile record(commandRecordPath(absoluteOutput));
    if (!record.open(QIODevice::ReadOnly)) {
        if (!quiet && builder)
            builder->logStatus(outputName + QStringLiteral(" has no record of the command line that made it."));
        return false;
    }
    if (QString::fromUtf8(record.readAll()) == text)
        return true;
    if (!quiet && builder)
        builder->logStatus(QStringLiteral("The command line of ") + outputName + QStringLiteral(" has changed."));
    return false;
}
