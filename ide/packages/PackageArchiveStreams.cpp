// The archive's streams: plain C stream access, and zlib and bzip2 bodies read and written in
// 16384-byte chunks. Every stream error is an HException with the archive's fixed texts.
#include "ide/packages/PackageArchiveStreams.h"

#include "core/HException.h"

#include <bzlib.h>
#include <zlib.h>

#include <algorithm>
#include <climits>
#include <cstdint>
#include <cstring>
#include <sys/types.h>
#include <unistd.h>

namespace {

constexpr std::int64_t streamChunkSize = 16384;

} // namespace

PackageArchiveIOFileInterface::~PackageArchiveIOFileInterface() = default;

PackageArchiveIOFile::PackageArchiveIOFile(std::FILE *file, std::uint64_t base) : m_file(file), m_base(base) {}

PackageArchiveIOFile::~PackageArchiveIOFile()
{
    if (m_file)
        std::fclose(m_file);
}

std::int64_t PackageArchiveIOFile::read(void *buffer, std::int64_t n)
{
    if (n <= 0)
        return 0;
    return std::int64_t(std::fread(buffer, 1, std::size_t(n), m_file));
}

std::int64_t PackageArchiveIOFile::write(const void *buffer, std::int64_t n)
{
    if (n <= 0)
        return 0;
    return std::int64_t(std::fwrite(buffer, 1, std::size_t(n), m_file));
}

bool PackageArchiveIOFile::seek(std::uint64_t position)
{
    const std::uint64_t target = m_base + position;
    if (target < position || target > std::uint64_t(INT64_MAX))
        return false;
    return ::fseeko(m_file, off_t(target), SEEK_SET) == 0;
}

bool PackageArchiveIOFile::close()
{
    if (!m_file)
        return false;
    const bool flushed = std::fflush(m_file) == 0 && ::fsync(::fileno(m_file)) == 0;
    const bool closed = std::fclose(m_file) == 0;
    m_file = nullptr;
    return flushed && closed;
}

// ---- decompressing streams

PackageArchiveCompressedInputFile::PackageArchiveCompressedInputFile(std::FILE *file)
    : PackageArchiveIOFile(file), m_start(::ftello(file))
{
}

PackageArchiveCompressedInputFile::~PackageArchiveCompressedInputFile() = default;

std::int64_t PackageArchiveCompressedInputFile::read(void *buffer, std::int64_t n)
{
    if (n <= 0)
        return 0;
    const std::int64_t count = readStream(buffer, n);
    m_position += std::uint64_t(count);
    return count;
}

bool PackageArchiveCompressedInputFile::seek(std::uint64_t position)
{
    if (position < m_position) {
        closeStream();
        if (::fseeko(m_file, off_t(m_start), SEEK_SET) != 0)
            return false;
        m_position = 0;
        openStream();
    }
    char discard[streamChunkSize];
    while (m_position < position) {
        const std::int64_t step = std::int64_t(std::min<std::uint64_t>(position - m_position, streamChunkSize));
        if (read(discard, step) != step)
            return false;
    }
    return true;
}

// ---- compressing streams

PackageArchiveCompressedOutputFile::PackageArchiveCompressedOutputFile(std::FILE *file, int level)
    : PackageArchiveIOFile(file), m_level(level)
{
}

PackageArchiveCompressedOutputFile::~PackageArchiveCompressedOutputFile() = default;

std::int64_t PackageArchiveCompressedOutputFile::write(const void *buffer, std::int64_t n)
{
    if (n <= 0)
        return 0;
    writeStream(buffer, n);
    return n;
}

// ---- zlib

struct PackageArchiveCompressedGzInputFile::State {
    z_stream stream{};
    bool open = false;
    bool ended = false;
    unsigned char buffer[streamChunkSize];
};

PackageArchiveCompressedGzInputFile::PackageArchiveCompressedGzInputFile(std::FILE *file)
    : PackageArchiveCompressedInputFile(file), m_state(std::make_unique<State>())
{
    openStream();
}

PackageArchiveCompressedGzInputFile::~PackageArchiveCompressedGzInputFile()
{
    closeStream();
}

void PackageArchiveCompressedGzInputFile::openStream()
{
    m_state->stream = z_stream{};
    m_state->ended = false;
    if (inflateInit(&m_state->stream) != Z_OK)
        throw HException("cannot initialise inflate");
    m_state->open = true;
}

void PackageArchiveCompressedGzInputFile::closeStream()
{
    if (m_state->open)
        inflateEnd(&m_state->stream);
    m_state->open = false;
}

std::int64_t PackageArchiveCompressedGzInputFile::readStream(void *buffer, std::int64_t n)
{
    z_stream &z = m_state->stream;
    std::int64_t delivered = 0;
    // Once the stream has ended the body has no more bytes, whatever follows it in the file:
    // the read comes back short (asking inflate again would return the end forever).
    while (delivered < n && !m_state->ended) {
        if (z.avail_in == 0) {
            const std::size_t got = std::fread(m_state->buffer, 1, sizeof m_state->buffer, m_file);
            if (got == 0)
                throw HException("error reading stream");
            z.next_in = m_state->buffer;
            z.avail_in = uInt(got);
        }
        const std::int64_t want = std::min<std::int64_t>(n - delivered, 1 << 30);
        z.next_out = static_cast<Bytef *>(buffer) + delivered;
        z.avail_out = uInt(want);
        const int result = inflate(&z, Z_NO_FLUSH);
        delivered += want - std::int64_t(z.avail_out);
        if (result == Z_STREAM_END)
            m_state->ended = true;
        else if (result != Z_OK)
            throw HException("error reading from compressed stream");
    }
    return delivered;
}

struct PackageArchiveCompressedGzOutputFile::State {
    z_stream stream{};
    bool open = false;
};

PackageArchiveCompressedGzOutputFile::PackageArchiveCompressedGzOutputFile(std::FILE *file, int level)
    : PackageArchiveCompressedOutputFile(file, level), m_state(std::make_unique<State>())
{
    openStream();
}

PackageArchiveCompressedGzOutputFile::~PackageArchiveCompressedGzOutputFile()
{
    try {
        closeStream();
    } catch (const HException &) {
        // A stream that could not be finished leaves an incomplete file; the writer that
        // wanted it whole has called closeStream itself and seen the error.
    }
}

void PackageArchiveCompressedGzOutputFile::openStream()
{
    m_state->stream = z_stream{};
    if (deflateInit(&m_state->stream, m_level) != Z_OK)
        throw HException("cannot initialise deflate");
    m_state->open = true;
}

void PackageArchiveCompressedGzOutputFile::writeStream(const void *buffer, std::int64_t n)
{
    z_stream &z = m_state->stream;
    unsigned char out[streamChunkSize];
    const unsigned char *bytes = static_cast<const unsigned char *>(buffer);
    while (n > 0) {
        const std::int64_t part = std::min<std::int64_t>(n, 1 << 30);
        z.next_in = const_cast<Bytef *>(bytes);
        z.avail_in = uInt(part);
        do {
            z.next_out = out;
            z.avail_out = sizeof out;
            if (deflate(&z, Z_NO_FLUSH) == Z_STREAM_ERROR)
                throw HException("error compressing stream");
            const std::size_t produced = sizeof out - z.avail_out;
            if (produced && std::fwrite(out, 1, produced, m_file) != produced)
                throw HException("error writing to compressed stream");
        } while (z.avail_in > 0 || z.avail_out == 0);
        bytes += part;
        n -= part;
    }
}

void PackageArchiveCompressedGzOutputFile::closeStream()
{
    if (!m_state->open)
        return;
    m_state->open = false;
    z_stream &z = m_state->stream;
    unsigned char out[streamChunkSize];
    z.next_in = nullptr;
    z.avail_in = 0;
    int result;
    do {
        z.next_out = out;
        z.avail_out = sizeof out;
        result = deflate(&z, Z_FINISH);
        if (result == Z_STREAM_ERROR) {
            deflateEnd(&z);
            throw HException("error compressing stream");
        }
        const std::size_t produced = sizeof out - z.avail_out;
        if (produced && std::fwrite(out, 1, produced, m_file) != produced) {
            deflateEnd(&z);
            throw HException("error writing to compressed stream");
        }
    } while (result != Z_STREAM_END);
    deflateEnd(&z);
}

// ---- bzip2

struct PackageArchiveCompressedBzInputFile::State {
    bz_stream stream{};
    bool open = false;
    bool ended = false;
    char buffer[streamChunkSize];
};

PackageArchiveCompressedBzInputFile::PackageArchiveCompressedBzInputFile(std::FILE *file)
    : PackageArchiveCompressedInputFile(file), m_state(std::make_unique<State>())
{
    openStream();
}

PackageArchiveCompressedBzInputFile::~PackageArchiveCompressedBzInputFile()
{
    if (m_state->open)
        BZ2_bzDecompressEnd(&m_state->stream);
}

void PackageArchiveCompressedBzInputFile::openStream()
{
    m_state->stream = bz_stream{};
    m_state->ended = false;
    if (BZ2_bzDecompressInit(&m_state->stream, 0, 0) != BZ_OK)
        throw HException("cannot initialise inflate");
    m_state->open = true;
}

void PackageArchiveCompressedBzInputFile::closeStream()
{
    if (!m_state->open)
        return;
    m_state->open = false;
    if (BZ2_bzDecompressEnd(&m_state->stream) != BZ_OK)
        throw HException("error decompressing stream");
}

std::int64_t PackageArchiveCompressedBzInputFile::readStream(void *buffer, std::int64_t n)
{
    bz_stream &z = m_state->stream;
    std::int64_t delivered = 0;
    while (delivered < n) {
        if (m_state->ended)
            throw HException("error reading from compressed stream");
        if (z.avail_in == 0) {
            const std::size_t got = std::fread(m_state->buffer, 1, sizeof m_state->buffer, m_file);
            if (got == 0)
                throw HException("error reading from compressed stream");
            z.next_in = m_state->buffer;
            z.avail_in = unsigned(got);
        }
        const std::int64_t want = std::min<std::int64_t>(n - delivered, 1 << 30);
        z.next_out = static_cast<char *>(buffer) + delivered;
        z.avail_out = unsigned(want);
        const int result = BZ2_bzDecompress(&z);
        delivered += want - std::int64_t(z.avail_out);
        if (result == BZ_STREAM_END)
            m_state->ended = true;
        else if (result != BZ_OK)
            throw HException("error reading from compressed stream");
    }
    return delivered;
}

struct PackageArchiveCompressedBzOutputFile::State {
    bz_stream stream{};
    bool open = false;
};

PackageArchiveCompressedBzOutputFile::PackageArchiveCompressedBzOutputFile(std::FILE *file, int level)
    : PackageArchiveCompressedOutputFile(file, level), m_state(std::make_unique<State>())
{
    openStream();
}

PackageArchiveCompressedBzOutputFile::~PackageArchiveCompressedBzOutputFile()
{
    try {
        closeStream();
    } catch (const HException &) {
        // As for zlib: the writer has finished the stream itself when it needed it whole.
    }
}

void PackageArchiveCompressedBzOutputFile::openStream()
{
    m_state->stream = bz_stream{};
    // The level is the block size in units of 100 kB; 0 is no valid size.
    if (BZ2_bzCompressInit(&m_state->stream, m_level, 0, 30) != BZ_OK)
        throw HException("cannot initialise deflate");
    m_state->open = true;
}

void PackageArchiveCompressedBzOutputFile::writeStream(const void *buffer, std::int64_t n)
{
    bz_stream &z = m_state->stream;
    char out[streamChunkSize];
    const char *bytes = static_cast<const char *>(buffer);
    while (n > 0) {
        const std::int64_t part = std::min<std::int64_t>(n, 1 << 30);
        z.next_in = const_cast<char *>(bytes);
        z.avail_in = unsigned(part);
        while (z.avail_in > 0) {
            z.next_out = out;
            z.avail_out = sizeof out;
            if (BZ2_bzCompress(&z, BZ_RUN) != BZ_RUN_OK)
                throw HException("error writing to compressed stream");
            const std::size_t produced = sizeof out - z.avail_out;
            if (produced && std::fwrite(out, 1, produced, m_file) != produced)
                throw HException("error writing to compressed stream");
        }
        bytes += part;
        n -= part;
    }
}

void PackageArchiveCompressedBzOutputFile::closeStream()
{
    if (!m_state->open)
        return;
    m_state->open = false;
    bz_stream &z = m_state->stream;
    char out[streamChunkSize];
    int result;
    do {
        z.next_out = out;
        z.avail_out = sizeof out;
        result = BZ2_bzCompress(&z, BZ_FINISH);
        if (result != BZ_FINISH_OK && result != BZ_STREAM_END) {
            BZ2_bzCompressEnd(&z);
            throw HException("error compressing stream");
        }
        const std::size_t produced = sizeof out - z.avail_out;
        if (produced && std::fwrite(out, 1, produced, m_file) != produced) {
            BZ2_bzCompressEnd(&z);
            throw HException("error compressing stream");
        }
    } while (result != BZ_STREAM_END);
    BZ2_bzCompressEnd(&z);
}
