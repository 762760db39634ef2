// Document ownership, file reading and replacing, deep copies and the DOCTYPE sniffer of the
// core XML model; the reader and the writer live in XMLReader.cpp and XMLWriter.cpp.
#include "core/XMLDocument.h"

#include "core/OutputTemporary.h"
#include "core/RemoveOnInterrupt.h"
#include "core/XMLReader.h"
#include "core/XMLWriter.h"

#include <cstdlib>
#include <cstring>
#include <fcntl.h>
#include <memory>
#include <sys/stat.h>
#include <unistd.h>
#include <vector>

XMLDocument::XMLDocument(int keep) : m_keep(keep) {}

XMLDocument::~XMLDocument()
{
    delete m_root;
    delete[] m_doctype;
    delete[] m_version;
    delete[] m_encoding;
}

XMLElement *XMLDocument::createElement(const char *name) { return new XMLElement(name); }

void XMLDocument::setRootElement(XMLElement *root)
{
    if (root == m_root)
        return;
    delete m_root;
    m_root = root;
}

XMLElement *XMLDocument::takeRootElement()
{
    XMLElement *root = m_root;
    m_root = nullptr;
    return root;
}

namespace {
void replaceText(char *&field, const char *text)
{
    char *copy = xmlDuplicate(text);
    delete[] field;
    field = copy;
}
} // namespace

void XMLDocument::setDoctype(const char *name) { replaceText(m_doctype, name); }
void XMLDocument::setVersion(const char *version) { replaceText(m_version, version); }
void XMLDocument::setEncoding(const char *encoding) { replaceText(m_encoding, encoding); }

void XMLDocument::setError(std::string text, int line)
{
    m_errorText = std::move(text);
    m_errorLine = line;
}

bool XMLDocument::parse(const char *text)
{
    if (!text)
        text = "";
    XMLReader reader(*this, text, std::strlen(text));
    return reader.run();
}

bool XMLDocument::readFile(const char *path)
{
    std::FILE *file = path ? std::fopen(path, "rb") : nullptr;
    if (!file) {
        setError(std::string("couldn't read ") + (path ? path : ""), 0);
        return false;
    }
    const bool ok = parseFile(file, path);
    std::fclose(file);
    return ok;
}

bool XMLDocument::parseFile(std::FILE *file, const char *name)
{
    // One buffer of the file's exact size when it is a regular file: a growing buffer
    // would double the peak memory of reading a large description file.
    struct stat st {};
    std::size_t capacity = 1 << 16;
    if (fstat(fileno(file), &st) == 0 && S_ISREG(st.st_mode) && st.st_size > 0)
        capacity = std::size_t(st.st_size) + 1;
    std::unique_ptr<char, decltype(&std::free)> buffer(static_cast<char *>(std::malloc(capacity)), &std::free);
    std::size_t size = 0;
    for (;;) {
        if (!buffer) {
            setError(std::string("couldn't read ") + (name ? name : ""), 0);
            return false;
        }
        size += std::fread(buffer.get() + size, 1, capacity - 1 - size, file);
        if (size < capacity - 1)
            break;
        const int more = std::fgetc(file);  // only grow when the file really goes on
        if (more == EOF)
            break;
        capacity *= 2;
        char *grown = static_cast<char *>(std::realloc(buffer.get(), capacity));
        if (grown) {
            (void)buffer.release();
            buffer.reset(grown);
            buffer.get()[size++] = char(more);
        } else {
            buffer.reset();
        }
    }
    if (std::ferror(file)) {
        setError(std::string("couldn't read ") + (name ? name : ""), 0);
        return false;
    }
    buffer.get()[size] = '\0';
    const char *text = buffer.get();
    if (size >= 3 && std::memcmp(text, "\xEF\xBB\xBF", 3) == 0)
        text += 3;
    XMLReader reader(*this, text, std::strlen(text));
    return reader.run();
}

bool XMLDocument::write(std::FILE *out, int indent, int wrap)
{
    m_indent = indent;
    m_wrap = wrap;
    return XMLWriter(out, indent, wrap).write(*this);
}

namespace {

// Permission bits for a file that does not exist yet, as open() would give it.
mode_t newFileMode()
{
    mode_t mask = 022;
    if (std::FILE *status = std::fopen("/proc/self/status", "r")) {
        char line[256];
        while (std::fgets(line, sizeof line, status)) {
            if (std::strncmp(line, "Umask:", 6) == 0) {
                mask = mode_t(std::strtol(line + 6, nullptr, 8));
                break;
            }
        }
        std::fclose(status);
    }
    return 0666 & ~mask;
}

} // namespace

bool XMLDocument::write(const char *fileName, int indent, int wrap)
{
    const std::string shown = fileName ? fileName : "";
    setError(std::string(), 0);
    auto failed = [&] {
        setError("couldn't write " + shown, 0);
        return false;
    };
    if (shown.empty())
        return failed();

    // Replace what a symbolic link points at, not the link.
    std::string target = shown;
    struct stat st {};
    if (lstat(target.c_str(), &st) == 0 && S_ISLNK(st.st_mode)) {
        if (char *resolved = realpath(target.c_str(), nullptr)) {
            target = resolved;
            std::free(resolved);
        }
    }
    const bool exists = stat(target.c_str(), &st) == 0;
    const mode_t mode = exists ? (st.st_mode & 07777) : newFileMode();

    removeStaleOutputTemporaries(target);
    std::string temp = outputTemporaryPattern(target);
    int fd = -1;
    const RemoveOnInterrupt guard(temp, 0, fd);
    if (fd < 0)
        return failed();
    std::FILE *out = fdopen(fd, "wb");
    if (!out) {
        close(fd);
        unlink(temp.c_str());
        return failed();
    }
    bool ok = write(out, indent, wrap);
    ok = ok && fsync(fileno(out)) == 0;
    ok = (std::fclose(out) == 0) && ok;
    ok = ok && chmod(temp.c_str(), mode) == 0;
    ok = ok && std::rename(temp.c_str(), target.c_str()) == 0;
    if (!ok) {
        unlink(temp.c_str());
        return failed();
    }
    return true;
}

XMLNode *XMLDocument::cloneNode(const XMLNode *source, XMLNode *parent)
{
    if (!source)
        return nullptr;
    auto copyOf = [this](const XMLNode *s) -> XMLNode * {
        XMLNode *copy = nullptr;
        switch (s->kind()) {
        case XMLNodeKind::Element: {
            XMLElement *element = createElement(s->value());
            if (!element)
                element = new XMLElement(s->value());
            for (const XMLAttribute a : static_cast<const XMLElement *>(s)->attributes())
                element->setAttribute(a.name, a.value);
            copy = element;
            break;
        }
        case XMLNodeKind::Data: copy = new XMLData(s->value()); break;
        case XMLNodeKind::Comment: copy = new XMLComment(s->value()); break;
        case XMLNodeKind::CDATASection: copy = new XMLCDATASection(s->value()); break;
        }
        copy->setLine(s->line());
        return copy;
    };

    XMLNode *top = copyOf(source);
    if (parent)
        parent->appendChild(top);
    // Iterative, like the destructor: copied fragments may be nested arbitrarily deep.
    struct Level {
        const XMLNode *next;  // next source child to copy
        XMLNode *copy;
        XMLNode *last;        // last copied child, for constant-time linking
    };
    std::vector<Level> levels{{source->firstChild(), top, nullptr}};
    while (!levels.empty()) {
        Level &level = levels.back();
        const XMLNode *s = level.next;
        if (!s) {
            levels.pop_back();
            continue;
        }
        level.next = s->nextSibling();
        XMLNode *copy = copyOf(s);
        copy->m_parent = level.copy;
        if (level.last)
            level.last->m_next = copy;
        else
            level.copy->m_firstChild = copy;
        level.copy->m_lastChild = copy;
        level.last = copy;
        if (s->firstChild())
            levels.push_back({s->firstChild(), copy, nullptr});
    }
    return top;
}

const char *xmlDoctypeOf(const char *path)
{
    thread_local char name[1024];
    std::FILE *file = path ? std::fopen(path, "rb") : nullptr;
    if (!file)
        return nullptr;
    char head[1024];
    const std::size_t size = std::fread(head, 1, sizeof head, file);
    std::fclose(file);
    const char *end = head + size;

    const char *p = head;
    for (;;) {
        p = static_cast<const char *>(std::memchr(p, '<', std::size_t(end - p)));
        if (!p)
            return nullptr;
        if (p + 1 < end && p[1] == '?') {
            ++p;
            continue;
        }
        break;
    }
    static const char keyword[] = "<!DOCTYPE ";
    const std::size_t keywordLength = sizeof keyword - 1;
    if (std::size_t(end - p) < keywordLength || std::memcmp(p, keyword, keywordLength) != 0)
        return nullptr;
    p += keywordLength;
    while (p < end && (*p == ' ' || *p == '\t' || *p == '\n' || *p == '\r' || *p == '\v' || *p == '\f'))
        ++p;
    const char *begin = p;
    while (p < end && ((*p >= 'a' && *p <= 'z') || (*p >= 'A' && *p <= 'Z') || (*p >= '0' && *p <= '9') || *p == '_'))
        ++p;
    if (p == end || p == begin)
        return nullptr;
    std::memcpy(name, begin, std::size_t(p - begin));
    name[p - begin] = '\0';
    return name;
}
