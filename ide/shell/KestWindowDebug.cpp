// The debug commands: each turns into one of the flavour's debug operations, with the few debug
// values the main window keeps itself (the auto-step loop, the session's search paths and file
// map, the end-of-session clean-up) and the out-of-date check before a session starts.

#include "ide/shell/KestWindow.h"

#include "core/ExpressionValue.h"
#include "core/ParserException.h"
#include "core/ProductIdentity.h"
#include "debugger/SymbolicDebuggerInterface.h"
#include "ide/commands/GUIBuilder.h"
#include "ide/commands/KestAction.h"
#include "ide/editor/CodeEdit.h"
#include "ide/shell/BuildLog.h"
#include "ide/shell/DebugEditorAnswers.h"
#include "ide/shell/SourceSearch.h"
#include "ide/shell/WindowGroup.h"
#include "kit/KestListView.h"
#include "kit/KestMessageBox.h"
#include "kit/KestStatusBar.h"
#include "project/build/BuildRequest.h"
#include "project/build/Builder.h"
#include "project/model/ProjectSystem.h"
#include "properties/EnvironmentSettings.h"
#include "properties/PropertyValue.h"

#include <QApplication>
#include <QInputDialog>

namespace {

bool commandEnabled(const char *name)
{
    KestAction *command = GUIBuilder::findCommand(QLatin1String(name));
    return command && command->isEnabled();
}

void switchAutoStepOff()
{
    if (KestAction *autoStep = GUIBuilder::findCommand(QStringLiteral("Debug.AutoStep")))
        autoStep->setOn(false);
}

} // namespace

// ---- The flavour's operations; the embedded flavour supplies the real ones.

SymbolicDebuggerInterface *KestWindow::currentDebugger()
{
    abstractOperation("currentDebugger");
    return nullptr;
}

void KestWindow::startDebugging(ProjectElement *, const QString &, int)
{
    abstractOperation("startDebugging");
}

void KestWindow::debugGo() {}

void KestWindow::debugBreak() {}

void KestWindow::debugStep(bool, int) {}

void KestWindow::debugStepOut(int) {}

// ---- The pre-debug check

bool KestWindow::checkProjectUpToDate(ProjectElement *project, const QString &configuration)
{
    BuildLog *log = buildLog();
    clearAndShowBuildLog();
    if (log) {
        log->listView()->repaint();
        QCoreApplication::processEvents(QEventLoop::AllEvents, 3000);
        log->setCheckFlag(true);
        log->beginGroup(QStringLiteral("Checking project status"), 0x2100);
    }

    // A dry run: nothing runs, nothing is reported; only the result says whether work remains.
    NullBuilder nothing;
    Builder *const builders[] = {&nothing};
    Idler quiet;
    BuildRequest request;
    request.configuration = configuration;
    request.threads = 1;
    request.builders = builders;
    request.idler = &quiet;
    request.flags = BuildFlags::CleanOnly | BuildFlags::Quiet | BuildFlags::CheckOnly;
    request.withDependencies = true;
    const bool upToDate = project && projectBuild(project, request) == BuildUpToDate;

    if (log)
        log->setCheckFlag(false);
    if (upToDate) {
        if (log)
            log->endGroup(QStringLiteral("Project up to date"));
        return true;
    }
    if (log)
        log->endGroup(QStringLiteral("Project out of date"));

    PropertyValue *buildFirst = environmentSetting("Environment/Build/Build Before Debug");
    if (!buildFirst || !buildFirst->toBool()) {
        enum { Yes = 3, No = 4, Cancel = 2, Default = 0x100, Escape = 0x200, AnswerWhenSet = 0x800 };
        ProjectSystem *system = projectSystem();
        const QString name = system ? system->elementDisplayName(project) : QString();
        const int answer = KestMessageBox::ask(
            KestMessageBox::Warning, this, QStringLiteral("Project out of date"), QStringLiteral("Project System"),
            QStringLiteral("The project '") + name
                + QStringLiteral("' is out of date and needs to be built.\n\nBuild the project before debugging?"),
            Yes | Default | AnswerWhenSet, No, Cancel | Escape, buildFirst);
        if (answer != Yes)
            return answer == No;
    }

    // The build runs to its end here, so the debug command goes on with its result.
    debugAfterBuild = true;
    keepBuildLogOnce = true;
    const bool built = build(project == activeProjectElement() ? 7 : 17, false, true);
    debugAfterBuild = false;
    return built;
}

// ---- Start commands

void KestWindow::debugStartActiveClicked() { startDebugging(activeProjectElement(), buildConfiguration(), 3); }

void KestWindow::debugStartSelectedClicked() { startDebugging(selectionElement(), buildConfiguration(), 3); }

void KestWindow::debugStepIntoActiveClicked() { startDebugging(activeProjectElement(), buildConfiguration(), 7); }

void KestWindow::debugStepIntoSelectedClicked() { startDebugging(selectionElement(), buildConfiguration(), 7); }

void KestWindow::debugResetActiveClicked() { startDebugging(activeProjectElement(), buildConfiguration(), 1); }

void KestWindow::debugResetSelectedClicked() { startDebugging(selectionElement(), buildConfiguration(), 1); }

void KestWindow::debugAttachActiveClicked() { startDebugging(activeProjectElement(), buildConfiguration(), 0); }

void KestWindow::debugAttachSelectedClicked() { startDebugging(selectionElement(), buildConfiguration(), 0); }

void KestWindow::debugRunToMainClicked() { startDebugging(activeProjectElement(), buildConfiguration(), 11); }

void KestWindow::debugDownloadActiveClicked() { debugExecute(activeProjectElement(), buildConfiguration()); }

void KestWindow::debugExecuteActiveClicked() { debugExecute(activeProjectElement(), buildConfiguration()); }

void KestWindow::debugExecuteSelectedClicked() { debugExecute(selectionElement(), buildConfiguration()); }

void KestWindow::debugVerifyActiveClicked() { debugVerify(activeProjectElement(), buildConfiguration()); }

void KestWindow::debugVerifySelectedClicked() { debugVerify(selectionElement(), buildConfiguration()); }

// ---- Run control

void KestWindow::debugGoClicked()
{
    if (commandEnabled("Debug.StartActive"))
        debugStartActiveClicked();
    else if (commandEnabled("Debug.Continue"))
        debugContinueClicked();
}

void KestWindow::debugContinueClicked()
{
    if (state != Stopped)
        return;
    setState(Running);
    debugGo();
}

void KestWindow::debugBreakClicked()
{
    if (state == Running)
        debugBreak();
    autoStepping = false;
    switchAutoStepOff();
}

namespace {

// Lets the target run: a breakpoint the debugger cannot set leaves it stopped and says why.
template <class Run>
void guardedRun(KestWindow &window, Run run, const std::function<void()> &beforeReport = {})
{
    try {
        run();
    } catch (const DebuggerBreakpointFailure &failure) {
        if (beforeReport)
            beforeReport();
        window.displayError(failure.message());
        window.setState(KestWindow::Stopped);
    }
}

} // namespace

void KestWindow::debugStepIntoClicked()
{
    if (state == Idle) {
        debugStepIntoActiveClicked();
        return;
    }
    guardedRun(
        *this,
        [this] {
            setState(Running);
            debugStep(true, isDisassemblyFocused());
        },
               [this] {
                   if (debugWindowSet.breakpoints)
                       debugWindowSet.breakpoints->enableAllBreakpoints();
               });
}

void KestWindow::debugStepOverClicked()
{
    if (state == Idle) {
        debugRunToMainClicked();
        return;
    }
    guardedRun(*this, [this] {
        setState(Running);
        debugStep(false, isDisassemblyFocused());
    });
}

void KestWindow::debugStepOutClicked()
{
    guardedRun(*this, [this] {
        setState(Running);
        debugStepOut(1);
    });
}

namespace {

// The editor the cursor commands act on: the active code editor, else the focused disassembly.
CodeEdit *cursorEditor(KestWindow &window)
{
    if (CodeEdit *editor = window.activeCodeEdit(true))
        return editor;
    DisassemblyWindowInterface *disassembly = window.debugWindows().disassembly;
    return disassembly && window.isDisassemblyFocused() ? disassembly->editor() : nullptr;
}

} // namespace

void KestWindow::debugRunToClicked()
{
    CodeEdit *editor = cursorEditor(*this);
    if (!editor)
        return;
    guardedRun(*this, [this, editor] {
        // The editor sets a temporary breakpoint at the cursor; without one nothing runs.
        if (!debugEditor->runToCursor(editor))
            return;
        setState(Running);
        debugGo();
    });
}

void KestWindow::debugSetNextStatementClicked()
{
    CodeEdit *editor = cursorEditor(*this);
    if (editor && debugEditor->setNextStatement(editor))
        selectFrame(0);
}

void KestWindow::debugShowNextClicked()
{
    if (SymbolicDebuggerInterface *debugger = currentDebugger())
        debugger->refreshCallStack();
    updateDebugState();
}

void KestWindow::debugFrameUpClicked() { selectFrame(currentFrame + 1); }

void KestWindow::debugFrameDownClicked() { selectFrame(currentFrame - 1); }

void KestWindow::debugSwitchDebugModeClicked()
{
    DisassemblyWindowInterface *disassembly = debugWindowSet.disassembly;
    QWidget *window = disassembly ? disassembly->window() : nullptr;
    if (window && window->isVisible() && isDisassemblyFocused()) {
        CodeEdit *editor = activeCodeEdit(true);
        if (environmentSettingOn("Environment/Debugger/Close Disassembly On Mode Switch"))
            hideWindow(window);
        if (editor)
            editor->setFocus();
        SymbolicDebuggerInterface *debugger = currentDebugger();
        locateEditor(debugger ? debugger->frame(currentFrame) : nullptr);
        return;
    }
    if (window)
        focusWindow(window);
}

void KestWindow::debugAutoStepToggled(bool on)
{
    if (!on)
        return;
    autoStepping = true;
    KestAction *autoStep = GUIBuilder::findCommand(QStringLiteral("Debug.AutoStep"));
    try {
        while (autoStepping && (!autoStep || autoStep->isOn()) && (state == Running || state == Stopped)) {
            setState(Running);
            debugStep(true, isDisassemblyFocused());
            // The flavour's poll sets state 3 when the target stops; Break and the end of the
            // session clear autoStepping meanwhile.
            while (state == Running && autoStepping)
                QCoreApplication::processEvents(QEventLoop::AllEvents | QEventLoop::WaitForMoreEvents);
        }
    } catch (const DebuggerBreakpointFailure &failure) {
        if (statusBarWidget)
            statusBarWidget->error(failure.message());
        setState(Stopped);
    }
    autoStepping = false;
    setState(state);
    updateDebugActions();
    updateGUI();
}

// ---- Symbols and search paths

void KestWindow::debugLoadSymbols()
{
    ProjectSystem *system = projectSystem();
    ProjectElement *project = activeProjectElement();
    const QString directory = system && project ? system->elementDirPath(project, buildConfiguration(), true) : QString();
    const QString file = askOpenFileName(QStringLiteral("Load Symbols"), directory, executableFileFilter());
    if (file.isEmpty())
        return;
    bool ok = false;
    const QString text = QInputDialog::getText(this, QStringLiteral("Load Symbols"), QStringLiteral("Enter Load Address"),
                                               QLineEdit::Normal, QString(), &ok);
    if (!ok)
        return;
    SymbolicDebuggerInterface *debugger = currentDebugger();
    if (!debugger)
        return;
    EvaluationContext context;
    if ((state == Running || state == Stopped) && currentFrame != -1)
        context.frame = debugger->frame(currentFrame);
    try {
        ExpressionValue value;
        if (!debugger->evaluate(context, text, value)) {
            showError(QStringLiteral("Invalid load address '%1'").arg(text));
            return;
        }
        debugger->loadSymbols(file, int(value.toUInt64() & 0xFFFFFFFFu));
    } catch (const ParserException &failure) {
        showError(failure.message());
    }
}

void KestWindow::debugUnLoadSymbols()
{
    ProjectSystem *system = projectSystem();
    ProjectElement *project = activeProjectElement();
    const QString directory = system && project ? system->elementDirPath(project, buildConfiguration(), true) : QString();
    const QString file = askOpenFileName(QStringLiteral("Load Symbols"), directory, executableFileFilter());
    if (file.isEmpty())
        return;
    if (SymbolicDebuggerInterface *debugger = currentDebugger())
        debugger->unloadSymbols(file);
}

void KestWindow::debugEditSearchPaths()
{
    if (!debugWindowSet.dialogs)
        return;
    PropertyValue *global = environmentSetting("Environment/Debugger/Source Path");
    QStringList globalPath = global ? global->toStringList() : QStringList();
    QStringList sessionPath = debugSearchPaths;
    SourcePathMap fileMap = debugSearchFiles;
    bool matching = useMatchingRootDirectories;
    if (!debugWindowSet.dialogs->editSearchPaths(this, globalPath, sessionPath, fileMap, matching))
        return;
    if (global)
        global->setValue(globalPath);
    debugSearchPaths = sessionPath;
    debugSearchFiles = fileMap;
    useMatchingRootDirectories = matching;
}

QStringList KestWindow::debugSearchPath() const { return debugSearchPaths; }

void KestWindow::setDebugSearchPath(const QStringList &path)
{
    // The session file writes an empty list as one empty entry.
    if (path.size() == 1 && path.first().isEmpty())
        debugSearchPaths.clear();
    else
        debugSearchPaths = path;
}

QStringList KestWindow::debugSearchFileMap() const { return debugSearchFiles.pairs(); }

void KestWindow::setDebugSearchFileMap(const QStringList &map) { debugSearchFiles.load(map); }

// ---- Breakpoint commands

void KestWindow::newDataBreakpoint()
{
    if (debugWindowSet.breakpoints)
        debugWindowSet.breakpoints->newDataBreakpoint();
}

void KestWindow::newFunctionBreakpoint()
{
    if (debugWindowSet.breakpoints)
        debugWindowSet.breakpoints->newFunctionBreakpoint();
}

void KestWindow::newSourceCodeBreakpoint()
{
    if (debugWindowSet.breakpoints)
        debugWindowSet.breakpoints->newSourceCodeBreakpoint();
}

void KestWindow::sourceBreakpointStateChanged(const FilePath &, int)
{
    for (CodeEdit *editor : codeEditors())
        clearExecutionMarks(editor);
}

// ---- The session

bool KestWindow::isDisassemblyFocused() const
{
    CodeEdit *editor = debugWindowSet.disassembly ? debugWindowSet.disassembly->editor() : nullptr;
    QWidget *focus = QApplication::focusWidget();
    return editor && focus && (focus == editor || editor->isAncestorOf(focus));
}

void KestWindow::clearMarkedLines()
{
    for (CodeEdit *editor : codeEditors())
        editor->setMarkedLine(0);
    if (CodeEdit *editor = debugWindowSet.disassembly ? debugWindowSet.disassembly->editor() : nullptr)
        editor->setMarkedLine(0);
}

void KestWindow::enterDebugState(ProjectElement *project, const QString &configuration)
{
    emit startingDebugger(project, configuration);
    setState(Running);
    for (CodeEdit *editor : codeEditors())
        clearExecutionMarks(editor);
}

void KestWindow::switchDebugger(ProjectElement *project, const QString &configuration)
{
    emit switchingDebugger(project, configuration);
    if (BreakpointWindowDebugInterface *breakpoints = debugWindowSet.breakpoints) {
        breakpoints->updateExceptions();
        breakpoints->setAllBreakpoints();
    }
    if (debugWindowSet.symbols)
        debugWindowSet.symbols->invalidate();
    for (CodeEdit *editor : codeEditors())
        clearExecutionMarks(editor);
}

void KestWindow::stopDebugging()
{
    emit stoppingDebugger();
    setState(Idle);
    setPerspective(QStringLiteral("Standard"));
    autoStepping = false;
    switchAutoStepOff();
    for (CodeEdit *editor : codeEditors())
        if (debugEditor->documentKind(editor) == 0)
            clearExecutionMarks(editor);
    if (debugWindowSet.breakpoints)
        debugWindowSet.breakpoints->resetBreakpoints(environmentSettingOn("Environment/Debugger/Clear Disassembly Breakpoint"));
    sourceSearcher->forget();
    useMatchingRootDirectories = true;
    if (QWidget *current = currentGroupWidget(true))
        focusWindow(current);
    if (debugWindowSet.disassembly)
        debugWindowSet.disassembly->reset();
}
