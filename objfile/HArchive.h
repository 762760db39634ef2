// The object archive (.kxa): a table of contents over whole object files, read by the
// linker member by member and rewritten by the archiver, so it lives below both.
#pragma once

#include "core/HByteStream.h"

#include <cstdint>
#include <cstdio>
#include <string>
#include <vector>

constexpr uint32_t HArchiveMagic = 0x4B58A7E1;
constexpr int HArchiveHeaderSize = 8;
constexpr int HArchiveNameLength = 64;
constexpr int HArchiveEntrySize = 72;

struct HArchiveEntry {
    char name[HArchiveNameLength] = {}; // NUL-padded; 64 characters have no terminator
    uint32_t offset = 0;
    uint32_t size = 0;
    std::string filePath;

    std::string nameText() const;
};

class HArchiveContents {
public:
    HArchiveContents() = default;
    HArchiveContents(const HArchiveContents &) = delete;
    HArchiveContents &operator=(const HArchiveContents &) = delete;
    ~HArchiveContents() = default; // the stream is closed by close(), not here

    // 0 read (or no stream: an empty table), 1 bad header, 2 table cut short.
    int read(std::FILE *stream, const std::string &path);
    void addEntry(const std::string &filePath, const std::string &name, uint32_t offset, uint32_t size);
    int close();
    // What the archiver itself never writes, found in the table just read: a member outside
    // the file or not where the one before it ends, bytes after the last member, an empty name
    // or bytes behind a name's end. Empty when the table is sound. The linker does without
    // this; the archiver's listing refuses a damaged archive.
    std::string damage(std::FILE *stream) const;

    std::vector<HArchiveEntry> entries;
    uint32_t magic = HArchiveMagic;
    int32_t count = 0;
    std::string archivePath;
    std::FILE *file = nullptr;
};

// The bytes of one member, read whole when the stream is made.
class HArchiveInputByteStream : public HByteStream {
public:
    // Throws HException "read error on <archive>" when the member runs past the file.
    HArchiveInputByteStream(HArchiveContents &contents, const HArchiveEntry &entry);
};
