// The one object through which every program reaches the open solution: the tree, property
// resolution along nodes and configurations, undo of property changes and build macros. It is
// a façade over its parts: the model (ProjectModel: tree, property values, catalogue, property
// groups, memory maps), the solution files (SolutionFiles) and the build (ProjectBuild) hold
// their own state and bodies and reach one another and the flavour's virtual operations
// through it; its operations forward to them. The macro table of a node is the flavour's.
#pragma once

#include "project/build/BuildKind.h"
#include "project/build/ProjectBuild.h"
#include "project/model/ProjectElement.h"
#include "project/model/ProjectModel.h"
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
    // The solution written to another file (replaced only once complete); the open one keeps its own.
    bool saveSolutionAs(ProjectElement *root, const QString &path) { return saveSolutionCopy(root, path); }
    // Throws SolutionSaveError when a modified solution still cannot be written.
    void saveModifiedSolutions(ProjectFileSaveErrorHandler *handler) { m_solution.saveModifiedSolutions(handler); }
    bool solutionFilesChanged() { return m_solution.solutionFilesChanged(); }
    // The solution files' times as they are now: a change seen and declined is not seen again.
    void acceptSolutionFileTimes() { m_solution.recordSolutionFileTimes(); }
    void recordSolutionFileTimes() { m_solution.recordSolutionFileTimes(); }
    virtual ProjectElement *newSolution(const QString &name, const QString &directory)
    {
        return m_solution.newSolution(name, directory);
    }
    // A new solution built beside the open one; the open one goes only when this one opens.
    ProjectElement *makeSolution(const QString &name, const QString &directory)
    {
        return m_solution.makeSolution(name, directory);
    }
    void openNewSolution(ProjectElement *root) { m_solution.openNewSolution(root); }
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
    virtual QString nodeDirectory(ProjectElement *node) { return m_model.nodeDirectory(node); }
    // The attached toolchain's extensions; empty without one.
    virtual QString objectFileExtension() const { return m_build.objectFileExtension(); }
    virtual QString libraryFileExtension() const { return m_build.libraryFileExtension(); }
    virtual QString executableFileExtension() const { return m_build.executableFileExtension(); }
    // The template-file list the system was made with, its system macros expanded now.
    virtual QString projectTemplateFiles() const { return m_model.projectTemplateFiles(); }
    virtual MacroMap macroValues(ProjectElement *node, const QString &configuration);
    // The arguments the toolchain compiles the file with that tools want to know (defines,
    // include directories); the standard system adds none.
    virtual void addCompilerArguments(ProjectElement * /*node*/, const QString & /*configuration*/,
                                      QStringList & /*arguments*/)
    {
    }
    virtual QString templateSourcePath(const QString &path) const { return path; }
    virtual void prepareNewProject(ProjectElement *) {}
    // A flavour that answers another name calls adoptPlatformName() in its constructor.
    virtual QString platformName() const { return QStringLiteral("MSP430"); }
    // The catalogue values shown for a node; the flavours list their own classes. The list is
    // new, deletes its values when done, and belongs to the caller.
    virtual PropertyValueList *propertyClasses(ProjectElement *node, const QString &configuration)
    {
        return m_model.propertyClasses(node, configuration);
    }

    // ---- The open solution.
    ProjectElement *root() const { return m_model.root(); }
    // Takes ownership; a different tree still open is closed first.
    void setRoot(ProjectElement *solution) { m_model.setRoot(solution); }
    bool hasSolution() const { return m_model.root() != nullptr; }
    void closeSolution();

    // ---- Tree structure.
    void appendElement(ProjectElement *parent, ProjectElement *node) { m_model.appendElement(parent, node); }
    void removeChildElement(ProjectElement *parent, ProjectElement *node) { m_model.removeChildElement(parent, node); }
    // A project or solution that leaves the tree leaves the project-name index with it.
    void removeElement(ProjectElement *node, bool deleteIt)
    {
        const bool named = isProject(node) || isSolution(node);
        m_model.removeElement(node, deleteIt);
        if (named)
            mapProjectInformation(nullptr);
    }
    void removeConfigurationElements(ProjectElement *node, const QString &name)
    {
        m_model.removeConfigurationElements(node, name);
    }
    ProjectElement *copyElementTree(const ProjectElement *node) { return m_model.copyElementTree(node); }
    ProjectElement *newConfigurationElement(ProjectElement *node, const QString &name)
    {
        return m_model.newConfigurationElement(node, name);
    }
    ProjectElement *ensureFolder(ProjectElement *node, const QString &name, const QString &filter)
    {
        return m_model.ensureFolder(node, name, filter);
    }
    // A renamed project or solution is found by its new name.
    void renameElement(ProjectElement *node, const QString &name)
    {
        m_model.renameElement(node, name);
        if (isProject(node) || isSolution(node))
            mapProjectInformation(nullptr);
    }
    void setItemOfElement(ProjectElement *node, void *item) { m_model.setItemOfElement(node, item); }
    void *itemOfElement(ProjectElement *node) const { return m_model.itemOfElement(node); }
    QString elementAttribute(ProjectElement *node, const QString &name) const
    {
        return m_model.elementAttribute(node, name);
    }
    QStringList elementAttributeNames(ProjectElement *node) const { return m_model.elementAttributeNames(node); }
    bool elementHasAttribute(ProjectElement *node, const QString &name) const
    {
        return m_model.elementHasAttribute(node, name);
    }
    void setElementAttribute(ProjectElement *node, const QString &name, const QString &value)
    {
        m_model.setElementAttribute(node, name, value);
    }
    bool isImported(ProjectElement *node) const { return node && node->isImported(); }
    QString kindLabel(ProjectElement *node) const { return node ? node->kindLabel() : QString(); }
    bool elementMatchesPath(ProjectElement *node, const FilePath &path, const QString &configuration)
    {
        return m_model.elementMatchesPath(node, path, configuration);
    }
    QMap<QString, ProjectElement *> configurationIndex(ProjectElement *node) const
    {
        return m_model.configurationIndex(node);
    }
    ProjectElement *findConfiguration(ProjectElement *node, const QString &name) const
    {
        return m_model.findConfiguration(node, name);
    }

    // ---- Navigation and tests.
    ProjectElement *firstChild(ProjectElement *node) const { return m_model.firstChild(node); }
    ProjectElement *nextElement(ProjectElement *node) const { return m_model.nextElement(node); }
    ProjectElement *parentElement(ProjectElement *node) const { return m_model.parentElement(node); }
    ProjectElement *parentFolder(ProjectElement *node) const { return m_model.parentFolder(node); }
    ProjectElement *projectOf(ProjectElement *node) const { return m_model.projectOf(node); }
    ProjectElement *solutionOf(ProjectElement *node) const { return m_model.solutionOf(node); }
    bool isSolution(ProjectElement *node) const { return node && node->isKind(ProjectElement::Solution); }
    bool isProject(ProjectElement *node) const { return node && node->isKind(ProjectElement::Project); }
    bool isFolder(ProjectElement *node) const { return node && node->isKind(ProjectElement::Folder); }
    bool isFile(ProjectElement *node) const { return node && node->isKind(ProjectElement::File); }
    bool isDynamicFolder(ProjectElement *node) const { return m_model.isDynamicFolder(node); }
    bool hasConfigurations(ProjectElement *node) const { return m_model.hasConfigurations(node); }
    // A new file element named `name` (as stored): into the first direct child folder whose
    // filter lists the file's extension when `parent` is no folder, else into `parent`
    // (ProjectFileNames.cpp); marked modified.
    ProjectElement *addFile(ProjectElement *parent, const QString &name);
    // Every file element below the node, depth first.
    QList<ProjectElement *> collectFiles(ProjectElement *node);
    // A file whose directory is its project's (or, outside projects, the solution's).
    bool isLocalFile(ProjectElement *file, const QString &configuration)
    {
        return isInBaseDirectory(file, configuration);
    }

    // ---- Searches.
    ProjectElement *findElement(ProjectElement *node, const FilePath &path, const QString &configuration)
    {
        return m_model.findElement(node, path, configuration);
    }
    ProjectElement *findElementByName(ProjectElement *node, const QString &name)
    {
        return m_model.findElementByName(node, name);
    }
    ProjectElement *findFileChild(ProjectElement *node, const QString &fileName) const
    {
        return m_model.findFileChild(node, fileName);
    }
    ProjectElement *findFolderChild(ProjectElement *node, const QString &name) const
    {
        return m_model.findFolderChild(node, name);
    }
    ProjectElement *findProject(ProjectElement *node, const QString &name) const
    {
        return m_model.findProject(node, name);
    }
    bool containsFile(ProjectElement *node, const QString &configuration, const FilePath &path)
    {
        return m_model.containsFile(node, configuration, path);
    }
    QString nameForElement(ProjectElement *project) const { return m_model.nameForElement(project); }

    // ---- Counts and walks.
    int countFiles(ProjectElement *node) const { return m_model.countFiles(node); }
    int countProjectChildren(ProjectElement *node) const { return m_model.countProjectChildren(node); }
    int countProjects(ProjectElement *first) const { return m_model.countProjects(first); }
    int countTopProjects(ProjectElement *first) const { return m_model.countTopProjects(first); }
    bool hasModifiedElements(ProjectElement *node, bool nested) const
    {
        return m_model.hasModifiedElements(node, nested);
    }
    // True when the open solution, or anything below it, has unsaved changes.
    bool isSolutionModified() const { return m_model.hasModifiedElements(m_model.root(), true); }
    void clearModified(ProjectElement *node, bool nested) { m_model.clearModified(node, nested); }
    void invalidateLocations(ProjectElement *node) { m_model.invalidateLocations(node); }
    // Drops the file names that unity builds gave to folders below the node.
    void clearFolderFileNames(ProjectElement *node) { m_model.clearFolderFileNames(node); }
    // The same over the whole solution, for a change of "Environment/Build/Disable Unity Build".
    void forgetUnityFileNames() { m_model.clearFolderFileNames(m_model.root()); }
    // Output paths need the build kinds of a flavour; here only source paths are listed.
    QStringList filePaths(ProjectElement *node, const QString &configuration, bool outputs)
    {
        return m_model.filePaths(node, configuration, outputs);
    }

    // ---- Location queries.
    FilePath elementFileInfo(ProjectElement *node, const QString &configuration)
    {
        return m_model.elementFileInfo(node, configuration);
    }
    QString elementAbsolutePath(ProjectElement *node, const QString &configuration)
    {
        return m_model.elementAbsolutePath(node, configuration);
    }
    QString elementAbsFilePath(ProjectElement *node, const QString &configuration)
    {
        return m_model.elementAbsFilePath(node, configuration);
    }
    QString elementDirPath(ProjectElement *node, const QString &configuration, bool absolute = false)
    {
        return m_model.elementDirPath(node, configuration, absolute);
    }
    QString elementBaseName(ProjectElement *node, const QString &configuration, bool complete = false)
    {
        return m_model.elementBaseName(node, configuration, complete);
    }
    QString elementExtension(ProjectElement *node, const QString &configuration, bool complete = true)
    {
        return m_model.elementExtension(node, configuration, complete);
    }
    QString elementLeafName(ProjectElement *node, const QString &configuration)
    {
        return m_model.elementLeafName(node, configuration);
    }
    QString expandedFileName(ProjectElement *node, const QString &configuration)
    {
        return m_model.expandedFileName(node, configuration);
    }
    bool isInBaseDirectory(ProjectElement *node, const QString &configuration)
    {
        return m_model.isInBaseDirectory(node, configuration);
    }
    QDateTime elementLastModified(ProjectElement *node, const QString &configuration)
    {
        return m_model.elementLastModified(node, configuration);
    }
    QDateTime elementCreated(ProjectElement *node, const QString &configuration)
    {
        return m_model.elementCreated(node, configuration);
    }
    QString elementBaseDirectory(ProjectElement *node) { return m_model.elementBaseDirectory(node); }
    QString solutionDirectory() { return m_model.solutionDirectory(); }
    QString solutionFilePath() { return m_model.solutionFilePath(); }
    QString elementDisplayName(ProjectElement *node) const { return node ? node->displayName() : QString(); }

    // ---- Property values.
    QString propertyValue(ProjectElement *node, const PropertyClass *propertyClass, const QString &configuration,
                          PropertyValueOriginList *trace = nullptr) const
    {
        return m_model.propertyValue(node, propertyClass, configuration, trace);
    }
    QString expandedPropertyValue(ProjectElement *node, const PropertyClass *propertyClass,
                                  const QString &configuration)
    {
        return m_model.expandedPropertyValue(node, propertyClass, configuration);
    }
    QString expandedPropertyValueWith(ProjectElement *node, const PropertyClass *propertyClass,
                                      const QString &configuration, const MacroMap &extra)
    {
        return m_model.expandedPropertyValueWith(node, propertyClass, configuration, extra);
    }
    void beginStepMacroTables() { m_model.beginStepMacroTables(); }
    void endStepMacroTables() { m_model.endStepMacroTables(); }
    void forgetStepMacroTables() { m_model.forgetStepMacroTables(); }
    // Between begin and end (nested, one run of build steps) a flavour may keep what it works
    // out of a node while the property revision stays, for the steps after that ask again.
    virtual void beginBuildRun() {}
    virtual void endBuildRun() {}
    unsigned propertyRevision() const { return m_model.propertyRevision(); }
    QString expandMacros(ProjectElement *node, const QString &text, const QString &configuration)
    {
        return m_model.expandMacros(node, text, configuration);
    }
    // The "File Encoding" of a file in the configuration "Common"; empty for no node.
    QString fileEncoding(ProjectElement *node) const { return m_model.fileEncoding(node); }
    void storePropertyValue(ProjectElement *node, const QString &property, const QString &configuration,
                            const QString &value)
    {
        m_model.storePropertyValue(node, property, configuration, value);
    }
    void setPropertyValue(ProjectElement *node, const PropertyClass *propertyClass, const QString &configuration,
                          const QString &value)
    {
        m_model.setPropertyValue(node, propertyClass, configuration, value);
    }
    void removeStoredPropertyValue(ProjectElement *node, const QString &property, const QString &configuration)
    {
        m_model.removeStoredPropertyValue(node, property, configuration);
    }
    void clearPropertyValue(ProjectElement *node, const PropertyClass *propertyClass, const QString &configuration)
    {
        m_model.clearPropertyValue(node, propertyClass, configuration);
    }
    void appendToListProperty(ProjectElement *node, const QString &configuration,
                              const PropertyClass *propertyClass, const QString &text)
    {
        m_model.appendToListProperty(node, configuration, propertyClass, text);
    }
    void undoPropertyChanges(const QDateTime &time) { m_model.undoPropertyChanges(time); }
    bool hasPropertyChangesSince(const QDateTime &time) const { return m_model.hasPropertyChangesSince(time); }
    void clearPropertyChanges() { m_model.clearPropertyChanges(); }
    const QList<ProjectPropertyChange> &propertyChanges() const { return m_model.propertyChanges(); }

    // ---- Configurations.
    QStringList configurationNames(ProjectElement *node, int flags) const
    {
        return m_model.configurationNames(node, flags);
    }
    QStringList batchBuildConfigurations(ProjectElement *node, const QString &configuration) const
    {
        return m_model.batchBuildConfigurations(node, configuration);
    }
    QStringList inheritedConfigurations(ProjectElement *solution, const QString &configuration) const
    {
        return m_model.inheritedConfigurations(solution, configuration);
    }
    QStringList solutionList(ProjectElement *node, const QString &configuration) const
    {
        return m_model.solutionList(node, configuration);
    }
    void rebuildInheritedConfigurations(ProjectElement *solution) { m_model.rebuildInheritedConfigurations(solution); }
    void setInheritedConfigurations(ProjectElement *node, const QString &configuration, const QStringList &list)
    {
        m_model.setInheritedConfigurations(node, configuration, list);
    }
    bool renameConfiguration(ProjectElement *solution, const QString &oldName, const QString &newName)
    {
        return m_model.renameConfiguration(solution, oldName, newName);
    }
    void deleteConfiguration(ProjectElement *solution, const QString &name)
    {
        m_model.deleteConfiguration(solution, name);
        emit configurationsChanged(solution);
    }
    QString nodePlatform(ProjectElement *node) const { return m_model.nodePlatform(node); }

    // ---- Project dependencies.
    // The projects named by "project_dependencies" (inherited value); unknown names are skipped.
    virtual QList<ProjectElement *> projectDependencies(ProjectElement *project, const QString &configuration)
    {
        return m_model.projectDependencies(project, configuration);
    }
    // The project first, then every project it depends on, each once (a cycle ends the walk).
    QList<ProjectElement *> dependencyClosure(ProjectElement *project, const QString &configuration)
    {
        return m_model.dependencyClosure(project, configuration);
    }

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
    // The files the last build of a source node read, as its object records them (absolute,
    // the source itself usually among them); empty without a built object, and in flavours
    // that keep no such record.
    virtual QStringList sourceDependencies(ProjectElement *, const QString &) { return {}; }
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
    PropertyGroupCache *propertyGroups() const { return m_model.propertyGroups(); }
    PropertyValueGroupClass *propertyGroupEntry(ProjectElement *node, const QString &configuration,
                                                const QString &name)
    {
        return m_model.propertyGroupEntry(node, configuration, name);
    }
    QString groupPropertyValue(ProjectElement *node, const QString &configuration, PropertyValueGroupClass *group)
    {
        return m_model.groupPropertyValue(node, configuration, group);
    }
    void setGroupPropertyValue(ProjectElement *node, const QString &configuration, PropertyValueGroupClass *group,
                               const QString &value)
    {
        m_model.setGroupPropertyValue(node, configuration, group, value);
    }
    void collectPackageDependencies(ProjectElement *node, QStringList &list)
    {
        m_model.collectPackageDependencies(node, list);
    }
    void projectPackageDependencies(ProjectElement *project, QStringList &list)
    {
        m_model.projectPackageDependencies(project, list);
    }

    // ---- The property classes.
    void registerPropertyClass(PropertyClass *propertyClass) { m_model.registerPropertyClass(propertyClass); }
    PropertyClass *findPropertyClass(const QString &name) const { return m_model.findPropertyClass(name); }
    const PropertyClassList &catalogue() const { return m_model.catalogue(); }
    const PropertyClassList &buildMacroClasses() const { return m_model.buildMacroClasses(); }
    // The values the property windows show for one node; owned by the caller.
    PropertyValueList *propertyValues(ProjectElement *node, const QString &configuration)
    {
        return m_model.propertyValues(node, configuration);
    }
    // The facts of a file whether or not the solution holds it (its full path and its times, or
    // "(not available)" where the file gives none); owned by the caller.
    PropertyValueList *fileProperties(const FilePath &path) const { return m_model.fileProperties(path); }

    // Catalogue members the tree and the build read by object.
    PropertyClass *folderFilterClass() const { return m_model.folderFilterClass(); }
    PropertyClass *dynamicPathClass() const { return m_model.dynamicPathClass(); }
    PropertyClass *dynamicFilterClass() const { return m_model.dynamicFilterClass(); }
    PropertyClass *dynamicRecurseClass() const { return m_model.dynamicRecurseClass(); }
    PropertyClass *dynamicExcludeClass() const { return m_model.dynamicExcludeClass(); }
    PropertyClass *platformClass() const { return m_model.platformClass(); }
    PropertyClass *projectDirectoryClass() const { return m_model.projectDirectoryClass(); }
    PropertyClass *macrosClass() const { return m_model.macrosClass(); }
    PropertyClass *packageDependenciesClass() const { return m_model.packageDependenciesClass(); }
    PropertyClass *batchBuildConfigurationsClass() const { return m_model.batchBuildConfigurationsClass(); }
    PropertyClass *propertyGroupsFileClass() const { return m_model.propertyGroupsFileClass(); }
    PropertyClass *executableFileNameClass() const { return m_model.executableFileNameClass(); }
    PropertyClass *libraryFileNameClass() const { return m_model.libraryFileNameClass(); }
    PropertyClass *projectTypeClass() const { return m_model.projectTypeClass(); }
    // The first catalogue class defined under the key, whether or not the name index holds it.
    PropertyClass *catalogueClass(const QString &name) const { return m_model.catalogueClass(name); }

    // ---- Memory-map files of a node (ProjectMemoryMaps.cpp).
    virtual bool isExcludedFromBuild(ProjectElement *node, const QString &configuration)
    {
        return m_model.isExcludedFromBuild(node, configuration);
    }
    bool memoryMapFileName(ProjectElement *node, const QString &configuration, QString &path)
    {
        return m_model.memoryMapFileName(node, configuration, path);
    }
    bool sectionPlacementFileName(ProjectElement *node, const QString &configuration, QString &path)
    {
        return m_model.sectionPlacementFileName(node, configuration, path);
    }
    bool linkerScriptFileName(ProjectElement *node, const QString &configuration, QString &path)
    {
        return m_model.linkerScriptFileName(node, configuration, path);
    }
    // Cached by cleaned path while the files are unchanged and the macros the same; null
    // (and not cached) when the file cannot be loaded.
    MemoryMap *loadMemoryMap(const QString &path, const QString &macros, bool preprocess)
    {
        return m_model.loadMemoryMap(path, macros, preprocess);
    }
    MemoryMap *projectMemoryMap(ProjectElement *node, const QString &configuration)
    {
        return m_model.projectMemoryMap(node, configuration);
    }
    MemoryMap *sectionPlacementMap(ProjectElement *node, const QString &configuration, const QString &path)
    {
        return m_model.sectionPlacementMap(node, configuration, path);
    }
    virtual MemoryMap *memoryMap(ProjectElement *node, const QString &configuration)
    {
        return m_model.memoryMap(node, configuration);
    }
    QString writeMemoryMap(ProjectElement *node, const QString &configuration)
    {
        return m_model.writeMemoryMap(node, configuration);
    }
    bool projectMemorySegments(ProjectElement *node, const QString &configuration, AddressRangeList &table)
    {
        return m_model.projectMemorySegments(node, configuration, table);
    }
    bool mapFileName(ProjectElement *node, const QString &configuration, const QString &executable, QString &path)
    {
        return m_model.mapFileName(node, configuration, executable, path);
    }
    bool additionalOutputFileName(ProjectElement *node, const QString &configuration, const QString &executable,
                                  QString &path)
    {
        return m_model.additionalOutputFileName(node, configuration, executable, path);
    }
protected:
    // A flavour attaches the toolchain object it owns; it must outlive its use by the build.
    void setToolchain(ToolchainInterface *toolchain) { m_build.setToolchain(toolchain); }
    // Takes a class into the catalogue; indexed classes also enter the name index.
    PropertyClass *adoptCatalogueClass(std::unique_ptr<PropertyClass> owned, bool indexed);
    MacroPropertyClass *defineBuildMacro(const QString &name, const QString &description)
    {
        return m_model.defineBuildMacro(name, description);
    }
    // The shared rows of the catalogue and the 25 build-macro descriptions.
    void defineCommonCatalogue(const QStringList &fileTypes, const QStringList &projectTypes)
    {
        m_model.defineCommonCatalogue(fileTypes, projectTypes);
    }
    // The catalogue is made in this class's constructor, where platformName() still gives this
    // class's answer; a flavour's own name becomes the Platform default only through this, so a
    // solution that names no Platform (as the wizard writes one) is of the flavour's platform.
    void adoptPlatformName();

public slots:
    void checkPackageDependencies() { m_model.checkPackageDependencies(); }

signals:
    void solutionLoaded();
    void solutionPackageDependencies(const QStringList &packages);
    void fileSaved(const FilePath &path);
    void configurationsChanged(ProjectElement *solution);
    void projectChanged(ProjectElement *project);
    void propertyChanged(const PropertyClass *propertyClass);

private:
    // The tree, the property values and their undo records, the catalogue, the property
    // groups and the memory maps, with the bodies over them.
    ProjectModel m_model;
    // Name maps, the solution reader's state and the reading and writing over them.
    SolutionFiles m_solution{*this};
    // The build state, the attached toolchain and the planner and scheduler over them.
    ProjectBuild m_build{*this};
};

// The run's project system; set once by whoever creates it, null before.
ProjectSystem *projectSystem();
void setProjectSystem(ProjectSystem *system);
