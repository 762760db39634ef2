// The host's answers to a debugger that runs inside the IDE or the loader: display settings,
// source text, the installation's CPU register description and whether a description
// element applies to the current target. Debuggers derive from it instead of the bare
// interface; what needs windows (error reports, asking for a source file) stays with them.
#pragma once

#include "debugger/SymbolicDebuggerInterface.h"

class KestWindowDebuggerHelperFunctions : public SymbolicDebuggerInterface {
public:
    KestWindowDebuggerHelperFunctions();
    ~KestWindowDebuggerHelperFunctions() override;

    // Read from the environment settings on every call.
    bool showLabelsInDisassembly() override;
    bool showSourceInDisassembly() override;
    bool stepUsingHardwareStep() override;
    int maximumBacktraceCalls() override;
    // Keeps the lines of the last file read; another file is read afresh.
    QString sourceLineText(const FilePath &file, int line) override;
    // "<installation>/targets/cpu_registers.xml", read once; null when missing or invalid.
    XMLDocument *cpuRegisterDescription() override;
    void releaseCpuRegisterDescription(XMLDocument *document) override;
    // No "property" attribute applies; otherwise the target's property of that name must be
    // one of the ","-separated texts of "value".
    bool elementApplies(const XMLElement *element) override;

    // The current target's property of a name; empty without a target.
    virtual QString targetPropertyValue(const QString &name);
    // Where the installation keeps its target descriptions (tests point it elsewhere).
    void setInstallationDirectory(const QString &directory) { m_installationDirectory = directory; }

private:
    QString m_installationDirectory;
    QString m_sourcePath;
    QStringList m_sourceLines;
    bool m_sourceRead = false;
    std::unique_ptr<XMLDocument> m_cpuDescription;
    bool m_cpuDescriptionRead = false;
};
