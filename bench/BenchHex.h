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
