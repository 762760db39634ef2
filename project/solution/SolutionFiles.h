// The solution part of the project system: reading solution files (imports, the load
// command, templated projects, dynamic folders) into the tree, writing them back, their
// modification times, and the project and solution name maps. It keeps the reader's state;
// the tree, the property values and the flavour's hooks it reaches through the project system
// it belongs to.
#pragma once

#include <QList>
#include <QMap>
#include <QString>
#include <QStringList>

class ProjectElement;
class ProjectFileNotFoundErrorHandler;
class ProjectFileSaveErrorHandler;
class ProjectLoadProgressInterface;
class ProjectSystem;
class TemplateNotFoundErrorHandler;
class XMLDocument;
class XMLElement;

class SolutionFiles {
public:
    explicit SolutionFiles(ProjectSystem &system) : m_system(system) {}
    SolutionFiles(const SolutionFiles &) = delete;
    SolutionFiles &operator=(const SolutionFiles &) = delete;

    // ---- Reading and writing (SolutionFile.cpp).
    void expandTemplatedProjects(const QString &path, ProjectFileNotFoundErrorHandler *notFound,
                                 TemplateNotFoundErrorHandler *chooser, ProjectLoadProgressInterface *progress);
    ProjectElement *loadSolution(const QString &baseDirectory, const QString &path,
                                 ProjectFileNotFoundErrorHandler *notFound, ProjectLoadProgressInterface *progress,
                                 const QString &macrosText);
    ProjectElement *adoptElement(const QString &baseDirectory, XMLElement *element,
                                 ProjectFileNotFoundErrorHandler *notFound, ProjectLoadProgressInterface *progress);
    XMLElement *elementToXML(XMLDocument *document, ProjectElement *node);
    bool saveSolution(ProjectElement *root);
    bool saveSolutionCopy(ProjectElement *root, const QString &path);
    void saveModifiedSolutions(ProjectFileSaveErrorHandler *handler);
    bool solutionFilesChanged();
    void recordSolutionFileTimes();
    // The project system's own forms; its virtual operations of the same names call these.
    ProjectElement *newSolution(const QString &name, const QString &directory);
    // A solution that is not open yet: nothing is written and the open one stays until
    // openNewSolution makes this one the open solution.
    ProjectElement *makeSolution(const QString &name, const QString &directory);
    void openNewSolution(ProjectElement *root);
    ProjectElement *newProject(ProjectElement *parent, const QString &name, const QString &projectDirectory,
                               const QString &projectType);
    QString openSolutionPath() const { return m_solutionPath; }

    // ---- Imports, templated projects, name maps and dynamic folders (SolutionImports.cpp).
    ProjectElement *importSolution(ProjectElement *parent, const QString &pathText,
                                   ProjectFileNotFoundErrorHandler *notFound, ProjectLoadProgressInterface *progress);
    void mapProjectInformation(ProjectLoadProgressInterface *progress);
    const QStringList &projectNames() const { return m_projectNames; }
    const QStringList &solutionNames() const { return m_solutionNames; }
    const QMap<QString, ProjectElement *> &solutionMap() const { return m_solutionMap; }
    void refreshDynamicFolder(ProjectElement *folder);
    void scanDynamicFolder(ProjectElement *folder, const QString &directory, const QString &pathText,
                           const QString &filter, bool recurse, const QStringList &excludes);
    ProjectElement *populateDynamicFolder(ProjectElement *node, const QString &filePath);
    bool dynamicFolderSettings(ProjectElement *node, QString &path, QString &filter, bool &recurse,
                               QString &exclude) const;
    void setDynamicFolderSettings(ProjectElement *node, const QString &path, const QString &filter, bool recurse,
                                  const QString &exclude);
    void removeDynamicFolderSettings(ProjectElement *node);

    // Forgets the names, paths and pending lists of the solution that closes.
    void clear();

private:
    struct LoadCommandOutput;
    void runLoadCommand(const QString &path, const QString &command, ProjectLoadProgressInterface *progress);
    ProjectElement *adoptImport(const QString &baseDirectory, XMLElement *element,
                                ProjectFileNotFoundErrorHandler *notFound, ProjectLoadProgressInterface *progress);
    void expandTemplates(TemplateNotFoundErrorHandler *chooser, ProjectLoadProgressInterface *progress);
    void populateDynamicFolders(ProjectLoadProgressInterface *progress);
    void mapNode(ProjectElement *node, int &count, int total, ProjectLoadProgressInterface *progress);

    ProjectSystem &m_system;
    QStringList m_projectNames;
    QStringList m_solutionNames;
    QMap<QString, ProjectElement *> m_solutionMap;
    QString m_solutionPath;
    QStringList m_loadingPaths;
    QList<ProjectElement *> m_templatedProjects;
    QList<ProjectElement *> m_dynamicFolders;
    QList<XMLElement *> m_pendingImports;
};
