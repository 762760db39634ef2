#include "target/gui/VobjKestrumWindow.h"

#include "debugger/VobjLoadFile.h"
#include "debugger/VobjObjectFileInterface.h"
#include "debugger/VobjProgramCache.h"
#include "ide/shell/FileFilterRegistry.h"
#include "project/flavours/native/VobjDiagnosticParser.h"
#include "project/model/FileType.h"

namespace {

// An object file or executable; opening one as a dump view is not built yet, so the type offers
// the action but the window declines it.
class VobjObjectFileType : public FileType {
public:
    explicit VobjObjectFileType(FileTypeHandler *handler)
        : FileType(QStringLiteral("Tarvex Object File"), false, DisassembleAction, DisassembleAction, true, handler)
    {
    }

protected:
    VobjObjectFileType(const QString &name, unsigned actions, FileTypeHandler *handler)
        : FileType(name, false, actions, DisassembleAction, true, handler)
    {
    }
};

class VobjExecutableFileType : public VobjObjectFileType {
public:
    explicit VobjExecutableFileType(FileTypeHandler *handler)
        : VobjObjectFileType(QStringLiteral("Tarvex Executable File"), DisassembleAction | RunAction, handler)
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
    for (const NativeFilter &filter : nativeFilters) {
        const QString name = QLatin1String(filter.name);
        const QString extension = QLatin1String(filter.extension);
        FileFilterRegistry::instance().addFileFilter(name + QLatin1Char('|') + extension);
        addFileFilter(QStringLiteral("*.") + extension, name, false);
    }
}

VobjKestrumWindow::~VobjKestrumWindow() = default;

DiagnosticParser *VobjKestrumWindow::createDiagnosticParser() { return new VobjDiagnosticParser; }

ObjectFileInterface *VobjKestrumWindow::createObjectFileInterface(const QString &fileName)
{
    if (!fileName.endsWith(QLatin1String(".kxo")) && !fileName.endsWith(QLatin1String(".kxx")))
        return nullptr;
    return new VobjObjectFileInterface(fileName, m_programs.get());
}

void VobjKestrumWindow::releaseObjectFileInterface(ObjectFileInterface *objectFile) { delete objectFile; }
