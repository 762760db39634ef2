// File types forward their actions to the main window's handler.
#include "project/FileType.h"

#include "core/ProductIdentity.h"

#include <QFile>
#include <QFileInfo>
#include <QXmlStreamReader>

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

// The root element's name from the start of the file; empty when it has none or is not XML.
QString rootElementName(const QString &path)
{
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly))
        return QString();
    QXmlStreamReader reader(&file);
    while (!reader.atEnd()) {
        if (reader.readNext() == QXmlStreamReader::StartElement)
            return reader.name().toString();
    }
    return QString();
}

} // namespace

FileTypeRegistry::FileTypeRegistry() = default;

FileTypeRegistry::~FileTypeRegistry() = default;

FileType *FileTypeRegistry::registerType(FileType *type, const QStringList &extensions, const QStringList &xmlRoots)
{
    m_types.emplace_back(type);
    for (const QString &extension : extensions)
        m_byExtension.insert(extension.toLower(), type);
    for (const QString &root : xmlRoots)
        m_byRoot.insert(root, type);
    return type;
}

FileType *FileTypeRegistry::typeOf(const QString &path) const
{
    const QString extension = QFileInfo(path).suffix().toLower();
    if (extension == QLatin1String("xml") && !m_byRoot.isEmpty()) {
        if (FileType *type = m_byRoot.value(rootElementName(path)))
            return type;
    }
    return m_byExtension.value(extension);
}
