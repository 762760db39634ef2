// The program's own requests to load or drop the symbols of a program file (an overlay, a
// module loaded at run time): the current debugger follows them and the breakpoints are made
// again over the symbols it now holds.
#include "target/gui/KestrumWindow.h"

#include "debugger/DebuggerTypes.h"
#include "ide/shell/DebugController.h"
#include "ide/shell/DebugWindows.h"
#include "project/model/ProjectSystem.h"
#include "properties/EnvironmentSettings.h"
#include "properties/PropertyValue.h"
#include "target/gui/KestProjectTargetInterfaceHelperFunctions.h"

#include <QFileInfo>

QString KestrumWindow::programFileOfRequest(const QString &fileName) const
{
    ProjectElement *project = m_projectHelpers ? m_projectHelpers->projectNode() : nullptr;
    ProjectSystem *system = shellContext.projectSystem();
    if (!project || !system)
        return fileName;
    const QString configuration = m_projectHelpers->configuration();
    QString path = system->expandMacros(project, fileName, configuration);
    // A name the program gives without a directory is a file of its project.
    if (QFileInfo(path).isRelative())
        path = system->expandMacros(project, QStringLiteral("$(ProjectDir)/") + path, configuration);
    return path;
}

void KestrumWindow::loadDebugInformation(const QString &fileName, uint32_t address, const QString *location)
{
    SymbolicDebuggerInterface *debugger = currentDebugger();
    if (!debugger)
        return;
    debugger->loadSymbols(programFileOfRequest(fileName), int(address));
    DebugWindows windows = debugController().debugWindows();
    if (location) {
        try {
            DebuggerBreakpoint *breakpoint = debugger->createExpressionBreakpoint(
                EvaluationContext(), *location, debugger->executeLabel(), 0, true, false, QString(), QString());
            if (windows.breakpoints)
                windows.breakpoints->enterDebuggerBreakpoint(debugger, breakpoint, *location);
        } catch (const DebuggerBreakpointFailure &failure) {
            displayError(QStringLiteral("failed to set debug_load breakpoint at ") + failure.message());
        }
    }
    if (windows.breakpoints)
        windows.breakpoints->setAllBreakpoints();
    if (windows.symbols)
        windows.symbols->invalidate();
}

void KestrumWindow::unloadDebugInformation(const QString &fileName)
{
    SymbolicDebuggerInterface *debugger = currentDebugger();
    if (!debugger)
        return;
    debugger->unloadSymbols(programFileOfRequest(fileName));
    // Every breakpoint of the debugger goes; the enabled rows are made again over what is left.
    debugger->deleteBreakpoint(nullptr);
    DebugWindows windows = debugController().debugWindows();
    if (windows.breakpoints) {
        EnvironmentSettings *settings = shellContext.environment();
        PropertyValue *clear =
            settings ? settings->findSetting(QStringLiteral("Environment/Debugger/Clear Disassembly Breakpoint")) : nullptr;
        windows.breakpoints->debuggerBreakpointsDeleted(debugger, clear && clear->toBool());
        windows.breakpoints->setAllBreakpoints();
    }
    if (windows.symbols)
        windows.symbols->invalidate();
}
