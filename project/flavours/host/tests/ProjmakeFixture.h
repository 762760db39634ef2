// What the end-to-end tests of the flavours share: a scratch directory with a solution, projmake
// run on it with the flavour's options, and header edits that look newer than every object.
#pragma once

#include <QDir>
#include <QDirIterator>
#include <QFile>
#include <QFileInfo>
#include <QProcess>
#include <QTemporaryDir>
#include <gtest/gtest.h>
#include <sys/time.h>

struct ProjmakeRun {
    int status = -1;
    QString out;
    QString err;
};

class ProjmakeFixture : public ::testing::Test {
protected:
    void write(const char *name, const QByteArray &text)
    {
        const QString path = dir.filePath(QLatin1String(name));
        QDir().mkpath(QFileInfo(path).absolutePath());
        QFile file(path);
        ASSERT_TRUE(file.open(QIODevice::WriteOnly | QIODevice::Truncate));
        file.write(text);
    }
    // Runs projmake in the scratch directory on its solution "host.kxp" with the Debug
    // configuration; a generous limit, since a loaded machine compiles slowly.
    ProjmakeRun projmake(const QStringList &flavourOptions, int threads)
    {
        QStringList arguments = flavourOptions;
        arguments << QStringLiteral("-config") << QStringLiteral("Debug") << QStringLiteral("-threadnum")
                  << QString::number(threads) << QStringLiteral("-kestdir") << QStringLiteral(TARVEX_ROOT_DIR)
                  << QStringLiteral("-rootuserdir") << dir.filePath(QStringLiteral("home"))
                  << QStringLiteral("host.kxp");
        QProcess process;
        process.setWorkingDirectory(dir.path());
        process.start(QStringLiteral(TARVEX_ROOT_DIR "/bin/projmake"), arguments);
        ProjmakeRun result;
        if (!process.waitForFinished(300000))
            return result;
        result.status = process.exitStatus() == QProcess::NormalExit ? process.exitCode() : -1;
        result.out = QString::fromLocal8Bit(process.readAllStandardOutput());
        result.err = QString::fromLocal8Bit(process.readAllStandardError());
        return result;
    }
    // The file's time a few seconds ahead, so the next build sees it newer than what the
    // previous build wrote within the same second.
    void setFutureTime(const char *name)
    {
        struct timeval times[2];
        gettimeofday(&times[0], nullptr);
        times[0].tv_sec += 5;
        times[1] = times[0];
        utimes(QFile::encodeName(dir.filePath(QLatin1String(name))).constData(), times);
    }
    // The first file of that name below the directory.
    QString find(const char *directory, const char *name)
    {
        QDirIterator it(dir.filePath(QLatin1String(directory)), {QLatin1String(name)}, QDir::Files,
                        QDirIterator::Subdirectories);
        return it.hasNext() ? it.next() : QString();
    }

    QTemporaryDir dir;
};
