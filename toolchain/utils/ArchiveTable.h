// The table of contents of an object archive (.kxa) as the archiver edits it: read from an
// archive, extended with new member files, and written back out with the member data.
#pragma once

#include <cstdint>
#include <cstdio>
#include <string>
#include <vector>

constexpr uint32_t ArchiveMagic = 0x4B58A7E1;
constexpr int ArchiveNameLength = 64;
constexpr int ArchiveHeaderSize = 8;
constexpr int ArchiveEntrySize = 72;

struct ArchiveTableEntry {
    char name[ArchiveNameLength] = {}; // NUL-padded; a name of 64 characters has no terminator
    uint32_t offset = 0;               // of the data in filePath
    uint32_t size = 0;
    std::string filePath;              // the archive for kept members, the member file for new ones

    // At most 64 characters: a full name field is not terminated.
    std::string nameText() const;
};

struct ArchiveTable {
    // 0 when read (a null stream gives an empty table), 1 bad header, 2 table cut short.
    int read(std::FILE *stream, const std::string &path);
    // The name is cut to 64 characters.
    void addEntry(const std::string &filePath, const std::string &name, uint32_t offset, uint32_t size);

    std::vector<ArchiveTableEntry> entries;
    uint32_t magic = ArchiveMagic;
    std::string path;
};
