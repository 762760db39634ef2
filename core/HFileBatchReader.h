// Reads a known list of whole files in turn, many at a time: a link reads thousands of small
// inputs, and three system calls for each (open, read, close) were a fifth of its time.
#pragma once

#include "core/HFileInputByteStream.h"

#include <cstddef>
#include <memory>
#include <string>
#include <vector>

class HFileBatchReader {
public:
    enum class Way {
        Ring,  // batches through io_uring where the kernel offers it, else as Plain
        Plain, // each file by HFileReader
    };

    // paths must outlive the reader.
    explicit HFileBatchReader(const std::vector<std::string> &paths, Way way = Way::Ring);
    ~HFileBatchReader();
    HFileBatchReader(const HFileBatchReader &) = delete;
    HFileBatchReader &operator=(const HFileBatchReader &) = delete;

    // The bytes of the next path of the list, good until the next call; what they are, and
    // every failure, are HFileReader's for that path. After a throw the next call reads the
    // path after it.
    HFileReader::Bytes next();

    // Whether the files are read through the ring (false once it has failed).
    bool throughRing() const { return m_ring != nullptr; }

private:
    struct Ring;

    const std::vector<std::string> &m_paths;
    size_t m_next = 0;
    std::unique_ptr<Ring> m_ring;
    HFileReader m_plain;
};
