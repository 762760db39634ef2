// Reading, looking up, extracting and writing package archives. The table of contents is
// trusted for nothing: sizes and offsets are checked against what the body can hold, data is
// read in chunks as it arrives, and extraction never leaves its destination.
#include "ide/packages/PackageArchive.h"

#include "ide/packages/PackageArchiveStreams.h"

#include "core/FileOperations.h"
#include "core/HException.h"
#include "core/OutputTemporary.h"
#include "core/RemoveOnInterrupt.h"
#include "core/Wildcard.h"

#include <QFile>
#include <QFileInfo>

#include <algorithm>
#include <cerrno>
#include <cstdlib>
#include <cstring>
#include <fcntl.h>
#include <memory>
#include <sys/stat.h>
#include <unistd.h>

namespace {

constexpr std::uint32_t version2Magic = 0x71F5C6B1;
constexpr std::uint32_t wrapperMagic = 0xB231F47A;
constexpr std::uint32_t version1Magic = 0x4B58A7E1;
constexpr int version1EntrySize = 1040;
constexpr int version1NameSize = 1024;
constexpr int version2HeadSize = 18;
constexpr int version2HeaderSize = 20;
constexpr std::int64_t chunkSize = 16384;

std::uint32_t getU32(const unsigned char *p)
{
    return std::uint32_t(p[0]) | std::uint32_t(p[1]) << 8 | std::uint32_t(p[2]) << 16 | std::uint32_t(p[3]) << 24;
}

std::uint16_t getU16(const unsigned char *p)
{
    return std::uint16_t(p[0] | p[1] << 8);
}

void putU32(unsigned char *p, std::uint32_t v)
{
    p[0] = v & 0xFF;
    p[1] = (v >> 8) & 0xFF;
    p[2] = (v >> 16) & 0xFF;
    p[3] = (v >> 24) & 0xFF;
}

void putU16(unsigned char *p, std::uint16_t v)
{
    p[0] = v & 0xFF;
    p[1] = (v >> 8) & 0xFF;
}

std::string text(const QString &s)
{
    return s.toStdString();
}

int clampLevel(int level)
{
    if (level < 0)
        return 7;
    return std::min(level, 9);
}

QByteArray diskName(const QString &path)
{
    return QFile::encodeName(path);
}

// The new archive is written under a temporary name beside the target and renamed over it
// when complete, so a failure leaves the old file, and an archive being read from can be
// rewritten in place.
class ArchiveOutput {
public:
    explicit ArchiveOutput(const QString &path) : m_path(path)
    {
        // Named after the package and covered against a break, so that neither a break nor a
        // kill leaves the hidden temporary beside the package for good.
        const std::string target = diskName(QFileInfo(path).absoluteFilePath()).toStdString();
        removeStaleOutputTemporaries(target);
        std::string pattern = outputTemporaryPattern(target);
        int fd = -1;
        m_guard = std::make_unique<RemoveOnInterrupt>(pattern, O_CLOEXEC, fd);
        if (fd < 0)
            return;
        m_temp = QFile::decodeName(QByteArray::fromStdString(pattern));
        m_file = ::fdopen(fd, "wb");
        if (!m_file)
            ::close(fd);
    }
    ~ArchiveOutput()
    {
        if (!m_committed && !m_temp.isEmpty())
            ::unlink(diskName(m_temp).constData());
    }
    ArchiveOutput(const ArchiveOutput &) = delete;
    ArchiveOutput &operator=(const ArchiveOutput &) = delete;

    std::FILE *file() const { return m_file; }

    void commit(PackageArchiveIOFile &stream)
    {
        if (!stream.close())
            throw HException("cannot write file");
        struct stat st;
        const QByteArray target = diskName(m_path);
        mode_t mode = 0666 & ~mode_t(currentUmask());
        if (::stat(target.constData(), &st) == 0 && S_ISREG(st.st_mode))
            mode = st.st_mode & 07777;
        const QByteArray temp = diskName(m_temp);
        ::chmod(temp.constData(), mode);
        if (::rename(temp.constData(), target.constData()) != 0)
            throw HException("cannot open output file");
        m_committed = true;
    }

private:
    QString m_path;
    QString m_temp;
    std::FILE *m_file = nullptr;
    bool m_committed = false;
    std::unique_ptr<RemoveOnInterrupt> m_guard;
};

} // namespace

struct PackageArchiveData {
    std::unique_ptr<PackageArchiveIOFileInterface> stream;
    QList<PackageArchiveFile *> files;
    std::vector<PackageArchiveFile *> index;
    int version = 1;
    int algorithm = 0;
    // Bytes the body can hold when it is stored plainly; compressed bodies are unbounded
    // here and checked as their data arrives.
    std::uint64_t bodyLimit = UINT64_MAX;

    ~PackageArchiveData() { clearEntries(); }
    void clearEntries()
    {
        index.clear();
        qDeleteAll(files);
        files.clear();
    }
};

// ---- PackageArchiveFile

PackageArchiveFile::PackageArchiveFile(Source source, const QString &name) : m_source(source), m_name(name) {}

QDateTime PackageArchiveFile::time() const
{
    return QDateTime::fromSecsSinceEpoch(m_time);
}

void PackageArchiveFile::setSourcePath(const QString &path)
{
    m_source = OnDisk;
    m_sourcePath = path;
}

// ---- PackageArchive

PackageArchive::PackageArchive(const QString &path) : d(std::make_unique<PackageArchiveData>())
{
    if (!path.isEmpty())
        readTableOfContents(path, 0, false);
}

PackageArchive::~PackageArchive() = default;

void PackageArchive::clear()
{
    d->clearEntries();
    d->stream.reset();
    d->bodyLimit = UINT64_MAX;
}

std::unique_ptr<PackageArchiveIOFileInterface> PackageArchive::createInputFile(int algorithm, std::FILE *file)
{
    switch (algorithm) {
    case 0:
        return std::make_unique<PackageArchiveCompressedGzInputFile>(file);
    case 1:
        return std::make_unique<PackageArchiveCompressedBzInputFile>(file);
    default:
        std::fclose(file);
        throw HException("unsupported compression algorithm");
    }
}

std::unique_ptr<PackageArchiveCompressedOutputFile> PackageArchive::createOutputFile(int algorithm, std::FILE *file,
                                                                                     int level)
{
    switch (algorithm) {
    case 0:
        return std::make_unique<PackageArchiveCompressedGzOutputFile>(file, level);
    case 1:
        return std::make_unique<PackageArchiveCompressedBzOutputFile>(file, level);
    default:
        std::fclose(file);
        throw HException("unsupported compression algorithm");
    }
}

std::unique_ptr<PackageArchiveIOFileInterface> PackageArchive::openArchiveFile(const QString &path,
                                                                               std::uint64_t start, int &version,
                                                                               std::uint32_t &count, int &algorithm)
{
    version = 0;
    count = 0;
    algorithm = 0;
    d->bodyLimit = UINT64_MAX;
    std::FILE *file = openFile(path, "rb");
    if (!file)
        return nullptr;
    if (start != 0 && ::fseeko(file, off_t(start), SEEK_SET) != 0) {
        std::fclose(file);
        return nullptr;
    }
    unsigned char header[8];
    if (std::fread(header, 1, sizeof header, file) != sizeof header) {
        std::fclose(file);
        return nullptr;
    }
    std::unique_ptr<PackageArchiveIOFileInterface> stream;
    const std::uint32_t magic = getU32(header);
    if (magic == version2Magic) {
        const std::uint16_t field = getU16(header + 4);
        algorithm = field >> 12;
        stream = createInputFile(algorithm, file);
        // A version-2 header that says 1 carries no entry count; the writer never makes one.
        if ((field & 0xFFF) == 2)
            version = 2;
    } else if (magic == wrapperMagic) {
        unsigned char skip[4];
        if (std::fread(skip, 1, sizeof skip, file) != sizeof skip) {
            std::fclose(file);
            return nullptr;
        }
        stream = createInputFile(0, file);
        unsigned char body[8];
        try {
            if (stream->read(body, 8) == 8 && getU32(body) == version1Magic) {
                version = 1;
                count = getU32(body + 4);
            }
        } catch (const HException &) {
            version = 0;
        }
    } else {
        struct stat st;
        if (::fstat(::fileno(file), &st) == 0 && std::uint64_t(st.st_size) >= start)
            d->bodyLimit = std::uint64_t(st.st_size) - start;
        stream = std::make_unique<PackageArchiveIOFile>(file, start);
        if (magic == version1Magic) {
            version = 1;
            count = getU32(header + 4);
        }
    }
    if (version != 1 && version != 2) {
        version = 0;
        return nullptr;
    }
    return stream;
}

bool PackageArchive::isPackageArchive(const QString &path)
{
    try {
        PackageArchive archive;
        int version;
        std::uint32_t count;
        int algorithm;
        return archive.openArchiveFile(path, 0, version, count, algorithm) != nullptr;
    } catch (const HException &) {
        return false;
    }
}

void PackageArchive::readTableOfContents(const QString &path, std::uint64_t start, bool buildIndex)
{
    clear();
    if (!QFileInfo::exists(path))
        throw HException(text(path) + " does not exist");
    try {
        readEntries(path, start, buildIndex);
    } catch (...) {
        clear();
        throw;
    }
}

void PackageArchive::readEntries(const QString &path, std::uint64_t start, bool buildIndex)
{
    int version;
    std::uint32_t count;
    int algorithm;
    d->stream = openArchiveFile(path, start, version, count, algorithm);
    if (!d->stream)
        throw HException("unsupported package file format");
    d->version = version;
    d->algorithm = algorithm;
    PackageArchiveIOFileInterface &stream = *d->stream;

    auto addEntry = [&](const QString &name, std::uint32_t offset, std::uint32_t size, std::uint32_t mode,
                        std::uint32_t time, std::uint64_t dataStart) {
        // Data may not lie in the header or the table, nor beyond a plain body's end.
        const std::uint64_t end = std::uint64_t(offset) + size;
        if ((size > 0 && offset < dataStart) || end > d->bodyLimit)
            throw HException("bad table of contents");
        auto *entry = new PackageArchiveFile(PackageArchiveFile::InArchive, name);
        entry->setOffset(offset);
        entry->setSize(size);
        entry->setMode(mode);
        entry->setTimeSeconds(time);
        d->files.append(entry);
    };

    if (version == 1) {
        const std::uint64_t dataStart = 8 + std::uint64_t(version1EntrySize) * count;
        if (dataStart > d->bodyLimit)
            throw HException("bad table of contents");
        unsigned char record[version1EntrySize];
        for (std::uint32_t i = 0; i < count; ++i) {
            if (stream.read(record, version1EntrySize) != version1EntrySize)
                throw HException("bad table of contents");
            const char *nameField = reinterpret_cast<const char *>(record);
            const int length = int(strnlen(nameField, version1NameSize));
            const QString name = QString::fromLatin1(nameField, length);
            const std::uint32_t mode = record[1032] ? 0444 : 0666;
            addEntry(name, getU32(record + 1024), getU32(record + 1028), mode, getU32(record + 1036), dataStart);
        }
    } else {
        unsigned char header[version2HeaderSize];
        if (stream.read(header, version2HeaderSize) != version2HeaderSize)
            throw HException("bad header");
        count = getU32(header);
        // The data start is only known once every name was read; check offsets afterwards.
        std::uint64_t dataStart = version2HeaderSize;
        QList<std::uint64_t> ends;
        for (std::uint32_t i = 0; i < count; ++i) {
            unsigned char head[version2HeadSize];
            if (stream.read(head, version2HeadSize) != version2HeadSize)
                throw HException("bad table of contents");
            const std::uint16_t length = getU16(head);
            char name[65536];
            if (stream.read(name, length) != length)
                throw HException("bad table of contents");
            dataStart += version2HeadSize + length;
            if (dataStart > d->bodyLimit)
                throw HException("bad table of contents");
            addEntry(QString::fromLatin1(name, length), getU32(head + 2), getU32(head + 6), getU32(head + 10),
                     getU32(head + 14), 0);
        }
        for (const PackageArchiveFile *entry : std::as_const(d->files))
            if (entry->size() > 0 && entry->offset() < dataStart)
                throw HException("bad table of contents");
    }

    if (buildIndex) {
        // Among equal names the entry stored last comes first, so a lookup finds the last one.
        d->index.assign(d->files.begin(), d->files.end());
        std::vector<std::pair<PackageArchiveFile *, qsizetype>> order;
        order.reserve(d->index.size());
        for (qsizetype i = 0; i < d->files.size(); ++i)
            order.emplace_back(d->files.at(i), i);
        std::sort(order.begin(), order.end(), [](const auto &a, const auto &b) {
            const int c = QString::compare(a.first->name(), b.first->name());
            return c != 0 ? c < 0 : a.second > b.second;
        });
        for (std::size_t i = 0; i < order.size(); ++i)
            d->index[i] = order[i].first;
    }
}

const QList<PackageArchiveFile *> &PackageArchive::files() const
{
    return d->files;
}

PackageArchiveFile *PackageArchive::findFile(const QString &name) const
{
    if (d->index.empty()) {
        for (PackageArchiveFile *entry : std::as_const(d->files))
            if (entry->name() == name)
                return entry;
        return nullptr;
    }
    auto it = std::lower_bound(d->index.begin(), d->index.end(), name,
                               [](const PackageArchiveFile *entry, const QString &key) {
                                   return QString::compare(entry->name(), key) < 0;
                               });
    if (it != d->index.end() && (*it)->name() == name)
        return *it;
    return nullptr;
}

PackageArchiveFile *PackageArchive::findFirstMatch(const QString &pattern) const
{
    const QRegularExpression rx = wildcardRegularExpression(pattern);
    for (PackageArchiveFile *entry : std::as_const(d->files))
        if (rx.match(entry->name()).hasMatch())
            return entry;
    return nullptr;
}

PackageArchiveFile *PackageArchive::findPackageDescription() const
{
    return findFirstMatch(QStringLiteral("*_package.xml"));
}

QList<PackageArchiveFile *> PackageArchive::filesMatching(const QString &pattern) const
{
    const QRegularExpression rx = wildcardRegularExpression(pattern);
    QList<PackageArchiveFile *> result;
    for (PackageArchiveFile *entry : std::as_const(d->files))
        if (rx.match(entry->name()).hasMatch())
            result.append(entry);
    return result;
}

void PackageArchive::readFileData(const PackageArchiveFile *entry,
                                  const std::function<void(const char *, std::int64_t)> &sink)
{
    if (!entry)
        return;
    if (entry->source() == PackageArchiveFile::OnDisk) {
        QFile file(entry->sourcePath());
        if (!file.open(QIODevice::ReadOnly))
            throw HException("cannot read file " + text(entry->name()));
        char buffer[chunkSize];
        for (;;) {
            const qint64 got = file.read(buffer, chunkSize);
            if (got < 0)
                throw HException("cannot read file " + text(entry->name()));
            if (got == 0)
                break;
            sink(buffer, got);
        }
        return;
    }
    const std::string failure = "cannot read file " + text(entry->name()) + " from archive";
    if (!d->stream || !d->stream->seek(entry->offset()))
        throw HException(failure);
    char buffer[chunkSize];
    std::int64_t left = entry->size();
    while (left > 0) {
        const std::int64_t step = std::min(left, chunkSize);
        if (d->stream->read(buffer, step) != step)
            throw HException(failure);
        sink(buffer, step);
        left -= step;
    }
}

QByteArray PackageArchive::readFileData(const PackageArchiveFile *entry)
{
    QByteArray data;
    if (!entry)
        return data;
    // Reserve no more than the body can hold: a lying size must not allocate by itself.
    if (entry->source() == PackageArchiveFile::InArchive)
        data.reserve(qsizetype(std::min<std::uint64_t>(entry->size(), std::min<std::uint64_t>(d->bodyLimit, 1u << 20))));
    readFileData(entry, [&data](const char *bytes, std::int64_t n) { data.append(bytes, qsizetype(n)); });
    return data;
}

QString PackageArchive::entryPathInside(const QString &directory, const QString &name)
{
    const std::string outside = "archive entry " + text(name) + " would be written outside the destination";
    if (name.isEmpty() || name.startsWith(QLatin1Char('/')) || name.contains(QChar(0)))
        throw HException(outside);
    QStringList parts;
    for (const QString &part : name.split(QLatin1Char('/'), Qt::SkipEmptyParts)) {
        if (part == QLatin1String(".."))
            throw HException(outside);
        if (part != QLatin1String("."))
            parts.append(part);
    }
    if (parts.isEmpty())
        throw HException(outside);
    // An empty directory is the working directory, never the root that "" + "/name" would give.
    QString path = directory.isEmpty() ? QStringLiteral(".") : directory;
    while (path.size() > 1 && path.endsWith(QLatin1Char('/')))
        path.chop(1);
    bool checking = true;
    for (const QString &part : std::as_const(parts)) {
        path += QLatin1Char('/') + part;
        // Below the first missing component nothing exists that could be a link.
        struct stat st;
        if (checking && ::lstat(diskName(path).constData(), &st) != 0)
            checking = false;
        if (checking && S_ISLNK(st.st_mode))
            throw HException("archive entry " + text(name) + " would be written through a symbolic link");
    }
    return path;
}

void PackageArchive::extractToDirectory(const PackageArchiveFile *entry, const QString &directory, bool overwrite)
{
    if (!entry)
        return;
    extractFile(entry, entryPathInside(directory, entry->name()), overwrite);
}

void PackageArchive::extractFile(const PackageArchiveFile *entry, const QString &path, bool overwrite,
                                 OutputBatch *batch)
{
    if (!entry)
        return;
    const QByteArray target = diskName(path);
    struct stat existing;
    const bool exists = ::lstat(target.constData(), &existing) == 0;
    if (exists && !overwrite)
        throw HException("cannot overwrite file " + text(path));
    if (!exists)
        makeDirectoryPath(QFileInfo(path).absolutePath());
    // The entry is streamed into a temporary beside the file and renamed over it once whole:
    // an entry of any size costs one chunk of memory, and a read that fails half-way leaves an
    // existing file as it was. Exclusive creation never writes through whatever has the name.
    const std::string targetName = target.toStdString();
    if (batch)
        batch->removeStale(targetName);
    else
        removeStaleOutputTemporaries(targetName);
    std::string pattern = outputTemporaryPattern(targetName);
    int fd = -1;
    const RemoveOnInterrupt guard(pattern, O_CLOEXEC, fd);
    if (fd < 0)
        throw HException("cannot create output file " + text(path));
    struct Temporary {
        const std::string &name;
        int fd;
        bool renamed = false;
        ~Temporary()
        {
            if (fd >= 0)
                ::close(fd);
            if (!renamed)
                ::unlink(name.c_str());
        }
    } temporary{pattern, fd};
    std::uint64_t delivered = 0;
    readFileData(entry, [&](const char *bytes, std::int64_t n) {
        delivered += std::uint64_t(n);
        std::size_t left = std::size_t(n);
        while (left > 0) {
            const ssize_t written = ::write(temporary.fd, bytes, left);
            if (written < 0 && errno == EINTR)
                continue;
            if (written <= 0)
                throw HException("cannot write to output file " + text(path));
            bytes += written;
            left -= std::size_t(written);
        }
    });
    if (entry->source() == PackageArchiveFile::InArchive && delivered != entry->size())
        throw HException("cannot read file " + text(entry->name()) + " from archive");
    struct stat st;
    const bool haveStatus = ::fstat(temporary.fd, &st) == 0;
    struct timespec times[2];
    times[0].tv_sec = times[1].tv_sec = time_t(entry->timeSeconds());
    times[0].tv_nsec = times[1].tv_nsec = 0;
    ::futimens(temporary.fd, times);
    // Permission bits from the entry as the user's umask allows them, as for any file the user
    // makes; set-id and sticky bits only as the new file has them.
    const mode_t mode = ((haveStatus ? st.st_mode : 0) & 07000) | (entry->mode() & 0777 & ~mode_t(currentUmask()));
    const bool modeSet = ::fchmod(temporary.fd, mode) == 0;
    const int closed = ::close(temporary.fd);
    temporary.fd = -1;
    if (closed != 0)
        throw HException("cannot write to output file " + text(path));
    if (!modeSet)
        throw HException("cannot set mode of output file " + text(path));
    if (::rename(pattern.c_str(), target.constData()) != 0)
        throw HException("cannot create output file " + text(path));
    temporary.renamed = true;
}

PackageArchiveFile *PackageArchive::addFile(const QString &sourcePath, const QString &name)
{
    const QByteArray source = diskName(sourcePath);
    const int fd = ::open(source.constData(), O_RDONLY | O_CLOEXEC);
    if (fd < 0)
        throw HException("cannot read " + text(sourcePath));
    struct stat st;
    const bool ok = ::fstat(fd, &st) == 0;
    ::close(fd);
    if (!ok || !S_ISREG(st.st_mode))
        throw HException("cannot read " + text(sourcePath));
    if (std::uint64_t(st.st_size) > UINT32_MAX)
        throw HException("file too large " + text(sourcePath));
    // Entry names are Latin-1 in every version of the format: a character beyond it has no
    // byte, and turning it into another character could give two files one name.
    for (const QChar c : name)
        if (c.unicode() > 0xFF)
            throw HException("cannot store " + text(sourcePath)
                             + ": package entry names can only hold Latin-1 characters");
    PackageArchiveFile *entry = findFile(name);
    if (!entry) {
        entry = new PackageArchiveFile(PackageArchiveFile::OnDisk, name);
        d->files.append(entry);
    }
    entry->setSize(std::uint32_t(st.st_size));
    entry->setMode(std::uint32_t(st.st_mode) & 0xE1FF);
    entry->setTimeSeconds(std::int64_t(st.st_mtime));
    entry->setSourcePath(sourcePath);
    return entry;
}

bool PackageArchive::removeFile(const QString &name)
{
    for (qsizetype i = 0; i < d->files.size(); ++i) {
        PackageArchiveFile *entry = d->files.at(i);
        if (entry->name() != name)
            continue;
        d->index.erase(std::remove(d->index.begin(), d->index.end(), entry), d->index.end());
        d->files.removeAt(i);
        delete entry;
        return true;
    }
    return false;
}

int PackageArchive::version() const
{
    return d->version;
}

void PackageArchive::setVersion(int version)
{
    d->version = version;
}

int PackageArchive::compressionAlgorithm() const
{
    return d->algorithm;
}

void PackageArchive::setCompressionAlgorithm(int algorithm)
{
    d->algorithm = algorithm;
}

void PackageArchive::write(const QString &path, int level)
{
    const int version = d->version;
    if (version != 1 && version != 2)
        throw HException("unsupported package file version");
    level = clampLevel(level);
    ArchiveOutput output(path);
    std::FILE *file = output.file();
    if (!file)
        throw HException("cannot open output file");

    const std::uint32_t count = std::uint32_t(d->files.size());
    std::unique_ptr<PackageArchiveCompressedOutputFile> stream;
    if (version == 1) {
        std::uint64_t total = 2080ull * count;
        for (const PackageArchiveFile *entry : std::as_const(d->files))
            total += entry->size();
        const std::uint32_t hint = std::uint32_t(total + total / 100 + 13);
        unsigned char wrapper[12];
        putU32(wrapper, wrapperMagic);
        putU32(wrapper + 4, 1);
        wrapper[8] = (hint >> 24) & 0xFF;
        wrapper[9] = (hint >> 16) & 0xFF;
        wrapper[10] = (hint >> 8) & 0xFF;
        wrapper[11] = hint & 0xFF;
        if (std::fwrite(wrapper, 1, sizeof wrapper, file) != sizeof wrapper) {
            std::fclose(file);
            throw HException("cannot write header");
        }
        stream = createOutputFile(0, file, level);
    } else {
        unsigned char header[8] = {};
        putU32(header, version2Magic);
        putU16(header + 4, std::uint16_t((d->algorithm << 12) | 2));
        if (std::fwrite(header, 1, sizeof header, file) != sizeof header) {
            std::fclose(file);
            throw HException("cannot write header");
        }
        // The stream owns the file from here, also when its creation fails.
        stream = createOutputFile(d->algorithm, file, level);
    }
    writeBody(*stream, version);
    stream->closeStream();
    output.commit(*stream);
}

void PackageArchive::writeBody(PackageArchiveIOFileInterface &stream, int version)
{
    const std::uint32_t count = std::uint32_t(d->files.size());
    std::uint64_t offset;
    if (version == 1) {
        unsigned char header[8];
        putU32(header, version1Magic);
        putU32(header + 4, count);
        if (stream.write(header, 8) != 8)
            throw HException("cannot write header2");
        offset = 8 + std::uint64_t(version1EntrySize) * count;
        for (const PackageArchiveFile *entry : std::as_const(d->files)) {
            const QByteArray name = entry->name().toLatin1();
            if (name.size() >= version1NameSize)
                throw HException("filename too long");
            unsigned char record[version1EntrySize] = {};
            std::memcpy(record, name.constData(), std::size_t(name.size()));
            putU32(record + 1024, std::uint32_t(offset));
            putU32(record + 1028, entry->size());
            putU32(record + 1032, entry->isReadOnly() ? 1 : 0);
            putU32(record + 1036, std::uint32_t(entry->timeSeconds()));
            if (stream.write(record, version1EntrySize) != version1EntrySize)
                throw HException("cannot write table of contents");
            offset += entry->size();
        }
    } else {
        unsigned char header[version2HeaderSize] = {};
        putU32(header, count);
        if (stream.write(header, version2HeaderSize) != version2HeaderSize)
            throw HException("cannot write header2");
        offset = version2HeaderSize;
        for (const PackageArchiveFile *entry : std::as_const(d->files))
            offset += version2HeadSize + std::uint64_t(entry->name().size());
        for (const PackageArchiveFile *entry : std::as_const(d->files)) {
            const QByteArray name = entry->name().toLatin1();
            if (name.size() > 65535)
                throw HException("filename too long");
            unsigned char head[version2HeadSize];
            putU16(head, std::uint16_t(name.size()));
            putU32(head + 2, std::uint32_t(offset));
            putU32(head + 6, entry->size());
            putU32(head + 10, entry->mode());
            putU32(head + 14, std::uint32_t(entry->timeSeconds()));
            if (stream.write(head, version2HeadSize) != version2HeadSize)
                throw HException("cannot write table of contents");
            if (stream.write(name.constData(), name.size()) != name.size())
                throw HException("cannot write table of contents filenamne");
            offset += entry->size();
        }
    }
    if (offset > UINT32_MAX)
        throw HException("cannot write file");
    for (const PackageArchiveFile *entry : std::as_const(d->files)) {
        // Exactly the size the table announced: a source file that changed since it was
        // added must not shift every later entry.
        std::int64_t left = entry->size();
        readFileData(entry, [&](const char *bytes, std::int64_t n) {
            const std::int64_t take = std::min(n, left);
            if (take > 0 && stream.write(bytes, take) != take)
                throw HException("cannot write file");
            left -= take;
        });
        if (left != 0)
            throw HException("cannot read file " + text(entry->name()));
    }
}
