// The process's resident set, for benchmarks that report memory beside time.
#pragma once

#include <QByteArray>
#include <QFile>
#include <QIODevice>
#include <QList>

// Kilobytes resident now (VmRSS), or -1 where /proc cannot be read.
inline long residentKilobytes()
{
    QFile status(QStringLiteral("/proc/self/status"));
    if (!status.open(QIODevice::ReadOnly))
        return -1;
    for (const QByteArray &line : status.readAll().split('\n')) {
        if (line.startsWith("VmRSS:"))
            return line.mid(6).trimmed().split(' ').first().toLong();
    }
    return -1;
}
