// The IDE state, the refresh of command enabling after focus changes and the numbered window
// list.

#include "ide/shell/KestWindow.h"

#include "core/ProductIdentity.h"
#include "ide/commands/Actions.h"
#include "ide/commands/GUIBuilder.h"
#include "ide/commands/KestAction.h"
#include "ide/commands/ProxyAction.h"
#include "ide/commands/icons/CommandIcons.h"
#include "ide/downloads/HistoryManager.h"
#include "ide/editor/CodeEdit.h"
#include "ide/editor/Edit.h"
#include "ide/shell/PathAbbreviation.h"
#include "ide/shell/ProjectExplorer.h"
#include "ide/shell/SessionController.h"
#include "ide/shell/WindowGroup.h"
#include "ide/shell/WindowsWindow.h"
#include "kit/KestLineEdit.h"
#include "kit/KestLabel.h"
#include "kit/KestPopupMenu.h"
#include "project/model/ProjectSystem.h"
#include "properties/EnvironmentSettings.h"
#include "properties/PropertyValue.h"

#include <QApplication>
#include <QDialog>
#include <QLabel>
#include <QTimer>
#include <QMenuBar>
#include <QMetaObject>
#include <QStyle>
#include <QToolButton>

#include <utility>

namespace {

void enable(const QString &name, bool on)
{
    if (KestAction *c = GUIBuilder::findCommand(name))
        c->setEnabled(on);
}

void enableAll(std::initializer_list<const char *> names, bool on)
{
    for (const char *name : names)
        enable(QLatin1String(name), on);
}

// The commands whose dialog or window the IDE does not have yet: they stay disabled rather than
// do nothing when chosen. A command leaves this table when what it opens is built.
const char *const unbuiltCommands[] = {
    "WindowCloseWindowsLeft", "WindowCloseWindowsRight", "WindowSortAlphabetically",
};

void disableUnbuiltCommands()
{
    for (const char *name : unbuiltCommands)
        enable(QLatin1String(name), false);
}

// A widget in the chain from `widget` up that has the slot; null when none has it.
QObject *slotOwner(QWidget *widget, const QByteArray &signature)
{
    const QByteArray normalized = QMetaObject::normalizedSignature(signature.constData());
    for (QWidget *w = widget; w; w = w->parentWidget())
        if (ProxyAction::hasSlot(w, normalized))
            return w;
    return nullptr;
}

// One row of the focus-dependent commands: the editor's operation code (-1 for none), the
// slot the focused chain must have without an editor, and the property that must not be false.
struct FocusRow {
    const char *command;
    int code;
    const char *slot;
    const char *property;
};

constexpr FocusRow focusRows[] = {
    {"EditCut", 11, "cut()", nullptr},
    {"EditCopy", 17, "copy()", nullptr},
    {"EditPaste", 30, "paste()", nullptr},
    {"EditPasteAll", 34, "pasteAll()", nullptr},
    {"EditCutAppend", 12, nullptr, nullptr},
    {"EditCopyAppend", 18, nullptr, nullptr},
    {"EditCutLines", 13, nullptr, nullptr},
    {"EditCutLinesAppend", 14, nullptr, nullptr},
    {"EditCopyLines", 19, nullptr, nullptr},
    {"EditCopyLinesAppend", 20, nullptr, nullptr},
    {"EditCutMarked", 15, nullptr, nullptr},
    {"EditCutMarkedAppend", 16, nullptr, nullptr},
    {"EditCopyMarked", 21, nullptr, nullptr},
    {"EditCopyMarkedAppend", 22, nullptr, nullptr},
    {"EditShowSuggestions", 113, nullptr, nullptr},
    {"CompareNextDifference", -1, "nextDifference()", nullptr},
    {"ComparePreviousDifference", -1, "prevDifference()", nullptr},
    {"CompareSideBySide", -1, "viewSideBySide()", nullptr},
    {"CompareAboveAndBelow", -1, "viewAboveAndBelow()", nullptr},
    {"CompareRedo", -1, "recompare()", nullptr},
    {"CompareSwapFiles", -1, "swapFiles()", nullptr},
    {"EditDelete", -1, "del()", "canDelete"},
    {"EditRemove", -1, "del()", "canDelete"},
    {"EditRename", -1, "rename()", "canRename"},
    {"EditMatchDelimiter", 103, nullptr, nullptr},
    {"EditMatchDelimiterExtend", 104, nullptr, nullptr},
    {"EditTabify", 86, nullptr, nullptr},
    {"EditUntabify", 87, nullptr, nullptr},
    {"EditUppercase", 88, nullptr, nullptr},
    {"EditLowercase", 89, nullptr, nullptr},
    {"EditSwitchcase", 90, nullptr, nullptr},
    {"EditCamelcase", 88, nullptr, nullptr},
    {"EditSplitcase", 89, nullptr, nullptr},
    {"EditConvertToHTML", 88, nullptr, nullptr},
    {"EditConvertToString", 89, nullptr, nullptr},
    {"EditAlignLeft", 91, nullptr, nullptr},
    {"EditAlignRight", 92, nullptr, nullptr},
    {"EditCenter", 93, nullptr, nullptr},
    {"EditComment", 69, nullptr, nullptr},
    {"EditUncomment", 70, nullptr, nullptr},
    {"EditSortAscending", 71, nullptr, nullptr},
    {"EditSortDescending", 72, nullptr, nullptr},
    {"EditTransposeWords", 112, nullptr, nullptr},
    {"EditTransposeLines", 111, nullptr, nullptr},
    {"EditIndent", 84, nullptr, nullptr},
    {"EditOutdent", 85, nullptr, nullptr},
    {"EditUndo", 41, nullptr, nullptr},
    {"EditRedo", 42, nullptr, nullptr},
    {"EditUndoAll", 43, nullptr, nullptr},
    {"EditRedoAll", 44, nullptr, nullptr},
    {"EditDeleteTrailingWhitespace", 115, nullptr, nullptr},
    {"EditColumnTidy", 116, nullptr, nullptr},
    {"EditFormat", 117, nullptr, nullptr},
    {"EditFind", 23, "find()", nullptr},
    {"EditFindNextSelected", 25, "findNextSelected()", nullptr},
    {"EditFindNext", 24, "findNext()", nullptr},
    {"EditFindPrev", 26, "findPrev()", nullptr},
    {"EditReplace", 27, "replace()", nullptr},
    {"EditFindNextFunction", 28, "findNextFunction()", nullptr},
    {"EditFindPrevFunction", 29, "findPrevFunction()", nullptr},
    {"EditFindMethod", 28, "findMethod()", nullptr},
    {"EditFindReferences", 28, "findReferences()", nullptr},
    {"FileSave", 2, "save()", nullptr},
    {"FileSaveAndClose", 5, "saveAndClose()", nullptr},
    {"FilePrint", 6, "print()", nullptr},
    {"FileSaveAs", 3, "saveAs()", nullptr},
    {"FileSaveCopyAs", 4, "saveCopyAs()", nullptr},
    {"BookmarkToggle", 96, "bookmarkToggle()", nullptr},
    {"EditToggleVisibleWhitespace", 114, "viewWhitespace()", nullptr},
    {"EditToggleReadOnly", 122, "toggleReadOnly()", "isSaved"},
    {"ToolCheckSyntax", 123, "checkSyntax()", "canCheckSyntax"},
    {"ToolTidyDocument", 124, "tidyDocument()", "canTidyDocument"},
};

// The slot rule: the focused chain has the slot, and the widget that has it does not say no
// through the property (a widget without the property counts as yes).
bool slotRule(QWidget *focus, const char *slot, const char *property)
{
    if (!slot)
        return false;
    QObject *owner = slotOwner(focus, slot);
    if (!owner)
        return false;
    if (property) {
        const QVariant value = owner->property(property);
        if (value.isValid())
            return value.toBool();
    }
    return true;
}

// The window up the focus chain that tells its own edit state (the project explorer), or null;
// an editor answers through its command codes instead.
QObject *editStateOwner(QWidget *focus)
{
    for (QWidget *w = focus; w; w = w->parentWidget()) {
        if (dynamic_cast<Edit *>(w))
            return nullptr;
        if (w->metaObject()->indexOfProperty("canUndo") >= 0)
            return w;
    }
    return nullptr;
}

} // namespace

void KestWindow::refreshProperties(ProjectItem *, PropertyValueList *) {}

void KestWindow::refreshState()
{
    const int current = statusControl->state();
    statusControl->recordState(NotSet);
    setState(current == NotSet ? Idle : current);
}

void KestWindow::setState(int s)
{
    ProjectSystem *projects = shellContext.projectSystem();
    const bool solution = projects && projects->hasSolution();
    const bool canBuild = solution && s != Building;
    statusControl->recordState(s);

    statusControl->stateEntered(s);

    updateDebugActions();

    if (Actions *actions = Actions::instance()) {
        if (actions->BuildCancelBuild)
            actions->BuildCancelBuild->setEnabled(solution && s == Building);
        enableAll({"ViewProjectDependencies", "ViewProjectConfigurations", "ViewBatchBuildConfigurations"}, canBuild);
        for (DeferredKestAction *build : actions->buildCommands())
            if (build)
                build->setEnabled(canBuild);
    }
    // The project and configuration may not change under a running program.
    const bool canSelect = canBuild && s != Running && s != Stopped;
    if (furnitureParts->buildConfigurationCombo)
        furnitureParts->buildConfigurationCombo->setEnabled(canSelect);
    if (furnitureParts->buildConfigurationMenu)
        furnitureParts->buildConfigurationMenu->setEnabled(canSelect);
    enable(QStringLiteral("ProjectSetActiveProject"), canSelect);
    if (furnitureParts->activeProjectMenu)
        furnitureParts->activeProjectMenu->setEnabled(canSelect);
    // The explorer narrows the build commands that act on its current row.
    if (ProjectExplorer *explorer = sessionControl->projectExplorer())
        explorer->updateActions();

    enableAll({"BreakpointDelete", "BreakpointDeleteAll", "BreakpointDisableAll", "BreakpointEnableAll",
               "BreakpointToggle", "BreakpointToggleEnable", "BreakpointGoToNext", "BreakpointGoToPrev"},
              solution);
    enableAll({"BreakpointNewSourceCodeBreakpoint", "BreakpointNewFunctionBreakpoint", "BreakpointNewDataBreakpoint"},
              solution && isTargetConnected());
    enableAll({"BreakpointNewGroup", "BreakpointDisableGroup", "BreakpointEnableGroup", "SetExpressionBreakpoint"},
              solution);

    if (s == Stopped) {
        updateDebugState();
    } else {
        for (Edit *editor : editorControl->openEditors())
            if (auto *code = dynamic_cast<CodeEdit *>(editor))
                DebugController::clearExecutionMarks(code);
        debugControl->clearMarkedLines();
        debugControl->selectFrame(-1);
    }

    statusControl->showState(s);

    for (WindowGroup *group : WindowGroup::allWindowGroups())
        group->updateContextStrip();

    disableUnbuiltCommands();
    updateGUI();
}

void KestWindow::setBuildErrorCounts(int errors, int warnings, int notes) { statusControl->setBuildErrorCounts(errors, warnings, notes); }

void KestWindow::updateGUI() { updateGUI(nullptr); }

void KestWindow::updateGUI(QWidget *w)
{
    if (eventState.destroying || QCoreApplication::closingDown() || !eventState.displayOn || QApplication::activePopupWidget())
        return;
    QWidget *focus = QApplication::focusWidget();
    QWidget *subject = w ? w : focus;
    if (subject) {
        if (qobject_cast<QMenuBar *>(subject) || subject == menuWidget())
            return;
        if (qobject_cast<QDialog *>(subject->window()))
            return;
    }

    // The editor the commands apply to.
    Edit *e = nullptr;
    QWidget *activeWidget = activeDocument();
    if (w)
        e = dynamic_cast<Edit *>(w);
    else if (!focus)
        e = dynamic_cast<Edit *>(activeWidget);
    else if (activeWidget && isDescendantOf(focus, activeWidget))
        e = dynamic_cast<Edit *>(activeWidget); // the focused document, whatever its editor
    else
        e = dynamic_cast<CodeEdit *>(activeWidget);
    auto *activeCode = dynamic_cast<CodeEdit *>(activeWidget);
    auto *code = dynamic_cast<CodeEdit *>(e);

    if (eventState.windowListDirty) {
        refreshWindowActions(e);
        eventState.windowListDirty = false;
    }

    // The status bar speaks of the open document even while a tool window has the focus.
    Edit *shown = e ? e : dynamic_cast<Edit *>(activeWidget);
    if (furnitureParts->positionField) {
        if (shown) {
            furnitureParts->positionField->setText(0, shown->statusText());
        } else {
            furnitureParts->positionField->setText(0, QStringLiteral("(No editor)"));
            furnitureParts->positionField->setPixmap(0, QPixmap());
        }
    }
    if (furnitureParts->readOnlyField)
        furnitureParts->readOnlyField->setText(!shown              ? QString()
                               : shown->isReadOnly() ? QStringLiteral("R/O")
                                                     : QStringLiteral("R+W"));

    // Caption, with the state as a suffix.
    const QString caption = statusControl->caption();
    if (windowTitle() != caption)
        setWindowTitle(caption);

    for (const FocusRow &row : focusRows) {
        KestAction *c = GUIBuilder::findCommand(QLatin1String(row.command));
        if (!c)
            continue;
        if (e && row.code >= 0)
            c->setEnabled(e->commandEnabled(row.code));
        else
            c->setEnabled(slotRule(focus, row.slot, row.property));
    }
    // A focused window with an edit state of its own takes these commands (they are forwarded
    // to it before any editor), so its state, not the open editor's, enables them.
    if (QObject *owner = editStateOwner(focus))
        for (const auto &[command, property] : {std::pair{"EditCut", "canCut"}, std::pair{"EditCopy", "canCopy"},
                                                std::pair{"EditPaste", "canPaste"}, std::pair{"EditUndo", "canUndo"},
                                                std::pair{"EditRedo", "canRedo"}})
            enable(QLatin1String(command), owner->property(property).toBool());

    enable(QStringLiteral("EditInsertFile"), code && code->isEditable());
    if (KestAction *selectAll = GUIBuilder::findCommand(QStringLiteral("EditSelectAll")))
        selectAll->setEnabled(code || slotRule(focus, "selectAll()", nullptr));
    enable(QStringLiteral("EditGoToLine"), code != nullptr);
    const bool language = languageServiceAvailable();
    enableAll({"EditGoToDefinition", "EditGoToDeclaration", "EditFindNextFunction", "EditFindPrevFunction",
               "EditFindMethod", "EditFindReferences", "EditFindInclude", "EditFindSymbol"},
              language);

    // The save commands' menu texts name the file.
    const QString fileName = e ? e->fileName().fileName() : QString();
    for (const char *name : {"FileSave", "FileSaveAs", "FileSaveCopyAs", "FileSaveAndClose"})
        if (KestAction *c = GUIBuilder::findCommand(QLatin1String(name)))
            c->setTextArgument(fileName);

    WindowGroup *group = focusedWindowGroup();
    enable(QStringLiteral("FileClose"), group && group->currentWidget());

    ProjectSystem *system = shellContext.projectSystem();
    const bool solution = system && system->hasSolution();
    enableAll({"ProjectAddNewProject", "FileCloseSolution", "ViewProperties", "ProjectAddExistingItem",
               "ProjectAddLinkToSolution"},
              solution);
    ProjectElement *current = solution ? eventState.selectedProjectItem : nullptr;
    enableAll({"ProjectAddNewFileToSelection", "ProjectAddExistingFileToSelection"}, current != nullptr);
    enable(QStringLiteral("ProjectAddNewFile"), solution && !activeProject().isEmpty());

    // The explorer's own Delete is kept off every forwarding chain, so it never reaches an
    // editor's delete: the explorer takes it, and its state enables it wherever the focus is.
    auto *explorer = dynamic_cast<QObject *>(sessionControl->projectExplorer());
    enable(QStringLiteral("ProjectExplorerDelete"), explorer && explorer->property("canDelete").toBool());

    if (undoButton)
        undoButton->setEnabled(activeCode && activeCode->commandEnabled(41));
    if (redoButton)
        redoButton->setEnabled(activeCode && activeCode->commandEnabled(42));
    disableUnbuiltCommands();
    emit activeCodeEditShown(code ? code : editorControl->activeCodeEdit(true));
}

void KestWindow::setDisplayEnabled(bool enabled)
{
    const bool wasOn = eventState.displayOn && updatesEnabled();
    eventState.displayOn = enabled;
    setUpdatesEnabled(enabled);
    // Under a window manager what was uncovered while the window did not paint (a box closed
    // before a solution reloads) is not painted again by updates alone: once the work that
    // switched the display off has returned to the event loop, the whole window is painted.
    if (enabled && !wasOn)
        QTimer::singleShot(0, this, [this] {
            if (updatesEnabled() && isVisible())
                repaint();
        });
    for (History which : {History::File, History::Browser})
        if (HistoryManager *list = history(which))
            list->setEnabled(enabled);
    if (enabled) {
        editorFocused(dynamic_cast<Edit *>(activeDocument()));
        updateGUI();
    }
}

void KestWindow::selectEditorByIndex()
{
    auto *c = qobject_cast<KestAction *>(sender());
    if (!c)
        return;
    const int index = c->data().toInt();
    if (index >= 0 && index < editorControl->openEditors().size())
        focusEdit(editorControl->openEditors().at(index));
}

void KestWindow::refreshWindowActions(Edit *current)
{
    PropertyValue *limitSetting = shellContext.setting(QStringLiteral("Environment/Max Window Menu Items"));
    const int limit = limitSetting ? limitSetting->toInt() : WindowActionCount - 1;
    const bool numbered = shellContext.settingOn(QStringLiteral("Environment/Number Menus"), true);
    const auto &actions = windowActions();
    int i = 0;
    for (Edit *editor : editorControl->openEditors()) {
        if (i > limit || i >= WindowActionCount)
            break;
        KestAction *c = actions[i];
        if (!c)
            break;
        const QString path = editor->fileName().path();
        const QString text = abbreviatePathFileFirst(path, 40);
        c->setMenuText(i < 9 && numbered ? QStringLiteral("&%1 %2").arg(i + 1).arg(text) : text);
        c->setToolTip(QStringLiteral("Activates the window containing ") + abbreviatePath(path, 40) +
                      QStringLiteral("."));
        c->setVisible(true);
        c->setChecked(editor == current);
        ++i;
    }
    if (KestAction *none = windowNoOpenEditorsAction())
        none->setVisible(i == 0);
    for (int j = i; j < WindowActionCount; ++j)
        if (actions[j])
            actions[j]->setVisible(false);
    for (KestDockWindow *window : KestDockWindow::allDockWindows())
        if (auto *list = qobject_cast<WindowsWindow *>(window))
            list->refresh();
}
