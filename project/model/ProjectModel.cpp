// The model part of the project system: tree edits and queries, property resolution through
// nodes, inherited configurations and "Common", undo records, configuration lists and
// property groups.
#include "project/model/ProjectModel.h"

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

QStringList splitModelList(const QString &text)
{
    return text.split(QLatin1Char(';'), Qt::SkipEmptyParts);
}

}  // namespace

ProjectModel::ProjectModel(ProjectSystem &system, const QString &projectTemplatesFile)
    : m_system(system), m_templatesFile(projectTemplatesFile), m_groups(std::make_unique<PropertyGroupCache>())
{
}

ProjectModel::~ProjectModel()
{
    closeSolution();
}

void ProjectModel::registerPropertyClass(PropertyClass *propertyClass)
{
    if (propertyClass)
        m_classMap.insert(propertyClass->name(), propertyClass);
}

QString ProjectModel::projectTemplateFiles() const
{
    MacroSystem *macros = macroSystem();
    return macros ? macros->expandSystemMacros(m_templatesFile) : m_templatesFile;
}

PropertyValueList *ProjectModel::propertyClasses(ProjectElement *, const QString &)
{
    return new PropertyValueList(true);
}

// ---- The open solution

void ProjectModel::setRoot(ProjectElement *solution)
{
    if (m_root && m_root != solution)
        m_system.closeSolution();
    m_root = solution;
    if (solution)
        solution->setSystem(&m_system);
}

void ProjectModel::closeSolution()
{
    clearPropertyChanges();
    m_groups->clear();
    delete m_root;
    m_root = nullptr;
}

// ---- Tree structure

void ProjectModel::appendElement(ProjectElement *parent, ProjectElement *node)
{
    if (parent)
        parent->addChild(node);
}

void ProjectModel::removeChildElement(ProjectElement *parent, ProjectElement *node)
{
    if (parent)
        parent->removeChild(node);
}

void ProjectModel::removeElement(ProjectElement *node, bool deleteIt)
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

void ProjectModel::removeConfigurationElements(ProjectElement *node, const QString &name)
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

ProjectElement *ProjectModel::copyElementTree(const ProjectElement *node)
{
    if (!node)
        return nullptr;
    auto *copy = new ProjectElement(*node);
    for (ProjectElement *child = node->firstChildElement(); child; child = child->nextElement())
        copy->addChild(copyElementTree(child));
    return copy;
}

ProjectElement *ProjectModel::newConfigurationElement(ProjectElement *node, const QString &name)
{
    if (!node)
        return nullptr;
    auto *element = new ProjectElement(QStringLiteral("configuration"));
    element->setName(name);
    node->addChild(element);
    return element;
}

ProjectElement *ProjectModel::ensureFolder(ProjectElement *node, const QString &name, const QString &filter)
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

void ProjectModel::renameElement(ProjectElement *node, const QString &name)
{
    if (node)
        node->setName(name);
}

void ProjectModel::setItemOfElement(ProjectElement *node, void *item)
{
    if (node)
        node->setItem(item);
}

void *ProjectModel::itemOfElement(ProjectElement *node) const
{
    return node ? node->item() : nullptr;
}

QString ProjectModel::elementAttribute(ProjectElement *node, const QString &name) const
{
    return node ? node->attribute(name) : QString();
}

QStringList ProjectModel::elementAttributeNames(ProjectElement *node) const
{
    return node ? node->attributeNames() : QStringList();
}

bool ProjectModel::elementHasAttribute(ProjectElement *node, const QString &name) const
{
    return node && node->hasAttribute(name);
}

void ProjectModel::setElementAttribute(ProjectElement *node, const QString &name, const QString &value)
{
    if (node)
        node->setAttribute(name, value);
}

bool ProjectModel::elementMatchesPath(ProjectElement *node, const FilePath &path, const QString &configuration)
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

QMap<QString, ProjectElement *> ProjectModel::configurationIndex(ProjectElement *node) const
{
    return node ? node->configurationIndex() : QMap<QString, ProjectElement *>();
}

ProjectElement *ProjectModel::findConfiguration(ProjectElement *node, const QString &name) const
{
    return node ? node->findConfiguration(name) : nullptr;
}

// ---- Navigation

ProjectElement *ProjectModel::firstChild(ProjectElement *node) const
{
    return node ? node->firstChildElement() : nullptr;
}

ProjectElement *ProjectModel::nextElement(ProjectElement *node) const
{
    return node ? node->nextElement() : nullptr;
}

ProjectElement *ProjectModel::parentElement(ProjectElement *node) const
{
    return node ? node->parentElement() : nullptr;
}

ProjectElement *ProjectModel::parentFolder(ProjectElement *node) const
{
    ProjectElement *parent = parentElement(node);
    return parent && parent->isKind(ProjectElement::Folder) ? parent : nullptr;
}

ProjectElement *ProjectModel::projectOf(ProjectElement *node) const
{
    for (; node; node = node->parentElement())
        if (node->isKind(ProjectElement::Project))
            return node;
    return nullptr;
}

ProjectElement *ProjectModel::solutionOf(ProjectElement *node) const
{
    for (; node; node = node->parentElement())
        if (node->isKind(ProjectElement::Solution))
            return node;
    return nullptr;
}

bool ProjectModel::isDynamicFolder(ProjectElement *node) const
{
    return node && node->isKind(ProjectElement::Folder) && node->hasAttribute(m_dynamicPath->name());
}

bool ProjectModel::hasConfigurations(ProjectElement *node) const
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

ProjectElement *ProjectModel::findElement(ProjectElement *node, const FilePath &path, const QString &configuration)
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

ProjectElement *ProjectModel::findElementByName(ProjectElement *node, const QString &name)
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

ProjectElement *ProjectModel::findFileChild(ProjectElement *node, const QString &fileName) const
{
    for (ProjectElement *child = firstChild(node); child; child = child->nextElement())
        if (child->isKind(ProjectElement::File) && child->hasAttribute(QStringLiteral("file_name"))
            && child->fileNameAttribute() == fileName)
            return child;
    return nullptr;
}

ProjectElement *ProjectModel::findFolderChild(ProjectElement *node, const QString &name) const
{
    for (ProjectElement *child = firstChild(node); child; child = child->nextElement())
        if (child->isKind(ProjectElement::Folder) && child->displayName() == name)
            return child;
    return nullptr;
}

ProjectElement *ProjectModel::findProject(ProjectElement *node, const QString &name) const
{
    for (ProjectElement *solution = solutionOf(node); solution; solution = solutionOf(solution->parentElement()))
        if (ProjectElement *project = solution->projectIndex().value(name))
            return project;
    return nullptr;
}

bool ProjectModel::containsFile(ProjectElement *node, const QString &configuration, const FilePath &path)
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

QString ProjectModel::nameForElement(ProjectElement *project) const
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

int ProjectModel::countFiles(ProjectElement *node) const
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

int ProjectModel::countProjectChildren(ProjectElement *node) const
{
    int count = 0;
    for (ProjectElement *child = firstChild(node); child; child = child->nextElement())
        count += child->isKind(ProjectElement::Project);
    return count;
}

int ProjectModel::countProjects(ProjectElement *first) const
{
    int count = 0;
    for (ProjectElement *node = first; node; node = node->nextElement())
        count += node->isKind(ProjectElement::Project) + countProjects(node->firstChildElement());
    return count;
}

int ProjectModel::countTopProjects(ProjectElement *first) const
{
    int count = 0;
    for (ProjectElement *node = first; node; node = node->nextElement())
        count += node->isKind(ProjectElement::Project) ? 1 : countTopProjects(node->firstChildElement());
    return count;
}

bool ProjectModel::hasModifiedElements(ProjectElement *node, bool nested) const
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

void ProjectModel::clearModified(ProjectElement *node, bool nested)
{
    if (!node)
        return;
    node->setModified(false);
    for (ProjectElement *child = node->firstChildElement(); child; child = child->nextElement())
        if (nested || !child->isKind(ProjectElement::Solution))
            clearModified(child, nested);
}

void ProjectModel::invalidateLocations(ProjectElement *node)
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
    emit m_system.projectChanged(node);
}

void ProjectModel::clearFolderFileNames(ProjectElement *node)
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

QStringList ProjectModel::filePaths(ProjectElement *node, const QString &configuration, bool outputs)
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

FilePath ProjectModel::elementFileInfo(ProjectElement *node, const QString &configuration)
{
    if (!node)
        return FilePath();
    node->updateLocation(configuration);
    return node->location();
}

QString ProjectModel::elementAbsolutePath(ProjectElement *node, const QString &configuration)
{
    return node ? (node->updateLocation(configuration), node->location().filePath()) : QString();
}

QString ProjectModel::elementAbsFilePath(ProjectElement *node, const QString &configuration)
{
    return node ? node->absoluteFilePath(configuration) : QString();
}

QString ProjectModel::elementDirPath(ProjectElement *node, const QString &configuration, bool absolute)
{
    return node ? (node->updateLocation(configuration), node->location().dirPath(absolute)) : QString();
}

QString ProjectModel::elementBaseName(ProjectElement *node, const QString &configuration, bool complete)
{
    return node ? (node->updateLocation(configuration), node->location().baseName(complete)) : QString();
}

QString ProjectModel::elementExtension(ProjectElement *node, const QString &configuration, bool complete)
{
    return node ? (node->updateLocation(configuration), node->location().extension(complete)) : QString();
}

QString ProjectModel::elementLeafName(ProjectElement *node, const QString &configuration)
{
    return node ? node->leafName(configuration) : QString();
}

QString ProjectModel::expandedFileName(ProjectElement *node, const QString &configuration)
{
    return node ? (node->updateLocation(configuration), node->expandedFileName()) : QString();
}

bool ProjectModel::isInBaseDirectory(ProjectElement *node, const QString &configuration)
{
    return node && (node->updateLocation(configuration), node->isInBaseDirectory());
}

QDateTime ProjectModel::elementLastModified(ProjectElement *node, const QString &configuration)
{
    if (!node)
        return QDateTime();
    node->updateLocation(configuration);
    node->location().refresh();
    return node->location().lastModified();
}

QDateTime ProjectModel::elementCreated(ProjectElement *node, const QString &configuration)
{
    if (!node)
        return QDateTime();
    node->updateLocation(configuration);
    node->location().refresh();
    return node->location().created();
}

QString ProjectModel::elementBaseDirectory(ProjectElement *node)
{
    return node ? node->baseDirectory() : QString();
}

QString ProjectModel::solutionDirectory()
{
    if (!m_root)
        return QString();
    m_root->updateLocation(commonConfigurationName());
    return m_root->location().isEmpty() ? QString() : m_root->location().dirPath(true);
}

QString ProjectModel::solutionFilePath()
{
    if (!m_root)
        return QString();
    m_root->updateLocation(commonConfigurationName());
    return m_root->location().filePath();
}

QString ProjectModel::nodeDirectory(ProjectElement *node)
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
        if (ProjectElement *project = projectOf(node))
            return m_system.nodeDirectory(project);
        // Outside any project, file names resolve against the outermost solution.
        ProjectElement *root = nullptr;
        for (ProjectElement *up = node->parentElement(); up; up = up->parentElement())
            if (up->isKind(ProjectElement::Solution))
                root = up;
        return root ? m_system.nodeDirectory(root) : QString();
    }
    default:
        return QString();
    }
}

// ---- Property values

QString ProjectModel::propertyValue(ProjectElement *node, const PropertyClass *propertyClass,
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

QString ProjectModel::expandMacros(ProjectElement *node, const QString &text, const QString &configuration)
{
    if (!text.contains(QLatin1Char('$')))
        return text;
    const MacroMap table = stepMacroValues(node, configuration);
    if (MacroSystem *macros = macroSystem())
        return macros->expandMacros(text, table, true, true);
    return MacroSystem::expandLocalMacros(text, table);
}

QString ProjectModel::expandedPropertyValue(ProjectElement *node, const PropertyClass *propertyClass,
                                             const QString &configuration)
{
    return expandMacros(node, propertyValue(node, propertyClass, configuration), configuration);
}

QString ProjectModel::expandedPropertyValueWith(ProjectElement *node, const PropertyClass *propertyClass,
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

MacroMap ProjectModel::stepMacroValues(ProjectElement *node, const QString &configuration)
{
    if (!m_stepMacros.kept())
        return m_system.macroValues(node, configuration);
    if (const MacroMap *table = m_stepMacros.find(node, configuration))
        return *table;
    const MacroMap table = m_system.macroValues(node, configuration);
    m_stepMacros.keep(node, configuration, table);
    return table;
}

void ProjectModel::storePropertyValue(ProjectElement *node, const QString &property, const QString &configuration,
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

void ProjectModel::recordChange(ProjectElement *node, const PropertyClass *propertyClass,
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
    emit m_system.propertyChanged(propertyClass);
}

static QString storedValue(ProjectElement *node, const QString &property, const QString &configuration)
{
    const ProjectElement *element = node ? node->findConfiguration(configuration) : nullptr;
    if (!element || !element->hasAttribute(property))
        return QString();
    return element->attribute(property);
}

void ProjectModel::setPropertyValue(ProjectElement *node, const PropertyClass *propertyClass,
                                     const QString &configuration, const QString &value)
{
    if (!node || !propertyClass)
        return;
    const QString old = storedValue(node, propertyClass->name(), configuration);
    const bool nodeModified = node->isModified();
    storePropertyValue(node, propertyClass->name(), configuration, value);
    recordChange(node, propertyClass, configuration, old, nodeModified);
}

void ProjectModel::removeStoredPropertyValue(ProjectElement *node, const QString &property,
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
            emit m_system.configurationsChanged(node);
        }
    }
}

void ProjectModel::clearPropertyValue(ProjectElement *node, const PropertyClass *propertyClass,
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

void ProjectModel::appendToListProperty(ProjectElement *node, const QString &configuration,
                                         const PropertyClass *propertyClass, const QString &text)
{
    if (!node || !propertyClass)
        return;
    const QString stored = storedValue(node, propertyClass->name(), configuration);
    setPropertyValue(node, propertyClass, configuration,
                     stored.isEmpty() ? text : stored + QLatin1Char(';') + text);
}

void ProjectModel::undoPropertyChanges(const QDateTime &time)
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
        emit m_system.propertyChanged(change.property);
    }
}

bool ProjectModel::hasPropertyChangesSince(const QDateTime &time) const
{
    return !m_changes.isEmpty() && !(m_changes.first().time < time);
}

// ---- Configurations

QStringList ProjectModel::configurationNames(ProjectElement *node, int flags) const
{
    QStringList result;
    if (flags & ProjectSystem::WithCommon)
        result.append(commonConfigurationName());
    ProjectElement *start = node ? solutionOf(node) : m_root;
    for (ProjectElement *solution = start; solution; solution = solutionOf(solution->parentElement())) {
        const QMap<QString, ProjectElement *> &index = solution->configurationIndex();
        for (auto it = index.constBegin(); it != index.constEnd(); ++it) {
            const QString &name = it.key();
            if (result.contains(name))
                continue;
            if (it.value()->hasAttribute(QStringLiteral("hidden"))) {
                if (flags & ProjectSystem::WithHidden)
                    result.append(name);
            } else if ((flags & ProjectSystem::WithVisible) && name != commonConfigurationName()
                       && propertyValue(solution, m_platform, name) == m_system.platformName()) {
                result.append(name);
            }
        }
    }
    std::sort(result.begin(), result.end());
    if (result.isEmpty())
        result.append(commonConfigurationName());
    return result;
}

QStringList ProjectModel::batchBuildConfigurations(ProjectElement *node, const QString &configuration) const
{
    const QStringList entries = splitModelList(propertyValue(node, m_batchBuild, configuration));
    QStringList candidates = configurationNames(node, ProjectSystem::WithVisible);
    if (candidates == QStringList{commonConfigurationName()})
        candidates = configurationNames(node, ProjectSystem::WithVisible | ProjectSystem::WithCommon);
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

QStringList ProjectModel::inheritedConfigurations(ProjectElement *solution, const QString &configuration) const
{
    return solution ? solution->inheritedConfigurations().value(configuration) : QStringList();
}

QStringList ProjectModel::solutionList(ProjectElement *node, const QString &configuration) const
{
    return inheritedConfigurations(solutionOf(node), configuration);
}

void ProjectModel::rebuildInheritedConfigurations(ProjectElement *solution)
{
    if (!solution)
        return;
    QMap<QString, QStringList> &table = solution->inheritedConfigurations();
    table.clear();
    const QString key = QStringLiteral("inherited_configurations");
    const QMap<QString, ProjectElement *> &index = solution->configurationIndex();
    for (auto it = index.constBegin(); it != index.constEnd(); ++it)
        if (it.value()->hasAttribute(key))
            table.insert(it.key(), splitModelList(it.value()->attribute(key)));
}

void ProjectModel::setInheritedConfigurations(ProjectElement *node, const QString &configuration,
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
    emit m_system.configurationsChanged(solution);
}

bool ProjectModel::renameConfiguration(ProjectElement *solution, const QString &oldName, const QString &newName)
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
        QStringList names = splitModelList(configuration->attribute(key));
        if (!names.contains(oldName))
            continue;
        names.replaceInStrings(QRegularExpression(QStringLiteral("^%1$").arg(QRegularExpression::escape(oldName))),
                               newName);
        configuration->setAttribute(key, names.join(QLatin1Char(';')));
    }
    solution->rekeyConfiguration(oldName, newName);
    element->setName(newName);
    // The settings that projects, folders and files keep under the old name go with it, or
    // the next build would silently lose them.
    renameNestedConfigurations(solution, oldName, newName);
    rebuildInheritedConfigurations(solution);
    return true;
}

void ProjectModel::renameNestedConfigurations(ProjectElement *node, const QString &oldName, const QString &newName)
{
    for (ProjectElement *child = node->firstChildElement(); child; child = child->nextElement()) {
        if (child->isKind(ProjectElement::Configuration))
            continue;
        if (ProjectElement *settings = child->findConfiguration(oldName); settings && !child->findConfiguration(newName)) {
            child->rekeyConfiguration(oldName, newName);
            settings->setName(newName);
            child->setModified(true);
        }
        renameNestedConfigurations(child, oldName, newName);
    }
}

void ProjectModel::deleteConfiguration(ProjectElement *solution, const QString &name)
{
    if (!solution || name.isEmpty() || name == commonConfigurationName())
        return;
    solution->setModified(true);
    removeConfigurationElements(solution, name);
    rebuildInheritedConfigurations(solution);
}

QString ProjectModel::nodePlatform(ProjectElement *node) const
{
    return node ? propertyValue(node, m_platform, commonConfigurationName()) : QStringLiteral("MSP430");
}

// ---- Project dependencies

QList<ProjectElement *> ProjectModel::projectDependencies(ProjectElement *project, const QString &configuration)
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

QList<ProjectElement *> ProjectModel::dependencyClosure(ProjectElement *project, const QString &configuration)
{
    QList<ProjectElement *> result;
    std::function<void(ProjectElement *)> visit = [&](ProjectElement *node) {
        if (!node || result.contains(node))
            return;
        result.append(node);
        for (ProjectElement *dependency : m_system.projectDependencies(node, configuration))
            visit(dependency);
    };
    visit(project);
    return result;
}

// ---- Property groups

PropertyValueGroupClass *ProjectModel::propertyGroupEntry(ProjectElement *node, const QString &configuration,
                                                           const QString &name)
{
    PropertyValueGroupFile *file =
        m_groups->loadPropertyGroups(expandedPropertyValue(node, m_propertyGroupsFile, configuration));
    return file ? file->findClass(name) : nullptr;
}

QString ProjectModel::groupPropertyValue(ProjectElement *node, const QString &configuration,
                                          PropertyValueGroupClass *group)
{
    return group ? PropertyValueGroupValue(group, node, configuration).value() : QString();
}

void ProjectModel::setGroupPropertyValue(ProjectElement *node, const QString &configuration,
                                          PropertyValueGroupClass *group, const QString &value)
{
    if (group)
        PropertyValueGroupValue(group, node, configuration).setValue(value);
}

void ProjectModel::projectPackageDependencies(ProjectElement *project, QStringList &list)
{
    if (!project)
        return;
    for (const QString &entry : splitModelList(propertyValue(project, m_packageDependencies, commonConfigurationName())))
        if (!list.contains(entry))
            list.append(entry);
    QString path = propertyValue(project, m_propertyGroupsFile, commonConfigurationName());
    if (MacroSystem *macros = macroSystem())
        path = macros->expandGlobalMacros(path);
    if (PropertyValueGroupFile *file = m_groups->loadPropertyGroups(path))
        file->addPackages(project, commonConfigurationName(), list);
}

void ProjectModel::collectPackageDependencies(ProjectElement *node, QStringList &list)
{
    for (ProjectElement *child = firstChild(node); child; child = child->nextElement()) {
        if (child->isKind(ProjectElement::Project))
            projectPackageDependencies(child, list);
        else if (child->isKind(ProjectElement::Solution))
            collectPackageDependencies(child, list);
    }
}

void ProjectModel::checkPackageDependencies()
{
    QStringList list;
    collectPackageDependencies(m_root, list);
    if (!list.isEmpty())
        emit m_system.solutionPackageDependencies(list);
}

// ---- The values of a node

namespace {

QString fileDateText(const FilePath &file, bool created)
{
    file.refresh();
    return formatDateTime(created ? file.created() : file.lastModified());
}

} // namespace

PropertyValueList *ProjectModel::fileProperties(const FilePath &path) const
{
    auto *list = new PropertyValueList(true);
    auto add = [list](PropertyValue *value) {
        if (!list->appendUnique(value))
            delete value;
    };
    add(new SimplePropertyValue(catalogueClass(QStringLiteral("full_path")), path.path()));
    add(new SimplePropertyValue(catalogueClass(QStringLiteral("date_created")), fileDateText(path, true)));
    add(new SimplePropertyValue(catalogueClass(QStringLiteral("date_modified")), fileDateText(path, false)));
    return list;
}

PropertyValueList *ProjectModel::propertyValues(ProjectElement *node, const QString &configuration)
{
    PropertyValueList *list = isDynamicFolder(parentElement(node)) ? new PropertyValueList(true)
                                                                    : m_system.propertyClasses(node, configuration);
    auto add = [list](PropertyValue *value) {
        if (!list->appendUnique(value))
            delete value;
    };
    auto dateText = [&](bool created) {
        node->updateLocation(configuration);
        return fileDateText(node->location(), created);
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

QString ProjectModel::fileEncoding(ProjectElement *node) const
{
    const PropertyClass *codec = node ? catalogueClass(QStringLiteral("file_codec")) : nullptr;
    return codec ? propertyValue(node, codec, QStringLiteral("Common")) : QString();
}
