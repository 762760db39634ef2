// The model part of the project system: the open solution's tree and its edits and queries,
// property resolution along nodes and configurations with the undo records of changes, the
// configuration lists, the property catalogue, the property groups and the memory maps of
// nodes. It holds that state; the flavour's virtual operations (the macro table, the listed
// classes, the platform, ...) and the signals it reaches through the project system it
// belongs to.
#pragma once

#include "core/FilePath.h"
#include "project/model/StepMacroTables.h"
#include "properties/MacroSystem.h"
#include "properties/PropertyValueList.h"

#include <QDateTime>
#include <QHash>
#include <QList>
#include <QMap>
#include <QString>
#include <QStringList>
#include <memory>
#include <vector>

class AddressRangeList;
class MacroPropertyClass;
class MemoryMap;
class ProjectElement;
class ProjectSystem;
class PropertyClass;
class PropertyGroupCache;
class PropertyValueGroupClass;
class PropertyValueOriginList;

// Undo record of one property change.
struct ProjectPropertyChange {
    ProjectElement *node = nullptr;
    const PropertyClass *property = nullptr;
    QString configuration;
    QDateTime time;
    QString oldValue;  // null when nothing was stored
    bool nodeModified = false;
    bool configurationModified = false;
};

class ProjectModel {
public:
    ProjectModel(ProjectSystem &system, const QString &projectTemplatesFile);
    ~ProjectModel();
    ProjectModel(const ProjectModel &) = delete;
    ProjectModel &operator=(const ProjectModel &) = delete;

    // ---- The project system's own forms; its virtual operations of the same names call these.
    QString nodeDirectory(ProjectElement *node);
    QString projectTemplateFiles() const;
    PropertyValueList *propertyClasses(ProjectElement *node, const QString &configuration);
    QList<ProjectElement *> projectDependencies(ProjectElement *project, const QString &configuration);
    bool isExcludedFromBuild(ProjectElement *node, const QString &configuration);
    MemoryMap *memoryMap(ProjectElement *node, const QString &configuration);

    // ---- The open solution.
    ProjectElement *root() const { return m_root; }
    // Takes ownership; a different tree still open is closed through the project system.
    void setRoot(ProjectElement *solution);
    // Forgets the undo records and the property groups and deletes the tree.
    void closeSolution();

    // ---- Tree structure.
    void appendElement(ProjectElement *parent, ProjectElement *node);
    void removeChildElement(ProjectElement *parent, ProjectElement *node);
    void removeElement(ProjectElement *node, bool deleteIt);
    void removeConfigurationElements(ProjectElement *node, const QString &name);
    ProjectElement *copyElementTree(const ProjectElement *node);
    ProjectElement *newConfigurationElement(ProjectElement *node, const QString &name);
    ProjectElement *ensureFolder(ProjectElement *node, const QString &name, const QString &filter);
    void renameElement(ProjectElement *node, const QString &name);
    void setItemOfElement(ProjectElement *node, void *item);
    void *itemOfElement(ProjectElement *node) const;
    QString elementAttribute(ProjectElement *node, const QString &name) const;
    QStringList elementAttributeNames(ProjectElement *node) const;
    bool elementHasAttribute(ProjectElement *node, const QString &name) const;
    void setElementAttribute(ProjectElement *node, const QString &name, const QString &value);
    bool elementMatchesPath(ProjectElement *node, const FilePath &path, const QString &configuration);
    QMap<QString, ProjectElement *> configurationIndex(ProjectElement *node) const;
    ProjectElement *findConfiguration(ProjectElement *node, const QString &name) const;

    // ---- Navigation and tests.
    ProjectElement *firstChild(ProjectElement *node) const;
    ProjectElement *nextElement(ProjectElement *node) const;
    ProjectElement *parentElement(ProjectElement *node) const;
    ProjectElement *parentFolder(ProjectElement *node) const;
    ProjectElement *projectOf(ProjectElement *node) const;
    ProjectElement *solutionOf(ProjectElement *node) const;
    bool isDynamicFolder(ProjectElement *node) const;
    bool hasConfigurations(ProjectElement *node) const;

    // ---- Searches.
    ProjectElement *findElement(ProjectElement *node, const FilePath &path, const QString &configuration);
    ProjectElement *findElementByName(ProjectElement *node, const QString &name);
    ProjectElement *findFileChild(ProjectElement *node, const QString &fileName) const;
    ProjectElement *findFolderChild(ProjectElement *node, const QString &name) const;
    ProjectElement *findProject(ProjectElement *node, const QString &name) const;
    bool containsFile(ProjectElement *node, const QString &configuration, const FilePath &path);
    QString nameForElement(ProjectElement *project) const;

    // ---- Counts and walks.
    int countFiles(ProjectElement *node) const;
    int countProjectChildren(ProjectElement *node) const;
    int countProjects(ProjectElement *first) const;
    int countTopProjects(ProjectElement *first) const;
    bool hasModifiedElements(ProjectElement *node, bool nested) const;
    void clearModified(ProjectElement *node, bool nested);
    void invalidateLocations(ProjectElement *node);
    void clearFolderFileNames(ProjectElement *node);
    QStringList filePaths(ProjectElement *node, const QString &configuration, bool outputs);

    // ---- Location queries.
    FilePath elementFileInfo(ProjectElement *node, const QString &configuration);
    QString elementAbsolutePath(ProjectElement *node, const QString &configuration);
    QString elementAbsFilePath(ProjectElement *node, const QString &configuration);
    QString elementDirPath(ProjectElement *node, const QString &configuration, bool absolute = false);
    QString elementBaseName(ProjectElement *node, const QString &configuration, bool complete = false);
    QString elementExtension(ProjectElement *node, const QString &configuration, bool complete = true);
    QString elementLeafName(ProjectElement *node, const QString &configuration);
    QString expandedFileName(ProjectElement *node, const QString &configuration);
    bool isInBaseDirectory(ProjectElement *node, const QString &configuration);
    QDateTime elementLastModified(ProjectElement *node, const QString &configuration);
    QDateTime elementCreated(ProjectElement *node, const QString &configuration);
    QString elementBaseDirectory(ProjectElement *node);
    QString solutionDirectory();
    QString solutionFilePath();

    // ---- Property values.
    QString propertyValue(ProjectElement *node, const PropertyClass *propertyClass, const QString &configuration,
                          PropertyValueOriginList *trace = nullptr) const;
    QString expandedPropertyValue(ProjectElement *node, const PropertyClass *propertyClass,
                                  const QString &configuration);
    QString expandedPropertyValueWith(ProjectElement *node, const PropertyClass *propertyClass,
                                      const QString &configuration, const MacroMap &extra);
    QString expandMacros(ProjectElement *node, const QString &text, const QString &configuration);
    // Between begin and end (nested), the expansions above make each node's macro table once;
    // forgetting drops the tables made so far (something they are made of changed).
    void beginStepMacroTables() { m_stepMacros.begin(); }
    void endStepMacroTables() { m_stepMacros.end(); }
    void forgetStepMacroTables() { m_stepMacros.forget(); }
    // Grows with every property stored or removed (and every forgetting above).
    unsigned propertyRevision() const { return m_stepMacros.revision(); }
    QString fileEncoding(ProjectElement *node) const;
    void storePropertyValue(ProjectElement *node, const QString &property, const QString &configuration,
                            const QString &value);
    void setPropertyValue(ProjectElement *node, const PropertyClass *propertyClass, const QString &configuration,
                          const QString &value);
    void removeStoredPropertyValue(ProjectElement *node, const QString &property, const QString &configuration);
    void clearPropertyValue(ProjectElement *node, const PropertyClass *propertyClass, const QString &configuration);
    void appendToListProperty(ProjectElement *node, const QString &configuration,
                              const PropertyClass *propertyClass, const QString &text);
    void undoPropertyChanges(const QDateTime &time);
    bool hasPropertyChangesSince(const QDateTime &time) const;
    void clearPropertyChanges() { m_changes.clear(); }
    const QList<ProjectPropertyChange> &propertyChanges() const { return m_changes; }

    // ---- Configurations.
    QStringList configurationNames(ProjectElement *node, int flags) const;
    QStringList batchBuildConfigurations(ProjectElement *node, const QString &configuration) const;
    QStringList inheritedConfigurations(ProjectElement *solution, const QString &configuration) const;
    QStringList solutionList(ProjectElement *node, const QString &configuration) const;
    void rebuildInheritedConfigurations(ProjectElement *solution);
    void setInheritedConfigurations(ProjectElement *node, const QString &configuration, const QStringList &list);
    bool renameConfiguration(ProjectElement *solution, const QString &oldName, const QString &newName);
    // Removes every configuration element of the name at every level below the solution.
    void deleteConfiguration(ProjectElement *solution, const QString &name);
    QString nodePlatform(ProjectElement *node) const;

    // ---- Project dependencies.
    QList<ProjectElement *> dependencyClosure(ProjectElement *project, const QString &configuration);

    // ---- Property groups.
    PropertyGroupCache *propertyGroups() const { return m_groups.get(); }
    PropertyValueGroupClass *propertyGroupEntry(ProjectElement *node, const QString &configuration,
                                                const QString &name);
    QString groupPropertyValue(ProjectElement *node, const QString &configuration, PropertyValueGroupClass *group);
    void setGroupPropertyValue(ProjectElement *node, const QString &configuration, PropertyValueGroupClass *group,
                               const QString &value);
    void collectPackageDependencies(ProjectElement *node, QStringList &list);
    void projectPackageDependencies(ProjectElement *project, QStringList &list);
    void checkPackageDependencies();

    // ---- The property classes (ProjectCatalogue.cpp).
    void registerPropertyClass(PropertyClass *propertyClass);
    PropertyClass *findPropertyClass(const QString &name) const { return m_classMap.value(name); }
    const PropertyClassList &catalogue() const { return m_catalogue; }
    const PropertyClassList &buildMacroClasses() const { return m_macroClasses; }
    PropertyValueList *propertyValues(ProjectElement *node, const QString &configuration);
    PropertyValueList *fileProperties(const FilePath &path) const;
    PropertyClass *adoptCatalogueClass(std::unique_ptr<PropertyClass> owned, bool indexed);
    MacroPropertyClass *defineBuildMacro(const QString &name, const QString &description);
    void defineCommonCatalogue(const QStringList &fileTypes, const QStringList &projectTypes);
    PropertyClass *catalogueClass(const QString &name) const;

    // Catalogue members the tree and the build read by object.
    PropertyClass *folderFilterClass() const { return m_folderFilter; }
    PropertyClass *dynamicPathClass() const { return m_dynamicPath; }
    PropertyClass *dynamicFilterClass() const { return m_dynamicFilter; }
    PropertyClass *dynamicRecurseClass() const { return m_dynamicRecurse; }
    PropertyClass *dynamicExcludeClass() const { return m_dynamicExclude; }
    PropertyClass *platformClass() const { return m_platform; }
    PropertyClass *projectDirectoryClass() const { return m_projectDirectory; }
    PropertyClass *macrosClass() const { return m_macros; }
    PropertyClass *packageDependenciesClass() const { return m_packageDependencies; }
    PropertyClass *batchBuildConfigurationsClass() const { return m_batchBuild; }
    PropertyClass *propertyGroupsFileClass() const { return m_propertyGroupsFile; }
    PropertyClass *executableFileNameClass() const { return m_executableFileName; }
    PropertyClass *libraryFileNameClass() const { return m_libraryFileName; }
    PropertyClass *projectTypeClass() const { return m_projectType; }
    // The directories the macro table of a node names ($(IntDir), $(OutDir), ...).
    PropertyClass *intermediateDirectoryClass() const { return m_intermediateDirectory; }
    PropertyClass *outputDirectoryClass() const { return m_outputDirectory; }
    PropertyClass *rootOutputDirectoryClass() const { return m_rootOutputDirectory; }
    PropertyClass *toolchainDirectoryClass() const { return m_toolchainDirectory; }

    // ---- Memory-map files of a node (ProjectMemoryMaps.cpp).
    bool memoryMapFileName(ProjectElement *node, const QString &configuration, QString &path);
    bool sectionPlacementFileName(ProjectElement *node, const QString &configuration, QString &path);
    bool linkerScriptFileName(ProjectElement *node, const QString &configuration, QString &path);
    MemoryMap *loadMemoryMap(const QString &path, const QString &macros, bool preprocess);
    MemoryMap *projectMemoryMap(ProjectElement *node, const QString &configuration);
    MemoryMap *sectionPlacementMap(ProjectElement *node, const QString &configuration, const QString &path);
    QString writeMemoryMap(ProjectElement *node, const QString &configuration);
    bool projectMemorySegments(ProjectElement *node, const QString &configuration, AddressRangeList &table);
    bool mapFileName(ProjectElement *node, const QString &configuration, const QString &executable, QString &path);
    bool additionalOutputFileName(ProjectElement *node, const QString &configuration, const QString &executable,
                                  QString &path);

private:
    void renameNestedConfigurations(ProjectElement *node, const QString &oldName, const QString &newName);
    MacroMap stepMacroValues(ProjectElement *node, const QString &configuration);
    StepMacroTables m_stepMacros;
    void recordChange(ProjectElement *node, const PropertyClass *propertyClass, const QString &configuration,
                      const QString &oldValue, bool nodeModified);

    ProjectSystem &m_system;

    std::vector<std::unique_ptr<PropertyClass>> m_owned;
    PropertyClassList m_catalogue;
    PropertyClassList m_macroClasses;
    QMap<QString, PropertyClass *> m_classMap;
    QHash<QString, PropertyClass *> m_firstByKey;
    PropertyClass *m_executableFileName = nullptr;
    PropertyClass *m_libraryFileName = nullptr;
    PropertyClass *m_folderFilter = nullptr;
    PropertyClass *m_dynamicPath = nullptr;
    PropertyClass *m_dynamicFilter = nullptr;
    PropertyClass *m_dynamicRecurse = nullptr;
    PropertyClass *m_dynamicExclude = nullptr;
    PropertyClass *m_platform = nullptr;
    PropertyClass *m_projectDirectory = nullptr;
    PropertyClass *m_fullProjectDirectory = nullptr;
    PropertyClass *m_projectType = nullptr;
    PropertyClass *m_macros = nullptr;
    PropertyClass *m_packageDependencies = nullptr;
    PropertyClass *m_batchBuild = nullptr;
    PropertyClass *m_propertyGroupsFile = nullptr;
    PropertyClass *m_intermediateDirectory = nullptr;
    PropertyClass *m_outputDirectory = nullptr;
    PropertyClass *m_rootOutputDirectory = nullptr;
    PropertyClass *m_toolchainDirectory = nullptr;

    ProjectElement *m_root = nullptr;
    QString m_templatesFile;
    QList<ProjectPropertyChange> m_changes;
    bool m_lastConfigurationModified = false;
    std::unique_ptr<PropertyGroupCache> m_groups;
    struct MemoryMapCache;
    struct MemoryMapCacheDeleter {
        void operator()(MemoryMapCache *cache) const;
    };
    std::unique_ptr<MemoryMapCache, MemoryMapCacheDeleter> m_memoryMaps;
};
