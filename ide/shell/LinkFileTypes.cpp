#include "ide/shell/LinkFileTypes.h"

#include "ide/shell/FileFilterRegistry.h"
#include "project/model/FileType.h"

LinkFileTypes::LinkFileTypes(const FileFilterRegistry &filters, const FileTypeRegistry *types)
    : m_filters(filters), m_types(types)
{
}

QString LinkFileTypes::description(const QString &extension) const
{
    return m_filters.filterNameForExtension(extension);
}

QString LinkFileTypes::iconName(const QString &extension) const
{
    // The registry finds a type by a file's name; any name with the extension will do.
    const FileType *type = m_types ? m_types->find(QStringLiteral("link.") + extension) : nullptr;
    if (!type)
        return {};
    return type->iconName().isEmpty() ? FileType::defaultIconName : type->iconName();
}
