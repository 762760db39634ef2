// The process's resident set, for benchmarks that report memory beside time.
#pragma once

#include <QByteArray>
#include <QFile>
#include <QIODevice>
#include <QList>

#include <fstream>

// Kilobytes of a field of /proc/self/status ("VmRSS:", "VmHWM:"), or -1 where it cannot be read.
inline long statusKilobytes(const QByteArray &field)
{
    QFile status(QStringLiteral("/proc/self/status"));
    if (!status.open(QIODevice::ReadOnly))
        return -1;
    for (const QByteArray &line : status.readAll().split('\n')) {
        if (line.startsWith(field))
            return line.mid(field.size()).trimmed().split(' ').first().toLong();
    }
    return -1;
}

// Kilobytes resident now (VmRSS).
inline long residentKilobytes() { return statusKilobytes("VmRSS:"); }

// Kilobytes of the peak resident set (VmHWM) since the start or the last reset.
inline long residentPeakKilobytes() { return statusKilobytes("VmHWM:"); }

// Starts the peak over from what is resident now.
inline void resetResidentPeak() { std::ofstream("/proc/self/clear_refs") << "5"; }
