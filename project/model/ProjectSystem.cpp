// The project system object: tree edits and queries, property resolution through nodes,
// inherited configurations and "Common", undo records, configuration lists and build macros.
#include "project/model/ProjectSystem.h"

#include "core/Formatting.h"
#include "project/model/ProjectPropertyValue.h"
#include "project/model/PropertyGroups.h"
#include "properties/EscapedList.h"
#include "properties/MacroPropertyClass.h"
#include "properties/PropertyClass.h"

#include <QRegularExpression>

#include <algorithm>
#include <functional>

namespace {

ProjectSystem *theProjectSystem = nullptr;

QStringList splitPlain(const QString &text)
{
    return text.split(QLatin1Char(';'), Qt::SkipEmptyParts);
}

}  // namespace

ProjectSystem *projectSystem()
{
    return theProjectSystem;
}

void setProjectSystem(ProjectSystem *system)
{
    theProjectSystem = system;
}

ProjectSystem::ProjectSystem(const QStringList &fileTypes, const QStringList &projectTypes,
                             const QString &projectTemplatesFile, QObject *parent)
    : QObject(parent), m_templatesFile(projectTemplatesFile)
{
    defineCommonCatalogue(fileTypes, projectTypes);
    m_groups = std::make_unique<PropertyGroupCache>();
}

ProjectSystem::ProjectSystem(const QString &projectTemplatesFile, QObject *parent)
    : ProjectSystem(standardFileTypes(), standardProjectTypes(), projectTemplatesFile, parent)
{
}

ProjectSystem::~ProjectSystem()
{
    // The tree and the undo records belong to the open solution; a system destroyed with
    // one still open releases it rather than leaking it.
    closeSolution();
    if (theProjectSystem == this)
        theProjectSystem = nullptr;
}

void ProjectSystem::registerPropertyClass(PropertyClass *propertyClass)
{
    if (propertyClass)
        m_classMap.insert(propertyClass->name(), propertyClass);
}

QString ProjectSystem::projectTemplatesFile() const
{
    MacroSystem *macros = macroSystem();
    return macros ? macros->expandSystemMacros(m_templatesFile) : m_templatesFile;
}

PropertyValueList *ProjectSystem::propertyClasses(ProjectElement *, const QString &)
{
    return new PropertyValueList(true);
}

// ---- The open solution

void ProjectSystem::setRoot(ProjectElement *solution)
{
    if (m_root && m_root != solution)
        closeSolution();
    m_root = solution;
}

void ProjectSystem::closeSolution()
{
    clearPropertyChanges();
    m_groups->clear();
    m_solution.clear();
    delete m_root;
    m_root = nullptr;
}

// ---- Tree structure

void ProjectSystem::appendElement(ProjectElement *parent, ProjectElement *node)
{
    if (parent)
        parent->addChild(node);
}

void ProjectSystem::removeChildElement(ProjectElement *parent, ProjectElement *node)
{
    if (parent)
        parent->removeChild(node);
}

void ProjectSystem::removeElement(ProjectElement *node, bool deleteIt)
{
    if (!node)
        return;
    // Undo records must never point at a node that is gone.
    if (deleteIt) {
        m_changes.removeIf([node](const ProjectPropertyChange &change) {
            for (XMLNode *n = change.node; n; n = n->parent())
                if (n == node)
                    return true;
            return false;
        });
    }
    if (ProjectElement *parent = node->parentElement())
        parent->removeChild(node);
    if (node == m_root)
        m_root = nullptr;
    if (deleteIt)
        delete node;
}

void ProjectSystem::removeConfigurationElements(ProjectElement *node, const QString &name)
{
    if (!node)
        return;
    ProjectElement *child = node->firstChildElement();
    while (child) {
        ProjectElement *next = child->nextElement();
        if (child->isKind(ProjectElement::Configuration)) {
            if (child->displayName() == name) {
                node->removeChild(child);
                delete child;
            }
        } else {
            removeConfigurationElements(child, name);
        }
        child = next;
    }
}

ProjectElement *ProjectSystem::copyElementTree(const ProjectElement *node)
{
    if (!node)
        return nullptr;
    auto *copy = new ProjectElement(*node);
    for (ProjectElement *child = node->firstChildElement(); child; child = child->nextElement())
        copy->addChild(copyElementTree(child));
    return copy;
}

ProjectElement *ProjectSystem::newConfigurationElement(ProjectElement *node, const QString &name)
{
    if (!node)
        return nullptr;
    auto *element = new ProjectElement(QStringLiteral("configuration"));
    element->setName(name);
    node->addChild(element);
    return element;
}

ProjectElement *ProjectSystem::ensureFolder(ProjectElement *node, const QString &name, const QString &filter)
{
    if (!node)
        return nullptr;
    if (ProjectElement *folder = findFolderChild(node, name))
        return folder;
    auto *folder = new ProjectElement(QStringLiteral("folder"));
    folder->setName(name);
    node->addChild(folder);
    if (!filter.isEmpty())
        newConfigurationElement(folder, commonConfigurationName())->setAttribute(m_folderFilter->name(), filter);
    return folder;
}

void ProjectSystem::renameElement(ProjectElement *node, const QString &name)
{
    if (node)
        node->setName(name);
}

void ProjectSystem::setItemOfElement(ProjectElement *node, void *item)
{
    if (node)
        node->setItem(item);
}

void *ProjectSystem::itemOfElement(ProjectElement *node) const
{
    return node ? node->item() : nullptr;
}

QString ProjectSystem::elementAttribute(ProjectElement *node, const QString &name) const
{
    return node ? node->attribute(name) : QString();
}

QStringList ProjectSystem::elementAttributeNames(ProjectElement *node) const
{
    return node ? node->attributeNames() : QStringList();
}

bool ProjectSystem::elementHasAttribute(ProjectElement *node, const QString &name) const
{
    return node && node->hasAttribute(name);
}

void ProjectSystem::setElementAttribute(ProjectElement *node, const QString &name, const QString &value)
{
    if (node)
        node->setAttribute(name, value);
}

bool ProjectSystem::elementMatchesPath(ProjectElement *node, const FilePath &path, const QString &configuration)
{
    if (!node)
        return false;
    if (node->isKind(ProjectElement::File)
        || (node->isKind(ProjectElement::Folder) && node->hasAttribute(QStringLiteral("file_name")))) {
        const QString raw = node->fileNameAttribute();
        const QString last = raw.mid(std::max(raw.lastIndexOf(QLatin1Char('/')), raw.lastIndexOf(QLatin1Char('\\'))) + 1);
        if (!last.contains(QLatin1Char('$')) && last != path.fileName())
            return false;
        node->updateLocation(configuration);
        return node->location() == path;
    }
    if (node->isKind(ProjectElement::Solution)) {
        node->updateLocation(configuration);
        return node->location() == path;
    }
    return false;
}

QMap<QString, ProjectElement *> ProjectSystem::configurationIndex(ProjectElement *node) const
{
    return node ? node->configurationIndex() : QMap<QString, ProjectElement *>();
}

ProjectElement *ProjectSystem::findConfiguration(ProjectElement *node, const QString &name) const
{
    return node ? node->findConfiguration(name) : nullptr;
}

// ---- Navigation

ProjectElement *ProjectSystem::firstChild(ProjectElement *node) const
{
    return node ? node->firstChildElement() : nullptr;
}

ProjectElement *ProjectSystem::nextElement(ProjectElement *node) const
{
    return node ? node->nextElement() : nullptr;
}

ProjectElement *ProjectSystem::parentElement(ProjectElement *node) const
{
    return node ? node->parentElement() : nullptr;
}

ProjectElement *ProjectSystem::parentFolder(ProjectElement *node) const
{
    ProjectElement *parent = parentElement(node);
    return isFolder(parent) ? parent : nullptr;
}

ProjectElement *ProjectSystem::projectOf(ProjectElement *node) const
{
    for (; node; node = node->parentElement())
        if (node->isKind(ProjectElement::Project))
            return node;
    return nullptr;
}

ProjectElement *ProjectSystem::solutionOf(ProjectElement *node) const
{
    for (; node; node = node->parentElement())
        if (node->isKind(ProjectElement::Solution))
            return node;
    return nullptr;
}

bool ProjectSystem::isDynamicFolder(ProjectElement *node) const
{
    return isFolder(node) && node->hasAttribute(m_dynamicPath->name());
}

bool ProjectSystem::hasConfigurations(ProjectElement *node) const
{
    if (!node)
        return false;
    if (node->isKind(ProjectElement::File))
        return node->firstChildElement() != nullptr;
    for (ProjectElement *child = node->firstChildElement(); child; child = child->nextElement())
        if (child->isKind(ProjectElement::Configuration))
            return true;
    return false;
}

// ---- Searches

ProjectElement *ProjectSystem::findElement(ProjectElement *node, const FilePath &path, const QString &configuration)
{
    if (!node)
        return nullptr;
    if (elementMatchesPath(node, path, configuration))
        return node;
    for (ProjectElement *child = node->firstChildElement(); child; child = child->nextElement())
        if (ProjectElement *found = findElement(child, path, configuration))
            return found;
    return nullptr;
}

ProjectElement *ProjectSystem::findElementByName(ProjectElement *node, const QString &name)
{
    if (!node)
        return nullptr;
    if (node->displayName() == name)
        return node;
    for (ProjectElement *child = node->firstChildElement(); child; child = child->nextElement())
        if (ProjectElement *found = findElementByName(child, name))
            return found;
    return nullptr;
}

ProjectElement *ProjectSystem::findFileChild(ProjectElement *node, const QString &fileName) const
{
    for (ProjectElement *child = firstChild(node); child; child = child->nextElement())
        if (child->isKind(ProjectElement::File) && child->hasAttribute(QStringLiteral("file_name"))
            && child->fileNameAttribute() == fileName)
            return child;
    return nullptr;
}

ProjectElement *ProjectSystem::findFolderChild(ProjectElement *node, const QString &name) const
{
    for (ProjectElement *child = firstChild(node); child; child = child->nextElement())
        if (child->isKind(ProjectElement::Folder) && child->displayName() == name)
            return child;
    return nullptr;
}

ProjectElement *ProjectSystem::findProject(ProjectElement *node, const QString &name) const
{
    for (ProjectElement *solution = solutionOf(node); solution; solution = solutionOf(solution->parentElement()))
        if (ProjectElement *project = solution->projectIndex().value(name))
            return project;
    return nullptr;
}

bool ProjectSystem::containsFile(ProjectElement *node, const QString &configuration, const FilePath &path)
{
    for (ProjectElement *child = firstChild(node); child; child = child->nextElement()) {
        if (child->isKind(ProjectElement::File)) {
            child->updateLocation(configuration);
            if (child->location() == path)
                return true;
        } else if (containsFile(child, configuration, path)) {
            return true;
        }
    }
    return false;
}

QString ProjectSystem::nameForElement(ProjectElement *project) const
{
    if (!m_root || !project)
        return QString();
    const QMap<QString, ProjectElement *> &index = m_root->projectIndex();
    for (auto it = index.constBegin(); it != index.constEnd(); ++it)
        if (it.value() == project)
            return it.key();
    return QString();
}

// ---- Counts and walks

int ProjectSystem::countFiles(ProjectElement *node) const
{
    int count = 0;
    for (ProjectElement *child = firstChild(node); child; child = child->nextElement()) {
        if (child->isKind(ProjectElement::File))
            ++count;
        else if (child->isKind(ProjectElement::Folder))
            count += countFiles(child);
    }
    return count;
}

int ProjectSystem::countProjectChildren(ProjectElement *node) const
{
    int count = 0;
    for (ProjectElement *child = firstChild(node); child; child = child->nextElement())
        count += child->isKind(ProjectElement::Project);
    return count;
}

int ProjectSystem::countProjects(ProjectElement *first) const
{
    int count = 0;
    for (ProjectElement *node = first; node; node = node->nextElement())
        count += node->isKind(ProjectElement::Project) + countProjects(node->firstChildElement());
    return count;
}

int ProjectSystem::countTopProjects(ProjectElement *first) const
{
    int count = 0;
    for (ProjectElement *node = first; node; node = node->nextElement())
        count += node->isKind(ProjectElement::Project) ? 1 : countTopProjects(node->firstChildElement());
    return count;
}

bool ProjectSystem::hasModifiedElements(ProjectElement *node, bool nested) const
{
    if (!node)
        return false;
    if (node->isModified())
        return true;
    for (ProjectElement *child = node->firstChildElement(); child; child = child->nextElement())
        if ((nested || !child->isKind(ProjectElement::Solution)) && hasModifiedElements(child, nested))
            return true;
    return false;
}

void ProjectSystem::clearModified(ProjectElement *node, bool nested)
{
    if (!node)
        return;
    node->setModified(false);
    for (ProjectElement *child = node->firstChildElement(); child; child = child->nextElement())
        if (nested || !child->isKind(ProjectElement::Solution))
            clearModified(child, nested);
}

void ProjectSystem::invalidateLocations(ProjectElement *node)
{
    if (!node)
        return;
    node->invalidateLocation();
    for (ProjectElement *child = node->firstChildElement(); child; child = child->nextElement()) {
        if (child->isKind(ProjectElement::File))
            child->invalidateLocation();
        else if (child->isKind(ProjectElement::Folder))
            invalidateLocations(child);
    }
    emit projectChanged(node);
}

void ProjectSystem::clearFolderFileNames(ProjectElement *node)
{
    for (ProjectElement *child = firstChild(node); child; child = child->nextElement()) {
        if (child->isKind(ProjectElement::File) || child->isKind(ProjectElement::Configuration))
            continue;
        if (child->isKind(ProjectElement::Folder) && child->hasAttribute(QStringLiteral("file_name"))) {
            // The name is the build's, never the user's: dropping it must neither mark the folder
            // changed nor forget a change the user made to it.
            const bool modified = child->isModified();
            child->removeAttribute(QStringLiteral("file_name"));
            child->setModified(modified);
            child->invalidateLocation();
        }
        clearFolderFileNames(child);
    }
}

QStringList ProjectSystem::filePaths(ProjectElement *node, const QString &configuration, bool outputs)
{
    QStringList result;
    std::function<void(ProjectElement *)> walk = [&](ProjectElement *parent) {
        for (ProjectElement *child = firstChild(parent); child; child = child->nextElement()) {
            if (child->isKind(ProjectElement::File)) {
                if (!outputs)
                    result.append(elementAbsFilePath(child, configuration));
            } else {
                walk(child);
            }
        }
    };
    walk(node);
    std::sort(result.begin(), result.end());
    result.erase(std::unique(result.begin(), result.end()), result.end());
    return result;
}

// ---- Location queries

FilePath ProjectSystem::elementFileInfo(ProjectElement *node, const QString &configuration)
{
    if (!node)
        return FilePath();
    node->updateLocation(configuration);
    return node->location();
}

QString ProjectSystem::elementAbsolutePath(ProjectElement *node, const QString &configuration)
{
    return node ? (node->updateLocation(configuration), node->location().filePath()) : QString();
}

QString ProjectSystem::elementAbsFilePath(ProjectElement *node, const QString &configuration)
{
    return node ? node->absoluteFilePath(configuration) : QString();
}

QString ProjectSystem::elementDirPath(ProjectElement *node, const QString &configuration, bool absolute)
{
    return node ? (node->updateLocation(configuration), node->location().dirPath(absolute)) : QString();
}

QString ProjectSystem::elementBaseName(ProjectElement *node, const QString &configuration, bool complete)
{
    return node ? (node->updateLocation(configuration), node->location().baseName(complete)) : QString();
}

QString ProjectSystem::elementExtension(ProjectElement *node, const QString &configuration, bool complete)
{
    return node ? (node->updateLocation(configuration), node->location().extension(complete)) : QString();
}

QString ProjectSystem::elementLeafName(ProjectElement *node, const QString &configuration)
{
    return node ? node->leafName(configuration) : QString();
}

QString ProjectSystem::expandedFileName(ProjectElement *node, const QString &configuration)
{
    return node ? (node->updateLocation(configuration), node->expandedFileName()) : QString();
}

bool ProjectSystem::isInBaseDirectory(ProjectElement *node, const QString &configuration)
{
    return node && (node->updateLocation(configuration), node->isInBaseDirectory());
}

QDateTime ProjectSystem::elementLastModified(ProjectElement *node, const QString &configuration)
{
    if (!node)
        return QDateTime();
    node->updateLocation(configuration);
    node->location().refresh();
    return node->location().lastModified();
}

QDateTime ProjectSystem::elementCreated(ProjectElement *node, const QString &configuration)
{
    if (!node)
        return QDateTime();
    node->updateLocation(configuration);
    node->location().refresh();
    return node->location().created();
}

QString ProjectSystem::elementBaseDirectory(ProjectElement *node)
{
    return node ? node->baseDirectory() : QString();
}

QString ProjectSystem::solutionDirectory()
{
    if (!m_root)
        return QString();
    m_root->updateLocation(commonConfigurationName());
    return m_root->location().isEmpty() ? QString() : m_root->location().dirPath(true);
}

QString ProjectSystem::solutionFilePath()
{
    if (!m_root)
        return QString();
    m_root->updateLocation(commonConfigurationName());
    return m_root->location().filePath();
}

QString ProjectSystem::nodeDirectory(ProjectElement *node)
{
    if (!node)
        return QString();
    switch (node->elementKind()) {
    case ProjectElement::Solution:
        node->updateLocation(commonConfigurationName());
        return node->location().isEmpty() ? QString() : node->location().dirPath(true);
    case ProjectElement::Project:
        return node->baseDirectory();
    case ProjectElement::Folder:
    case ProjectElement::File: {
        ProjectElement *project = projectOf(node);
        return project ? nodeDirectory(project) : QString();
    }
    default:
        return QString();
    }
}

// ---- Property values

QString ProjectSystem::propertyValue(ProjectElement *node, const PropertyClass *propertyClass,
                                     const QString &configuration, PropertyValueOriginList *trace) const
{
    if (!propertyClass)
        return QString();
    QString accumulator;
    const QString &property = propertyClass->name();
    const bool listMode = propertyClass->type() == PropertyClass::StringList;
    const bool base = configuration == commonConfigurationName();
    for (ProjectElement *n = node; n; n = n->parentElement()) {
        if (n->configurationCount() == 0)
            continue;
        if (n->configurationValue(configuration, property, accumulator, trace) && !listMode)
            return accumulator;
        if (base)
            continue;
        QStringList inherited;
        for (ProjectElement *solution = solutionOf(n); solution && inherited.isEmpty();
             solution = solutionOf(solution->parentElement()))
            inherited = solution->inheritedConfigurations().value(configuration);
        for (const QString &name : std::as_const(inherited))
            if (n->configurationValue(name, property, accumulator, trace) && !listMode)
                return accumulator;
        if (n->configurationValue(commonConfigurationName(), property, accumulator, trace) && !listMode)
            return accumulator;
    }
    if (!accumulator.isNull())
        return accumulator;
    if (trace)
        trace->append(nullptr, QString(), propertyClass->defaultText());
    return propertyClass->defaultText();
}

QString ProjectSystem::expandMacros(ProjectElement *node, const QString &text, const QString &configuration)
{
    if (!text.contains(QLatin1Char('$')))
        return text;
    const MacroMap table = stepMacroValues(node, configuration);
    if (MacroSystem *macros = macroSystem())
        return macros->expandMacros(text, table, true, true);
    return MacroSystem::expandLocalMacros(text, table);
}

QString ProjectSystem::expandedPropertyValue(ProjectElement *node, const PropertyClass *propertyClass,
                                             const QString &configuration)
{
    return expandMacros(node, propertyValue(node, propertyClass, configuration), configuration);
}

QString ProjectSystem::expandedPropertyValueWith(ProjectElement *node, const PropertyClass *propertyClass,
                                                 const QString &configuration, const MacroMap &extra)
{
    MacroMap table = stepMacroValues(node, configuration);
    for (auto it = extra.constBegin(); it != extra.constEnd(); ++it)
        table.insert(it.key(), it.value());
    const QString value = propertyValue(node, propertyClass, configuration);
    if (MacroSystem *macros = macroSystem())
        return macros->expandMacros(value, table, true, true);
    return MacroSystem::expandLocalMacros(value, table);
}

void ProjectSystem::storePropertyValue(ProjectElement *node, const QString &property, const QString &configuration,
                                       const QString &value)
{
    if (!node)
        return;
    m_stepMacros.forget();
    ProjectElement *element = node->findConfiguration(configuration);
    if (!element)
        element = newConfigurationElement(node, configuration);
    m_lastConfigurationModified = element->isModified();
    element->setAttribute(property, value);
}

void ProjectSystem::recordChange(ProjectElement *node, const PropertyClass *propertyClass,
                                 const QString &configuration, const QString &oldValue, bool nodeModified)
{
    ProjectPropertyChange change;
    change.node = node;
    change.property = propertyClass;
    change.configuration = configuration;
    change.time = QDateTime::currentDateTime();
    change.oldValue = oldValue;
    change.nodeModified = nodeModified;
    change.configurationModified = m_lastConfigurationModified;
    m_changes.prepend(change);
    emit propertyChanged(propertyClass);
}

static QString storedValue(ProjectElement *node, const QString &property, const QString &configuration)
{
    const ProjectElement *element = node ? node->findConfiguration(configuration) : nullptr;
    if (!element || !element->hasAttribute(property))
        return QString();
    return element->attribute(property);
}

void ProjectSystem::setPropertyValue(ProjectElement *node, const PropertyClass *propertyClass,
                                     const QString &configuration, const QString &value)
{
    if (!node || !propertyClass)
        return;
    const QString old = storedValue(node, propertyClass->name(), configuration);
    const bool nodeModified = node->isModified();
    storePropertyValue(node, propertyClass->name(), configuration, value);
    recordChange(node, propertyClass, configuration, old, nodeModified);
}

void ProjectSystem::removeStoredPropertyValue(ProjectElement *node, const QString &property,
                                              const QString &configuration)
{
    ProjectElement *element = node ? node->findConfiguration(configuration) : nullptr;
    if (!element)
        return;
    m_stepMacros.forget();
    m_lastConfigurationModified = element->isModified();
    element->removeAttribute(property);
    const QStringList names = element->attributeNames();
    if (names.size() == 1 && names.first() == QLatin1String("Name")) {
        node->removeChild(element);
        delete element;
        if (node->isKind(ProjectElement::Solution)) {
            rebuildInheritedConfigurations(node);
            emit configurationsChanged(node);
        }
    }
}

void ProjectSystem::clearPropertyValue(ProjectElement *node, const PropertyClass *propertyClass,
                                       const QString &configuration)
{
    if (!node || !propertyClass)
        return;
    const QString old = storedValue(node, propertyClass->name(), configuration);
    const bool nodeModified = node->isModified();
    m_lastConfigurationModified = false;
    removeStoredPropertyValue(node, propertyClass->name(), configuration);
    recordChange(node, propertyClass, configuration, old, nodeModified);
}

void ProjectSystem::appendToListProperty(ProjectElement *node, const QString &configuration,
                                         const PropertyClass *propertyClass, const QString &text)
{
    if (!node || !propertyClass)
        return;
    const QString stored = storedValue(node, propertyClass->name(), configuration);
    setPropertyValue(node, propertyClass, configuration,
                     stored.isEmpty() ? text : stored + QLatin1Char(';') + text);
}

void ProjectSystem::undoPropertyChanges(const QDateTime &time)
{
    while (!m_changes.isEmpty() && !(m_changes.first().time < time)) {
        const ProjectPropertyChange change = m_changes.takeFirst();
        const QString property = change.property->name();
        if (!change.oldValue.isNull())
            storePropertyValue(change.node, property, change.configuration, change.oldValue);
        else
            removeStoredPropertyValue(change.node, property, change.configuration);
        change.node->setModified(change.nodeModified);
        if (ProjectElement *element = change.node->findConfiguration(change.configuration))
            element->setModified(change.configurationModified);
        emit propertyChanged(change.property);
    }
}

bool ProjectSystem::hasPropertyChangesSince(const QDateTime &time) const
{
    return !m_changes.isEmpty() && !(m_changes.first().time < time);
}

// ---- Configurations

QStringList ProjectSystem::configurationNames(ProjectElement *node, int flags) const
{
    QStringList result;
    if (flags & WithCommon)
        result.append(commonConfigurationName());
    ProjectElement *start = node ? solutionOf(node) : m_root;
    for (ProjectElement *solution = start; solution; solution = solutionOf(solution->parentElement())) {
        const QMap<QString, ProjectElement *> &index = solution->configurationIndex();
        for (auto it = index.constBegin(); it != index.constEnd(); ++it) {
            const QString &name = it.key();
            if (result.contains(name))
                continue;
            if (it.value()->hasAttribute(QStringLiteral("hidden"))) {
                if (flags & WithHidden)
                    result.append(name);
            } else if ((flags & WithVisible) && name != commonConfigurationName()
                       && propertyValue(solution, m_platform, name) == platformName()) {
                result.append(name);
            }
        }
    }
    std::sort(result.begin(), result.end());
    if (result.isEmpty())
        result.append(commonConfigurationName());
    return result;
}

QStringList ProjectSystem::batchBuildConfigurations(ProjectElement *node, const QString &configuration) const
{
    const QStringList entries = splitPlain(propertyValue(node, m_batchBuild, configuration));
    QStringList candidates = configurationNames(node, WithVisible);
    if (candidates == QStringList{commonConfigurationName()})
        candidates = configurationNames(node, WithVisible | WithCommon);
    QStringList result;
    for (const QString &entry : entries) {
        if (entry.contains(QLatin1Char('*'))) {
            for (const QString &candidate : std::as_const(candidates))
                if (matchesAnyWildcard(candidate, {entry}))
                    result.append(candidate);
        } else {
            for (const QString &candidate : std::as_const(candidates)) {
                if (candidate.compare(entry, Qt::CaseInsensitive) == 0) {
                    result.append(candidate);
                    break;
                }
            }
        }
    }
    return result;
}

QStringList ProjectSystem::inheritedConfigurations(ProjectElement *solution, const QString &configuration) const
{
    return solution ? solution->inheritedConfigurations().value(configuration) : QStringList();
}

QStringList ProjectSystem::solutionList(ProjectElement *node, const QString &configuration) const
{
    return inheritedConfigurations(solutionOf(node), configuration);
}

void ProjectSystem::rebuildInheritedConfigurations(ProjectElement *solution)
{
    if (!solution)
        return;
    QMap<QString, QStringList> &table = solution->inheritedConfigurations();
    table.clear();
    const QString key = QStringLiteral("inherited_configurations");
    const QMap<QString, ProjectElement *> &index = solution->configurationIndex();
    for (auto it = index.constBegin(); it != index.constEnd(); ++it)
        if (it.value()->hasAttribute(key))
            table.insert(it.key(), splitPlain(it.value()->attribute(key)));
}

void ProjectSystem::setInheritedConfigurations(ProjectElement *node, const QString &configuration,
                                               const QStringList &list)
{
    ProjectElement *solution = solutionOf(node);
    if (!solution || list == solutionList(node, configuration))
        return;
    ProjectElement *element = solution->findConfiguration(configuration);
    if (!element)
        element = newConfigurationElement(solution, configuration);
    element->setAttribute(QStringLiteral("inherited_configurations"), list.join(QLatin1Char(';')));
    rebuildInheritedConfigurations(solution);
    emit configurationsChanged(solution);
}

bool ProjectSystem::renameConfiguration(ProjectElement *solution, const QString &oldName, const QString &newName)
{
    if (!solution || oldName == newName || oldName == commonConfigurationName() || solution->findConfiguration(newName))
        return false;
    ProjectElement *element = solution->findConfiguration(oldName);
    if (!element)
        return false;
    solution->setModified(true);
    const QString key = QStringLiteral("inherited_configurations");
    for (ProjectElement *configuration : solution->configurationIndex()) {
        if (!configuration->hasAttribute(key))
            continue;
        QStringList names = splitPlain(configuration->attribute(key));
        if (!names.contains(oldName))
            continue;
        names.replaceInStrings(QRegularExpression(QStringLiteral("^%1$").arg(QRegularExpression::escape(oldName))),
                               newName);
        configuration->setAttribute(key, names.join(QLatin1Char(';')));
    }
    solution->rekeyConfiguration(oldName, newName);
    element->setName(newName);
    rebuildInheritedConfigurations(solution);
    return true;
}

QString ProjectSystem::nodePlatform(ProjectElement *node) const
{
    return node ? propertyValue(node, m_platform, commonConfigurationName()) : QStringLiteral("MSP430");
}

// ---- Project dependencies

QList<ProjectElement *> ProjectSystem::projectDependencies(ProjectElement *project, const QString &configuration)
{
    QList<ProjectElement *> result;
    if (!project)
        return result;
    const PropertyClass *dependencies = catalogueClass(QStringLiteral("project_dependencies"));
    for (const QString &name : splitEscapedList(propertyValue(project, dependencies, configuration), false))
        if (ProjectElement *found = findProject(project, name))
            result.append(found);
    return result;
}

QList<ProjectElement *> ProjectSystem::dependencyClosure(ProjectElement *project, const QString &configuration)
{
    QList<ProjectElement *> result;
    std::function<void(ProjectElement *)> visit = [&](ProjectElement *node) {
        if (!node || result.contains(node))
            return;
        result.append(node);
        for (ProjectElement *dependency : projectDependencies(node, configuration))
            visit(dependency);
    };
    visit(project);
    return result;
}

// ---- Property groups

PropertyValueGroupClass *ProjectSystem::propertyGroupEntry(ProjectElement *node, const QString &configuration,
                                                           const QString &name)
{
    PropertyValueGroupFile *file =
        m_groups->loadPropertyGroups(expandedPropertyValue(node, m_propertyGroupsFile, configuration));
    return file ? file->findClass(name) : nullptr;
}

QString ProjectSystem::groupPropertyValue(ProjectElement *node, const QString &configuration,
                                          PropertyValueGroupClass *group)
{
    return group ? PropertyValueGroupValue(group, node, configuration).value() : QString();
}

void ProjectSystem::setGroupPropertyValue(ProjectElement *node, const QString &configuration,
                                          PropertyValueGroupClass *group, const QString &value)
{
    if (group)
        PropertyValueGroupValue(group, node, configuration).setValue(value);
}

void ProjectSystem::projectPackageDependencies(ProjectElement *project, QStringList &list)
{
    if (!project)
        return;
    for (const QString &entry : splitPlain(propertyValue(project, m_packageDependencies, commonConfigurationName())))
        if (!list.contains(entry))
            list.append(entry);
    QString path = propertyValue(project, m_propertyGroupsFile, commonConfigurationName());
    if (MacroSystem *macros = macroSystem())
        path = macros->expandGlobalMacros(path);
    if (PropertyValueGroupFile *file = m_groups->loadPropertyGroups(path))
        file->addPackages(project, commonConfigurationName(), list);
}

void ProjectSystem::collectPackageDependencies(ProjectElement *node, QStringList &list)
{
    for (ProjectElement *child = firstChild(node); child; child = child->nextElement()) {
        if (child->isKind(ProjectElement::Project))
            projectPackageDependencies(child, list);
        else if (child->isKind(ProjectElement::Solution))
            collectPackageDependencies(child, list);
    }
}

void ProjectSystem::checkPackageDependencies()
{
    QStringList list;
    collectPackageDependencies(m_root, list);
    if (!list.isEmpty())
        emit solutionPackageDependencies(list);
}

// ---- Build macros

MacroMap ProjectSystem::stepMacroValues(ProjectElement *node, const QString &configuration)
{
    if (!m_stepMacros.kept())
        return macroValues(node, configuration);
    if (const MacroMap *table = m_stepMacros.find(node, configuration))
        return *table;
    const MacroMap table = macroValues(node, configuration);
    m_stepMacros.keep(node, configuration, table);
    return table;
}

MacroMap ProjectSystem::macroValues(ProjectElement *node, const QString &configuration)
{
    MacroMap table;
    MacroSystem *macros = macroSystem();
    auto expandHere = [&](const QString &text) {
        return macros ? macros->expandMacros(text, table, true, true) : MacroSystem::expandLocalMacros(text, table);
    };
    if (node) {
        for (const QString &entry : splitEscapedList(expandGlobalMacros(propertyValue(node, m_macros, configuration)), false)) {
            const qsizetype equals = entry.indexOf(QLatin1Char('='));
            if (equals < 0)
                table.insert(entry, QString());
            else
                table.insert(entry.left(equals), entry.mid(equals + 1));
        }
        table.insert(QStringLiteral("ProjectNodeName"), node->displayName());
        if (ProjectElement *folder = parentFolder(node))
            table.insert(QStringLiteral("FolderName"), folder->displayName());
        if (ProjectElement *project = projectOf(node)) {
            table.insert(QStringLiteral("ProjectDir"), elementBaseDirectory(project));
            table.insert(QStringLiteral("ProjectName"), project->displayName());
        }
        if (ProjectElement *solution = solutionOf(node)) {
            table.insert(QStringLiteral("SolutionDir"), elementDirPath(solution, configuration, true));
            table.insert(QStringLiteral("SolutionName"), elementBaseName(solution, configuration, false));
            table.insert(QStringLiteral("SolutionFileName"), elementLeafName(solution, configuration));
            table.insert(QStringLiteral("SolutionPath"), elementAbsFilePath(solution, configuration));
            table.insert(QStringLiteral("SolutionExt"), elementExtension(solution, configuration, true));
        }
        if (node->isKind(ProjectElement::File) || node->isKind(ProjectElement::Folder)) {
            table.insert(QStringLiteral("InputDir"), elementDirPath(node, configuration, false));
            table.insert(QStringLiteral("InputName"), elementBaseName(node, configuration, true));
            table.insert(QStringLiteral("InputFileName"), elementLeafName(node, configuration));
            table.insert(QStringLiteral("InputExt"), elementExtension(node, configuration, false));
            table.insert(QStringLiteral("InputPath"), elementAbsFilePath(node, configuration));
            table.insert(QStringLiteral("RelInputPath"), expandedFileName(node, configuration));
        }
    }
    table.insert(QStringLiteral("Configuration"), configuration);
    table.insert(QStringLiteral("OBJ"), objectFileExtension());
    table.insert(QStringLiteral("EXE"), executableFileExtension());
    table.insert(QStringLiteral("LIB"), libraryFileExtension());
    table.insert(QStringLiteral("PackageExt"), QStringLiteral("kxq"));
    if (node) {
        const QString path = expandGlobalMacros(propertyValue(node, m_propertyGroupsFile, configuration));
        if (!path.isEmpty() && path != QLatin1String("None"))
            if (PropertyValueGroupFile *file = m_groups->loadPropertyGroups(path))
                file->addMacros(node, configuration, table);
    }
    QString intDir = expandHere(propertyValue(node, m_intermediateDirectory, configuration));
    table.insert(QStringLiteral("IntDir"), intDir.isEmpty() ? QStringLiteral(".") : intDir);
    const QString rootOutDir = expandHere(propertyValue(node, m_rootOutputDirectory, configuration));
    table.insert(QStringLiteral("RootOutDir"), rootOutDir);
    QString outDir = expandHere(propertyValue(node, m_outputDirectory, configuration));
    if (outDir.isEmpty())
        outDir = QStringLiteral(".");
    table.insert(QStringLiteral("OutDir"), outDir);
    QString relative;
    if (!rootOutDir.isEmpty() && relativePath(outDir, rootOutDir, relative))
        table.insert(QStringLiteral("RootRelativeOutDir"), relative);
    table.insert(QStringLiteral("ToolChainDir"), expandHere(propertyValue(node, m_toolchainDirectory, configuration)));
    return table;
}

// ---- The values of a node

PropertyValueList *ProjectSystem::propertyValues(ProjectElement *node, const QString &configuration)
{
    PropertyValueList *list = isDynamicFolder(parentElement(node)) ? new PropertyValueList(true)
                                                                    : propertyClasses(node, configuration);
    auto add = [list](PropertyValue *value) {
        if (!list->appendUnique(value))
            delete value;
    };
    auto dateText = [&](bool created) {
        node->updateLocation(configuration);
        node->location().refresh();
        return formatDateTime(created ? node->location().created() : node->location().lastModified());
    };
    if (!node)
        return list;
    switch (node->elementKind()) {
    case ProjectElement::File:
        node->updateLocation(configuration);
        add(new SimplePropertyValue(catalogueClass(QStringLiteral("full_path")), node->location().path()));
        add(new SimplePropertyValue(catalogueClass(QStringLiteral("file_name")), node->fileNameAttribute()));
        add(new SimplePropertyValue(catalogueClass(QStringLiteral("date_created")), dateText(true)));
        add(new SimplePropertyValue(catalogueClass(QStringLiteral("date_modified")), dateText(false)));
        break;
    case ProjectElement::Folder:
        if (!isDynamicFolder(node)) {
            add(new ProjectPropertyValue(m_folderFilter, commonConfigurationName(), node));
        } else if (!isDynamicFolder(parentElement(node))) {
            for (PropertyClass *propertyClass : {m_dynamicPath, m_dynamicFilter, m_dynamicRecurse, m_dynamicExclude})
                add(new DynamicFolderPropertyValue(propertyClass, node));
        }
        break;
    case ProjectElement::Project: {
        add(new ProjectPropertyValue(m_projectType, configuration, node));
        add(new ProjectDirectoryProjectPropertyValue(m_projectDirectory, configuration, node));
        add(new SimplePropertyValue(m_fullProjectDirectory, node->baseDirectory()));
        add(new ProjectMacrosProjectPropertyValue(m_macros, configuration, node));
        for (const char *key : {"project_dependencies", "project_can_build_in_parallel", "package_dependencies",
                                "batch_build_configurations", "project_inhibit_indexing"})
            add(new ProjectPropertyValue(catalogueClass(QString::fromUtf8(key)), configuration, node));
        break;
    }
    case ProjectElement::Solution:
        node->updateLocation(configuration);
        add(new SimplePropertyValue(catalogueClass(QStringLiteral("name")), node->location().path()));
        add(new SimplePropertyValue(catalogueClass(QStringLiteral("date_created")), dateText(true)));
        add(new SimplePropertyValue(catalogueClass(QStringLiteral("date_modified")), dateText(false)));
        add(new ProjectMacrosProjectPropertyValue(m_macros, configuration, node));
        add(new ProjectPropertyValue(catalogueClass(QStringLiteral("project_inhibit_indexing")), configuration, node));
        add(new ProjectPropertyValue(m_batchBuild, configuration, node));
        break;
    default:
        break;
    }
    return list;
}

QString ProjectSystem::fileEncoding(ProjectElement *node) const
{
    const PropertyClass *codec = node ? catalogueClass(QStringLiteral("file_codec")) : nullptr;
    return codec ? propertyValue(node, codec, QStringLiteral("Common")) : QString();
}
