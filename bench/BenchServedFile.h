// A large file served over loopback by the download tests' HTTP server, for the benchmarks of
// transfers: the file written once, the server started on a free port, stopped at the end.
#pragma once

#include <QByteArray>
#include <QCoreApplication>
#include <QFile>
#include <QProcess>
#include <QTemporaryDir>
#include <QUrl>

#include <cstdio>

class ServedBigFile {
public:
    // The server script: the first argument, else the tree's copy beside the benchmark.
    static QString script(int argc, char **argv)
    {
        return argc > 1 ? QString::fromLocal8Bit(argv[1])
                        : QCoreApplication::applicationDirPath()
                              + QStringLiteral("/../../ide/downloads/tests/data/httpserver.py");
    }

    ~ServedBigFile()
    {
        m_server.kill();
        m_server.waitForFinished();
    }

    // False, with a message, when the file cannot be written or the server does not start.
    bool start(const QString &script, qint64 megabytes)
    {
        QFile file(m_dir.filePath(QStringLiteral("big.bin")));
        if (!file.open(QIODevice::WriteOnly)) {
            std::fprintf(stderr, "cannot write %s\n", qPrintable(file.fileName()));
            return false;
        }
        QByteArray block(1 << 20, Qt::Uninitialized);
        for (int i = 0; i < block.size(); ++i)
            block[i] = char(i * 131 + (i >> 9));
        for (qint64 i = 0; i < megabytes; ++i)
            file.write(block);
        file.close();
        m_server.start(QStringLiteral("/usr/bin/python3"), {script, m_dir.path()});
        if (!m_server.waitForReadyRead(10000)) {
            std::fprintf(stderr, "server did not start: %s\n", qPrintable(script));
            return false;
        }
        const int port = m_server.readLine().trimmed().toInt();
        m_url = QUrl(QStringLiteral("http://127.0.0.1:%1/files/big.bin").arg(port));
        return true;
    }

    QUrl url() const { return m_url; }

private:
    QTemporaryDir m_dir;
    QProcess m_server;
    QUrl m_url;
};
