// A byte stream holding one whole file, for the readers of object files and archives, which
// parse from memory.
#pragma once

#include "core/HByteStream.h"

#include <string>

class HFileInputByteStream : public HByteStream {
public:
    // Throws HException "can't open file <path>" or "can't read file <path>".
    explicit HFileInputByteStream(const std::string &path);
};
