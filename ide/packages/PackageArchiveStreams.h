// The byte streams under the package archive: a plain file, and zlib and bzip2 streams that
// compress or decompress the archive body on the fly. The archive reaches them only through
// PackageArchiveIOFileInterface, so the body layout code never knows the algorithm.
#pragma once

#include <cstdint>
#include <cstdio>
#include <memory>

// Every count other than the one asked for is a failure for the callers.
class PackageArchiveIOFileInterface {
public:
    virtual ~PackageArchiveIOFileInterface();
    virtual std::int64_t read(void *buffer, std::int64_t n) = 0;
    virtual std::int64_t write(const void *buffer, std::int64_t n) = 0;
    // Moves to a position of the body; false when the position cannot be reached.
    virtual bool seek(std::uint64_t position) = 0;
};

// The C stream itself. `base` is the file position of body position 0, so that an archive
// stored inside a larger file seeks within its own bytes.
class PackageArchiveIOFile : public PackageArchiveIOFileInterface {
public:
    explicit PackageArchiveIOFile(std::FILE *file, std::uint64_t base = 0);
    ~PackageArchiveIOFile() override;
    PackageArchiveIOFile(const PackageArchiveIOFile &) = delete;
    PackageArchiveIOFile &operator=(const PackageArchiveIOFile &) = delete;

    std::int64_t read(void *buffer, std::int64_t n) override;
    std::int64_t write(const void *buffer, std::int64_t n) override;
    bool seek(std::uint64_t position) override;

    std::FILE *file() const { return m_file; }
    // Flushes and closes the file now; false when the data did not reach the disk.
    bool close();

protected:
    std::FILE *m_file;
    std::uint64_t m_base;
};

// Decompression only moves forward: a seek behind the current position starts the stream
// again from the first compressed byte.
class PackageArchiveCompressedInputFile : public PackageArchiveIOFile {
public:
    ~PackageArchiveCompressedInputFile() override;
    std::int64_t read(void *buffer, std::int64_t n) override;
    bool seek(std::uint64_t position) override;

    virtual void openStream() = 0;
    virtual void closeStream() = 0;
    virtual std::int64_t readStream(void *buffer, std::int64_t n) = 0;

protected:
    explicit PackageArchiveCompressedInputFile(std::FILE *file);

    std::int64_t m_start;        // file position of the first compressed byte
    std::uint64_t m_position = 0; // decompressed bytes delivered so far
};

class PackageArchiveCompressedOutputFile : public PackageArchiveIOFile {
public:
    ~PackageArchiveCompressedOutputFile() override;
    std::int64_t write(const void *buffer, std::int64_t n) override;

    virtual void writeStream(const void *buffer, std::int64_t n) = 0;
    virtual void openStream() = 0;
    // Finishes the compressed data; the archive writer calls it before it commits the file.
    virtual void closeStream() = 0;

protected:
    PackageArchiveCompressedOutputFile(std::FILE *file, int level);

    int m_level;
};

class PackageArchiveCompressedGzInputFile : public PackageArchiveCompressedInputFile {
public:
    explicit PackageArchiveCompressedGzInputFile(std::FILE *file);
    ~PackageArchiveCompressedGzInputFile() override;
    void openStream() override;
    void closeStream() override;
    std::int64_t readStream(void *buffer, std::int64_t n) override;

private:
    struct State;
    std::unique_ptr<State> m_state;
};

class PackageArchiveCompressedGzOutputFile : public PackageArchiveCompressedOutputFile {
public:
    PackageArchiveCompressedGzOutputFile(std::FILE *file, int level);
    ~PackageArchiveCompressedGzOutputFile() override;
    void writeStream(const void *buffer, std::int64_t n) override;
    void openStream() override;
    void closeStream() override;

private:
    struct State;
    std::unique_ptr<State> m_state;
};

class PackageArchiveCompressedBzInputFile : public PackageArchiveCompressedInputFile {
public:
    explicit PackageArchiveCompressedBzInputFile(std::FILE *file);
    ~PackageArchiveCompressedBzInputFile() override;
    void openStream() override;
    void closeStream() override;
    std::int64_t readStream(void *buffer, std::int64_t n) override;

private:
    struct State;
    std::unique_ptr<State> m_state;
};

class PackageArchiveCompressedBzOutputFile : public PackageArchiveCompressedOutputFile {
public:
    PackageArchiveCompressedBzOutputFile(std::FILE *file, int level);
    ~PackageArchiveCompressedBzOutputFile() override;
    void writeStream(const void *buffer, std::int64_t n) override;
    void openStream() override;
    void closeStream() override;

private:
    struct State;
    std::unique_ptr<State> m_state;
};
