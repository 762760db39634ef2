// Reads a whole file into a byte stream in one go, sized from the file itself.
#include "core/HFileInputByteStream.h"

#include "core/HException.h"

#include <cstdio>
#include <memory>
#include <sys/stat.h>

HFileInputByteStream::HFileInputByteStream(const std::string &path)
    : HByteStream(defaultGrowStep)
{
    struct Closer {
        void operator()(FILE *f) const { std::fclose(f); }
    };
    std::unique_ptr<FILE, Closer> file(std::fopen(path.c_str(), "rbe"));
    struct stat info;
    // A directory opens on Linux but is no file to read.
    if (!file || ::fstat(fileno(file.get()), &info) != 0 || S_ISDIR(info.st_mode))
        throw HException("can't open file " + path);

    if (std::fseek(file.get(), 0, SEEK_END) != 0)
        throw HException("can't read file " + path);
    const long length = std::ftell(file.get());
    if (length < 0 || std::fseek(file.get(), 0, SEEK_SET) != 0)
        throw HException("can't read file " + path);

    uint8_t *buffer = resetToSize(static_cast<size_t>(length));
    if (length > 0 && std::fread(buffer, 1, static_cast<size_t>(length), file.get())
                          != static_cast<size_t>(length))
        throw HException("can't read file " + path);
}
