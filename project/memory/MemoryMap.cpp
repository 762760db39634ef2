// Loading, import resolution, the address pass, the collecting queries, saving and the
// freshness check of memory-map documents.
#include "project/memory/MemoryMap.h"

#include "core/IntegerText.h"
#include "core/SimpleExpressionParser.h"

#include <QDebug>
#include <QDir>
#include <QFile>
#include <QFileInfo>

#include <sys/stat.h>

#include <algorithm>
#include <cstring>
#include <utility>

namespace {

bool isHexDigit(char c)
{
    return (c >= '0' && c <= '9') || (c >= 'a' && c <= 'f') || (c >= 'A' && c <= 'F');
}

// Most starts and sizes of a device file are plain numbers; reading those directly keeps a
// file of tens of thousands of registers fast. Anything else goes to the expression parser.
bool evaluateExpression(const char *text, std::uint64_t &value)
{
    const char *p = text;
    if (*p == '+')
        ++p;
    if (p[0] == '0' && (p[1] == 'x' || p[1] == 'X') && p[2]) {
        const char *q = p + 2;
        while (isHexDigit(*q))
            ++q;
        if (!*q && q - p <= 18) {
            value = std::uint64_t(parseIntegerLiteral(p));
            return true;
        }
    } else if (*p >= '1' && *p <= '9') {
        const char *q = p;
        while (*q >= '0' && *q <= '9')
            ++q;
        if (!*q && q - p <= 18) {
            value = std::uint64_t(parseIntegerLiteral(p));
            return true;
        }
    } else if (p[0] == '0' && !p[1]) {
        value = 0;
        return true;
    }
    bool ok = false;
    value = SimpleExpressionParser::instance().evaluateUnsigned(QByteArray(text), &ok);
    return ok;
}

} // namespace

std::int64_t fileModificationTimeNs(const char *path)
{
    struct stat st {};
    if (!path || ::stat(path, &st) != 0)
        return -1;
    return std::int64_t(st.st_mtim.tv_sec) * 1000000000 + st.st_mtim.tv_nsec;
}

// ---- MemoryMapElement ------------------------------------------------------------------

MemoryMapElement::MemoryMapElement(const char *name) : XMLElement(name), m_kind(kindOfTag(name)) {}

MemoryMapElement::Kind MemoryMapElement::kindOfTag(const char *tag)
{
    static const std::pair<const char *, Kind> tags[] = {
        {"MemorySegment", MemorySegment}, {"Register", Register}, {"ProgramSection", ProgramSection},
        {"Root", Root}, {"RegisterGroup", RegisterGroup}, {"BitField", BitField},
        {"Enum", Enum}, {"Processor", Processor}, {"Vector", Vector},
    };
    if (tag) {
        for (const auto &[name, kind] : tags) {
            if (std::strcmp(tag, name) == 0)
                return kind;
        }
    }
    return Other;
}

void MemoryMapElement::resolveStart(std::uint32_t base)
{
    m_start = 0;
    const char *text = startText();
    if (!text || !*text)
        return;
    std::uint64_t value = 0;
    if (evaluateExpression(text, value))
        m_start = std::uint32_t(value);
    if (text[0] == '+')
        m_start += base;
}

QDateTime MemoryMapElement::fileTime() const
{
    if (m_fileTimeNs < 0)
        return QDateTime();
    return QDateTime::fromMSecsSinceEpoch(m_fileTimeNs / 1000000);
}

MemoryMapElement *MemoryMapElement::parentElement() const
{
    XMLNode *node = parent();
    return node && node->isElement() ? static_cast<MemoryMapElement *>(node) : nullptr;
}

MemoryMapElement *MemoryMapElement::firstChildElement() const
{
    XMLNode *node = firstChild();
    return node && node->isElement() ? static_cast<MemoryMapElement *>(node) : nullptr;
}

MemoryMapElement *MemoryMapElement::nextSiblingElement() const
{
    XMLNode *node = nextSibling();
    return node && node->isElement() ? static_cast<MemoryMapElement *>(node) : nullptr;
}

int MemoryMapElement::childElementCount() const
{
    int count = 0;
    for (MemoryMapElement *child = firstChildElement(); child; child = child->nextSiblingElement())
        ++count;
    return count;
}

bool MemoryMapElement::hasStartText() const
{
    const char *text = startText();
    return text && *text;
}

bool MemoryMapElement::hasSizeText() const
{
    const char *text = sizeText();
    return text && *text;
}

bool MemoryMapElement::isReadOnly() const
{
    const char *text = access();
    return text && std::strcmp(text, "ReadOnly") == 0;
}

bool MemoryMapElement::isWriteOnly() const
{
    const char *text = access();
    return text && std::strcmp(text, "WriteOnly") == 0;
}

bool MemoryMapElement::isNoAccess() const
{
    const char *text = access();
    return text && std::strcmp(text, "None") == 0;
}

bool MemoryMapElement::isLoad() const
{
    const char *text = load();
    return text && std::strcmp(text, "Yes") == 0;
}

MemoryMapElement::Access MemoryMapElement::accessCode() const
{
    return Access(MemoryMap::accessCodeOf(access()));
}

// ---- MemoryMap -------------------------------------------------------------------------

MemoryMap::MemoryMap() = default;

MemoryMap::~MemoryMap()
{
    forgetImports();
}

void MemoryMap::forgetImports()
{
    // The element of each pair that is out of the tree belongs to nobody else.
    for (MemoryMapElement *imported : m_importedRoots) {
        if (m_importsOut)
            delete imported;
        else
            delete imported->importElement();
    }
    m_importedRoots.clear();
    m_importsOut = false;
    m_files.clear();
}

XMLElement *MemoryMap::createElement(const char *name)
{
    return new MemoryMapElement(name);
}

void MemoryMap::reportError(const QString &message)
{
    qDebug().noquote() << message;
}

int MemoryMap::accessCodeOf(const char *access)
{
    if (!access)
        return 0;
    if (std::strcmp(access, "ReadOnly") == 0)
        return 1;
    if (std::strcmp(access, "WriteOnly") == 0)
        return 2;
    if (std::strcmp(access, "None") == 0)
        return 3;
    return 0;
}

QString MemoryMap::locate(const QString &name) const
{
    MacroSystem *macros = macroSystem();
    QString path = macros ? macros->expandGlobalMacros(name) : name;
    if (QDir::isRelativePath(path) && !m_fileName.isEmpty()) {
        // The main file's name may itself hold macros; its directory is where they lead.
        const QString main = macros ? macros->expandGlobalMacros(m_fileName) : m_fileName;
        path = QFileInfo(main).dir().filePath(path);
    }
    return path;
}

MemoryMapElement *MemoryMap::readFile(const QString &name, QByteArray *located)
{
    const QString path = locate(name);
    *located = QFile::encodeName(path);
    // The reader replaces the document's root, type and declaration; they belong to the
    // main file, which save writes back.
    XMLElement *previous = takeRootElement();
    const QByteArray previousType = doctype() ? QByteArray(doctype()) : QByteArray();
    const QByteArray previousVersion = version() ? QByteArray(version()) : QByteArray();
    const QByteArray previousEncoding = encoding() ? QByteArray(encoding()) : QByteArray();
    bool ok = m_preprocess ? readPreprocessed(path, m_macros, true) : read(path);
    auto *root = static_cast<MemoryMapElement *>(takeRootElement());
    if (!root)
        ok = false;
    if (ok)
        root->setFileTimeNs(fileModificationTimeNs(located->constData()));
    else
        delete root;
    if (previous) {
        setDoctype(previousType.isNull() ? nullptr : previousType.constData());
        setVersion(previousVersion.isNull() ? nullptr : previousVersion.constData());
        setEncoding(previousEncoding.isNull() ? nullptr : previousEncoding.constData());
    }
    setRootElement(previous);
    return ok ? root : nullptr;
}

bool MemoryMap::load(const QString &fileName, const QString &macros, bool preprocess)
{
    forgetImports();
    setRootElement(nullptr);
    m_fileName.clear();
    m_preprocess = preprocess;
    m_macros = macros;
    QByteArray located;
    MemoryMapElement *root = readFile(fileName, &located);
    if (!root)
        return false;
    m_fileName = fileName;
    return finishLoad(root, located);
}

bool MemoryMap::loadFromText(const QString &text)
{
    forgetImports();
    setRootElement(nullptr);
    m_fileName.clear();
    m_preprocess = false;
    m_macros.clear();
    const QByteArray bytes = text.toUtf8();
    if (!parse(bytes.constData()) || !rootElement())
        return false;
    return finishLoad(static_cast<MemoryMapElement *>(takeRootElement()), QByteArray());
}

bool MemoryMap::finishLoad(MemoryMapElement *root, const QByteArray &located)
{
    setRootElement(root);
    m_docType = doctype() ? QString::fromUtf8(doctype()) : QString();
    if (!located.isEmpty())
        m_files.push_back({located, root});
    resolveImports();
    computeAddresses(root, 0);
    return true;
}

void MemoryMap::resolveImports()
{
    MemoryMapElement *root = this->root();
    for (XMLNode *node = root->firstChild(); node;) {
        XMLNode *next = node->nextSibling();
        if (node->isElement() && std::strcmp(node->value() ? node->value() : "", "Import") == 0) {
            auto *import = static_cast<MemoryMapElement *>(node);
            const char *name = import->attribute("filename");
            QByteArray located;
            if (MemoryMapElement *imported = name ? readFile(QString::fromUtf8(name), &located) : nullptr) {
                root->replaceChild(import, imported);
                imported->setImportElement(import);
                m_importedRoots.push_back(imported);
                m_files.push_back({located, imported});
            }
        }
        node = next;
    }
}

void MemoryMap::computeAddresses(MemoryMapElement *from, std::uint32_t base)
{
    // An explicit stack: a hostile file may nest deeply enough to exhaust a recursive walk.
    std::vector<std::pair<MemoryMapElement *, std::uint32_t>> pending;
    for (MemoryMapElement *child = from->firstChildElement(); child; child = child->nextSiblingElement())
        pending.emplace_back(child, base);
    std::reverse(pending.begin(), pending.end());
    std::vector<MemoryMapElement *> children;
    while (!pending.empty()) {
        auto [element, elementBase] = pending.back();
        pending.pop_back();
        std::uint32_t childBase = elementBase;
        const MemoryMapElement::Kind kind = element->elementKind();
        if (element->hasStart()) {
            switch (kind) {
            case MemoryMapElement::MemorySegment:
            case MemoryMapElement::ProgramSection:
            case MemoryMapElement::RegisterGroup:
                element->resolveStart(elementBase);
                childBase = element->start();
                break;
            case MemoryMapElement::Register:
                element->resolveStart(elementBase);
                break;
            case MemoryMapElement::BitField:
            case MemoryMapElement::Enum:
                element->resolveStart(0);
                break;
            default:
                break;
            }
        }
        if (const char *size = element->sizeText()) {
            switch (kind) {
            case MemoryMapElement::MemorySegment:
            case MemoryMapElement::ProgramSection:
            case MemoryMapElement::RegisterGroup: {
                std::uint64_t value = 0;
                if (*size && evaluateExpression(size, value))
                    element->setSize(std::uint32_t(value));
                break;
            }
            case MemoryMapElement::Register:
            case MemoryMapElement::BitField:
            case MemoryMapElement::Enum:
                element->setSize(std::uint32_t(parseIntegerLiteral(size)));
                break;
            default:
                break;
            }
        }
        children.clear();
        for (MemoryMapElement *child = element->firstChildElement(); child; child = child->nextSiblingElement())
            children.push_back(child);
        for (auto it = children.rbegin(); it != children.rend(); ++it)
            pending.emplace_back(*it, childBase);
    }
}

namespace {

void collect(MemoryMapElement *from, MemoryMapElement::Kind kind, std::vector<MemoryMapElement *> &out)
{
    std::vector<MemoryMapElement *> pending{from};
    while (!pending.empty()) {
        MemoryMapElement *element = pending.back();
        pending.pop_back();
        if (element->elementKind() == kind) {
            out.push_back(element);
            continue;
        }
        const std::size_t mark = pending.size();
        for (MemoryMapElement *child = element->firstChildElement(); child; child = child->nextSiblingElement())
            pending.push_back(child);
        std::reverse(pending.begin() + std::ptrdiff_t(mark), pending.end());
    }
}

} // namespace

std::vector<MemoryMapElement *> MemoryMap::memorySegments(bool reverse) const
{
    std::vector<MemoryMapElement *> list;
    if (root())
        collect(root(), MemoryMapElement::MemorySegment, list);
    if (reverse)
        std::reverse(list.begin(), list.end());
    return list;
}

std::vector<MemoryMapElement *> MemoryMap::programSections(MemoryMapElement *element, bool documentOrder) const
{
    std::vector<MemoryMapElement *> list;
    if (element)
        collect(element, MemoryMapElement::ProgramSection, list);
    if (!documentOrder)
        std::reverse(list.begin(), list.end());
    return list;
}

MemoryMapElement *MemoryMap::findMemorySegment(const QString &name) const
{
    if (!root())
        return nullptr;
    const QByteArray wanted = name.toUtf8();
    std::vector<MemoryMapElement *> pending{root()};
    while (!pending.empty()) {
        MemoryMapElement *element = pending.back();
        pending.pop_back();
        if (element->elementKind() == MemoryMapElement::MemorySegment) {
            const char *own = element->name();
            if (own && wanted == own)
                return element;
        }
        const std::size_t mark = pending.size();
        for (MemoryMapElement *child = element->firstChildElement(); child; child = child->nextSiblingElement())
            pending.push_back(child);
        std::reverse(pending.begin() + std::ptrdiff_t(mark), pending.end());
    }
    return nullptr;
}

void MemoryMap::swapImports(bool out)
{
    if (out == m_importsOut)
        return;
    for (MemoryMapElement *imported : m_importedRoots) {
        MemoryMapElement *import = imported->importElement();
        if (out)
            root()->replaceChild(imported, import);
        else
            root()->replaceChild(import, imported);
    }
    m_importsOut = out;
}

bool MemoryMap::save(const QString &fileName)
{
    if (!root())
        return false;
    m_fileName = fileName;
    QString path = fileName;
    if (MacroSystem *macros = macroSystem())
        path = macros->expandGlobalMacros(path);
    const QByteArray encoded = QFile::encodeName(path);
    setDoctype(m_docType.isEmpty() ? nullptr : m_docType.toUtf8().constData());
    swapImports(true);
    const bool written = write(encoded.constData(), 2, 0);
    swapImports(false);
    if (written) {
        root()->setFileTimeNs(fileModificationTimeNs(encoded.constData()));
        // The saved file is now the main file the freshness check looks at.
        if (!m_files.empty() && m_files.front().root == root())
            m_files.front().path = encoded;
        else
            m_files.insert(m_files.begin(), {encoded, root()});
    }
    return written;
}

bool MemoryMap::isUpToDate() const
{
    if (m_files.empty() || m_files.front().root != root())
        return false;
    for (const FileRecord &file : m_files) {
        const std::int64_t now = fileModificationTimeNs(file.path.constData());
        if (now < 0 || now != file.root->fileTimeNs())
            return false;
    }
    return true;
}
