#include "ide/shell/DebugController.h"

#include "core/ExpressionValue.h"
#include "core/ParserException.h"
#include "debugger/DisplayFormat.h"
#include "debugger/SymbolicDebuggerInterface.h"
#include "debugger/TextVariableView.h"
#include "ide/commands/GUIBuilder.h"
#include "ide/commands/KestAction.h"
#include "ide/commands/KestComboAction.h"
#include "ide/editor/CodeEdit.h"
#include "ide/shell/BuildLog.h"
#include "ide/shell/DebugEditorAnswers.h"
#include "ide/shell/DockHost.h"
#include "ide/shell/SourceSearch.h"
#include "kit/KestListView.h"
#include "kit/KestMessageBox.h"
#include "project/build/BuildRequest.h"
#include "project/build/Builder.h"
#include "project/model/ProjectSystem.h"
#include "project/model/StandardProjectSystem.h"
#include "properties/EnvironmentSettings.h"
#include "properties/PropertyValue.h"

#include <QApplication>
#include <QInputDialog>

#include <cstdlib>
#include <functional>

namespace {

constexpr int Idle = DockHost::Idle;
constexpr int Running = DockHost::Running;
constexpr int Stopped = DockHost::Stopped;

bool debugCommandEnabled(const char *name)
{
    KestAction *command = GUIBuilder::findCommand(QLatin1String(name));
    return command && command->isEnabled();
}

void switchAutoStepOff()
{
    if (KestAction *autoStep = GUIBuilder::findCommand(QStringLiteral("Debug.AutoStep")))
        autoStep->setOn(false);
}

void setDebugCommandEnabled(const char *name, bool on)
{
    if (KestAction *command = GUIBuilder::findCommand(QLatin1String(name)))
        command->setEnabled(on);
}

void setDebugCommandsEnabled(std::initializer_list<const char *> names, bool on)
{
    for (const char *name : names)
        setDebugCommandEnabled(name, on);
}

struct FrameLocation {
    QString program;
    FilePath file;
    QString function;
    int line = 0;
    unsigned address = 0;
    unsigned stackPointer = 0;
};

FrameLocation frameLocation(SymbolicDebuggerInterface *debugger, Frame *frame)
{
    FrameLocation where;
    if (debugger && frame)
        debugger->frameSourceLocation(frame, where.program, where.file, where.function, where.line, where.address,
                                      where.stackPointer);
    return where;
}

} // namespace

DebugController::DebugController(std::unique_ptr<Host> host, DockHost &dock, const ShellContext &context)
    : hostObject(std::move(host)), host(*hostObject), dock(dock), context(context), answers(std::make_unique<DebugEditorAnswers>()),
      search(std::make_unique<SourceSearch>(*hostObject, context, session))
{
}

DebugController::~DebugController() = default;

void DebugController::setEditorAnswers(std::unique_ptr<DebugEditorAnswers> editorAnswers)
{
    answers = editorAnswers ? std::move(editorAnswers) : std::make_unique<DebugEditorAnswers>();
}

// ---- The pre-debug check

bool DebugController::checkProjectUpToDate(ProjectElement *project, const QString &configuration)
{
    BuildLog *log = host.buildLog();
    host.clearAndShowBuildLog();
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
    const bool upToDate = project && host.projectBuild(project, request) == BuildUpToDate;

    if (log)
        log->setCheckFlag(false);
    if (upToDate) {
        if (log)
            log->endGroup(QStringLiteral("Project up to date"));
        return true;
    }
    if (log)
        log->endGroup(QStringLiteral("Project out of date"));

    PropertyValue *buildFirst = context.setting(QStringLiteral("Environment/Build/Build Before Debug"));
    if (!buildFirst || !buildFirst->toBool()) {
        enum { Yes = 3, No = 4, Cancel = 2, Default = 0x100, Escape = 0x200, AnswerWhenSet = 0x800 };
        ProjectSystem *system = context.projectSystem();
        const QString name = system ? system->elementDisplayName(project) : QString();
        const int answer = KestMessageBox::ask(
            KestMessageBox::Warning, host.dialogParent(), QStringLiteral("Project out of date"),
            QStringLiteral("Project System"),
            QStringLiteral("The project '") + name
                + QStringLiteral("' is out of date and needs to be built.\n\nBuild the project before debugging?"),
            Yes | Default | AnswerWhenSet, No, Cancel | Escape, buildFirst);
        if (answer != Yes)
            return answer == No;
    }

    // The build runs to its end here, so the debug command goes on with its result.
    return host.buildBeforeDebug(project);
}

// ---- Start commands

void DebugController::startActive(int mode) { host.startDebugging(host.activeProject(), host.configuration(), mode); }

void DebugController::startOrContinueActive()
{
    if (host.state() == Stopped)
        continueRun();
    else
        startActive(3);
}

void DebugController::startSelected(int mode) { host.startDebugging(host.selection(), host.configuration(), mode); }

void DebugController::executeActive() { host.debugExecute(host.activeProject(), host.configuration()); }

void DebugController::executeSelected() { host.debugExecute(host.selection(), host.configuration()); }

void DebugController::verifyActive() { host.debugVerify(host.activeProject(), host.configuration()); }

void DebugController::verifySelected() { host.debugVerify(host.selection(), host.configuration()); }

// ---- Run control

void DebugController::go()
{
    if (debugCommandEnabled("Debug.StartActive"))
        startOrContinueActive();
    else if (debugCommandEnabled("Debug.Continue"))
        continueRun();
}

void DebugController::continueRun()
{
    if (host.state() != Stopped)
        return;
    host.setState(Running);
    host.debugGo();
}

void DebugController::breakRun()
{
    if (host.state() == Running)
        host.debugBreak();
    autoStepping = false;
    switchAutoStepOff();
}

template <class Run, class Before>
void DebugController::guardedRun(Run run, Before beforeReport)
{
    try {
        run();
    } catch (const DebuggerBreakpointFailure &failure) {
        beforeReport();
        host.displayError(failure.message());
        host.setState(Stopped);
    }
}

void DebugController::stepInto()
{
    if (host.state() == Idle) {
        startActive(7);
        return;
    }
    guardedRun(
        [this] {
            host.setState(Running);
            host.debugStep(true, isDisassemblyFocused());
        },
        [this] {
            if (windowSet.breakpoints)
                windowSet.breakpoints->enableAllBreakpoints();
        });
}

void DebugController::stepOver()
{
    if (host.state() == Idle) {
        startActive(11);
        return;
    }
    guardedRun(
        [this] {
            host.setState(Running);
            host.debugStep(false, isDisassemblyFocused());
        },
        [] {});
}

void DebugController::stepOut()
{
    guardedRun(
        [this] {
            host.setState(Running);
            host.debugStepOut(1);
        },
        [] {});
}

// The editor the cursor commands act on: the active code editor, else the focused disassembly.
CodeEdit *DebugController::cursorEditor() const
{
    if (CodeEdit *editor = host.activeCodeEdit())
        return editor;
    DisassemblyWindowInterface *disassembly = windowSet.disassembly;
    return disassembly && isDisassemblyFocused() ? disassembly->editor() : nullptr;
}

void DebugController::runToCursor()
{
    CodeEdit *editor = cursorEditor();
    if (!editor)
        return;
    guardedRun(
        [this, editor] {
            // The editor sets a temporary breakpoint at the cursor; without one nothing runs.
            if (!answers->runToCursor(editor))
                return;
            host.setState(Running);
            host.debugGo();
        },
        [] {});
}

void DebugController::setNextStatement()
{
    CodeEdit *editor = cursorEditor();
    if (editor && answers->setNextStatement(editor))
        selectFrame(0);
}

void DebugController::showNextStatement()
{
    if (SymbolicDebuggerInterface *debugger = host.debugger())
        debugger->refreshCallStack();
    updateDebugState();
}

void DebugController::switchDebugMode()
{
    DisassemblyWindowInterface *disassembly = windowSet.disassembly;
    QWidget *window = disassembly ? disassembly->window() : nullptr;
    if (window && window->isVisible() && isDisassemblyFocused()) {
        CodeEdit *editor = host.activeCodeEdit();
        if (context.settingOn(QStringLiteral("Environment/Debugger/Close Disassembly On Mode Switch")))
            dock.hideWindow(window);
        if (editor)
            editor->setFocus();
        SymbolicDebuggerInterface *debugger = host.debugger();
        locateEditor(debugger ? debugger->frame(frame) : nullptr);
        return;
    }
    if (window)
        dock.focusWindow(window);
}

void DebugController::autoStepToggled(bool on)
{
    if (!on)
        return;
    autoStepping = true;
    KestAction *autoStep = GUIBuilder::findCommand(QStringLiteral("Debug.AutoStep"));
    try {
        while (autoStepping && (!autoStep || autoStep->isOn()) && (host.state() == Running || host.state() == Stopped)) {
            host.setState(Running);
            host.debugStep(true, isDisassemblyFocused());
            // The flavour's poll sets state 3 when the target stops; Break and the end of the
            // session clear autoStepping meanwhile.
            while (host.state() == Running && autoStepping)
                QCoreApplication::processEvents(QEventLoop::AllEvents | QEventLoop::WaitForMoreEvents);
        }
    } catch (const DebuggerBreakpointFailure &failure) {
        host.statusError(failure.message());
        host.setState(Stopped);
    }
    autoStepping = false;
    host.setState(host.state());
    updateDebugActions();
    host.updateGUI();
}

// ---- Symbols and search paths

void DebugController::loadSymbols()
{
    ProjectSystem *system = context.projectSystem();
    ProjectElement *project = host.activeProject();
    const QString directory =
        system && project ? system->elementDirPath(project, host.configuration(), true) : QString();
    const QString file = host.askOpenFileName(QStringLiteral("Load Symbols"), directory, host.executableFileFilter());
    if (file.isEmpty())
        return;
    bool ok = false;
    const QString text = QInputDialog::getText(host.dialogParent(), QStringLiteral("Load Symbols"),
                                               QStringLiteral("Enter Load Address"), QLineEdit::Normal, QString(), &ok);
    if (!ok)
        return;
    SymbolicDebuggerInterface *debugger = host.debugger();
    if (!debugger)
        return;
    EvaluationContext evaluation;
    if ((host.state() == Running || host.state() == Stopped) && frame != -1)
        evaluation.frame = debugger->frame(frame);
    try {
        ExpressionValue value;
        if (!debugger->evaluate(evaluation, text, value)) {
            host.showError(QStringLiteral("Invalid load address '%1'").arg(text));
            return;
        }
        debugger->loadSymbols(file, int(value.toUInt64() & 0xFFFFFFFFu));
    } catch (const ParserException &failure) {
        host.showError(failure.message());
    }
}

void DebugController::unloadSymbols()
{
    ProjectSystem *system = context.projectSystem();
    ProjectElement *project = host.activeProject();
    const QString directory =
        system && project ? system->elementDirPath(project, host.configuration(), true) : QString();
    const QString file = host.askOpenFileName(QStringLiteral("Load Symbols"), directory, host.executableFileFilter());
    if (file.isEmpty())
        return;
    if (SymbolicDebuggerInterface *debugger = host.debugger())
        debugger->unloadSymbols(file);
}

void DebugController::editSearchPaths()
{
    if (!windowSet.dialogs)
        return;
    PropertyValue *global = context.setting(QStringLiteral("Environment/Debugger/Source Path"));
    QStringList globalPath = global ? global->toStringList() : QStringList();
    QStringList sessionPath = session.paths;
    PathMap fileMap = session.files;
    bool matching = session.matchingRootDirectories;
    if (!windowSet.dialogs->editSearchPaths(host.dialogParent(), globalPath, sessionPath, fileMap, matching))
        return;
    if (global)
        global->setValue(globalPath);
    session.paths = sessionPath;
    session.files = fileMap;
    session.matchingRootDirectories = matching;
}

void DebugController::setSearchPath(const QStringList &path)
{
    // The session file writes an empty list as one empty entry.
    if (path.size() == 1 && path.first().isEmpty())
        session.paths.clear();
    else
        session.paths = path;
}

// ---- Breakpoint commands

void DebugController::newDataBreakpoint()
{
    if (windowSet.breakpoints)
        windowSet.breakpoints->newDataBreakpoint();
}

void DebugController::newFunctionBreakpoint()
{
    if (windowSet.breakpoints)
        windowSet.breakpoints->newFunctionBreakpoint();
}

void DebugController::newSourceCodeBreakpoint()
{
    if (windowSet.breakpoints)
        windowSet.breakpoints->newSourceCodeBreakpoint();
}

void DebugController::clearExecutionMarks(CodeEdit *editor)
{
    if (!editor)
        return;
    constexpr quint32 executionMarks = 0x8780;
    CodeTextBuffer &buffer = editor->buffer();
    for (int i = 0; i < buffer.lineCount(); ++i)
        buffer.lineAt(i)->flags &= ~executionMarks;
    editor->update();
}

void DebugController::sourceBreakpointStateChanged()
{
    for (CodeEdit *editor : host.codeEditors())
        clearExecutionMarks(editor);
}

// ---- The session

bool DebugController::isDisassemblyFocused() const
{
    CodeEdit *editor = windowSet.disassembly ? windowSet.disassembly->editor() : nullptr;
    QWidget *focus = QApplication::focusWidget();
    return editor && focus && (focus == editor || editor->isAncestorOf(focus));
}

void DebugController::clearMarkedLines()
{
    for (CodeEdit *editor : host.codeEditors())
        editor->setMarkedLine(0);
    if (CodeEdit *editor = windowSet.disassembly ? windowSet.disassembly->editor() : nullptr)
        editor->setMarkedLine(0);
}

void DebugController::enterDebugState(ProjectElement *project, const QString &configuration)
{
    host.startingDebugger(project, configuration);
    host.setState(Running);
    for (CodeEdit *editor : host.codeEditors())
        clearExecutionMarks(editor);
}

void DebugController::switchDebugger(ProjectElement *project, const QString &configuration)
{
    host.switchingDebugger(project, configuration);
    if (BreakpointWindowDebugInterface *breakpoints = windowSet.breakpoints) {
        breakpoints->updateExceptions();
        breakpoints->setAllBreakpoints();
    }
    if (windowSet.symbols)
        windowSet.symbols->invalidate();
    for (CodeEdit *editor : host.codeEditors())
        clearExecutionMarks(editor);
}

void DebugController::stopDebugging()
{
    host.stoppingDebugger();
    host.setState(Idle);
    host.setPerspective(QStringLiteral("Standard"));
    autoStepping = false;
    switchAutoStepOff();
    for (CodeEdit *editor : host.codeEditors())
        if (answers->documentKind(editor) == 0)
            clearExecutionMarks(editor);
    if (windowSet.breakpoints)
        windowSet.breakpoints->resetBreakpoints(
            context.settingOn(QStringLiteral("Environment/Debugger/Clear Disassembly Breakpoint")));
    search->forget();
    session.matchingRootDirectories = true;
    if (QWidget *current = host.currentEditorWidget())
        dock.focusWindow(current);
    if (windowSet.disassembly)
        windowSet.disassembly->reset();
}

// ---- The call stack

void DebugController::updateDebugState()
{
    SymbolicDebuggerInterface *debugger = host.debugger();
    if (windowSet.breakpoints)
        windowSet.breakpoints->refreshBreakpoints(debugger);
    if (windowSet.calls)
        windowSet.calls->invalidate();
    if (windowSet.autos)
        windowSet.autos->markForUpdate();

    if (KestComboAction *callFrames = host.callFrameBox()) {
        callFrames->clear();
        if (debugger) {
            PropertyValue *format = context.setting(QStringLiteral("Environment/Debugger/Floating Point Format Display"));
            const bool types = context.settingOn(QStringLiteral("Environment/Call Stack/Show Parameter Types"));
            const bool names = context.settingOn(QStringLiteral("Environment/Call Stack/Show Parameter Names"));
            const bool values = context.settingOn(QStringLiteral("Environment/Call Stack/Show Parameter Values"));
            const bool strings = context.settingOn(QStringLiteral("Environment/Debugger/Display Char Ptr As String"));
            for (int n = debugger->frameCount() - 1; n >= 0; --n) {
                Frame *shown = debugger->frame(n);
                const FrameLocation where = frameLocation(debugger, shown);
                if (where.function.isEmpty()) {
                    callFrames->insertItem(QStringLiteral("Unknown function at ") + debugger->addressText(where.address));
                    continue;
                }
                // One view per frame: a view only ever appends, so a shared one would carry
                // the outer frames' parameters into every inner entry.
                TextVariableView parameters(defaultDisplayRadix(), 0, types, names, values, strings,
                                            format ? format->value() : QString(), false, false, false);
                QString text;
                try {
                    debugger->frameParameters(shown, &parameters);
                    text = parameters.text();
                } catch (const ParserException &) {
                    text.clear();
                }
                callFrames->insertItem(where.function + QLatin1Char('(') + text + QLatin1Char(')'));
            }
        }
    }
    selectFrame(0);
    if (windowSet.threads)
        windowSet.threads->invalidate();
}

void DebugController::selectFrame(int index)
{
    frame = index;
    const int state = host.state();
    SymbolicDebuggerInterface *debugger = state == Stopped ? host.debugger() : nullptr;
    const int count = debugger ? debugger->frameCount() : 0;
    KestComboAction *callFrames = host.callFrameBox();
    if (state == Stopped && count > 0 && index != -1) {
        if (windowSet.calls)
            windowSet.calls->highlightFrame(index);
        if (callFrames)
            callFrames->setCurrentItem(count - index - 1);
        setDebugCommandEnabled("Debug.FrameUp", index + 1 < count);
        setDebugCommandEnabled("Debug.FrameDown", index > 0);
        locateEditor(debugger->frame(index));
    } else {
        if (windowSet.calls)
            windowSet.calls->reset();
        if (windowSet.threads)
            windowSet.threads->clearThreads();
        if (callFrames) {
            callFrames->clear();
            callFrames->setEmptyText(state == Stopped   ? QStringLiteral("No calls")
                                     : state == Running ? QStringLiteral("Running...")
                                                        : QStringLiteral("Not debugging"));
        }
    }
    if (frame != -1)
        host.invalidateDisplayWindows();
}

void DebugController::callFrameSelected(int index)
{
    if (KestComboAction *callFrames = host.callFrameBox())
        selectFrame(callFrames->count() - index - 1);
}

// ---- Command enabling

bool DebugController::isExecutableProject(ProjectElement *project, const QString &configuration) const
{
    auto *system = dynamic_cast<StandardProjectSystem *>(context.projectSystem());
    return system && project && system->isExecutable(project, configuration);
}

void DebugController::updateDebugActions()
{
    ProjectSystem *system = context.projectSystem();
    const bool solution = system && system->hasSolution();
    const bool target = host.isTargetConnected() || host.debugCapability(1) || host.debugCapability(2);
    const int state = host.state();
    const bool idle = state == Idle;
    const bool stopped = state == Stopped;
    const bool session = state == Running || stopped;
    SymbolicDebuggerInterface *debugger = stopped ? host.debugger() : nullptr;
    const int frames = debugger ? debugger->frameCount() : 0;
    const QString configuration = host.configuration();
    const bool pa = solution && isExecutableProject(host.activeProject(), configuration);
    const bool ps = solution && isExecutableProject(host.selection(), configuration);

    const bool ready = solution && idle && target;
    const bool startReady = ready && host.debugCapability(6) && host.debugCapability(3);
    const bool runReady = ready && host.debugCapability(6) && host.debugCapability(5);
    const bool verifyReady = ready && host.debugCapability(9);
    const bool attachReady = ready && host.debugCapability(4);
    const bool free = !autoStepping;

    setDebugCommandsEnabled({"BuildAndDebug", "Debug.RunToMain", "DebugStepIntoActive", "DebugResetActive"},
                            startReady && pa);
    // Its key continues a stopped session, as Continue does.
    setDebugCommandEnabled("Debug.StartActive", (startReady && pa) || (stopped && free));
    setDebugCommandsEnabled({"BuildAndRun", "DebugDownloadActive", "DebugExecuteActive"}, runReady && pa);
    setDebugCommandEnabled("DebugAttachActive", attachReady && pa);
    setDebugCommandEnabled("DebugVerifyActive", verifyReady && pa);
    setDebugCommandsEnabled({"DebugStart", "DebugStepIntoSelected", "DebugReset"}, startReady && ps);
    setDebugCommandEnabled("DebugExecute", runReady && ps);
    setDebugCommandEnabled("DebugAttach", attachReady && ps);
    setDebugCommandEnabled("DebugVerify", verifyReady && ps);
    setDebugCommandEnabled("Debug.Go", startReady || (stopped && free));
    setDebugCommandEnabled("Debug.Stop", session);
    setDebugCommandEnabled("Debug.Break", state == Running || (stopped && autoStepping));
    setDebugCommandEnabled("Debug.AutoStep", stopped);
    setDebugCommandsEnabled({"Debug.Continue", "Debug.SwitchDebugMode", "Debug.RunToCursor", "Debug.SetNextStatement"},
                            stopped && free);
    setDebugCommandsEnabled({"Debug.StepInto", "Debug.StepOver"}, startReady || (stopped && frames > 0 && free));
    setDebugCommandEnabled("Debug.StepOut", stopped && frames > 1 && free);
    setDebugCommandEnabled("Debug.ShowNextStatement", stopped && frames > 0 && free);
    setDebugCommandEnabled("Debug.Restart", session && host.debugCapability(10));
    setDebugCommandEnabled("Debug.FrameUp", stopped && frame != -1 && frame + 1 < frames && free);
    setDebugCommandEnabled("Debug.FrameDown", stopped && frame > 0 && free);
    setDebugCommandsEnabled({"DebugLoadSymbols", "DebugUnLoadSymbols", "DebugLocate", "DebugQuickWatch"},
                            session && free);
    setDebugCommandEnabled("DebugLocateMemory", host.isTargetConnected() && host.debugCapability(7));
    setDebugCommandsEnabled(
        {"DebugSetToZero", "DebugSetToOne", "DebugIncrement", "DebugDecrement", "DebugInvert", "DebugNegate"}, session);
    setDebugCommandsEnabled({"RestoreDefaultEnvironmentSettings", "RestoreDefaultWindowSettings", "RemoveAllUserData"},
                            idle);
}

// ---- Tips

void DebugController::dataTipRequested(CodeEdit *editor, int line, const QString &expression)
{
    const int state = host.state();
    if (!editor || (state != Running && state != Stopped)
        || !context.settingOn(QStringLiteral("Environment/Debugger/Show Data Tips")))
        return;
    SymbolicDebuggerInterface *debugger = host.debugger();
    Frame *shown = debugger ? debugger->frame(frame) : nullptr;
    if (!shown)
        return;
    PropertyValue *elements = context.setting(QStringLiteral("Environment/Debugger/Maximum Array Elements Displayed"));
    PropertyValue *format = context.setting(QStringLiteral("Environment/Debugger/Floating Point Format Display"));
    TextVariableView view(defaultDisplayRadix(), unsigned((elements ? elements->toInt() : 0) + 1), false, false, true,
                          context.settingOn(QStringLiteral("Environment/Debugger/Display Char Ptr As String")),
                          format ? format->value() : QString(), false, false, false);
    EvaluationContext evaluation;
    evaluation.frame = shown;
    evaluation.file = editor->fileName();
    evaluation.line = line + 1;
    try {
        if (!debugger->evaluateToText(evaluation, expression, expression, &view))
            return;
    } catch (const ParserException &) {
        return;
    }

    // The tip is rich text: what the program and the debugger say is escaped.
    bool extended = false;
    for (const char *mode : {"ASCII", "Binary", "Octal", "Decimal", "Unsigned Decimal", "Hexadecimal"})
        extended = extended
                   || context.settingOn(QStringLiteral("Environment/Debugger/Extended Tooltip Display Mode/")
                                        + QLatin1String(mode));
    ExpressionValue value;
    QString tip;
    if (extended && view.lastValue(value) && value.isNumeric())
        tip = QStringLiteral("<center><b>&nbsp;&nbsp;&nbsp;<u>") + expression.toHtmlEscaped()
              + QStringLiteral("</u>&nbsp;&nbsp;&nbsp;</b></center><p><table border=\"0\" cellpadding=\"0\" "
                               "cellspacing=\"0\">")
              + formatValueInAllRadixes(value) + QStringLiteral("</table>");
    else
        tip = QStringLiteral("  %1 = %2  ").arg(expression.toHtmlEscaped(), view.text().toHtmlEscaped());
    answers->appendTipText(editor, tip);
}

void DebugController::marginTipRequested(CodeEdit *editor, int line)
{
    if (!editor)
        return;
    const FilePath file = editor->fileName();
    if (windowSet.breakpoints) {
        const QString description = windowSet.breakpoints->breakpointDescription(file, line + 1);
        if (!description.isEmpty()) {
            editor->appendMarginTip(description.toHtmlEscaped());
            return;
        }
    }
    BuildLog *log = host.buildLog();
    if (!log)
        return;
    QString messages;
    if (log->diagnosticText(file, line + 1, messages))
        editor->appendMarginTip(messages.toHtmlEscaped());
}

// ---- Locations

// Shows a frame's place: the disassembly always, the source line when the file is found. With
// `focus` the windows take the focus, otherwise they are only shown.
void DebugController::showFrame(Frame *shown, bool focus)
{
    clearMarkedLines();
    SymbolicDebuggerInterface *debugger = host.debugger();
    if (!debugger || !shown)
        return;
    const FrameLocation where = frameLocation(debugger, shown);
    const bool fromDisassembly = isDisassemblyFocused();
    DisassemblyWindowInterface *disassembly = windowSet.disassembly;
    QWidget *disassemblyWindow = disassembly ? disassembly->window() : nullptr;
    showDisassemblyAt(where.address, 1);
    if (where.file.isEmpty()) {
        if (disassemblyWindow)
            focus ? dock.focusWindow(disassemblyWindow) : host.showWindow(disassemblyWindow);
        return;
    }
    CodeEdit *editor = showSourceLine(where.file, where.line, true);
    if (editor) {
        if (focus)
            dock.focusEdit(editor);
        else
            host.showWindow(editor);
    }
    if (fromDisassembly && disassemblyWindow)
        focus ? dock.focusWindow(disassemblyWindow) : host.showWindow(disassemblyWindow);
}

void DebugController::locateEditor(Frame *shown) { showFrame(shown, true); }

void DebugController::locateToPC(unsigned address)
{
    selectFrame(-1);
    SymbolicDebuggerInterface *debugger = host.debugger();
    if (!debugger)
        return;
    debugger->callStackFromAddress(address);
    // The trace windows ask for many addresses in a row: nothing repaints and nothing takes the
    // focus from them meanwhile.
    host.setQuietLocate(true);
    showFrame(debugger->frame(0), false);
    host.setQuietLocate(false);
}

void DebugController::locateToAddress()
{
    if (windowSet.dialogs && windowSet.dialogs->locate(host.dialogParent()))
        updateDebugState();
}

CodeEdit *DebugController::showDisassemblyAt(unsigned address, int flag)
{
    DisassemblyWindowInterface *disassembly = windowSet.disassembly;
    if (!disassembly)
        return nullptr;
    disassembly->showAddress(address, flag);
    return disassembly->editor();
}

void DebugController::locateDisassembly(unsigned address)
{
    if (host.state() == Running || host.state() == Stopped) {
        showDisassemblyAt(address, 0);
        if (DisassemblyWindowInterface *disassembly = windowSet.disassembly)
            if (QWidget *window = disassembly->window())
                dock.focusWindow(window);
        return;
    }
    const FilePath executable = activeExecutablePath();
    if (executable.isEmpty() || !executable.exists())
        return;
    CodeEdit *editor = findCodeEditor(executable);
    if (!editor) {
        host.openFile(executable);
        editor = findCodeEditor(executable);
    }
    if (!editor || answers->documentKind(editor) != 2)
        return;
    QMetaObject::invokeMethod(editor, "locateAddress", Qt::DirectConnection, Q_ARG(unsigned, address));
    dock.focusEdit(editor);
}

void DebugController::locateDisassembly(const QString &text)
{
    // C's rules: "0x" hexadecimal, a leading "0" octal, else decimal.
    const QByteArray digits = text.trimmed().toLatin1();
    char *end = nullptr;
    const unsigned long address = std::strtoul(digits.constData(), &end, 0);
    if (digits.isEmpty() || end == digits.constData())
        return;
    locateDisassembly(unsigned(address));
}

void DebugController::locateDisassembly(const FilePath &path, int line)
{
    SymbolicDebuggerInterface *debugger = host.debugger();
    if (!debugger)
        return;
    const unsigned address = debugger->addressOfSourceLine(QString(), path, line);
    if (address != SymbolicDebuggerInterface::noAddress)
        locateDisassembly(address);
}

// ---- Source editors

CodeEdit *DebugController::findCodeEditor(const FilePath &path) const
{
    for (CodeEdit *editor : host.codeEditors())
        if (editor->fileName() == path)
            return editor;
    return nullptr;
}

CodeEdit *DebugController::findCodeEditorOfKind(const FilePath &path, int kind) const
{
    for (CodeEdit *editor : host.codeEditors())
        if (editor->fileName() == path && answers->documentKind(editor) == kind)
            return editor;
    return nullptr;
}

CodeEdit *DebugController::showSourceLine(const FilePath &path, int line, bool mark)
{
    CodeEdit *editor = findCodeEditor(path);
    if (!editor || answers->documentKind(editor) == 2) {
        const FilePath resolved = search->locate(path);
        if (resolved.isEmpty())
            return nullptr;
        editor = findCodeEditorOfKind(resolved, 0);
        if (!editor)
            editor = openSourceEditor(resolved);
        if (!editor)
            return nullptr;
        // Breakpoints set in this editor name the file as the debugger knows it.
        editor->setProperty("debuggerPath", path.path());
    }
    if (mark)
        editor->setMarkedLine(line);
    else
        editor->gotoLine(line, -1);
    return editor;
}

CodeEdit *DebugController::openSourceEditor(const FilePath &path)
{
    if (!path.exists())
        return nullptr;
    if (CodeEdit *open = findCodeEditor(path))
        return open;
    return host.openTextFile(path);
}

FilePath DebugController::activeExecutablePath() { return executablePath(host.activeProject(), host.configuration()); }

FilePath DebugController::executablePath(ProjectElement *project, const QString &configuration)
{
    auto *system = dynamic_cast<StandardProjectSystem *>(context.projectSystem());
    if (!system || !project || !system->isExecutable(project, configuration))
        return FilePath();
    return FilePath(system->nodeOutputPath(project, configuration, true));
}

// ---- The debuggers' display settings

bool DebugController::showLabelsInDisassembly() const
{
    return context.settingOn(QStringLiteral("Environment/Debugger/Disassembly Show Labels"));
}

bool DebugController::showSourceInDisassembly() const
{
    return context.settingOn(QStringLiteral("Environment/Debugger/Disassembly Show Source"));
}

bool DebugController::stepUsingHardwareStep() const
{
    return context.settingOn(QStringLiteral("Environment/Debugger/Step Using Hardware Step"));
}

int DebugController::maximumBacktraceCalls() const
{
    PropertyValue *value = context.setting(QStringLiteral("Environment/Debugger/Maximum Backtrace Calls"));
    return value ? value->value().toInt() : 0;
}
