// The command-line tests run the installed programs as a user would, each in its own directory
// with a private user directory, so no test sees another's settings or files.
#pragma once

#include <QByteArray>
#include <QProcess>
#include <QString>
#include <QStringList>

#include <cstdint>
#include <initializer_list>
#include <map>
#include <vector>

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

// The addresses of the data records of an Intel hex image, byte by byte.
inline std::map<uint32_t, uint8_t> hexImage(const QByteArray &text)
{
    std::map<uint32_t, uint8_t> image;
    for (const QByteArray &line : text.split('\n')) {
        if (line.size() < 11 || line[0] != ':' || line.mid(7, 2) != "00")
            continue;
        const int count = line.mid(1, 2).toInt(nullptr, 16);
        const uint32_t address = line.mid(3, 4).toUInt(nullptr, 16);
        for (int i = 0; i < count; ++i)
            image[address + uint32_t(i)] = uint8_t(line.mid(9 + 2 * i, 2).toUInt(nullptr, 16));
    }
    return image;
}

// Where the low byte of each of the given words lies in the image.
inline std::vector<uint32_t> wordAddresses(const std::map<uint32_t, uint8_t> &image, std::initializer_list<uint16_t> words)
{
    std::vector<uint32_t> found;
    for (uint16_t word : words)
        for (const auto &[address, byte] : image) {
            const auto next = image.find(address + 1);
            if (byte == (word & 0xFF) && next != image.end() && next->second == word >> 8) {
                found.push_back(address);
                break;
            }
        }
    return found;
}
