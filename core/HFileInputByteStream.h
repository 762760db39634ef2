// A byte stream holding one whole file, for the readers of object files and archives, which
// parse from memory.
#pragma once

#include "core/HByteStream.h"

#include <cstddef>
#include <cstdint>
#include <memory>
#include <string>

class HFileInputByteStream : public HByteStream {
public:
    // Throws HException "can't open file <path>" or "can't read file <path>".
    explicit HFileInputByteStream(const std::string &path);
};

// Reads whole files one after another into one buffer it keeps, for a program that reads
// thousands of inputs in turn (the linker): what a file holds, and every failure, are those of
// HFileInputByteStream.
class HFileReader {
public:
    struct Bytes {
        const uint8_t *begin;
        const uint8_t *end;
    };
    // The file's bytes, good until the next read. Throws as HFileInputByteStream does.
    Bytes read(const std::string &path);

private:
    uint8_t *reserve(size_t size, size_t keep);

    std::unique_ptr<uint8_t[]> m_buffer;
    size_t m_capacity = 0;
};
