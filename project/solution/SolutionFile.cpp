// Reading a solution file into the project tree and writing it back in its one canonical
// layout, the load command hook, and the modification times behind "changed externally".
#include "project/solution/SolutionFile.h"
#include "project/solution/SolutionFiles.h"

#include "core/FileOperations.h"
#include "core/FilePath.h"
#include "core/Process.h"
#include "core/ProductIdentity.h"
#include "project/model/CommandLineSplit.h"
#include "project/model/ProjectSystem.h"
#include "project/model/PropertyGroups.h"
#include "properties/MacroSystem.h"
#include "properties/PropertyClass.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>

#include <memory>

namespace {

const char *const solutionDoctype = "Kestrum_Project_File";


QDateTime modificationTime(const QString &path)
{
    return QFileInfo(path).lastModified();
}


// An absolute path stays on the stack of solutions being read for exactly as long as its file is.
class LoadingPath {
public:
    LoadingPath(QStringList &stack, const QString &path) : m_stack(stack) { m_stack.append(path); }
    ~LoadingPath() { m_stack.removeLast(); }
    LoadingPath(const LoadingPath &) = delete;
    LoadingPath &operator=(const LoadingPath &) = delete;

private:
    QStringList &m_stack;
};

}  // namespace

XMLElement *ProjectSystemXMLPP2::createElement(const char *name)
{
    return new ProjectElement(QString::fromUtf8(name ? name : ""));
}

struct SolutionFiles::LoadCommandOutput : Process {
    QStringList out;
    QStringList err;
    void handleOutputLine(bool fromStdout, const char *line) override
    {
        (fromStdout ? out : err).append(QString::fromLocal8Bit(line));
    }
};

void SolutionFiles::runLoadCommand(const QString &path, const QString &command, ProjectLoadProgressInterface *progress)
{
    const QString directory = QFileInfo(path).absolutePath();
    LoadCommandOutput output;
    int status = 0;
    {
        ProjectLoadStage outer(progress, QStringLiteral("Executing load commands"), 2);
        // The stage text is the echo: whoever reads the load log sees what ran before it ran.
        ProjectLoadStage inner(progress, QStringLiteral("Executing ") + command, 2);
        if (!m_system.approveLoadCommand(path, command))
            throw SolutionLoadError(path, QStringLiteral("solution load command refused"));
        const QStringList words = splitCommandLine(command);
        if (words.isEmpty())
            return;
        std::vector<std::string> args;
        for (const QString &word : words)
            args.push_back(word.toLocal8Bit().toStdString());
        status = output.start(args, true, directory.toLocal8Bit().toStdString(), true, true);
        if (progress) {
            for (const QString &line : std::as_const(output.out))
                progress->addOutputLine(line);
            for (const QString &line : std::as_const(output.err))
                progress->addOutputLine(line);
        }
    }
    if (status != 0)
        throw SolutionLoadError(path, QStringLiteral("solution load command failed (%1)").arg(status));
}

ProjectElement *SolutionFiles::loadSolution(const QString &baseDirectory, const QString &path,
                                            ProjectFileNotFoundErrorHandler *notFound,
                                            ProjectLoadProgressInterface *progress, const QString &macrosText)
{
    // A relative name is the including file's neighbour first: the current directory of the
    // process must not decide which file an import reads.
    QString name = path;
    if (!baseDirectory.isEmpty() && !isAbsolutePathText(path)) {
        const QString joined = baseDirectory + QLatin1Char('/') + path;
        if (QFileInfo::exists(joined) || !QFileInfo::exists(path))
            name = joined;
    }
    if (!QFileInfo::exists(name) && !(notFound && notFound->handleFileNotFound(name)))
        throw SolutionLoadError(name, QStringLiteral(" does not exist"));
    {
        QFile probe(name);
        if (!probe.open(QIODevice::ReadOnly))
            throw SolutionLoadError(name, QStringLiteral(" cannot access"));
    }
    ProjectLoadStage stage(progress, QStringLiteral("Loading solution ") + QFileInfo(name).fileName(), 2);
    const QString absolute = QDir::cleanPath(QFileInfo(name).absoluteFilePath());
    if (m_loadingPaths.contains(absolute))
        throw SolutionLoadError(absolute, QStringLiteral(" solution already loaded"));

    ProjectSystemXMLPP2 document;
    if (!document.readPreprocessed(name, macrosText, !macrosText.isEmpty()) && *document.errorText())
        throw SolutionLoadError(name, QString::fromUtf8(document.errorText()), document.errorLine(), 0);
    if (!document.doctype() || qstrcmp(document.doctype(), solutionDoctype) != 0)
        throw SolutionLoadError(name, QStringLiteral(" not a solution file"));
    // A root of any other kind would give a tree the rest of the system cannot work with.
    if (!document.rootElement() || qstrcmp(document.rootElement()->value(), "solution") != 0)
        throw SolutionLoadError(name, QStringLiteral(" is a malformed solution file (bad XML)"));

    LoadingPath loading(m_loadingPaths, absolute);
    std::unique_ptr<ProjectElement> root(static_cast<ProjectElement *>(document.takeRootElement()));
    root->setSystem(&m_system);
    const char *loadCommand = root->XMLElement::attribute("load_command");
    const QString command = expandGlobalMacros(QString::fromUtf8(loadCommand ? loadCommand : ""));
    if (!command.isEmpty())
        runLoadCommand(path, command, progress);

    try {
        adoptElement(QFileInfo(absolute).absolutePath(), root.get(), notFound, progress);
    } catch (...) {
        qDeleteAll(m_pendingImports);
        m_pendingImports.clear();
        throw;
    }
    root->setLocation(absolute);
    root->setFileTime(modificationTime(absolute));
    if (root->attribute(QStringLiteral("version")) != QLatin1String("2"))
        root->setAttribute(QStringLiteral("version"), QStringLiteral("2"));
    m_system.clearModified(root.get(), true);
    m_system.clearPropertyChanges();
    qDeleteAll(m_pendingImports);
    m_pendingImports.clear();
    return root.release();
}

ProjectElement *SolutionFiles::adoptImport(const QString &baseDirectory, XMLElement *element,
                                           ProjectFileNotFoundErrorHandler *notFound,
                                           ProjectLoadProgressInterface *progress)
{
    const char *fileName = element->attribute("file_name");
    const char *macros = element->attribute("macros");
    const QString fileText = QString::fromUtf8(fileName ? fileName : "");
    const QString macrosText = QString::fromUtf8(macros ? macros : "");
    ProjectElement *root = loadSolution(baseDirectory, expandGlobalMacros(fileText), notFound, progress,
                                        expandGlobalMacros(macrosText));
    root->setAttribute(QStringLiteral("file_name"), fileText);
    root->setImported(true);
    root->setImportMacros(macrosText);
    return root;
}

ProjectElement *SolutionFiles::adoptElement(const QString &baseDirectory, XMLElement *element,
                                            ProjectFileNotFoundErrorHandler *notFound,
                                            ProjectLoadProgressInterface *progress)
{
    if (!element)
        return nullptr;
    if (qstrcmp(element->value(), "import") == 0)
        return adoptImport(baseDirectory, element, notFound, progress);
    auto *node = static_cast<ProjectElement *>(element);
    node->readAttributes(element);
    if (node->hasAttribute(QStringLiteral("template_name")))
        m_templatedProjects.append(node);
    else if (node->hasAttribute(m_system.dynamicPathClass()->name()))
        m_dynamicFolders.append(node);

    // The reader linked the children directly; they are taken off and added again so the
    // configuration index is filled and imports can take the place of their elements.
    std::vector<XMLNode *> children;
    while (XMLNode *child = node->firstChild()) {
        node->XMLNode::removeChild(child);
        children.push_back(child);
    }
    int total = 0;
    for (XMLNode *child : children)
        total += child->isElement();
    int position = 0;
    for (size_t i = 0; i < children.size(); ++i) {
        XMLNode *child = children[i];
        if (!child->isElement()) {
            delete child;
            continue;
        }
        ProjectElement *adopted = nullptr;
        try {
            adopted = adoptElement(baseDirectory, static_cast<XMLElement *>(child), notFound, progress);
        } catch (...) {
            // What was not yet linked back would be lost with nobody owning it.
            delete child;
            for (size_t j = i + 1; j < children.size(); ++j)
                delete children[j];
            throw;
        }
        if (adopted != child)
            m_pendingImports.append(static_cast<XMLElement *>(child));
        node->addChild(adopted);
        if (progress && progress->nestingDepth() == 1)
            progress->setProgress(++position, total);
    }
    node->setModified(false);
    return node;
}

XMLElement *SolutionFiles::elementToXML(XMLDocument *document, ProjectElement *node)
{
    const QString fileNameKey = QStringLiteral("file_name");
    if (node->isKind(ProjectElement::Solution) && node->isImported()) {
        XMLElement *element = document->createElement("import");
        element->setAttribute("file_name", node->attribute(fileNameKey).toUtf8().constData());
        if (!node->importMacros().isEmpty())
            element->setAttribute("macros", node->importMacros().toUtf8().constData());
        return element;
    }
    const bool dynamic = m_system.isDynamicFolder(node);
    if (!dynamic) {
        const bool modified = node->isModified();
        if (node->hasAttribute(QStringLiteral("Name")) && node->attribute(QStringLiteral("Name")).isEmpty())
            node->removeAttribute(QStringLiteral("Name"));
        if (node->isKind(ProjectElement::Folder) && node->hasAttribute(fileNameKey))
            node->removeAttribute(fileNameKey);
        node->setModified(modified);
    }
    // A node of no kind keeps the tag it was read with, so unknown content survives a save.
    const QString tag = node->isKind(ProjectElement::NoKind) ? node->originalTag() : node->tagName();
    XMLElement *element = document->createElement(tag.toUtf8().constData());
    node->writeAttributes(element);
    XMLNode *last = nullptr;
    for (ProjectElement *child = node->firstChildElement(); child; child = child->nextElement()) {
        if (dynamic && !child->isKind(ProjectElement::Configuration))
            continue;
        XMLElement *written = elementToXML(document, child);
        if (last)
            element->insertChildrenAfter(last, written);
        else
            element->appendChild(written);
        last = written;
    }
    return element;
}

bool SolutionFiles::saveSolution(ProjectElement *root)
{
    if (!root)
        return false;
    const bool rootModified = root->isModified();
    const bool imported = root->isImported();
    const QString fileNameKey = QStringLiteral("file_name");
    const QString importedName = root->attribute(fileNameKey);
    if (imported) {
        root->removeAttribute(fileNameKey);
        root->setImported(false);
    }
    if (!root->hasAttribute(QStringLiteral("target")))
        root->setAttribute(QStringLiteral("target"), QString::number(productNumber()));
    XMLDocument document;
    document.setDoctype(solutionDoctype);
    document.setRootElement(elementToXML(&document, root));
    if (imported) {
        root->setImported(true);
        root->setAttribute(fileNameKey, importedName);
        root->setModified(false);
    }
    const QString path = root->location().filePath();
    if (path.isEmpty() || !document.write(QFile::encodeName(path).constData(), 2, 75)) {
        root->setModified(rootModified);
        return false;
    }
    root->setFileTime(modificationTime(path));
    m_system.clearModified(root, false);
    emit m_system.fileSaved(FilePath(path));
    return true;
}

bool SolutionFiles::saveSolutionCopy(ProjectElement *root, const QString &path)
{
    if (!root)
        return false;
    const QString original = root->location().filePath();
    // The recorded time belongs to the solution's own file, not to the copy.
    const QDateTime time = root->fileTime();
    root->setLocation(path);
    const bool saved = saveSolution(root);
    root->setLocation(original);
    root->setFileTime(time);
    return saved;
}

// The open solution and every imported one; the open root counts even before names were mapped.
static QList<ProjectElement *> loadedSolutions(ProjectElement *root, const QMap<QString, ProjectElement *> &map)
{
    QList<ProjectElement *> roots = map.values();
    if (root && !roots.contains(root))
        roots.prepend(root);
    return roots;
}

void SolutionFiles::saveModifiedSolutions(ProjectFileSaveErrorHandler *handler)
{
    for (ProjectElement *root : loadedSolutions(m_system.root(), m_solutionMap)) {
        if (!m_system.hasModifiedElements(root, false) || saveSolution(root))
            continue;
        if (handler && handler->handleSaveError(root) && saveSolution(root))
            continue;
        throw SolutionSaveError(root);
    }
}

bool SolutionFiles::solutionFilesChanged()
{
    for (ProjectElement *root : loadedSolutions(m_system.root(), m_solutionMap)) {
        const QFileInfo info(root->location().filePath());
        if (info.exists() && info.lastModified() != root->fileTime())
            return true;
    }
    return false;
}

void SolutionFiles::recordSolutionFileTimes()
{
    for (ProjectElement *root : loadedSolutions(m_system.root(), m_solutionMap))
        root->setFileTime(modificationTime(root->location().filePath()));
}

ProjectElement *SolutionFiles::newSolution(const QString &name, const QString &directory)
{
    ProjectElement *root = makeSolution(name, directory);
    openNewSolution(root);
    return root;
}

ProjectElement *SolutionFiles::makeSolution(const QString &name, const QString &directory)
{
    const QString path = directory + QLatin1Char('/') + name + QStringLiteral(".kxp");
    auto *root = new ProjectElement(QStringLiteral("solution"));
    root->setName(name);
    root->setAttribute(QStringLiteral("version"), QStringLiteral("2"));
    root->setLocation(path);
    if (QFileInfo::exists(path))
        root->setFileTime(modificationTime(path));
    root->setSystem(&m_system);
    return root;
}

void SolutionFiles::openNewSolution(ProjectElement *root)
{
    const QString path = root->location().filePath();
    makeDirectoryPath(QFileInfo(path).absolutePath());
    m_system.setRoot(root);
    m_solutionPath = path;
}

ProjectElement *SolutionFiles::newProject(ProjectElement *parent, const QString &name,
                                          const QString &projectDirectory, const QString &projectType)
{
    if (!parent)
        return nullptr;
    auto *project = new ProjectElement(QStringLiteral("project"));
    project->setName(name);
    parent->addChild(project);
    mapProjectInformation(nullptr);
    m_system.newConfigurationElement(project, commonConfigurationName());
    QString directory = projectDirectory;
    const QString base = m_system.isSolution(parent) ? QFileInfo(parent->location().filePath()).absolutePath()
                                            : m_system.elementDirPath(parent, commonConfigurationName(), true);
    QString relative;
    if (!base.isEmpty() && relativePath(base, projectDirectory, relative))
        directory = relative;
    m_system.storePropertyValue(project, m_system.projectDirectoryClass()->name(), commonConfigurationName(),
                                directory);
    m_system.storePropertyValue(project, m_system.projectTypeClass()->name(), commonConfigurationName(), projectType);
    return project;
}

void SolutionFiles::expandTemplatedProjects(const QString &path, ProjectFileNotFoundErrorHandler *notFound,
                                            TemplateNotFoundErrorHandler *chooser,
                                            ProjectLoadProgressInterface *progress)
{
    m_system.closeSolution();
    try {
        m_system.setRoot(loadSolution(QString(), path, notFound, progress, QString()));
        if (!m_templatedProjects.isEmpty())
            expandTemplates(chooser, progress);
        QStringList packages;
        m_system.collectPackageDependencies(m_system.root(), packages);
        if (!packages.isEmpty()) {
            emit m_system.solutionPackageDependencies(packages);
            m_system.propertyGroups()->clear();
        }
        {
            ProjectLoadStage stage(progress, QStringLiteral("Mapping project information"), 0);
            mapProjectInformation(progress);
        }
        if (!m_dynamicFolders.isEmpty())
            populateDynamicFolders(progress);
        m_system.prepareNewProject(m_system.root());
    } catch (...) {
        m_system.closeSolution();
        throw;
    }
    m_templatedProjects.clear();
    m_dynamicFolders.clear();
    m_solutionPath = path;
    emit m_system.solutionLoaded();
}

void SolutionFiles::clear()
{
    m_projectNames.clear();
    m_solutionNames.clear();
    m_solutionMap.clear();
    m_loadingPaths.clear();
    m_templatedProjects.clear();
    m_dynamicFolders.clear();
    m_solutionPath.clear();
}
