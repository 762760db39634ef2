// The main window for programs of the suite's own toolchain: the native object and executable
// file types with their file filters and dump views, the diagnostic parser of the native tools,
// the disassembly of load-file views, and object-file views of built programs (the memory-usage
// row) over one program cache.
#pragma once

#include "target/gui/KestrumWindow.h"

#include <memory>

class LoadFileFactory;
class VobjProgramCache;

class VobjKestrumWindow : public KestrumWindow {
    Q_OBJECT
public:
    VobjKestrumWindow();
    ~VobjKestrumWindow() override;

    DiagnosticParser *createDiagnosticParser() override;
    // A view of a ".kxo" or ".kxx" file (the case of the suffix counts); null for anything else.
    ObjectFileInterface *createObjectFileInterface(const QString &fileName) override;
    void releaseObjectFileInterface(ObjectFileInterface *objectFile) override;
    QString executableFileFilter() const override { return QStringLiteral("*.kxx"); }

    LoadFileFactory *loadFileFactory() const override { return m_loadFiles.get(); }
    // Instruction by instruction with the session's debugger, else a debugger of its own.
    void disassembleBlock(ProjectElement *project, const QString &configuration, uint32_t address, uint32_t length,
                          const uint8_t *bytes, QStringList &lines, AddressMap &lineTable) override;
    // Shows the dump view of the object file or executable, made on first use.
    void openDumpView(const QString &path);
    VobjProgramCache *programCache() const { return m_programs.get(); }

private:
    std::unique_ptr<VobjProgramCache> m_programs;
    std::unique_ptr<LoadFileFactory> m_loadFiles;
};
