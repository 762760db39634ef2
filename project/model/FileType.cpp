// File types forward their actions to the main window's handler.
#include "project/model/FileType.h"

#include "core/ProductIdentity.h"
#include "core/XMLDocument.h"

#include <QFile>
#include <QFileInfo>

const QString FileType::defaultIconName = QStringLiteral("file");

FileType::FileType(const QString &name, bool binary, unsigned supportedActions, unsigned defaultActions, bool flag,
                   FileTypeHandler *handler, const QString &iconName)
    : m_name(name), m_binary(binary), m_iconName(iconName.isEmpty() ? defaultIconName : iconName),
      m_supported(supportedActions), m_default(defaultActions), m_flag(flag), m_handler(handler)
{
}

FileType::~FileType() = default;

bool FileType::defaultAction(const QString &path, int option)
{
    const unsigned actions = m_default & m_supported;
    // Disassembling comes before viewing: an object file opens as its listing.
    static const unsigned order[] = {DisassembleAction, ViewAction, EditAction, OpenSolutionAction,
                                     RunAction, SixthAction, SeventhAction};
    for (unsigned bit : order) {
        if (!(actions & bit))
            continue;
        switch (bit) {
        case DisassembleAction: return disassemble(path, option);
        case ViewAction: return view(path, option);
        case EditAction: return edit(path, option);
        case OpenSolutionAction: return openSolution(path, option);
        case RunAction: return run(path, option);
        case SixthAction: return action6(path, option);
        default: return action7(path, option);
        }
    }
    return false;
}

bool FileType::disassemble(const QString &path, int option)
{
    return m_handler && m_handler->disassemble(this, path, option);
}

bool FileType::unflaggedAction(const QString &path, int option)
{
    return m_handler && m_handler->unflaggedAction(this, path, option);
}

bool FileType::view(const QString &path, int option)
{
    return m_handler && m_handler->view(this, path, option);
}

bool FileType::edit(const QString &path, int option)
{
    return m_handler && m_handler->edit(this, path, option);
}

bool FileType::openSolution(const QString &path, int option)
{
    return m_handler && m_handler->openSolution(this, path, option);
}

bool FileType::run(const QString &path, int option)
{
    return m_handler && m_handler->run(this, path, option);
}

bool FileType::action6(const QString &path, int option)
{
    return m_handler && m_handler->action6(this, path, option);
}

bool FileType::action7(const QString &path, int option)
{
    return m_handler && m_handler->action7(this, path, option);
}

ProjectFileType::ProjectFileType(FileTypeHandler *handler)
    : FileType(productName() + QStringLiteral(" Project File"), false, OpenSolutionAction, OpenSolutionAction, true,
               handler, QStringLiteral("solution"))
{
}

namespace {

struct FileKind {
    const char *name;
    bool binary;
    unsigned supported;
    unsigned defaults;
    bool flag;
    const char *icon;
};

constexpr FileKind cKind{"C source file", false, EditAction, EditAction, true, "c-source"};
constexpr FileKind cppKind{"C++ source file", false, EditAction, EditAction, true, "cpp-source"};
constexpr FileKind headerKind{"C include file", false, EditAction, EditAction, true, "header"};
constexpr FileKind asmKind{"Assembly source file", false, EditAction, EditAction, true, "assembly"};
constexpr FileKind includeKind{"Assembly include file", false, EditAction, EditAction, true, "include"};
constexpr FileKind binaryKind{"Binary File", true, ViewAction | EditAction, ViewAction, false, ""};
constexpr FileKind packageKind{"Package file", false, ViewAction, ViewAction, true, ""};

} // namespace

#define TARVEX_FILE_TYPE_KIND(Class, kind)                                                                          \
    Class::Class(FileTypeHandler *handler)                                                                           \
        : FileType(QLatin1String(kind.name), kind.binary, kind.supported, kind.defaults, kind.flag, handler,         \
                   QLatin1String(kind.icon))                                                                         \
    {                                                                                                                \
    }

TARVEX_FILE_TYPE_KIND(CFileType, cKind)
TARVEX_FILE_TYPE_KIND(CppFileType, cppKind)
TARVEX_FILE_TYPE_KIND(HFileType, headerKind)
TARVEX_FILE_TYPE_KIND(AsmFileType, asmKind)
TARVEX_FILE_TYPE_KIND(IncFileType, includeKind)
TARVEX_FILE_TYPE_KIND(BinaryFileType, binaryKind)
TARVEX_FILE_TYPE_KIND(PackageFileType, packageKind)

#undef TARVEX_FILE_TYPE_KIND

FileType *FileTypeRegistry::add(const QString &key, FileType *type)
{
    m_types.insert(key.toLower(), type);
    return type;
}

FileType *FileTypeRegistry::find(const QString &path) const
{
    const QString name = QFileInfo(path).fileName();
    const qsizetype dot = name.lastIndexOf(QLatin1Char('.'));
    const QString extension = dot < 0 ? QString() : name.mid(dot + 1).toLower();
    if (extension == QLatin1String("xml")) {
        if (const char *doctype = xmlDoctypeOf(QFile::encodeName(path).constData())) {
            if (FileType *type = m_types.value(QString::fromUtf8(doctype).toLower()))
                return type;
        }
    }
    return m_types.value(extension);
}
