// Intel hex image of a word program for the speed comparisons with mspdebug's simulator.
#pragma once

#include <QFile>
#include <QString>

#include <cstdint>
#include <vector>

// Writes words as one data record at origin, the reset vector pointing at origin and the end
// record; nothing is written when the file cannot be opened.
inline void writeBenchHex(const QString &path, const std::vector<uint16_t> &words, uint32_t origin)
{
    QFile file(path);
    if (!file.open(QIODevice::WriteOnly))
        return;
    auto record = [&](uint32_t address, const std::vector<uint8_t> &bytes) {
        uint32_t sum = uint32_t(bytes.size()) + (address >> 8) + (address & 0xFF);
        QString line = QString::asprintf(":%02X%04X00", unsigned(bytes.size()), unsigned(address));
        for (uint8_t b : bytes) {
            line += QString::asprintf("%02X", b);
            sum += b;
        }
        line += QString::asprintf("%02X\n", (0x100 - (sum & 0xFF)) & 0xFF);
        file.write(line.toLatin1());
    };
    std::vector<uint8_t> bytes;
    for (uint16_t w : words) {
        bytes.push_back(uint8_t(w));
        bytes.push_back(uint8_t(w >> 8));
    }
    record(origin, bytes);
    record(0xFFFE, {uint8_t(origin), uint8_t(origin >> 8)});
    file.write(":00000001FF\n");
}

// The data records of an Intel hex file (with extended linear and segment addresses) stored
// into memory, which must hold every address they name; false when the file cannot be read or
// a record is malformed.
inline bool readBenchHex(const QString &path, std::vector<uint8_t> &memory)
{
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly))
        return false;
    uint32_t base = 0;
    while (!file.atEnd()) {
        const QByteArray line = file.readLine().trimmed();
        if (line.isEmpty())
            continue;
        if (line[0] != ':' || line.size() < 11)
            return false;
        const QByteArray bytes = QByteArray::fromHex(line.mid(1));
        if (bytes.size() < 5 || bytes.size() != 5 + uint8_t(bytes[0]))
            return false;
        const uint32_t count = uint8_t(bytes[0]);
        const uint32_t offset = uint32_t(uint8_t(bytes[1])) << 8 | uint8_t(bytes[2]);
        const uint8_t type = uint8_t(bytes[3]);
        const auto word = [&] { return uint32_t(uint8_t(bytes[4])) << 8 | uint8_t(bytes[5]); };
        if (type == 0) {
            for (uint32_t i = 0; i < count; ++i) {
                const uint32_t address = base + offset + i;
                if (address >= memory.size())
                    return false;
                memory[address] = uint8_t(bytes[4 + int(i)]);
            }
        } else if (type == 1) {
            return true;
        } else if (type == 2 && count == 2) {
            base = word() << 4;
        } else if (type == 4 && count == 2) {
            base = word() << 16;
        }
    }
    return true;
}
