// The kinds of file the window offers for a new file in a project, the dialog that makes one,
// adding existing files to a project, and code templates chosen from a menu.

#include "ide/shell/KestWindow.h"

#include "core/ProductIdentity.h"
#include "ide/commands/icons/CommandIcons.h"
#include "ide/editor/CodeEdit.h"
#include "ide/editor/SuggestionItem.h"
#include "ide/shell/ProjectExplorer.h"
#include "ide/shell/SessionController.h"
#include "project/explorer/NewFileDialog.h"
#include "project/explorer/NewFileTemplate.h"
#include "project/model/ProjectElement.h"
#include "project/model/ProjectSystem.h"
#include "properties/EnvironmentSettings.h"
#include "properties/PropertyValue.h"

namespace {

struct BuiltinTemplate {
    const char *extension;  // null: the product's assembler extension
    const char *name;
    const char *description;
    const char *category;
    const char *icon;
};

const BuiltinTemplate builtinTemplates[] = {
    {"c", "C File", "Creates a C source file.", "C", "new-file"},
    {"h", "Header File", "Creates a C header file.", "C", "new-file"},
    {nullptr, "Assembly File", "Creates an assembly language source file.", "Assembly", "new-file"},
    {"asm", "Assembly File", "Creates an assembly language source file.", "Assembly", "new-file"},
    {"s", "Assembly File", "Creates an assembly language source file.", "Assembly", "new-file"},
    {"inc", "Include File", "Creates an assembly language include file.", "Assembly", "new-file"},
    {"js", "JavaScript File", "Creates a JavaScript file.", "Miscellaneous", "script-run"},
    {"xml", "XML File", "Creates an XML file.", "Miscellaneous", "new-blank-file"},
    {"txt", "Text File", "Creates a text file.", "Miscellaneous", "new-blank-file"},
};

// The directory new and added files go to: the item's project's, else the solution's. A
// project has no file of its own: its directory is its base directory.
QString projectDirectoryOf(ProjectSystem *system, ProjectElement *item, const QString &configuration)
{
    ProjectElement *holder = item;
    while (holder && !system->isProject(holder) && !system->isSolution(holder))
        holder = holder->parentElement();
    if (holder && system->isProject(holder))
        return holder->baseDirectory();
    return system->elementDirPath(holder ? holder : item, configuration, true);
}

} // namespace

void KestWindow::newFileTemplates(ProjectElement *item)
{
    NewFileDialog dialog(this, item);
    if (ProjectSystem *system = projectSystem(); system && item)
        dialog.setDirectory(projectDirectoryOf(system, item, buildConfiguration()));
    else if (EnvironmentSettings *settings = shellContext.environment())
        // Outside a project a new file starts where new solutions go.
        if (PropertyValue *directory = settings->findSetting(QStringLiteral("Environment/General/Solution Directory")))
            dialog.setDirectory(directory->value());
    if (ProjectExplorer *explorer = sessionController().projectExplorer())
        dialog.setFileAdder([explorer](ProjectElement *node, const QString &path) {
            return explorer->addFileToProject(node, path, false);
        });
    editorControl->addFileTemplates(&dialog);
    for (const BuiltinTemplate &entry : builtinTemplates) {
        const QString extension = entry.extension ? QLatin1String(entry.extension)
                                                  : QLatin1String(assemblerFileExtension());
        if (extension.isEmpty())
            continue;  // a toolchain without an assembler extension of its own
        // Owned by the dialog: they live as long as it does.
        dialog.addTemplate(new NewFileTemplate(&dialog, QLatin1String(entry.category), QLatin1String(entry.name),
                                               QLatin1String(entry.description), extension,
                                               QIcon(commandIcon(QLatin1String(entry.icon)))));
    }
    if (dialog.run() == QDialog::Accepted && !dialog.createdFile().isEmpty())
        openFile(FilePath(dialog.createdFile()));
}

void KestWindow::addExistingItems(ProjectElement *item)
{
    ProjectSystem *system = projectSystem();
    if (!item || !system)
        return;
    const QString directory = projectDirectoryOf(system, item, buildConfiguration());
    const QStringList files = editorControl->openFiles(directory, QString(), QStringLiteral("Add Existing Items"), QStringLiteral("Add"));
    // The explorer adds them as it adds every file: asking about one already in the project.
    ProjectExplorer *explorer = sessionController().projectExplorer();
    for (const QString &file : files)
        if (explorer)
            explorer->addFileToProject(item, file, false);
}

void KestWindow::newFile()
{
    if (ProjectElement *item = selectionElement() ? selectionElement() : activeProjectElement())
        newFileTemplates(item);
    else
        newBlankFile();
}

void KestWindow::addNewFileToSelection()
{
    if (ProjectElement *item = selectionElement())
        newFileTemplates(item);
}

void KestWindow::addNewFileToActiveProject()
{
    if (ProjectElement *project = activeProjectElement())
        newFileTemplates(project);
}

void EditorController::insertCodeTemplate(const QString &expansion)
{
    CodeEdit *editor = activeCodeEdit(true);
    if (!editor)
        return;
    SuggestionItem item;
    item.insertion = expansion;
    // One undo step: the dropped selection and the inserted text.
    editor->beginEdit();
    editor->clearSelectionRange();
    editor->expandTemplate(item);
    editor->endEdit();
}
