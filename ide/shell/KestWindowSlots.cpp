// The slots of topics built later (opening and saving files, builds, debugging, links, help,
// packages, the status bar, ...) and the flavour operations' defaults. Each later topic moves
// its slots out of here into a file of its own. The abstract operations report themselves.

#include "ide/shell/KestWindow.h"

#include "core/FindParameters.h"
#include "ide/editor/CodeEdit.h"
#include "ide/commands/icons/CommandIcons.h"
#include "ide/scc/SourceControlOperations.h"
#include "ide/shell/EditorController.h"
#include "ide/shell/Layout.h"
#include "ide/shell/ProjectExplorer.h"
#include "ide/shell/SessionController.h"
#include "ide/shell/ShellDialogs.h"
#include "ide/shell/WindowFurniture.h"
#include "ide/shell/WindowGroup.h"
#include "kit/KestPopupMenu.h"
#include "kit/UndoWidget.h"
#include "project/tools/TagSearch.h"
#include "properties/EnvironmentPropertyValue.h"
#include "properties/EnvironmentSettings.h"

#include <QCloseEvent>
#include <QDragEnterEvent>
#include <QDropEvent>
#include <QKeyEvent>
#include <QMenu>
#include <QTimerEvent>
#include <QWidgetAction>

DiagnosticParser *KestWindow::createDiagnosticParser()
{
    abstractOperation("createDiagnosticParser");
    return nullptr;
}

ObjectFileInterface *KestWindow::createObjectFileInterface(const QString &)
{
    abstractOperation("createObjectFileInterface");
    return nullptr;
}

void KestWindow::releaseObjectFileInterface(ObjectFileInterface *)
{
    abstractOperation("releaseObjectFileInterface");
}

void KestWindow::buildConfigurationChanged(ProjectElement *, const QString &) {}

bool KestWindow::debugCapability(int query) const { return query >= 3 && query <= 10; }

void KestWindow::flavourHook1(void *) {}

QWidget *KestWindow::createProjectWindow()
{
    abstractOperation("createProjectWindow");
    return nullptr;
}

QWidget *KestWindow::createEnvironmentOptionsDialog(const QString &page) { return dialogs().createOptionsDialog(page, this); }

bool KestWindow::confirmStopDebugging()
{
    abstractOperation("confirmStopDebugging");
    return false;
}

void KestWindow::customizeNewProjectDialog(QWidget *) {}

void KestWindow::flavourHook2(void *) {}

void KestWindow::newProjectDialog() { newProjectDialog(solutionElement(), true); }

QString KestWindow::executableFileFilter() const { return {}; }

void KestWindow::debugExecute(ProjectElement *, const QString &)
{
    abstractOperation("debugExecute");
}

void KestWindow::debugVerify(ProjectElement *, const QString &)
{
    abstractOperation("debugVerify");
}

bool KestWindow::flavourHook3(void *, void *, void *) { return false; }

void KestWindow::editFile(const FilePath &) {}

void KestWindow::editFile(const FilePath &, bool) {}

void KestWindow::closeAllLeft() {}

void KestWindow::closeAllRight() {}

void KestWindow::tabsSortAlphabetically() {}

void KestWindow::viewProjectProperties()
{
    if (ProjectExplorer *explorer = sessionControl->projectExplorer())
        explorer->showProperties();
}

void KestWindow::findInFiles()
{
    QString text;
    if (CodeEdit *editor = editorController().activeCodeEdit(true))
        text = editor->selectedTextOrWord();
    dialogs().execFindInFiles(this, text);
}

namespace {

// The search of the word at the caret (as a whole word) or of the one-line selection, both
// with their case, in the context; nothing without an editor or a text.
bool wordOrSelectionSearch(CodeEdit *editor, int context, FindParameters &options)
{
    if (!editor)
        return false;
    bool fromSelection = false;
    const QString text = editor->selectedTextOrWord(&fromSelection);
    if (text.isEmpty())
        return false;
    options = FindParameters();
    options.findText = text;
    options.flags = FindParameters::MatchCase | (fromSelection ? 0u : quint32(FindParameters::WholeWord));
    options.context = context;
    return true;
}

bool searchDependencies(const ShellContext &context)
{
    const EnvironmentSettings *settings = context.environment();
    const EnvironmentPropertyValue *value =
        settings ? settings->catalogueSetting(QStringLiteral("Find In Files/Search Dependencies")) : nullptr;
    return value && value->toBool();
}

} // namespace

void KestWindow::findInDocument()
{
    FindParameters options;
    if (wordOrSelectionSearch(editorController().activeCodeEdit(true), FindParameters::CurrentDocument, options))
        findInFiles(options);
}

void KestWindow::findInProject()
{
    FindParameters options;
    if (!wordOrSelectionSearch(editorController().activeCodeEdit(true), FindParameters::CurrentProject, options))
        return;
    if (searchDependencies(shellContext))
        options.flags |= FindParameters::Dependencies;
    options.fileTypes = QStringLiteral("*.*");
    findInFiles(options);
}

void KestWindow::findInSolution()
{
    FindParameters options;
    if (!wordOrSelectionSearch(editorController().activeCodeEdit(true), FindParameters::EntireSolution, options))
        return;
    if (searchDependencies(shellContext))
        options.flags |= FindParameters::Dependencies;
    options.fileTypes = QStringLiteral("*.*");
    findInFiles(options);
}

void KestWindow::findTags(const QStringList &tags)
{
    findInFiles(tagSearchOptions(tags, searchDependencies(shellContext)));
}

void KestWindow::findFixmeTags()
{
    findTags(tagSettingWords(shellContext.environment(), QStringLiteral("Text Editor/FIXME Tags")));
}

void KestWindow::findAttentionTags()
{
    findTags(tagSettingWords(shellContext.environment(), QStringLiteral("Text Editor/ATTENTION Tags")));
}

void KestWindow::findLintTags()
{
    findTags(tagSettingWords(shellContext.environment(), QStringLiteral("Text Editor/LINT Tags")));
}

void KestWindow::solutionLoadClicked() {}

void KestWindow::reverseLayout()
{
    ::reverseLayout(this);
}

void KestWindow::debugStopClicked()
{
    abstractOperation("debugStopClicked");
}

void KestWindow::debugRestartClicked()
{
    abstractOperation("debugRestartClicked");
}

void KestWindow::runSourceControlOperation(int code)
{
    ProjectExplorer *explorer = sessionControl->projectExplorer();
    if (!explorer)
        return;
    if (std::unique_ptr<SourceControlOperationUi> ui = dialogs().createSourceControlOperationUi(this, code, *explorer))
        explorer->runSourceControlOnSelectedItems(code, *ui);
}

void KestWindow::updateEditor() {}


void KestWindow::deviceChange(int, int) {}

namespace {

// Refills a button's popup with its history drop-down over the given steps; choosing an entry
// runs the slot with its index.
void fillHistoryMenu(QMenu *menu, const QString &title, const QStringList &steps, QObject *receiver, const char *slot)
{
    menu->clear();
    auto *dropDown = new QUndoWidget(title);
    dropDown->setSteps(steps);
    QObject::connect(dropDown, SIGNAL(selected(int)), receiver, slot);
    auto *item = new QWidgetAction(menu);
    item->setDefaultWidget(dropDown);
    menu->addAction(item);
}

} // namespace

void KestWindow::undoMenuAboutToShow()
{
    CodeEdit *editor = editorControl->activeCodeEdit(true);
    fillHistoryMenu(furnitureParts->undoMenu, QStringLiteral("Undo"), editor ? editor->undoNames() : QStringList(), this,
                    SLOT(undoMultiple(int)));
}

void KestWindow::redoMenuAboutToShow()
{
    CodeEdit *editor = editorControl->activeCodeEdit(true);
    fillHistoryMenu(furnitureParts->redoMenu, QStringLiteral("Redo"), editor ? editor->redoNames() : QStringList(), this,
                    SLOT(redoMultiple(int)));
}

void KestWindow::toolDiffClicked()
{
    QWidget *document = dialogs().createFileComparison(this);
    if (!document)
        return;
    document->setAttribute(Qt::WA_DeleteOnClose);
    document->setWindowIcon(commandIconSet(QStringLiteral("compare-new")));
    document->setWindowTitle(QStringLiteral("File Comparison"));
    // A document of the editor area without being an editor: the group shows it and its
    // Compare commands reach it through the focus.
    if (WindowGroup *group = furniture().sites.editLeftGroup)
        group->addWidget(document, WindowGroup::ActiveFocused);
    focusWindow(document);
    connect(document, SIGNAL(message(QString)), this, SLOT(showMessage(QString)));
    connect(document, SIGNAL(note(QString)), this, SLOT(showNote(QString)));
}

