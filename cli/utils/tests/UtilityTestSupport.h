// The utilities' tests run the installed programs in a fresh directory each, as a build
// step would, and look at the files they leave.
#pragma once

#include "cli/tests/CliTestSupport.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QTemporaryDir>
#include <gtest/gtest.h>

class UtilityTest : public ::testing::Test {
protected:
    void SetUp() override { ASSERT_TRUE(m_dir.isValid()); }

    QString path(const QString &name) const { return m_dir.path() + QLatin1Char('/') + name; }

    void write(const QString &name, const QByteArray &bytes) const
    {
        const QString file = path(name);
        QDir().mkpath(QFileInfo(file).path());
        QFile f(file);
        ASSERT_TRUE(f.open(QIODevice::WriteOnly | QIODevice::Truncate)) << file.toStdString();
        f.write(bytes);
    }
    QByteArray read(const QString &name) const
    {
        QFile f(path(name));
        return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray("<missing>");
    }
    bool exists(const QString &name) const { return QFileInfo::exists(path(name)) || QFileInfo(path(name)).isSymLink(); }

    ToolRun run(const char *tool, const QStringList &arguments) const
    {
        return runInstalledTool(tool, m_dir.path(), arguments);
    }

    // Runs a helper program (an oracle) in the test directory: its standard output (and its
    // errors after a failure), or "<failed>" when it did not run.
    QByteArray oracle(const QString &program, const QStringList &arguments, int *status = nullptr) const;

    QTemporaryDir m_dir;
};

inline QByteArray UtilityTest::oracle(const QString &program, const QStringList &arguments, int *status) const
{
    QProcess process;
    process.setWorkingDirectory(m_dir.path());
    process.start(program, arguments);
    if (!process.waitForFinished(120000) || process.exitStatus() != QProcess::NormalExit) {
        if (status)
            *status = -1;
        return QByteArray("<failed>");
    }
    if (status)
        *status = process.exitCode();
    if (process.exitCode() != 0)
        return process.readAllStandardOutput() + process.readAllStandardError();
    return process.readAllStandardOutput();
}

// The printable form of a run for failure messages.
inline std::string describe(const ToolRun &run)
{
    return "status " + std::to_string(run.status) + "\nout: " + run.out.toStdString() + "\nerr: " + run.err.toStdString();
}
