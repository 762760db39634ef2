// What the package tests share: a scratch directory, small file helpers, hand-made archive
// bodies (so malformed archives can be built byte by byte) and the Python oracle.
#pragma once

#include <QByteArray>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QProcess>
#include <QString>
#include <QStringList>
#include <QTemporaryDir>

#include <gtest/gtest.h>

#include <bzlib.h>
#include <cstdint>
#include <sys/stat.h>
#include <utime.h>
#include <zlib.h>

namespace packagetest {

inline QString oracleScript()
{
    return QStringLiteral(TARVEX_TEST_DATA "/kxqtool.py");
}

// The system interpreter: the oracle's CRC check needs the Debian crcmod module.
inline QString python()
{
    return QStringLiteral("/usr/bin/python3");
}

inline bool writeBytes(const QString &path, const QByteArray &bytes, std::int64_t time = -1, int mode = -1)
{
    QDir().mkpath(QFileInfo(path).absolutePath());
    QFile file(path);
    if (!file.open(QIODevice::WriteOnly | QIODevice::Truncate))
        return false;
    file.write(bytes);
    file.close();
    const QByteArray name = QFile::encodeName(path);
    if (time >= 0) {
        struct utimbuf times = {time_t(time), time_t(time)};
        ::utime(name.constData(), &times);
    }
    if (mode >= 0)
        ::chmod(name.constData(), mode_t(mode));
    return true;
}

// By the mode bits: the tests may run as root, for whom QFileInfo::isWritable is always true.
inline bool ownerWritable(const QString &path)
{
    return QFileInfo(path).permissions() & QFileDevice::WriteOwner;
}

inline QByteArray readBytes(const QString &path)
{
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly))
        return QByteArray("<missing>");
    return file.readAll();
}

inline void u32(QByteArray &out, std::uint32_t v)
{
    for (int i = 0; i < 4; ++i)
        out.append(char((v >> (8 * i)) & 0xFF));
}

inline void u16(QByteArray &out, std::uint16_t v)
{
    out.append(char(v & 0xFF));
    out.append(char(v >> 8));
}

struct RawEntry {
    QByteArray name;
    QByteArray data;
    std::int64_t offsetDelta = 0; // added to the true offset
    std::int64_t sizeDelta = 0;   // added to the true size
    std::uint32_t mode = 0644;
    std::uint32_t time = 1700000000;
};

// A version-1 body laid out as the format says, with optional lies in offsets and sizes.
inline QByteArray version1Body(const QList<RawEntry> &entries, std::int64_t countDelta = 0)
{
    QByteArray body;
    u32(body, 0x4B58A7E1);
    u32(body, std::uint32_t(entries.size() + countDelta));
    std::uint32_t offset = 8 + 1040 * std::uint32_t(entries.size());
    QByteArray data;
    for (const RawEntry &e : entries) {
        QByteArray record = e.name.leftJustified(1024, '\0', true);
        u32(record, std::uint32_t(offset + e.offsetDelta));
        u32(record, std::uint32_t(e.data.size() + e.sizeDelta));
        u32(record, (e.mode & 0222) ? 0 : 1);
        u32(record, e.time);
        body += record;
        offset += std::uint32_t(e.data.size());
        data += e.data;
    }
    return body + data;
}

inline QByteArray version2Body(const QList<RawEntry> &entries, std::int64_t countDelta = 0)
{
    QByteArray body;
    u32(body, std::uint32_t(entries.size() + countDelta));
    body += QByteArray(16, '\0');
    std::uint32_t offset = 20;
    for (const RawEntry &e : entries)
        offset += 18 + std::uint32_t(e.name.size());
    QByteArray data;
    for (const RawEntry &e : entries) {
        u16(body, std::uint16_t(e.name.size()));
        u32(body, std::uint32_t(offset + e.offsetDelta));
        u32(body, std::uint32_t(e.data.size() + e.sizeDelta));
        u32(body, e.mode | 0x8000);
        u32(body, e.time);
        body += e.name;
        offset += std::uint32_t(e.data.size());
        data += e.data;
    }
    return body + data;
}

inline QByteArray zlibBytes(const QByteArray &body, int level = 7)
{
    uLongf length = compressBound(uLong(body.size()));
    QByteArray out(int(length), '\0');
    compress2(reinterpret_cast<Bytef *>(out.data()), &length, reinterpret_cast<const Bytef *>(body.constData()),
              uLong(body.size()), level);
    out.resize(int(length));
    return out;
}

inline QByteArray bzip2Bytes(const QByteArray &body, int level = 7)
{
    unsigned length = unsigned(body.size() + body.size() / 100 + 600);
    QByteArray out(int(length), '\0');
    BZ2_bzBuffToBuffCompress(out.data(), &length, const_cast<char *>(body.constData()), unsigned(body.size()),
                             level, 0, 30);
    out.resize(int(length));
    return out;
}

inline QByteArray wrappedVersion1(const QByteArray &body)
{
    QByteArray out;
    u32(out, 0xB231F47A);
    u32(out, 1);
    u32(out, 0);
    return out + zlibBytes(body);
}

inline QByteArray version2File(const QByteArray &body, int algorithm = 0)
{
    QByteArray out;
    u32(out, 0x71F5C6B1);
    u16(out, std::uint16_t((algorithm << 12) | 2));
    u16(out, 0);
    return out + (algorithm == 1 ? bzip2Bytes(body) : zlibBytes(body));
}

struct ProcessResult {
    int status = -1;
    QByteArray out;
    QByteArray err;
};

inline ProcessResult run(const QString &program, const QStringList &arguments, const QString &directory = QString())
{
    QProcess process;
    if (!directory.isEmpty())
        process.setWorkingDirectory(directory);
    process.start(program, arguments);
    ProcessResult result;
    if (!process.waitForFinished(120000))
        return result;
    result.status = process.exitStatus() == QProcess::NormalExit ? process.exitCode() : -1;
    result.out = process.readAllStandardOutput();
    result.err = process.readAllStandardError();
    return result;
}

// Every regular file below the directory, as relative paths.
inline QStringList filesBelow(const QString &directory)
{
    QStringList result;
    QDir dir(directory);
    const QFileInfoList list =
        dir.entryInfoList(QDir::AllEntries | QDir::NoDotAndDotDot | QDir::Hidden | QDir::System, QDir::Name);
    for (const QFileInfo &info : list) {
        if (info.isDir() && !info.isSymLink()) {
            for (const QString &inner : filesBelow(info.filePath()))
                result.append(info.fileName() + QLatin1Char('/') + inner);
        } else {
            result.append(info.fileName());
        }
    }
    return result;
}

} // namespace packagetest
