// The preprocessor's source stack: file buffers filled in fixed blocks (carriage returns
// and trigraphs are settled as each block arrives), text pseudo-sources and include search.
#include "toolchain/preprocessor/PreprocessorInternal.h"

#include "core/HException.h"
#include "core/NameTable.h"

#include <cerrno>
#include <cstring>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

namespace {

constexpr char endOfBuffer = 3;
constexpr char endOfFile = 4;
constexpr std::size_t markerCount = 4;

char trigraphReplacement(char c)
{
    switch (c) {
    case '=': return '#';
    case '(': return '[';
    case '/': return '\\';
    case ')': return ']';
    case '\'': return '^';
    case '<': return '{';
    case '!': return '|';
    case '>': return '}';
    case '-': return '~';
    default: return 0;
    }
}

bool isAbsoluteName(const std::string &name)
{
    if (name.empty())
        return false;
    if (name[0] == '/' || name[0] == '\\')
        return true;
    return name.size() > 2 && std::isalpha(static_cast<unsigned char>(name[0])) && name[1] == ':'
        && (name[2] == '/' || name[2] == '\\');
}

std::string slashes(std::string text)
{
    for (char &c : text)
        if (c == '\\')
            c = '/';
    return text;
}

} // namespace

// A directory opens on POSIX but is no source: it counts as not found.
int openSourceFile(const std::string &path)
{
    int fd;
    do
        fd = ::open(path.c_str(), O_RDONLY | O_CLOEXEC);
    while (fd < 0 && errno == EINTR);
    struct stat info {};
    if (fd >= 0 && ::fstat(fd, &info) == 0 && S_ISDIR(info.st_mode)) {
        ::close(fd);
        return -1;
    }
    return fd;
}

namespace {

int openForReading(const std::string &path)
{
    return openSourceFile(path);
}

} // namespace

char *PpTextArena::allocate(std::size_t size)
{
    if (m_blocks.empty() || m_used + size > m_blockSize) {
        m_blockSize = std::max<std::size_t>(size, 65536);
        m_blocks.push_back(std::make_unique<char[]>(m_blockSize));
        if (m_blocks.size() == 1)
            m_firstSize = m_blockSize;
        m_used = 0;
    }
    char *p = m_blocks.back().get() + m_used;
    m_used += size;
    return p;
}

const char *PpTextArena::copy(std::string_view text)
{
    char *p = allocate(text.size() + 1);
    if (!text.empty())
        std::memcpy(p, text.data(), text.size());
    p[text.size()] = '\0';
    return p;
}

void PpTextArena::reset()
{
    // The first block is kept when it has the standard size; larger ones go back.
    if (!m_blocks.empty() && m_firstSize == 65536) {
        m_blocks.resize(1);
        m_blockSize = m_firstSize;
    } else {
        m_blocks.clear();
        m_blockSize = 0;
    }
    m_used = 0;
}

const char *Preprocessor::internName(std::string_view text)
{
    // Mode 2 keeps the case: file systems here are case-sensitive, and diagnostics, #line
    // and debug information must name the file as it is.
    return ::internNameN(text.data(), static_cast<int>(text.size()), 2)->text;
}

void Preprocessor::pushFileSource(const char *name, int fd, const std::string &path)
{
    auto source = std::make_unique<PpSource>();
    source->name = name;
    source->path = path;
    source->fd = fd;
    source->isFile = true;
    // Slack beyond the markers for the bytes a block holds back.
    source->storage = std::make_unique<char[]>(fileBufferSize + markerCount + 8);
    source->buffer = source->storage.get();
    std::memset(source->buffer, endOfBuffer, markerCount);
    m_src = source.get();
    m_sources.push_back(std::move(source));
}

void Preprocessor::pushTextSource(const char *name, std::string_view text)
{
    auto source = std::make_unique<PpSource>();
    source->name = name;
    char *copy = m_lineText.allocate(text.size() + markerCount);
    // An empty view may have no data at all, which memcpy must not be given.
    if (!text.empty())
        std::memcpy(copy, text.data(), text.size());
    std::memset(copy + text.size(), endOfFile, markerCount);
    source->buffer = copy;
    source->dataEnd = text.size();
    source->atEof = true;
    m_src = source.get();
    m_sources.push_back(std::move(source));
}

void Preprocessor::popSource()
{
    if (m_sources.empty())
        return;
    if (m_sources.back()->fd >= 0)
        ::close(m_sources.back()->fd);
    m_sources.pop_back();
    m_src = m_sources.empty() ? nullptr : m_sources.back().get();
}

const PpSource *Preprocessor::innermostFile() const
{
    for (auto it = m_sources.rbegin(); it != m_sources.rend(); ++it)
        if ((*it)->isFile)
            return it->get();
    return nullptr;
}

bool Preprocessor::fillBuffer(PpSource &s)
{
    while (s.isFile && !s.atEof) {
        if (fileBufferSize - s.dataEnd < readBlockSize)
            throw HException("fatal error: input buffer overflow");
        char *dst = s.buffer + s.dataEnd;
        std::memcpy(dst, s.held, s.heldCount);
        const std::size_t held = s.heldCount;
        s.heldCount = 0;
        ssize_t n;
        do
            n = ::read(s.fd, dst + held, readBlockSize - held);
        while (n < 0 && errno == EINTR);
        if (n < 0)
            throw HException("can't read file " + s.path);
        const bool last = n == 0;
        const std::size_t total = held + static_cast<std::size_t>(n);

        // CR LF becomes LF (the line end of the file's origin); a lone CR becomes a blank.
        // Up to the first CR or '?' every byte stays where it is, and most blocks hold neither.
        const auto *cr = static_cast<const char *>(std::memchr(dst, '\r', total));
        const auto *question = static_cast<const char *>(std::memchr(dst, '?', cr ? std::size_t(cr - dst) : total));
        const std::size_t first = question ? std::size_t(question - dst) : cr ? std::size_t(cr - dst) : total;
        std::size_t out = first;
        for (std::size_t i = first; i < total; ++i) {
            const char c = dst[i];
            if (c == '\r') {
                if (i + 1 < total) {
                    if (dst[i + 1] != '\n')
                        dst[out++] = ' ';
                } else if (last) {
                    dst[out++] = ' ';
                } else {
                    s.held[s.heldCount++] = c;
                }
                continue;
            }
            if (c == '?') {
                if (i + 2 < total) {
                    const char r = dst[i + 1] == '?' ? trigraphReplacement(dst[i + 2]) : 0;
                    if (r != 0) {
                        dst[out++] = r;
                        i += 2;
                        continue;
                    }
                } else if (!last && (i + 1 == total || dst[i + 1] == '?')) {
                    while (i < total)
                        s.held[s.heldCount++] = dst[i++];
                    break;
                }
            }
            dst[out++] = c;
        }
        s.dataEnd += out;
        if (last) {
            s.atEof = true;
            std::memset(s.buffer + s.dataEnd, endOfFile, markerCount);
        } else {
            std::memset(s.buffer + s.dataEnd, endOfBuffer, markerCount);
        }
        if (out > 0)
            return true;
    }
    return false;
}

int Preprocessor::searchInclude(const std::vector<std::string> &list, const std::string &name,
                                std::string &opened) const
{
    for (const std::string &entry : list) {
        const std::string dir = slashes(entry);
        std::string candidate;
        if (isAbsoluteName(dir))
            candidate = dir + "/" + name;
        else if (dir.empty() || dir == ".")
            candidate = m_baseDirectory + name;
        else
            candidate = m_baseDirectory + dir + "/" + name;
        while (candidate.compare(0, 2, "./") == 0 && candidate.size() > 2)
            candidate.erase(0, 2);
        const int fd = openForReading(candidate);
        if (fd >= 0) {
            opened = candidate;
            return fd;
        }
    }
    opened = name;
    return -1;
}

int Preprocessor::openInclude(const std::string &name, bool angled, std::string &opened) const
{
    if (isAbsoluteName(name)) {
        opened = name;
        return openForReading(name);
    }
    int fd;
    if (angled) {
        if ((fd = searchInclude(m_systemIncludes, name, opened)) >= 0)
            return fd;
        if ((fd = searchInclude(m_userIncludes, name, opened)) >= 0)
            return fd;
        return searchInclude(m_systemIncludes, name, opened);
    }
    // A quoted name is looked for beside the file that includes it first, as every C
    // compiler does, so a program's own headers need no -I.
    if (const PpSource *including = innermostFile()) {
        // Only the main file can have been opened by a relative name: its directory is the
        // base directory, spelt absolutely as every other found name is.
        const std::string path = slashes(including->path);
        const std::size_t slash = path.rfind('/');
        const std::string candidate =
            isAbsoluteName(path) && slash != std::string::npos ? path.substr(0, slash + 1) + name : m_baseDirectory + name;
        if ((fd = openForReading(candidate)) >= 0) {
            opened = candidate;
            return fd;
        }
    }
    if ((fd = searchInclude(m_userIncludes, name, opened)) >= 0)
        return fd;
    return searchInclude(m_systemIncludes, name, opened);
}

void Preprocessor::addUserIncludeDirectory(const std::string &directory)
{
    m_userIncludes.push_back(directory);
}

void Preprocessor::addSystemIncludeDirectory(const std::string &directory)
{
    m_systemIncludes.push_back(directory);
}
