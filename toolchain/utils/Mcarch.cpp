// mcarch's command line, its four modes and the archive rewrite: new table, new offsets,
// member data copied from the old archive or the member files, then an atomic replace.
#include "toolchain/utils/Mcarch.h"

#include "core/ArgParse.h"
#include "core/Banner.h"
#include "core/ListingName.h"
#include "core/OutputFile.h"
#include "core/OutputTemporary.h"
#include "core/RemoveOnInterrupt.h"
#include "core/ToolDiagnostics.h"
#include "objfile/HArchive.h"

#include <strings.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <cstdio>
#include <cstring>
#include <iostream>
#include <memory>
#include <string>
#include <vector>

namespace {

enum class Mode { List, Create, Remove, Replace };

class McarchArgParse : public ArgParse {
public:
    McarchArgParse()
    {
        const struct {
            const char *option;
            Mode mode;
        } modes[] = {{"-c", Mode::Create}, {"-d", Mode::Remove}, {"-a", Mode::Remove}, {"-r", Mode::Replace},
                     {"-t", Mode::List}};
        for (const auto &entry : modes) {
            const Mode chosen = entry.mode;
            addOption(entry.option, ArgParseOption::Switch, [this, chosen](const char *, const char *) {
                mode = chosen;
                modeGiven = true;
            });
        }
        addOption("-v", ArgParseOption::Switch, &verbose);
        addOption("-V", ArgParseOption::Switch, [](const char *, const char *) { writeBanner(stdout, "Librarian"); });
    }

    void plainArgument(const char *word) override
    {
        if (archive.empty())
            archive = word;
        else
            files.emplace_back(word);
    }

    Mode mode = Mode::List;
    bool modeGiven = false;
    bool verbose = false;
    std::string archive;
    std::vector<std::string> files;
};

struct FileCloser {
    void operator()(std::FILE *file) const { std::fclose(file); }
};
using FileHandle = std::unique_ptr<std::FILE, FileCloser>;

// Only '/' separates: a backslash is part of a file name here.
std::string memberName(const std::string &path)
{
    const size_t slash = path.rfind('/');
    return slash == std::string::npos ? path : path.substr(slash + 1);
}

void putLittleEndian32(unsigned char *bytes, uint32_t value)
{
    for (int i = 0; i < 4; ++i)
        bytes[i] = uint8_t(value >> (8 * i));
}

class Archiver {
public:
    Archiver(McarchArgParse &options, ToolDiagnostics &diagnostics) : m_options(options), m_diagnostics(diagnostics) {}

    // False after a fatal error in the table.
    bool readTable();
    void list();
    void updateArchive();
    // A read or write error while writing (which has its own message form), or an update
    // refused before anything was written.
    bool failed() const { return m_failed; }

private:
    bool writeArchive(std::FILE *file, const std::string &path, HArchiveContents &table);
    void writeError(const std::string &path);
    void readError(const std::string &path);

    McarchArgParse &m_options;
    ToolDiagnostics &m_diagnostics;
    HArchiveContents m_table;
    bool m_failed = false;
};

bool Archiver::readTable()
{
    const std::string &path = m_options.archive;
    FileHandle file(std::fopen(path.c_str(), "rb"));
    // Only an archive that does not exist is new: one that exists but cannot be read must
    // not be replaced by a table without its members.
    if (!file && (errno != ENOENT || m_options.mode == Mode::List || m_options.mode == Mode::Remove)) {
        // Nothing can be listed in or removed from an archive that is not there.
        m_diagnostics.fatal() << "can't open " << path << " for reading" << std::endl;
        return false;
    }
    const int result = m_table.read(file.get(), path);
    // The table keeps no stream here: members are copied by path when the archive is written.
    m_table.file = nullptr;
    switch (result) {
    case 1:
        m_diagnostics.fatal() << "bad header in archive " << path << std::endl;
        return false;
    case 2:
        m_diagnostics.fatal() << "bad table of contents in archive " << path << std::endl;
        return false;
    default:
        break;
    }
    // A damaged archive is not listed as if it were sound. (Rewriting one fails on its own
    // when a member cannot be read, with the archive left as it was.)
    const std::string damage = m_options.mode == Mode::List ? m_table.damage(file.get()) : std::string();
    if (!damage.empty()) {
        m_diagnostics.fatal() << "damaged archive " << path << ": " << damage << std::endl;
        return false;
    }
    return true;
}

void Archiver::list()
{
    for (const HArchiveEntry &entry : m_table.entries)
        std::printf("%-20s  %lu\n", listingName(entry.nameText()).c_str(), static_cast<unsigned long>(entry.size));
    std::fflush(stdout);
}

void Archiver::writeError(const std::string &path)
{
    std::fprintf(stderr, "FATAL: write error on %s.\n", path.c_str());
    m_failed = true;
}

void Archiver::readError(const std::string &path)
{
    std::fprintf(stderr, "FATAL: read error on %s.\n", path.c_str());
    m_failed = true;
}

void Archiver::updateArchive()
{
    const Mode mode = m_options.mode;
    bool failed = false;
    std::vector<bool> removed(m_table.entries.size(), false);

    if (mode == Mode::Remove || mode == Mode::Replace) {
        for (const std::string &file : m_options.files) {
            const std::string name = memberName(file);
            bool found = false;
            for (size_t i = 0; i < m_table.entries.size(); ++i) {
                // Stored names may be cut to 64 characters; compare with the name as stored.
                const std::string stored = m_table.entries[i].nameText();
                if (strcasecmp(stored.c_str(), name.substr(0, HArchiveNameLength).c_str()) == 0) {
                    removed[i] = true;
                    found = true;
                }
            }
            if (mode == Mode::Remove && !found) {
                m_diagnostics.warning() << file << " not in archive." << std::endl;
                failed = true;
            }
        }
    }

    HArchiveContents next;
    if (mode != Mode::Create) {
        for (size_t i = 0; i < m_table.entries.size(); ++i)
            if (!removed[i])
                next.entries.push_back(m_table.entries[i]);
    }

    if (mode == Mode::Create || mode == Mode::Replace) {
        for (const std::string &file : m_options.files) {
            // The archive is replaced as a whole, so a copy of it inside itself would only
            // hold its old contents and grow with every run.
            if (isSameRegularFile(file, m_options.archive)) {
                m_diagnostics.error() << "can't add the archive " << m_options.archive << " to itself" << std::endl;
                failed = true;
                continue;
            }
            struct stat info;
            FileHandle stream(std::fopen(file.c_str(), "rb"));
            if (!stream || fstat(fileno(stream.get()), &info) != 0 || !S_ISREG(info.st_mode)) {
                m_diagnostics.error() << "can't open " << file << " for reading" << std::endl;
                failed = true;
                continue;
            }
            if (uint64_t(info.st_size) > UINT32_MAX) {
                m_diagnostics.error() << file << " is too large for an archive" << std::endl;
                failed = true;
                continue;
            }
            next.addEntry(file, memberName(file), 0, uint32_t(info.st_size));
        }
    }
    if (failed) {
        m_failed = true;  // a member not found is only a warning, but nothing was done
        return;
    }

    const std::string &archive = m_options.archive;
    removeStaleOutputTemporaries(archive);
    std::string temporary = outputTemporaryPattern(archive);
    int fd = -1;
    const RemoveOnInterrupt guard(temporary, 0, fd);
    if (fd < 0) {
        m_diagnostics.error() << "failed to create temporary file for writing" << std::endl;
        return;
    }
    // The new archive keeps the old one's permissions; a new one gets the usual file mode.
    struct stat old;
    if (stat(archive.c_str(), &old) == 0) {
        fchmod(fd, old.st_mode & 07777);
    } else {
        const mode_t mask = umask(0);
        umask(mask);
        fchmod(fd, 0666 & ~mask);
    }
    std::FILE *file = fdopen(fd, "w+b");
    if (!file) {
        close(fd);
        unlink(temporary.c_str());
        m_diagnostics.error() << "failed to create temporary file for writing" << std::endl;
        return;
    }
    bool written = writeArchive(file, archive, next);
    if (written && (std::fflush(file) != 0 || fsync(fileno(file)) != 0)) {
        writeError(archive);
        written = false;
    }
    if (std::fclose(file) != 0 && written) {
        writeError(archive);
        written = false;
    }
    if (!written) {
        unlink(temporary.c_str());
        return;
    }
    if (std::rename(temporary.c_str(), archive.c_str()) != 0) {
        const int error = errno;
        unlink(temporary.c_str());
        m_diagnostics.error() << "can't replace " << archive << ": " << std::strerror(error) << std::endl;
    }
}

bool Archiver::writeArchive(std::FILE *file, const std::string &path, HArchiveContents &table)
{
    const uint64_t count = table.entries.size();
    uint64_t offset = HArchiveHeaderSize + HArchiveEntrySize * count;
    std::vector<unsigned char> head(static_cast<size_t>(offset));
    putLittleEndian32(head.data(), HArchiveMagic);
    putLittleEndian32(head.data() + 4, uint32_t(count));
    unsigned char *raw = head.data() + HArchiveHeaderSize;
    for (const HArchiveEntry &entry : table.entries) {
        // Offsets are 32 bits wide: an archive that would outgrow them cannot be written.
        if (offset > UINT32_MAX) {
            writeError(path);
            return false;
        }
        std::memcpy(raw, entry.name, HArchiveNameLength);
        putLittleEndian32(raw + 64, uint32_t(offset));
        putLittleEndian32(raw + 68, entry.size);
        raw += HArchiveEntrySize;
        offset += entry.size;
    }
    if (std::fwrite(head.data(), 1, head.size(), file) != head.size()) {
        writeError(path);
        return false;
    }

    unsigned char block[1024];
    for (const HArchiveEntry &entry : table.entries) {
        FileHandle source(std::fopen(entry.filePath.c_str(), "rb"));
        if (!source || std::fseek(source.get(), long(entry.offset), SEEK_SET) != 0) {
            readError(entry.filePath);
            return false;
        }
        uint32_t left = entry.size;
        while (left > 0) {
            const size_t want = std::min<size_t>(left, sizeof block);
            if (std::fread(block, 1, want, source.get()) != want) {
                readError(entry.filePath);
                return false;
            }
            if (std::fwrite(block, 1, want, file) != want) {
                writeError(path);
                return false;
            }
            left -= uint32_t(want);
        }
    }
    return true;
}

} // namespace

int mcarchMain(int argc, char **argv)
{
    ToolDiagnostics diagnostics(argc > 0 ? argv[0] : "mcarch");
    if (argc <= 1) {
        printBanner("Librarian");
        std::fputs("\nUsage: mcarch [options] archive file...\n\n"
                   "-c          create new archive from files\n"
                   "-d          remove files from archive\n"
                   "-r          replace file in archive\n"
                   "-t          list contents of archive\n"
                   "-v          verbose\n"
                   "-V          show version\n",
                   stderr);
        return 0;
    }
    McarchArgParse options;
    options.parse(argc - 1, argv + 1, 1);
    if (options.verbose)
        writeBanner(stdout, "Librarian");
    if (diagnostics.errorCount() > 0)
        return 1;
    // -V alone only shows the version; anything else needs an archive, and member files need
    // an action: listing would silently ignore them.
    if (options.archive.empty()) {
        if (options.verbose || !options.files.empty() || options.modeGiven) {
            diagnostics.error() << "no archive named" << std::endl;
            return 1;
        }
        return 0;
    }
    if (!options.modeGiven && !options.files.empty()) {
        diagnostics.error() << "no action given for the files: use -c, -d, -r or -t" << std::endl;
        return 1;
    }

    Archiver archiver(options, diagnostics);
    if (!archiver.readTable())
        return 1;
    if (options.mode == Mode::List)
        archiver.list();
    else
        archiver.updateArchive();
    return diagnostics.errorCount() > 0 || archiver.failed() ? 1 : 0;
}
