// The container of support packages (.kxq) and project archives (.kxr): a table of contents
// naming every stored file, then the files' bytes, the whole body compressed as one stream.
// Version 1 (zlib, 1040-byte entries) and version 2 (zlib or bzip2, compact heads) are both
// read by the same code; the writer produces either.
#pragma once

#include <QDateTime>
#include <QList>
#include <QObject>
#include <QString>

#include <cstdint>
#include <cstdio>
#include <functional>
#include <memory>

class OutputBatch;
class PackageArchiveIOFileInterface;
class PackageArchiveCompressedOutputFile;
struct PackageArchiveData;

class PackageArchiveFile {
public:
    enum Source { InArchive = 1, OnDisk = 2 };

    PackageArchiveFile(Source source, const QString &name);

    const QString &name() const { return m_name; }
    std::uint32_t size() const { return m_size; }
    std::uint32_t mode() const { return m_mode; }
    QDateTime time() const;
    std::int64_t timeSeconds() const { return m_time; }
    // None of the write bits 0222.
    bool isReadOnly() const { return (m_mode & 0222) == 0; }
    Source source() const { return m_source; }
    std::uint32_t offset() const { return m_offset; }
    const QString &sourcePath() const { return m_sourcePath; }

    void setSize(std::uint32_t size) { m_size = size; }
    void setMode(std::uint32_t mode) { m_mode = mode; }
    void setTime(const QDateTime &time) { m_time = time.toSecsSinceEpoch(); }
    void setTimeSeconds(std::int64_t seconds) { m_time = seconds; }
    void setSourcePath(const QString &path);
    void setOffset(std::uint32_t offset) { m_offset = offset; }

private:
    Source m_source;
    QString m_name;
    QString m_sourcePath;
    std::uint32_t m_offset = 0;
    std::uint32_t m_size = 0;
    std::uint32_t m_mode = 0;
    std::int64_t m_time = 0;
};

class PackageArchive : public QObject {
public:
    // An empty path gives an empty archive for building; otherwise the table of contents is
    // read (errors are thrown from here).
    explicit PackageArchive(const QString &path = QString());
    ~PackageArchive() override;

    // Reads the archive that begins at byte `start` of the file. Throws HException; after a
    // failure the archive is empty.
    void readTableOfContents(const QString &path, std::uint64_t start = 0, bool buildIndex = false);
    // The stream behind the body header, or null when the file is not an archive; `version`
    // is 0 then. `count` is the version-1 entry count, `algorithm` the stored algorithm.
    std::unique_ptr<PackageArchiveIOFileInterface> openArchiveFile(const QString &path, std::uint64_t start,
                                                                   int &version, std::uint32_t &count,
                                                                   int &algorithm);
    static bool isPackageArchive(const QString &path);

    const QList<PackageArchiveFile *> &files() const;
    PackageArchiveFile *findFile(const QString &name) const;
    PackageArchiveFile *findFirstMatch(const QString &pattern) const;
    PackageArchiveFile *findPackageDescription() const;
    // Whole names against the wildcard ('*' crosses '/'), case-sensitive, in archive order.
    QList<PackageArchiveFile *> filesMatching(const QString &pattern) const;

    QByteArray readFileData(const PackageArchiveFile *entry);
    // The entry's bytes in chunks of at most 16384, for callers that need not hold it whole.
    void readFileData(const PackageArchiveFile *entry, const std::function<void(const char *, std::int64_t)> &sink);
    // In a batch (many files of one run, synced by the batch's finish) the stale temporaries of
    // a directory are found with one read of it.
    void extractFile(const PackageArchiveFile *entry, const QString &path, bool overwrite,
                     OutputBatch *batch = nullptr);
    // Refuses, before writing anything, an entry whose name leaves the directory or whose path
    // passes through a symbolic link below it.
    void extractToDirectory(const PackageArchiveFile *entry, const QString &directory, bool overwrite);
    PackageArchiveFile *addFile(const QString &sourcePath, const QString &name);
    bool removeFile(const QString &name);
    // Writes a new archive of every entry; the file is replaced only once it is complete.
    void write(const QString &path, int level);

    int version() const;
    void setVersion(int version);
    int compressionAlgorithm() const;
    void setCompressionAlgorithm(int algorithm);

    // Drops every entry, the name index and the open stream.
    void clear();

    // The cleaned path of the entry below the directory. Throws HException naming the entry
    // when the name is empty, absolute or climbs with "..", or when an existing component of
    // the path below the directory is a symbolic link.
    static QString entryPathInside(const QString &directory, const QString &name);

protected:
    virtual std::unique_ptr<PackageArchiveIOFileInterface> createInputFile(int algorithm, std::FILE *file);
    virtual std::unique_ptr<PackageArchiveCompressedOutputFile> createOutputFile(int algorithm, std::FILE *file,
                                                                                 int level);

private:
    void readEntries(const QString &path, std::uint64_t start, bool buildIndex);
    void writeBody(PackageArchiveIOFileInterface &stream, int version);

    std::unique_ptr<PackageArchiveData> d;
};
