// Reading and caching property-group files and turning a node's selected entries into
// macros, compiler options, libraries, packages, property values and files.
#include "project/model/PropertyGroups.h"

#include "core/Formatting.h"
#include "project/model/ProjectElement.h"
#include "project/model/ProjectSystem.h"

#include <QDir>
#include <QFileInfo>
#include <QTimer>

namespace {



bool hasTag(const XMLNode *node, const char *tag)
{
    return node->isElement() && qstrcmp(node->value(), tag) == 0;
}

// Child walks pass over CDATA sections and other non-elements instead of stopping there, so
// nothing placed after one is silently lost.
template<typename Visit>
void forChildElements(const XMLElement *parent, Visit visit)
{
    for (XMLNode *child = parent ? parent->firstChild() : nullptr; child; child = child->nextSibling())
        if (child->isElement())
            visit(static_cast<const XMLElement *>(child));
}

bool configurationApplies(const QString &target, ProjectElement *node, const QString &configuration)
{
    if (target == commonConfigurationName() || target == configuration)
        return true;
    ProjectSystem *system = systemOf(node);
    return system && system->solutionList(node, configuration).contains(target);
}

bool propertyConditionHolds(const XMLElement *child, ProjectElement *node, const QString &configuration)
{
    if (!child->hasAttribute("property"))
        return true;
    ProjectSystem *system = systemOf(node);
    const PropertyClass *propertyClass = system ? system->findPropertyClass(attributeText(child, "property")) : nullptr;
    // A condition on a property nobody registered can never be met.
    if (!propertyClass)
        return false;
    return system->propertyValue(node, propertyClass, configuration) == attributeText(child, "property_value");
}

}  // namespace

bool groupChildApplies(const XMLElement *child, ProjectElement *node, const QString &configuration)
{
    if (child->hasAttribute("configuration")
        && !configurationApplies(attributeText(child, "configuration"), node, configuration))
        return false;
    return propertyConditionHolds(child, node, configuration);
}

// ---- PropertyValueGroupClass

PropertyValueGroupClass::PropertyValueGroupClass(const XMLElement *group)
    : PropertyClass(attributeText(group, "name"), PropertyClass::Enumeration, QStringList(),
                    attributeText(group, "page").isEmpty() ? QStringLiteral("General") : attributeText(group, "page"),
                    attributeText(group, "group"), attributeText(group, "short"), attributeText(group, "long"), attributeText(group, "default")),
      m_element(group)
{
    QStringList entries;
    forChildElements(group, [&](const XMLElement *child) {
        if (!hasTag(child, "groupEntry"))
            return;
        const QString name = attributeText(child, "name");
        entries.append(child->hasAttribute("family") ? name + QStringLiteral("~~") + attributeText(child, "family") : name);
    });
    setEnumerates(entries);
}

const XMLElement *PropertyValueGroupClass::findEntry(const QString &value) const
{
    const XMLElement *found = nullptr;
    forChildElements(m_element, [&](const XMLElement *child) {
        if (!found && hasTag(child, "groupEntry") && attributeText(child, "name") == value)
            found = child;
    });
    return found;
}

QString PropertyValueGroupClass::groupName() const
{
    return attributeText(m_element, "name");
}

// ---- PropertyValueGroupFile

PropertyValueGroupFile::PropertyValueGroupFile(const QString &path) : m_path(path) {}

PropertyValueGroupFile::~PropertyValueGroupFile()
{
    qDeleteAll(m_classes);
}

bool PropertyValueGroupFile::load()
{
    if (!readPreprocessed(m_path, QString(), false) || !rootElement())
        return false;
    m_modified = QFileInfo(m_path).lastModified();
    forChildElements(rootElement(), [&](const XMLElement *child) {
        if (hasTag(child, "group"))
            m_classes.append(new PropertyValueGroupClass(child));
    });
    return true;
}

bool PropertyValueGroupFile::isCurrent() const
{
    const QFileInfo info(m_path);
    return info.exists() && info.lastModified() == m_modified;
}

void PropertyValueGroupFile::appendClasses(const PropertyValueGroupFile *other)
{
    if (other)
        m_classes.append(other->m_classes);
}

void PropertyValueGroupFile::removeClasses(const QList<PropertyValueGroupClass *> &classes)
{
    for (PropertyValueGroupClass *propertyClass : classes)
        m_classes.removeAll(propertyClass);
}

PropertyValueGroupClass *PropertyValueGroupFile::findClass(const QString &name) const
{
    for (PropertyValueGroupClass *propertyClass : m_classes)
        if (propertyClass->groupName() == name)
            return propertyClass;
    return nullptr;
}

void PropertyValueGroupFile::reportError(const QString &message)
{
    qWarning("%s", qPrintable(message));
}

template<typename Visit>
void PropertyValueGroupFile::forSelected(ProjectElement *node, const QString &configuration, const char *tag,
                                         Visit visit) const
{
    ProjectSystem *system = systemOf(node);
    if (!system)
        return;
    for (PropertyValueGroupClass *group : m_classes) {
        const XMLElement *entry = group->findEntry(system->propertyValue(node, group, configuration));
        forChildElements(entry, [&](const XMLElement *child) {
            if (hasTag(child, tag) && groupChildApplies(child, node, configuration))
                visit(child);
        });
    }
}

void PropertyValueGroupFile::addMacros(ProjectElement *node, const QString &configuration, MacroMap &macros) const
{
    ProjectSystem *system = systemOf(node);
    if (!system)
        return;
    // Group macros first, so an entry's own macro of the same name always wins.
    for (PropertyValueGroupClass *group : m_classes)
        macros.insert(group->groupName(), system->propertyValue(node, group, configuration));
    forSelected(node, configuration, "macro",
                [&](const XMLElement *child) { macros.insert(attributeText(child, "name"), attributeText(child, "value")); });
}

void PropertyValueGroupFile::addPackages(ProjectElement *node, const QString &configuration, QStringList &list) const
{
    forSelected(node, configuration, "package", [&](const XMLElement *child) {
        list.append(systemOf(node)->expandMacros(node, attributeText(child, "name"), configuration));
    });
}

void PropertyValueGroupFile::addDefineOptions(ProjectElement *node, const QString &configuration,
                                              QStringList &list) const
{
    forSelected(node, configuration, "cdefine", [&](const XMLElement *child) {
        QString option = QStringLiteral("-D") + attributeText(child, "name");
        if (child->hasAttribute("value"))
            option += QLatin1Char('=') + attributeText(child, "value");
        list.append(option);
    });
}

void PropertyValueGroupFile::addIncludeOptions(ProjectElement *node, const QString &configuration,
                                               QStringList &list) const
{
    for (const QString &directory : includeDirectories(node, configuration))
        list.append(QStringLiteral("-I") + directory);
}

QStringList PropertyValueGroupFile::includeDirectories(ProjectElement *node, const QString &configuration) const
{
    QStringList list;
    forSelected(node, configuration, "cinclude", [&](const XMLElement *child) {
        if (child->hasAttribute("value"))
            list.append(systemOf(node)->expandMacros(node, attributeText(child, "value"), configuration));
    });
    return list;
}

QStringList PropertyValueGroupFile::libraries(ProjectElement *node, const QString &configuration) const
{
    QStringList list;
    forSelected(node, configuration, "library", [&](const XMLElement *child) {
        list.append(systemOf(node)->expandMacros(node, attributeText(child, "name"), configuration));
    });
    return list;
}

void PropertyValueGroupFile::applyToProperties(ProjectElement *node, const QString &configuration) const
{
    ProjectSystem *system = systemOf(node);
    if (!system)
        return;
    for (PropertyValueGroupClass *group : m_classes) {
        const QString value = system->propertyValue(node, group, configuration);
        system->appendToListProperty(node, commonConfigurationName(), system->macrosClass(),
                                     group->groupName() + QLatin1Char('=') + value);
        forChildElements(group->findEntry(value), [&](const XMLElement *child) {
            QString property;
            QString item;
            if (hasTag(child, "cdefine")) {
                property = QStringLiteral("c_preprocessor_definitions");
                item = attributeText(child, "name");
                if (child->hasAttribute("value"))
                    item += QLatin1Char('=') + attributeText(child, "value");
            } else if (hasTag(child, "cinclude")) {
                property = QStringLiteral("c_user_include_directories");
                item = attributeText(child, "value");
            } else if (hasTag(child, "library")) {
                property = QStringLiteral("linker_additional_files");
                item = attributeText(child, "name");
            } else if (hasTag(child, "macro")) {
                property = QStringLiteral("macros");
                item = attributeText(child, "name") + QLatin1Char('=') + attributeText(child, "value");
            } else {
                return;
            }
            const QString target = child->hasAttribute("configuration") ? attributeText(child, "configuration") : commonConfigurationName();
            if (!configurationApplies(target, node, configuration)
                || !propertyConditionHolds(child, node, configuration))
                return;
            if (const PropertyClass *propertyClass = system->findPropertyClass(property))
                system->appendToListProperty(node, target, propertyClass, item);
        });
    }
}

// ---- PropertyValueGroupValue

PropertyValueGroupValue::PropertyValueGroupValue(PropertyValueGroupClass *group, ProjectElement *node,
                                                 const QString &configuration)
    : ProjectPropertyValue(group, configuration, node)
{
}

PropertyValue *PropertyValueGroupValue::clone() const
{
    return new PropertyValueGroupValue(group(), m_node, m_configuration);
}

QString PropertyValueGroupValue::describe() const
{
    QString result = PropertyValue::describe();
    const XMLElement *entry = group()->findEntry(value());
    if (!entry || !entry->firstChild())
        return result;
    result += QStringLiteral("<ul>");
    forChildElements(entry, [&](const XMLElement *child) {
        result += QStringLiteral("<li><b>") + QString::fromUtf8(child->value()) + QStringLiteral("</b> ");
        const bool hasName = child->hasAttribute("name");
        const bool hasValue = child->hasAttribute("value");
        if (hasName && hasValue)
            result += htmlEscape(attributeText(child, "name")) + QLatin1Char('=') + htmlEscape(attributeText(child, "value"));
        else if (hasName)
            result += htmlEscape(attributeText(child, "name"));
        else if (hasValue)
            result += htmlEscape(attributeText(child, "value"));
        if (child->hasAttribute("configuration"))
            result += QLatin1Char('(') + htmlEscape(attributeText(child, "configuration")) + QLatin1Char(')');
        result += QStringLiteral("</li>");
    });
    result += QStringLiteral("</ul>");
    return result;
}

void PropertyValueGroupValue::setValue(const QString &newText)
{
    ProjectSystem *system = systemOf(m_node);
    if (!system)
        return;
    QString chosen = newText;
    const XMLElement *entry = group()->findEntry(chosen);
    if (!entry) {
        chosen = group()->defaultText();
        entry = group()->findEntry(chosen);
    }
    bool checkPackages = false;
    forChildElements(entry, [&](const XMLElement *child) {
        if (hasTag(child, "property")) {
            QString configuration = attributeText(child, "configuration");
            if (configuration.isEmpty())
                configuration = m_configuration;
            if (const PropertyClass *propertyClass = system->findPropertyClass(attributeText(child, "name")))
                system->setPropertyValue(m_node, propertyClass, configuration, attributeText(child, "value"));
        } else if (hasTag(child, "file")) {
            const QString folderName = attributeText(child, "folder");
            const QString name = attributeText(child, "name");
            const QString fileName = attributeText(child, "file_name");
            ProjectElement *folder = system->findFolderChild(m_node, folderName);
            if (!folder)
                return;
            ProjectElement *existing = nullptr;
            for (ProjectElement *c = folder->firstChildElement(); c && !existing; c = c->nextElement())
                existing = system->findElementByName(c, name);
            if (existing) {
                if (existing->fileNameAttribute() != fileName)
                    existing->setFileName(fileName, true);
            } else {
                auto *file = new ProjectElement(QStringLiteral("file"));
                file->setFileName(fileName);
                file->setName(name);
                folder->addChild(file);
            }
        } else if (hasTag(child, "package")) {
            checkPackages = true;
        }
    });
    system->setPropertyValue(m_node, group(), m_configuration, chosen);
    if (checkPackages)
        QTimer::singleShot(0, system, &ProjectSystem::checkPackageDependencies);
}

QString PropertyValueGroupValue::entryPropertyValue(const QString &property, const QString &configuration) const
{
    QString result;
    bool found = false;
    forChildElements(group()->findEntry(value()), [&](const XMLElement *child) {
        if (!found && hasTag(child, "property") && attributeText(child, "name") == property
            && attributeText(child, "configuration") == configuration) {
            result = attributeText(child, "value");
            found = true;
        }
    });
    return found ? result : QStringLiteral("");
}

// ---- PropertyGroupCache

PropertyValueGroupFile *PropertyGroupCache::loadPropertyGroups(const QString &path)
{
    PropertyValueGroupFile *file = nullptr;
    if (path.isEmpty() || path == QLatin1String("None")) {
        if (m_noFile)
            return m_noFile;
        file = m_noFile = new PropertyValueGroupFile(QString());
    } else {
        for (qsizetype i = 0; i < m_current.size(); ++i) {
            if (m_current[i]->path() != path)
                continue;
            if (m_current[i]->isCurrent())
                return m_current[i];
            m_retired.append(m_current.takeAt(i));
            break;
        }
        // Asked for on every step of a build: a file that is not there costs a look, not a read.
        if (!QFileInfo::exists(path))
            return nullptr;
        file = new PropertyValueGroupFile(path);
        if (!file->load()) {
            delete file;
            return nullptr;
        }
    }
    MacroSystem *macros = macroSystem();
    const QString libraries = macros ? macros->expandSystemMacros(QStringLiteral("$(PackagesDir)/libraries")) : QString();
    const QDir directory(libraries);
    if (macros && !libraries.startsWith(QLatin1String("$(")) && directory.exists()) {
        // "." and ".." are not packages: a file directly in the libraries or packages
        // directory is no library's group file.
        const QStringList names =
            directory.entryList(QDir::Dirs | QDir::NoDotAndDotDot, QDir::Name | QDir::IgnoreCase);
        for (const QString &name : names) {
            const QString candidate = libraries + QLatin1Char('/') + name + QStringLiteral("/propertyGroups.xml");
            if (!QFileInfo::exists(candidate))
                continue;
            for (qsizetype i = 0; i < m_current.size(); ++i) {
                if (m_current[i]->path() == candidate && !m_current[i]->isCurrent()) {
                    m_retired.append(m_current.takeAt(i));
                    break;
                }
            }
            auto *library = new PropertyValueGroupFile(candidate);
            if (library->load())
                file->appendClasses(library);
            m_libraries.append(library);
        }
    }
    m_current.append(file);
    return file;
}

void PropertyGroupCache::clear()
{
    for (PropertyValueGroupFile *library : std::as_const(m_libraries)) {
        for (PropertyValueGroupFile *file : std::as_const(m_current))
            file->removeClasses(library->classes());
        for (PropertyValueGroupFile *file : std::as_const(m_retired))
            file->removeClasses(library->classes());
    }
    qDeleteAll(m_current);
    qDeleteAll(m_retired);
    qDeleteAll(m_libraries);
    m_current.clear();
    m_retired.clear();
    m_libraries.clear();
    m_noFile = nullptr;
}
