// The command-line tests run the installed programs as a user would, each in its own directory
// with a private user directory, so no test sees another's settings or files.
#pragma once

#include <QByteArray>
#include <QProcess>
#include <QString>
#include <QStringList>

struct ToolRun {
    int status = -1;  // -1 when the program did not finish normally within a minute
    QString out;
    QString err;
};

// Runs bin/`tool` in `directory` with `input` on its standard input; with `privateTemp` its
// temporary files go to that directory too.
inline ToolRun runInstalledTool(const char *tool, const QString &directory, const QStringList &arguments,
                                const QByteArray &input = QByteArray(), bool privateTemp = true)
{
    QProcess process;
    process.setWorkingDirectory(directory);
    QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
    if (privateTemp)
        environment.insert(QStringLiteral("TMPDIR"), directory);
    environment.insert(QStringLiteral("TARVEX_ROOT_USER_DIR"), directory + QStringLiteral("/home"));
    process.setProcessEnvironment(environment);
    process.start(QStringLiteral(TARVEX_ROOT_DIR "/bin/") + QLatin1String(tool), arguments);
    process.write(input);
    process.closeWriteChannel();
    ToolRun result;
    if (process.waitForFinished(60000) && process.exitStatus() == QProcess::NormalExit)
        result.status = process.exitCode();
    else
        process.kill();
    result.out = QString::fromLocal8Bit(process.readAllStandardOutput());
    result.err = QString::fromLocal8Bit(process.readAllStandardError());
    return result;
}
