// The debug surface kept in step with the debugger: the call-stack box, the enabling of every
// debug command, the current-statement mark in the editors and the disassembly, data tips and
// margin tips, and the jumps to source lines, the disassembly and addresses.

#include "ide/shell/KestWindow.h"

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
#include "project/model/ProjectSystem.h"
#include "project/model/StandardProjectSystem.h"
#include "properties/EnvironmentSettings.h"
#include "properties/PropertyValue.h"

#include <QApplication>

#include <cstdlib>

namespace {

void setCommandEnabled(const char *name, bool on)
{
    if (KestAction *command = GUIBuilder::findCommand(QLatin1String(name)))
        command->setEnabled(on);
}

void setCommandsEnabled(std::initializer_list<const char *> names, bool on)
{
    for (const char *name : names)
        setCommandEnabled(name, on);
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

bool isExecutableProject(ProjectElement *project, const QString &configuration)
{
    auto *system = dynamic_cast<StandardProjectSystem *>(projectSystem());
    return system && project && system->isExecutable(project, configuration);
}

// Shows a frame's place: the disassembly always, the source line when the file is found. With
// `focus` the windows take the focus, otherwise they are only shown.
void showFrame(KestWindow &window, Frame *frame, bool focus)
{
    window.clearMarkedLines();
    SymbolicDebuggerInterface *debugger = window.currentDebugger();
    if (!debugger || !frame)
        return;
    const FrameLocation where = frameLocation(debugger, frame);
    const bool fromDisassembly = window.isDisassemblyFocused();
    DisassemblyWindowInterface *disassembly = window.debugWindows().disassembly;
    QWidget *disassemblyWindow = disassembly ? disassembly->window() : nullptr;
    window.showDisassemblyAt(where.address, 1);
    if (where.file.isEmpty()) {
        if (disassemblyWindow)
            focus ? window.focusWindow(disassemblyWindow) : window.showWindow(disassemblyWindow);
        return;
    }
    CodeEdit *editor = window.showSourceLine(where.file, where.line, true);
    if (editor) {
        if (focus)
            window.focusEdit(editor);
        else
            window.showWindow(editor);
    }
    if (fromDisassembly && disassemblyWindow)
        focus ? window.focusWindow(disassemblyWindow) : window.showWindow(disassemblyWindow);
}

} // namespace

// ---- The call stack

void KestWindow::updateDebugState()
{
    SymbolicDebuggerInterface *debugger = currentDebugger();
    if (debugWindowSet.breakpoints)
        debugWindowSet.breakpoints->refreshBreakpoints(debugger);
    if (debugWindowSet.calls)
        debugWindowSet.calls->invalidate();
    if (debugWindowSet.autos)
        debugWindowSet.autos->markForUpdate();

    if (callFrameAction) {
        callFrameAction->clear();
        if (debugger) {
            TextVariableView parameters(defaultDisplayRadix(), 0,
                                        environmentSettingOn("Environment/Call Stack/Show Parameter Types"),
                                        environmentSettingOn("Environment/Call Stack/Show Parameter Names"),
                                        environmentSettingOn("Environment/Call Stack/Show Parameter Values"),
                                        environmentSettingOn("Environment/Debugger/Display Char Ptr As String"),
                                        environmentSettingValue("Environment/Debugger/Floating Point Format Display"), false,
                                        false, false);
            for (int n = debugger->frameCount() - 1; n >= 0; --n) {
                Frame *frame = debugger->frame(n);
                const FrameLocation where = frameLocation(debugger, frame);
                if (where.function.isEmpty()) {
                    callFrameAction->insertItem(QStringLiteral("Unknown function at ")
                                                + debugger->addressText(where.address));
                    continue;
                }
                QString text;
                try {
                    parameters.clear();
                    debugger->frameParameters(frame, &parameters);
                    text = parameters.text();
                } catch (const ParserException &) {
                    text.clear();
                }
                callFrameAction->insertItem(where.function + QLatin1Char('(') + text + QLatin1Char(')'));
            }
        }
    }
    selectFrame(0);
    if (debugWindowSet.threads)
        debugWindowSet.threads->invalidate();
}

void KestWindow::selectFrame(int index)
{
    currentFrame = index;
    SymbolicDebuggerInterface *debugger = state == Stopped ? currentDebugger() : nullptr;
    const int count = debugger ? debugger->frameCount() : 0;
    if (state == Stopped && count > 0 && index != -1) {
        if (debugWindowSet.calls)
            debugWindowSet.calls->highlightFrame(index);
        if (callFrameAction)
            callFrameAction->setCurrentItem(count - index - 1);
        setCommandEnabled("Debug.FrameUp", index + 1 < count);
        setCommandEnabled("Debug.FrameDown", index > 0);
        locateEditor(debugger->frame(index));
    } else {
        if (debugWindowSet.calls)
            debugWindowSet.calls->reset();
        if (debugWindowSet.threads)
            debugWindowSet.threads->reset();
        if (callFrameAction) {
            callFrameAction->clear();
            callFrameAction->setEmptyText(state == Stopped   ? QStringLiteral("No calls")
                                          : state == Running ? QStringLiteral("Running...")
                                                             : QStringLiteral("Not debugging"));
        }
    }
    if (currentFrame != -1)
        emit invalidateDisplayWindows();
}

void KestWindow::callFrameSelected(int index)
{
    if (callFrameAction)
        selectFrame(callFrameAction->count() - index - 1);
}

// ---- Command enabling

void KestWindow::updateDebugActions()
{
    ProjectSystem *system = projectSystem();
    const bool solution = system && system->hasSolution();
    const bool target = isTargetConnected() || debugCapability(1) || debugCapability(2);
    const bool idle = state == Idle;
    const bool stopped = state == Stopped;
    const bool session = state == Running || stopped;
    SymbolicDebuggerInterface *debugger = stopped ? currentDebugger() : nullptr;
    const int frames = debugger ? debugger->frameCount() : 0;
    const QString configuration = buildConfiguration();
    const bool pa = solution && isExecutableProject(activeProjectElement(), configuration);
    const bool ps = solution && isExecutableProject(selectionElement(), configuration);

    const bool ready = solution && idle && target;
    const bool startReady = ready && debugCapability(6) && debugCapability(3);
    const bool runReady = ready && debugCapability(6) && debugCapability(5);
    const bool verifyReady = ready && debugCapability(9);
    const bool attachReady = ready && debugCapability(4);
    const bool free = !autoStepping;

    setCommandsEnabled({"BuildAndDebug", "Debug.StartActive", "DebugStepIntoActive", "DebugResetActive"}, startReady && pa);
    setCommandsEnabled({"BuildAndRun", "DebugDownloadActive", "DebugExecuteActive"}, runReady && pa);
    setCommandEnabled("DebugAttachActive", attachReady && pa);
    setCommandEnabled("DebugVerifyActive", verifyReady && pa);
    setCommandsEnabled({"DebugStart", "DebugStepIntoSelected", "DebugReset"}, startReady && ps);
    setCommandEnabled("DebugExecute", runReady && ps);
    setCommandEnabled("DebugAttach", attachReady && ps);
    setCommandEnabled("DebugVerify", verifyReady && ps);
    setCommandEnabled("Debug.Go", startReady || (stopped && free));
    setCommandEnabled("Debug.Stop", session);
    setCommandEnabled("Debug.Break", state == Running || (stopped && autoStepping));
    setCommandEnabled("Debug.AutoStep", stopped);
    setCommandsEnabled({"Debug.Continue", "Debug.SwitchDebugMode", "Debug.RunToCursor", "Debug.SetNextStatement"},
              stopped && free);
    setCommandsEnabled({"Debug.StepInto", "Debug.StepOver"}, startReady || (stopped && frames > 0 && free));
    setCommandEnabled("Debug.StepOut", stopped && frames > 1 && free);
    setCommandEnabled("Debug.ShowNextStatement", stopped && frames > 0 && free);
    setCommandEnabled("Debug.Restart", session && debugCapability(10));
    setCommandEnabled("Debug.FrameUp", stopped && currentFrame != -1 && currentFrame + 1 < frames && free);
    setCommandEnabled("Debug.FrameDown", stopped && currentFrame > 0 && free);
    setCommandsEnabled({"DebugLoadSymbols", "DebugUnLoadSymbols", "DebugLocate", "DebugQuickWatch"}, session && free);
    setCommandEnabled("DebugLocateMemory", isTargetConnected() && debugCapability(7));
    setCommandsEnabled({"DebugSetToZero", "DebugSetToOne", "DebugIncrement", "DebugDecrement", "DebugInvert", "DebugNegate"},
              session);
    setCommandsEnabled({"RestoreDefaultEnvironmentSettings", "RestoreDefaultWindowSettings", "RemoveAllUserData"}, idle);
}

// ---- Tips

void KestWindow::dataTipRequested(CodeEdit *editor, int line, const QString &expression)
{
    if (!editor || (state != Running && state != Stopped) || !environmentSettingOn("Environment/Debugger/Show Data Tips"))
        return;
    SymbolicDebuggerInterface *debugger = currentDebugger();
    Frame *frame = debugger ? debugger->frame(currentFrame) : nullptr;
    if (!frame)
        return;
    TextVariableView view(defaultDisplayRadix(),
                          unsigned(environmentSettingInt("Environment/Debugger/Maximum Array Elements Displayed") + 1), false,
                          false, true, environmentSettingOn("Environment/Debugger/Display Char Ptr As String"),
                          environmentSettingValue("Environment/Debugger/Floating Point Format Display"), false, false, false);
    EvaluationContext context;
    context.frame = frame;
    context.file = editor->fileName();
    context.line = line + 1;
    try {
        if (!debugger->evaluateToText(context, expression, expression, &view))
            return;
    } catch (const ParserException &) {
        return;
    }

    // The tip is rich text: what the program and the debugger say is escaped.
    bool extended = false;
    for (const char *mode : {"ASCII", "Binary", "Octal", "Decimal", "Unsigned Decimal", "Hexadecimal"})
        extended = extended
                   || environmentSettingOn(QByteArray("Environment/Debugger/Extended Tooltip Display Mode/").append(mode).constData());
    ExpressionValue value;
    QString tip;
    if (extended && view.lastValue(value) && value.isNumeric())
        tip = QStringLiteral("<center><b>&nbsp;&nbsp;&nbsp;<u>") + expression.toHtmlEscaped()
              + QStringLiteral("</u>&nbsp;&nbsp;&nbsp;</b></center><p><table border=\"0\" cellpadding=\"0\" "
                               "cellspacing=\"0\">")
              + formatValueInAllRadixes(value) + QStringLiteral("</table>");
    else
        tip = QStringLiteral("  %1 = %2  ").arg(expression.toHtmlEscaped(), view.text().toHtmlEscaped());
    debugEditor->appendTipText(editor, tip);
}

void KestWindow::marginTipRequested(CodeEdit *editor, int line)
{
    if (!editor)
        return;
    const FilePath file = editor->fileName();
    if (debugWindowSet.breakpoints) {
        const QString description = debugWindowSet.breakpoints->breakpointDescription(file, line + 1);
        if (!description.isEmpty()) {
            editor->appendMarginTip(description.toHtmlEscaped());
            return;
        }
    }
    BuildLog *log = buildLog();
    if (!log)
        return;
    QStringList messages;
    for (int i = 0; i < log->resultCount(); ++i) {
        const Bookmark &result = log->result(i);
        if (result.line == line + 1 && FilePath(result.location) == file)
            messages << result.text.toHtmlEscaped();
    }
    if (!messages.isEmpty())
        editor->appendMarginTip(messages.join(QLatin1Char('\n')));
}

// ---- Locations

void KestWindow::locateEditor(Frame *frame) { showFrame(*this, frame, true); }

void KestWindow::locateToPC(unsigned address)
{
    selectFrame(-1);
    SymbolicDebuggerInterface *debugger = currentDebugger();
    if (!debugger)
        return;
    debugger->callStackFromAddress(address);
    // The trace windows ask for many addresses in a row: nothing repaints and nothing takes the
    // focus from them meanwhile.
    displayOn = false;
    windowFocusing = false;
    showFrame(*this, debugger->frame(0), false);
    windowFocusing = true;
    setDisplayEnabled(true);
}

void KestWindow::locateToAddress()
{
    if (debugWindowSet.dialogs && debugWindowSet.dialogs->locate(this))
        updateDebugState();
}

CodeEdit *KestWindow::showDisassemblyAt(unsigned address, int flag)
{
    DisassemblyWindowInterface *disassembly = debugWindowSet.disassembly;
    if (!disassembly)
        return nullptr;
    disassembly->showAddress(address, flag);
    return disassembly->editor();
}

void KestWindow::locateDisassembly(unsigned address)
{
    if (state == Running || state == Stopped) {
        showDisassemblyAt(address, 0);
        if (DisassemblyWindowInterface *disassembly = debugWindowSet.disassembly)
            if (QWidget *window = disassembly->window())
                focusWindow(window);
        return;
    }
    const FilePath executable = activeExecutablePath();
    if (executable.isEmpty() || !executable.exists())
        return;
    CodeEdit *editor = findCodeEditor(executable);
    if (!editor) {
        openFile(executable);
        editor = findCodeEditor(executable);
    }
    if (!editor || debugEditor->documentKind(editor) != 2)
        return;
    QMetaObject::invokeMethod(editor, "showAddress", Qt::DirectConnection, Q_ARG(unsigned, address));
    focusEdit(editor);
}

void KestWindow::locateDisassembly(const QString &text)
{
    // C's rules: "0x" hexadecimal, a leading "0" octal, else decimal.
    const QByteArray digits = text.trimmed().toLatin1();
    char *end = nullptr;
    const unsigned long address = std::strtoul(digits.constData(), &end, 0);
    if (digits.isEmpty() || end == digits.constData())
        return;
    locateDisassembly(unsigned(address));
}

void KestWindow::locateDisassembly(const FilePath &path, int line)
{
    SymbolicDebuggerInterface *debugger = currentDebugger();
    if (!debugger)
        return;
    const unsigned address = debugger->addressOfSourceLine(QString(), path, line);
    if (address != SymbolicDebuggerInterface::noAddress)
        locateDisassembly(address);
}

// ---- Source editors

CodeEdit *KestWindow::findCodeEditor(const FilePath &path) const
{
    for (CodeEdit *editor : codeEditors())
        if (editor->fileName() == path)
            return editor;
    return nullptr;
}

CodeEdit *KestWindow::findCodeEditorOfKind(const FilePath &path, int kind) const
{
    for (CodeEdit *editor : codeEditors())
        if (editor->fileName() == path && debugEditor->documentKind(editor) == kind)
            return editor;
    return nullptr;
}

CodeEdit *KestWindow::showSourceLine(const FilePath &path, int line, bool mark)
{
    CodeEdit *editor = findCodeEditor(path);
    if (!editor || debugEditor->documentKind(editor) == 2) {
        const FilePath resolved = locateSourceFile(path);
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

CodeEdit *KestWindow::openSourceEditor(const FilePath &path)
{
    if (!path.exists())
        return nullptr;
    if (CodeEdit *open = findCodeEditor(path))
        return open;
    return openTextFile(path, 0);
}

FilePath KestWindow::activeExecutablePath() { return executablePath(activeProjectElement(), buildConfiguration()); }

FilePath KestWindow::executablePath(ProjectElement *project, const QString &configuration)
{
    auto *system = dynamic_cast<StandardProjectSystem *>(projectSystem());
    if (!system || !project || !system->isExecutable(project, configuration))
        return FilePath();
    return FilePath(system->nodeOutputPath(project, configuration, true));
}
