// The MSP430 debugger as the IDE runs it: display settings and source text come from the main
// window, and programs end through the window's debug I/O service.
#pragma once

#include "debugger/engine/MSP430Debugger.h"

#include <QString>

#include <functional>

class MemoryMap;
class ProjectElement;
class ProjectSystem;

class KestrumMSP430Debugger : public MSP430Debugger {
public:
    // settingOn: a Boolean environment setting by key.
    KestrumMSP430Debugger(VobjProgramCache *cache, TargetInterface *target, TargetIOServer *ioServer,
                          std::function<bool(const QString &)> settingOn);

    bool hostFlag() override { return true; }
    bool showLabelsInDisassembly() override;
    bool showSourceInDisassembly() override;
    // Shown to the user through the main window (an undefined entry symbol, for one); without a
    // report set, nothing is shown.
    void reportError(const QString &message) override
    {
        if (m_reportError)
            m_reportError(message);
    }
    void setErrorReport(std::function<void(const QString &)> report) { m_reportError = std::move(report); }
    // Through the main window's source search: a file the debug information names where it is
    // no longer (the project moved, or was built on another machine) is found along the debug
    // search paths, else the user is asked; empty when not found. Without a search set, the
    // file as named.
    FilePath locateSourceFile(const FilePath &file) override { return m_locate ? m_locate(file) : file; }
    // The 1-based line of the file, empty beyond its end or when it cannot be read. With a
    // search set, the file is found (and its lines kept) by the main window.
    QString sourceLineText(const FilePath &file, int line) override;
    void setSourceSearch(std::function<FilePath(const FilePath &)> locate,
                         std::function<QString(const FilePath &, int)> lineText)
    {
        m_locate = std::move(locate);
        m_lineText = std::move(lineText);
    }
    // "Environment/Debugger/Maximum Backtrace Calls" (100 without the setting).
    int maximumBacktraceCalls() override;
    // "Environment/Debugger/Step Using Hardware Step" (off without the setting).
    bool stepUsingHardwareStep() override;
    XMLDocument *cpuRegisterDescription() override;
    void releaseCpuRegisterDescription(XMLDocument *document) override;
    // An element without a "property" condition applies; one with it when the project's value
    // of that property is one of the ","-separated entries of its "value" (none: it does not).
    bool elementApplies(const XMLElement *element) override;
    // The project property of a name, for the project and configuration being debugged.
    void setProjectPropertySource(std::function<QString(const QString &)> source) { m_projectProperty = std::move(source); }
    // The registers window's peripheral groups come from this map; the source owns it.
    MemoryMap *memoryMap() override { return m_registerMap ? m_registerMap() : nullptr; }
    void setRegisterMapSource(std::function<MemoryMap *()> source) { m_registerMap = std::move(source); }
    // The threads script's answers, through the window that runs it.
    unsigned threadLocalStorage() override { return m_threadStorage ? m_threadStorage() : 0; }
    QString threadsScriptName(unsigned address) override { return m_threadName ? m_threadName(address) : QString(); }
    void setThreadAnswers(std::function<unsigned()> storage, std::function<QString(unsigned)> name)
    {
        m_threadStorage = std::move(storage);
        m_threadName = std::move(name);
    }

private:
    std::function<bool(const QString &)> m_settingOn;
    std::function<MemoryMap *()> m_registerMap;
    std::function<unsigned()> m_threadStorage;
    std::function<QString(unsigned)> m_threadName;
    std::function<QString(const QString &)> m_projectProperty;
    std::function<void(const QString &)> m_reportError;
    std::function<FilePath(const FilePath &)> m_locate;
    std::function<QString(const FilePath &, int)> m_lineText;
};

// The register definitions of a debugged project: the file it names for them, else the device
// map of the device it is built for, else the memory map it links with; null when none loads.
// The project system keeps the maps it loads.
MemoryMap *projectRegisterMap(ProjectSystem *system, ProjectElement *project, const QString &configuration);
