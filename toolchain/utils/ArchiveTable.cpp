// Reading the archive's table: header, then fixed-size entries, all little-endian, trusting
// nothing (a count that the file cannot hold stops at the first short entry).
#include "toolchain/utils/ArchiveTable.h"

#include <cstring>

namespace {

uint32_t littleEndian32(const unsigned char *bytes)
{
    return uint32_t(bytes[0]) | uint32_t(bytes[1]) << 8 | uint32_t(bytes[2]) << 16 | uint32_t(bytes[3]) << 24;
}

} // namespace

std::string ArchiveTableEntry::nameText() const
{
    return std::string(name, strnlen(name, ArchiveNameLength));
}

int ArchiveTable::read(std::FILE *stream, const std::string &archivePath)
{
    path = archivePath;
    entries.clear();
    if (!stream)
        return 0;
    unsigned char header[ArchiveHeaderSize];
    if (std::fread(header, 1, sizeof header, stream) != sizeof header)
        return 1;
    magic = littleEndian32(header);
    const int32_t count = int32_t(littleEndian32(header + 4));
    if (magic != ArchiveMagic || count < 0)
        return 1;
    for (int32_t i = 0; i < count; ++i) {
        unsigned char raw[ArchiveEntrySize];
        if (std::fread(raw, 1, sizeof raw, stream) != sizeof raw)
            return 2;
        ArchiveTableEntry entry;
        std::memcpy(entry.name, raw, ArchiveNameLength);
        entry.offset = littleEndian32(raw + 64);
        entry.size = littleEndian32(raw + 68);
        entry.filePath = path;
        entries.push_back(std::move(entry));
    }
    return 0;
}

void ArchiveTable::addEntry(const std::string &filePath, const std::string &name, uint32_t offset,
                            uint32_t size)
{
    ArchiveTableEntry entry;
    std::memcpy(entry.name, name.data(), std::min<size_t>(name.size(), ArchiveNameLength));
    entry.offset = offset;
    entry.size = size;
    entry.filePath = filePath;
    entries.push_back(std::move(entry));
}
