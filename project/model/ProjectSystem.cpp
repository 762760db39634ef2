// The project system object: the run's one, the façade over its parts (the model, the
// solution files, the build), and the flavour's macro table of a node.
#include "project/model/ProjectSystem.h"

#include "project/model/PropertyGroups.h"
#include "properties/EscapedList.h"
#include "properties/PropertyClass.h"

namespace {

ProjectSystem *theProjectSystem = nullptr;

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
    : QObject(parent), m_model(*this, projectTemplatesFile)
{
    defineCommonCatalogue(fileTypes, projectTypes);
}

ProjectSystem::ProjectSystem(const QString &projectTemplatesFile, QObject *parent)
    : ProjectSystem(standardFileTypes(), standardProjectTypes(), projectTemplatesFile, parent)
{
}

void ProjectSystem::adoptPlatformName()
{
    if (PropertyClass *platform = m_model.platformClass())
        platform->setDefaultText(platformName());
}

ProjectSystem::~ProjectSystem()
{
    // The tree and the undo records belong to the open solution; a system destroyed with
    // one still open releases it rather than leaking it.
    closeSolution();
    if (theProjectSystem == this)
        theProjectSystem = nullptr;
}

PropertyClass *ProjectSystem::adoptCatalogueClass(std::unique_ptr<PropertyClass> owned, bool indexed)
{
    return m_model.adoptCatalogueClass(std::move(owned), indexed);
}

void ProjectSystem::closeSolution()
{
    m_solution.clear();
    m_model.closeSolution();
}

// ---- Build macros

MacroMap ProjectSystem::macroValues(ProjectElement *node, const QString &configuration)
{
    MacroMap table;
    MacroSystem *macros = macroSystem();
    auto expandHere = [&](const QString &text) {
        return macros ? macros->expandMacros(text, table, true, true) : MacroSystem::expandLocalMacros(text, table);
    };
    if (node) {
        for (const QString &entry : splitEscapedList(expandGlobalMacros(propertyValue(node, m_model.macrosClass(), configuration)), false)) {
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
        const QString path = expandGlobalMacros(propertyValue(node, m_model.propertyGroupsFileClass(), configuration));
        if (!path.isEmpty() && path != QLatin1String("None"))
            if (PropertyValueGroupFile *file = m_model.propertyGroups()->loadPropertyGroups(path))
                file->addMacros(node, configuration, table);
    }
    QString intDir = expandHere(propertyValue(node, m_model.intermediateDirectoryClass(), configuration));
    table.insert(QStringLiteral("IntDir"), intDir.isEmpty() ? QStringLiteral(".") : intDir);
    const QString rootOutDir = expandHere(propertyValue(node, m_model.rootOutputDirectoryClass(), configuration));
    table.insert(QStringLiteral("RootOutDir"), rootOutDir);
    QString outDir = expandHere(propertyValue(node, m_model.outputDirectoryClass(), configuration));
    if (outDir.isEmpty())
        outDir = QStringLiteral(".");
    table.insert(QStringLiteral("OutDir"), outDir);
    QString relative;
    if (!rootOutDir.isEmpty() && relativePath(outDir, rootOutDir, relative))
        table.insert(QStringLiteral("RootRelativeOutDir"), relative);
    table.insert(QStringLiteral("ToolChainDir"), expandHere(propertyValue(node, m_model.toolchainDirectoryClass(), configuration)));
    return table;
}
