#include "target/gui/VobjKestrumWindow.h"

#include "debugger/AddressMap.h"
#include "debugger/SymbolicDebuggerInterface.h"
#include "debugger/VobjLoadFile.h"
#include "debugger/VobjObjectFileInterface.h"
#include "debugger/VobjProgramCache.h"
#include "project/flavours/native/VobjDiagnosticParser.h"
#include "ide/shell/EditorController.h"
#include "project/model/FileType.h"
#include "target/gui/VobjDisassemblyCodeEdit.h"

#include <algorithm>

namespace {

// An object file or executable: opening one shows its dump.
class VobjObjectFileType : public FileType {
public:
    explicit VobjObjectFileType(VobjKestrumWindow *window)
        : FileType(QStringLiteral("Tarvex Object File"), false, DisassembleAction, DisassembleAction, true, window),
          m_window(window)
    {
    }
    bool disassemble(const QString &path, int) override
    {
        m_window->openDumpView(path);
        return true;
    }

protected:
    VobjObjectFileType(const QString &name, unsigned actions, VobjKestrumWindow *window)
        : FileType(name, false, actions, DisassembleAction, true, window), m_window(window)
    {
    }

private:
    VobjKestrumWindow *m_window;
};

class VobjExecutableFileType : public VobjObjectFileType {
public:
    explicit VobjExecutableFileType(VobjKestrumWindow *window)
        : VobjObjectFileType(QStringLiteral("Tarvex Executable File"), DisassembleAction | RunAction, window)
    {
    }
};

struct NativeFilter {
    const char *name;
    const char *extension;
};

const NativeFilter nativeFilters[] = {
    {"Object Files", "kxo"},
    {"Library Files", "kxa"},
    {"Executable Files", "kxx"},
};

} // namespace

VobjKestrumWindow::VobjKestrumWindow()
    : m_programs(std::make_unique<VobjProgramCache>()),
      m_loadFiles(std::make_unique<VobjLoadFileFactory>(m_programs.get()))
{
    std::vector<std::unique_ptr<FileType>> &owned = furnitureParts->ownedFileTypes;
    registerFileType(QStringLiteral("kxo"), owned.emplace_back(std::make_unique<VobjObjectFileType>(this)).get());
    registerFileType(QStringLiteral("kxx"), owned.emplace_back(std::make_unique<VobjExecutableFileType>(this)).get());
    for (const NativeFilter &filter : nativeFilters)
        addFlavourFileFilter(QLatin1String(filter.name), QLatin1String(filter.extension));
}

VobjKestrumWindow::~VobjKestrumWindow()
{
    // The cached view of the active executable holds modules of the program cache.
    dropActiveExecutableInterface(false);
}

DiagnosticParser *VobjKestrumWindow::createDiagnosticParser() { return new VobjDiagnosticParser; }

ObjectFileInterface *VobjKestrumWindow::createObjectFileInterface(const QString &fileName)
{
    if (!fileName.endsWith(QLatin1String(".kxo")) && !fileName.endsWith(QLatin1String(".kxx")))
        return nullptr;
    return new VobjObjectFileInterface(fileName, m_programs.get());
}

void VobjKestrumWindow::releaseObjectFileInterface(ObjectFileInterface *objectFile) { delete objectFile; }

void VobjKestrumWindow::openDumpView(const QString &path)
{
    for (auto *view : findChildren<VobjDisassemblyCodeEdit *>()) {
        if (view->path() == path) {
            editorController().addEditor(view, nullptr);
            focusWindow(view);
            return;
        }
    }
    auto *view = new VobjDisassemblyCodeEdit(this, path, m_programs.get());
    view->dump(true);
    editorController().addEditor(view, nullptr);
}

void VobjKestrumWindow::disassembleBlock(ProjectElement *project, const QString &configuration, uint32_t address,
                                         uint32_t length, const uint8_t *bytes, QStringList &lines,
                                         AddressMap &lineTable)
{
    if (length == 0)
        return;
    SymbolicDebuggerInterface *debugger = currentDebugger();
    std::unique_ptr<SymbolicDebuggerInterface> temporary;
    if (!debugger) {
        temporary.reset(createDebugger(project, configuration, nullptr, nullptr));
        debugger = temporary.get();
    }
    if (!debugger)
        return;
    debugger->setCodeBytes(address, length, bytes);
    uint64_t at = address;
    const uint64_t end = uint64_t(address) + length;
    while (at < end) {
        int size = 0;
        bool hasTarget = false;
        unsigned target = 0;
        const QString text = debugger->disassembleInstruction(unsigned(at), size, hasTarget, target);
        // A byte that decodes as nothing still takes its line, so the walk always advances.
        if (size <= 0)
            size = int(std::min<uint64_t>(2, end - at));
        lines << text;
        lineTable.add(uint32_t(at), uint32_t(size), lines.size());
        at += uint64_t(size);
    }
}
