// The one object through which every program reaches the open solution: the tree, property
// resolution along nodes and configurations, undo of property changes and build macros. It is
// a façade over its parts: the solution files (SolutionFiles) and the build (ProjectBuild) hold
// their own state and bodies and reach the tree and the flavour's virtual operations through
// it; its operations of those topics forward to them. The model (tree, property values,
// catalogue, memory maps) is still its own.
#pragma once

#include "project/build/BuildKind.h"
#include "project/build/ProjectBuild.h"
#include "project/model/ProjectElement.h"
#include "project/model/StepMacroTables.h"
#include "project/solution/SolutionFiles.h"
#include "properties/MacroSystem.h"
#include "properties/PropertyValueList.h"

#include <QDateTime>
#include <QHash>
#include <QObject>
#include <memory>
#include <vector>

class AddressRangeList;
class Builder;
struct BuildRequest;
class BuildStepList;
class Idler;
class MemoryMap;
class MacroPropertyClass;
class PropertyClass;
class PropertyGroupCache;
class PropertyValueGroupClass;
class ProjectFileNotFoundErrorHandler;
class ProjectFileSaveErrorHandler;
class ProjectLoadProgressInterface;
class TemplateNotFoundErrorHandler;
class ToolchainInterface;
class XMLDocument;

// The file types and project types of the standard build, in the order the editors offer them.
QStringList standardFileTypes();
QStringList standardProjectTypes();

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

class ProjectSystem : public QObject {
    Q_OBJECT

public:
    // Flags of configurationNames.
    enum ConfigurationListFlag { WithCommon = 1, WithHidden = 2, WithVisible = 4 };

    // The file types and project types become the enumerates of "file_type" and "project_type".
    ProjectSystem(const QStringList &fileTypes, const QStringList &projectTypes, const QString &projectTemplatesFile,
                  QObject *parent = nullptr);
    // With the standard file and project types.
    explicit ProjectSystem(const QString &projectTemplatesFile = QString(), QObject *parent = nullptr);
    ~ProjectSystem() override;

    // ---- Solution files (opening, reading, writing, change detection): the solution part
    // (SolutionFiles) holds them.
    // Opens a solution file as the open solution: reads it and its imports, expands templated
    // projects, maps the names and fills the dynamic folders. Throws SolutionLoadError; after a
    // throw no solution is open.
    void expandTemplatedProjects(const QString &path, ProjectFileNotFoundErrorHandler *notFound,
                                 TemplateNotFoundErrorHandler *chooser, ProjectLoadProgressInterface *progress)
    {
        m_solution.expandTemplatedProjects(path, notFound, chooser, progress);
    }
    // Reads one solution file and returns its root (owned by the caller).
    ProjectElement *loadSolution(const QString &baseDirectory, const QString &path,
                                 ProjectFileNotFoundErrorHandler *notFound, ProjectLoadProgressInterface *progress,
                                 const QString &macrosText)
    {
        return m_solution.loadSolution(baseDirectory, path, notFound, progress, macrosText);
    }
    ProjectElement *adoptElement(const QString &baseDirectory, XMLElement *element,
                                 ProjectFileNotFoundErrorHandler *notFound, ProjectLoadProgressInterface *progress)
    {
        return m_solution.adoptElement(baseDirectory, element, notFound, progress);
    }
    XMLElement *elementToXML(XMLDocument *document, ProjectElement *node)
    {
        return m_solution.elementToXML(document, node);
    }
    bool saveSolution(ProjectElement *root) { return m_solution.saveSolution(root); }
    bool saveSolutionCopy(ProjectElement *root, const QString &path) { return m_solution.saveSolutionCopy(root, path); }
    // Throws SolutionSaveError when a modified solution still cannot be written.
    void saveModifiedSolutions(ProjectFileSaveErrorHandler *handler) { m_solution.saveModifiedSolutions(handler); }
    bool solutionFilesChanged() { return m_solution.solutionFilesChanged(); }
    void recordSolutionFileTimes() { m_solution.recordSolutionFileTimes(); }
    virtual ProjectElement *newSolution(const QString &name, const QString &directory)
    {
        return m_solution.newSolution(name, directory);
    }
    virtual ProjectElement *newProject(ProjectElement *parent, const QString &name, const QString &projectDirectory,
                                       const QString &projectType)
    {
        return m_solution.newProject(parent, name, projectDirectory, projectType);
    }
    // Asked before a solution's load command runs; a flavour or the IDE may refuse it (the
    // open then fails). The command is always echoed in the load log first.
    virtual bool approveLoadCommand(const QString & /*solutionPath*/, const QString & /*command*/) { return true; }
    QString openSolutionPath() const { return m_solution.openSolutionPath(); }

    // ---- Imports, templated projects, name maps and dynamic folders.
    ProjectElement *importSolution(ProjectElement *parent, const QString &pathText,
                                   ProjectFileNotFoundErrorHandler *notFound, ProjectLoadProgressInterface *progress)
    {
        return m_solution.importSolution(parent, pathText, notFound, progress);
    }
    void mapProjectInformation(ProjectLoadProgressInterface *progress) { m_solution.mapProjectInformation(progress); }
    const QStringList &projectNames() const { return m_solution.projectNames(); }
    const QStringList &solutionNames() const { return m_solution.solutionNames(); }
    const QMap<QString, ProjectElement *> &solutionMap() const { return m_solution.solutionMap(); }
    void refreshDynamicFolder(ProjectElement *folder) { m_solution.refreshDynamicFolder(folder); }
    void scanDynamicFolder(ProjectElement *folder, const QString &directory, const QString &pathText,
                           const QString &filter, bool recurse, const QStringList &excludes)
    {
        m_solution.scanDynamicFolder(folder, directory, pathText, filter, recurse, excludes);
    }
    ProjectElement *populateDynamicFolder(ProjectElement *node, const QString &filePath)
    {
        return m_solution.populateDynamicFolder(node, filePath);
    }
    bool dynamicFolderSettings(ProjectElement *node, QString &path, QString &filter, bool &recurse,
                               QString &exclude) const
    {
        return m_solution.dynamicFolderSettings(node, path, filter, recurse, exclude);
    }
    void setDynamicFolderSettings(ProjectElement *node, const QString &path, const QString &filter, bool recurse,
                                  const QString &exclude)
    {
        m_solution.setDynamicFolderSettings(node, path, filter, recurse, exclude);
    }
    void removeDynamicFolderSettings(ProjectElement *node) { m_solution.removeDynamicFolderSettings(node); }

    // ---- Virtual interface that the flavours fill in.
    virtual QString nodeDirectory(ProjectElement *node);
    // The attached toolchain's extensions; empty without one.
    virtual QString objectFileExtension() const { return m_build.objectFileExtension(); }
    virtual QString libraryFileExtension() const { return m_build.libraryFileExtension(); }
    virtual QString executableFileExtension() const { return m_build.executableFileExtension(); }
    virtual QString projectTemplatesFile() const;
    virtual MacroMap macroValues(ProjectElement *node, const QString &configuration);
    // The arguments the toolchain compiles the file with that tools want to know (defines,
    // include directories); the standard system adds none.
    virtual void addCompilerArguments(ProjectElement * /*node*/, const QString & /*configuration*/,
                                      QStringList & /*arguments*/)
    {
    }
    virtual QString templateSourcePath(const QString &path) const { return path; }
    virtual void prepareNewProject(ProjectElement *) {}
    virtual QString platformName() const { return QStringLiteral("MSP430"); }
    // The catalogue values shown for a node; the flavours list their own classes. The list is
    // new, deletes its values when done, and belongs to the caller.
    virtual PropertyValueList *propertyClasses(ProjectElement *node, const QString &configuration);

    // ---- The open solution.
    ProjectElement *root() const { return m_root; }
    // Takes ownership; the previous tree must have been closed.
    void setRoot(ProjectElement *solution);
    bool hasSolution() const { return m_root != nullptr; }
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
    bool isImported(ProjectElement *node) const { return node && node->isImported(); }
    QString kindLabel(ProjectElement *node) const { return node ? node->kindLabel() : QString(); }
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
    bool isSolution(ProjectElement *node) const { return node && node->isKind(ProjectElement::Solution); }
    bool isProject(ProjectElement *node) const { return node && node->isKind(ProjectElement::Project); }
    bool isFolder(ProjectElement *node) const { return node && node->isKind(ProjectElement::Folder); }
    bool isFile(ProjectElement *node) const { return node && node->isKind(ProjectElement::File); }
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
    // True when the open solution, or anything below it, has unsaved changes.
    bool isSolutionModified() const { return hasModifiedElements(m_root, true); }
    void clearModified(ProjectElement *node, bool nested);
    void invalidateLocations(ProjectElement *node);
    // Drops the file names that unity builds gave to folders below the node.
    void clearFolderFileNames(ProjectElement *node);
    // The same over the whole solution, for a change of "Environment/Build/Disable Unity Build".
    void forgetUnityFileNames() { clearFolderFileNames(m_root); }
    // Output paths need the build kinds of a flavour; here only source paths are listed.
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
    QString elementDisplayName(ProjectElement *node) const { return node ? node->displayName() : QString(); }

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
    // The "File Encoding" of a file in the configuration "Common"; empty for no node.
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
    QString nodePlatform(ProjectElement *node) const;

    // ---- Project dependencies.
    // The projects named by "project_dependencies" (inherited value); unknown names are skipped.
    virtual QList<ProjectElement *> projectDependencies(ProjectElement *project, const QString &configuration);
    // The project first, then every project it depends on, each once (a cycle ends the walk).
    QList<ProjectElement *> dependencyClosure(ProjectElement *project, const QString &configuration);

    // ---- Building: the build part (ProjectBuild) plans and runs; the argument forms fill in a
    // request (BuildOrchestration.cpp).
    // Builds, rebuilds, cleans or checks the node; builders holds at least `threads` entries.
    // Returns 0 up to date, 1 built, 2 failed, 3 terminated.
    int build(ProjectElement *node, const QString &configuration, int threads, Builder *const *builders,
              Idler *idler, unsigned flags, bool withDependencies, bool batch);
    bool buildSolution(ProjectElement *node, const QString &configuration, int threads, Builder *const *builders,
                       Idler *idler, unsigned flags, bool batch);
    bool buildProject(ProjectElement *node, const QString &configuration, int threads, Builder *const *builders,
                      Idler *idler, unsigned flags, bool batch, const QString &baseConfiguration,
                      bool withDependencies);
    void collectSolutionSteps(ProjectElement *node, const QString &configuration, unsigned flags, bool batch,
                              Builder *firstBuilder, Idler *idler, bool wholeProjects, BuildStepList &steps);
    void collectProjectSteps(ProjectElement *node, const QString &configuration, unsigned flags, bool batch,
                             const QString &baseConfiguration, Builder *firstBuilder, Idler *idler,
                             bool wholeProjects, bool withDependencies, BuildStepList &steps);
    // The same operations over one request, which the argument forms above fill in; build
    // plans with the request's configuration as the base configuration.
    int build(ProjectElement *node, const BuildRequest &request) { return m_build.build(node, request); }
    bool buildSolution(ProjectElement *node, const BuildRequest &request)
    {
        return m_build.buildSolution(node, request);
    }
    bool buildProject(ProjectElement *node, const BuildRequest &request) { return m_build.buildProject(node, request); }
    void collectSolutionSteps(ProjectElement *node, const BuildRequest &request, BuildStepList &steps)
    {
        m_build.collectSolutionSteps(node, request, steps);
    }
    void collectProjectSteps(ProjectElement *node, const BuildRequest &request, BuildStepList &steps)
    {
        m_build.collectProjectSteps(node, request, steps);
    }
    void collectFileSteps(ProjectElement *node, const QString &configuration, unsigned flags, BuildStepList &steps)
    {
        m_build.collectFileSteps(node, configuration, flags, steps);
    }
    QString buildStepMessage(ProjectElement *node, const QString &configuration, unsigned flags)
    {
        return m_build.buildStepMessage(node, configuration, flags);
    }
    bool projectCanBuildInParallel(ProjectElement *project, const QString &configuration)
    {
        return m_build.projectCanBuildInParallel(project, configuration);
    }
    QStringList projectDependencyNames(ProjectElement *project, const QString &configuration, bool storedOnly) const
    {
        return m_build.projectDependencyNames(project, configuration, storedOnly);
    }
    // Dependencies before the projects that need them, each once.
    QList<ProjectElement *> buildOrder(ProjectElement *node, const QString &configuration)
    {
        return m_build.buildOrder(node, configuration);
    }
    bool configurationApplies(ProjectElement *project, const QString &configuration) const
    {
        return m_build.configurationApplies(project, configuration);
    }
    // Runs the steps on up to `threads` builders; true when anything was built.
    bool runBuildSteps(const BuildStepList &steps, int threads, Builder *const *builders, Idler *idler)
    {
        return m_build.runBuildSteps(steps, threads, builders, idler);
    }
    bool runBuildSteps(const BuildStepList &steps, const BuildRequest &request);
    // The thread count for a setting: 0 ("Auto") is the processor count, all clamped to the builders.
    static int buildThreadCount(int setting) { return ProjectBuild::buildThreadCount(setting); }
    bool buildFailed() const { return m_build.failed(); }
    void setBuildFailed(bool failed) { m_build.setFailed(failed); }
    bool buildTerminated() const { return m_build.terminated(); }
    void setBuildTerminated(bool terminated) { m_build.setTerminated(terminated); }
    // What one work step does; the standard project system decides.
    virtual bool generateBuild(ProjectElement *, const QString &, Builder *, Idler *, unsigned) { return false; }
    virtual int countBuildSteps(ProjectElement *, const QString &, unsigned) { return 0; }
    virtual bool isUnityBuildFolder(ProjectElement *, const QString &, unsigned) { return false; }
    // The flavour's compile, assemble, link or archive step for the node, emitted on the builder;
    // by default the attached toolchain's, and a failed step without one.
    // The text of the command lines toolCommand would emit now; false when the toolchain
    // cannot tell (or there is none).
    bool toolCommandText(ProjectElement *node, const QString &configuration, BuildKind kind, const QString &output,
                         const QString &absoluteOutput, const QStringList &inputs, QString &text)
    {
        return m_build.toolCommandText(node, configuration, kind, output, absoluteOutput, inputs, text);
    }
    virtual void toolCommand(ProjectElement *node, const QString &configuration, BuildKind kind,
                             const QString &output, const QString &absoluteOutput, const QStringList &inputs,
                             Builder *builder)
    {
        m_build.toolCommand(node, configuration, kind, output, absoluteOutput, inputs, builder);
    }
    // The same by the kind's number (2 C, 3 C++, 4 assembly, 7 link, 8 archive).
    bool toolCommandText(ProjectElement *node, const QString &configuration, int kind, const QString &output,
                         const QString &absoluteOutput, const QStringList &inputs, QString &text)
    {
        return toolCommandText(node, configuration, buildKindFromNumber(kind), output, absoluteOutput, inputs, text);
    }
    void toolCommand(ProjectElement *node, const QString &configuration, int kind, const QString &output,
                     const QString &absoluteOutput, const QStringList &inputs, Builder *builder)
    {
        toolCommand(node, configuration, buildKindFromNumber(kind), output, absoluteOutput, inputs, builder);
    }
    // The syntax check and the code analysis of one source node, written to the builder; flavours
    // without a checker or analyser answer false and emit nothing.
    virtual bool canCheckSyntax(ProjectElement *, const QString &) { return false; }
    virtual void syntaxCheckCommand(ProjectElement *, const QString &, Builder *) {}
    virtual bool canAnalyzeCode(ProjectElement *, const QString &) { return false; }
    virtual void codeAnalysisCommand(ProjectElement *, const QString &, Builder *) {}
    // The tools of the flavour (not owned); null when the flavour attached none.
    ToolchainInterface *toolchain() const { return m_build.toolchain(); }

    // ---- Property groups.
    PropertyGroupCache *propertyGroups() const { return m_groups.get(); }
    PropertyValueGroupClass *propertyGroupEntry(ProjectElement *node, const QString &configuration,
                                                const QString &name);
    QString groupPropertyValue(ProjectElement *node, const QString &configuration, PropertyValueGroupClass *group);
    void setGroupPropertyValue(ProjectElement *node, const QString &configuration, PropertyValueGroupClass *group,
                               const QString &value);
    void collectPackageDependencies(ProjectElement *node, QStringList &list);
    void projectPackageDependencies(ProjectElement *project, QStringList &list);

    // ---- The property classes.
    void registerPropertyClass(PropertyClass *propertyClass);
    PropertyClass *findPropertyClass(const QString &name) const { return m_classMap.value(name); }
    const PropertyClassList &catalogue() const { return m_catalogue; }
    const PropertyClassList &buildMacroClasses() const { return m_macroClasses; }
    // The values the property windows show for one node; owned by the caller.
    PropertyValueList *propertyValues(ProjectElement *node, const QString &configuration);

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
    // The first catalogue class defined under the key, whether or not the name index holds it.
    PropertyClass *catalogueClass(const QString &name) const;

    // ---- Memory-map files of a node (ProjectMemoryMaps.cpp).
    virtual bool isExcludedFromBuild(ProjectElement *node, const QString &configuration);
    bool memoryMapFileName(ProjectElement *node, const QString &configuration, QString &path);
    bool sectionPlacementFileName(ProjectElement *node, const QString &configuration, QString &path);
    bool linkerScriptFileName(ProjectElement *node, const QString &configuration, QString &path);
    // Cached by cleaned path while the files are unchanged and the macros the same; null
    // (and not cached) when the file cannot be loaded.
    MemoryMap *loadMemoryMap(const QString &path, const QString &macros, bool preprocess);
    MemoryMap *projectMemoryMap(ProjectElement *node, const QString &configuration);
    MemoryMap *sectionPlacementMap(ProjectElement *node, const QString &configuration, const QString &path);
    virtual MemoryMap *memoryMap(ProjectElement *node, const QString &configuration);
    QString writeMemoryMap(ProjectElement *node, const QString &configuration);
    bool projectMemorySegments(ProjectElement *node, const QString &configuration, AddressRangeList &table);
    bool mapFileName(ProjectElement *node, const QString &configuration, const QString &executable, QString &path);
    bool additionalOutputFileName(ProjectElement *node, const QString &configuration, const QString &executable,
                                  QString &path);
protected:
    // A flavour attaches the toolchain object it owns; it must outlive its use by the build.
    void setToolchain(ToolchainInterface *toolchain) { m_build.setToolchain(toolchain); }
    // Takes a class into the catalogue; indexed classes also enter the name index.
    PropertyClass *adoptCatalogueClass(std::unique_ptr<PropertyClass> owned, bool indexed);
    MacroPropertyClass *defineBuildMacro(const QString &name, const QString &description);
    // The shared rows of the catalogue and the 25 build-macro descriptions.
    void defineCommonCatalogue(const QStringList &fileTypes, const QStringList &projectTypes);

public slots:
    void checkPackageDependencies();

signals:
    void solutionLoaded();
    void solutionPackageDependencies(const QStringList &packages);
    void fileSaved(const FilePath &path);
    void configurationsChanged(ProjectElement *solution);
    void projectChanged(ProjectElement *project);
    void propertyChanged(const PropertyClass *propertyClass);

private:
    void recordChange(ProjectElement *node, const PropertyClass *propertyClass, const QString &configuration,
                      const QString &oldValue, bool nodeModified);
    QString projectFromValue(ProjectElement *node, const PropertyClass *propertyClass) const;
    MacroMap stepMacroValues(ProjectElement *node, const QString &configuration);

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
    StepMacroTables m_stepMacros;
    struct MemoryMapCache;
    struct MemoryMapCacheDeleter {
        void operator()(MemoryMapCache *cache) const;
    };
    std::unique_ptr<MemoryMapCache, MemoryMapCacheDeleter> m_memoryMaps;

    // Name maps, the solution reader's state and the reading and writing over them.
    SolutionFiles m_solution{*this};
    // The build state, the attached toolchain and the planner and scheduler over them.
    ProjectBuild m_build{*this};
};

// The run's project system; set once by whoever creates it, null before.
ProjectSystem *projectSystem();
void setProjectSystem(ProjectSystem *system);
