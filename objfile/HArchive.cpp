// Reading the archive table of contents and its members; every integer of the format is
// 32 bits little-endian, whatever the host.
#include "objfile/HArchive.h"

#include "core/HException.h"

#include <cstring>

namespace {

uint32_t readLittle(const uint8_t *p)
{
    return uint32_t(p[0]) | uint32_t(p[1]) << 8 | uint32_t(p[2]) << 16 | uint32_t(p[3]) << 24;
}

} // namespace

std::string HArchiveEntry::nameText() const
{
    return std::string(name, strnlen(name, HArchiveNameLength));
}

int HArchiveContents::read(std::FILE *stream, const std::string &path)
{
    archivePath = path;
    file = stream;
    count = 0;
    entries.clear();
    if (!stream)
        return 0;
    uint8_t header[HArchiveHeaderSize];
    if (std::fseek(stream, 0, SEEK_SET) != 0
        || std::fread(header, 1, HArchiveHeaderSize, stream) != HArchiveHeaderSize)
        return 1;
    magic = readLittle(header);
    const auto wanted = int32_t(readLittle(header + 4));
    if (magic != HArchiveMagic || wanted < 0)
        return 1;
    for (int32_t i = 0; i < wanted; ++i) {
        uint8_t entry[HArchiveEntrySize];
        if (std::fread(entry, 1, HArchiveEntrySize, stream) != HArchiveEntrySize)
            return 2;
        addEntry(path, std::string(reinterpret_cast<const char *>(entry),
                                   strnlen(reinterpret_cast<const char *>(entry), HArchiveNameLength)),
                 readLittle(entry + 64), readLittle(entry + 68));
    }
    return 0;
}

std::string HArchiveContents::damage(std::FILE *stream) const
{
    if (!stream || std::fseek(stream, 0, SEEK_END) != 0)
        return std::string();
    const long end = std::ftell(stream);
    if (end < 0)
        return std::string();
    const uint64_t fileSize = uint64_t(end);
    uint64_t expected = HArchiveHeaderSize + uint64_t(HArchiveEntrySize) * entries.size();
    if (std::fseek(stream, HArchiveHeaderSize, SEEK_SET) != 0)
        return "table of contents cannot be read";
    for (const HArchiveEntry &entry : entries) {
        uint8_t raw[HArchiveEntrySize];
        if (std::fread(raw, 1, HArchiveEntrySize, stream) != HArchiveEntrySize)
            return "table of contents cannot be read";
        const std::size_t length = strnlen(reinterpret_cast<const char *>(raw), HArchiveNameLength);
        const std::string shown = entry.nameText();
        if (length == 0)
            return "a member has no name";
        for (std::size_t i = length; i < std::size_t(HArchiveNameLength); ++i)
            if (raw[i] != 0)
                return "the name of member " + shown + " is followed by stray bytes";
        if (entry.offset != expected)
            return "member " + shown + " does not start where the one before it ends";
        expected += entry.size;
        if (expected > fileSize)
            return "member " + shown + " runs past the end of the file";
    }
    if (expected != fileSize)
        return std::to_string(fileSize - expected) + " bytes follow the last member";
    return std::string();
}

void HArchiveContents::addEntry(const std::string &filePath, const std::string &name, uint32_t offset, uint32_t size)
{
    HArchiveEntry entry;
    std::memcpy(entry.name, name.data(), std::min<size_t>(name.size(), HArchiveNameLength));
    entry.offset = offset;
    entry.size = size;
    entry.filePath = filePath;
    entries.push_back(std::move(entry));
    ++count;
}

int HArchiveContents::close()
{
    if (!file)
        return 0;
    const int result = std::fclose(file);
    file = nullptr;
    return result;
}

HArchiveInputByteStream::HArchiveInputByteStream(HArchiveContents &contents, const HArchiveEntry &entry)
{
    if (!contents.file || std::fseek(contents.file, long(entry.offset), SEEK_SET) != 0)
        throw HException("read error on " + contents.archivePath);
    uint8_t block[1024];
    uint32_t left = entry.size;
    while (left > 0) {
        const size_t want = left < sizeof block ? left : sizeof block;
        if (std::fread(block, 1, want, contents.file) != want)
            throw HException("read error on " + contents.archivePath);
        putBytes(block, want);
        left -= uint32_t(want);
    }
}
