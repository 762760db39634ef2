// The MSP430 debugger as the loader runs it: host answers from the loader's display settings
// and the installation, and the start breakpoints a session needs.
#pragma once

#include "debugger/engine/MSP430Debugger.h"

#include <QString>
#include <functional>

class Loader;
class MemoryMap;

// What the session lends the debugger of its project; both empty without a project.
struct TgtrunDebuggerProject {
    // The expanded value of a project property in the run's configuration.
    std::function<QString(const QString &)> propertyValue;
    // The project's memory map, owned by the project system; null when it has none.
    std::function<MemoryMap *()> memoryMap;
};

class TgtrunMSP430Debugger : public MSP430Debugger {
public:
    using MSP430Debugger::MSP430Debugger;
    void setProject(TgtrunDebuggerProject project) { m_project = std::move(project); }
    // The loader whose Debug object sets the display options and keeps the source lines.
    void setLoader(Loader *loader) { m_loader = loader; }
    // The installation whose targets/cpu_registers.xml describes the registers; none without it.
    void setInstallationDirectory(const QString &directory) { m_installationDirectory = directory; }
    using SymbolicDebuggerInterface::checkStartBreakpoints;
    using SymbolicDebuggerInterface::setInitialBreakpoint;
    using SymbolicDebuggerInterface::setStartupCompletionBreakpoint;

    bool hostFlag() override { return true; }
    bool showLabelsInDisassembly() override;
    bool showSourceInDisassembly() override;
    int hostLimit1() override;
    int hostLimit2() override;
    void reportError(const QString &) override {}
    FilePath locateSourceFile(const FilePath &file) override { return file; }
    // The 1-based line of the file, empty beyond its end or when it cannot be read.
    QString sourceLineText(const FilePath &file, int line) override;
    int maximumBacktraceCalls() override { return 100; }
    // The installation's CPU register description, read afresh on each call (null without an
    // installation or a readable file); the caller hands it back to
    // releaseCpuRegisterDescription, which deletes it.
    XMLDocument *cpuRegisterDescription() override;
    void releaseCpuRegisterDescription(XMLDocument *document) override;
    // An element applies unless it names a project property ("property") whose value is none
    // of those its "value" attribute lists, separated by commas.
    bool elementApplies(const XMLElement *element) override;
    MemoryMap *memoryMap() override;
    // The project system keeps its maps.
    void releaseMemoryMap(MemoryMap *) override {}

private:
    TgtrunDebuggerProject m_project;
    Loader *m_loader = nullptr;
    QString m_installationDirectory;
};
