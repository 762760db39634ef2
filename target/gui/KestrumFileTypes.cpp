#include "target/gui/KestrumFileTypes.h"

#include "target/gui/KestrumWindow.h"

namespace {

struct LoadFileRow {
    const char *extension;
    const char *description;
    const char *format;
    bool binary;
};

const LoadFileRow loadFileRows[] = {
    {"bin", "Binary load file", "bin", true},
    {"rom", "Binary load file", "bin", true},
    {"hex", "Intel Hex load file", "ihex", false},
    {"lst", "Hex load file", "hex", false},
    {"txt", "TI Hex load file", "tihex", false},
    {"s19", "Motorola S-Record load file", "srec", false},
    {"srec", "Motorola S-Record load file", "srec", false},
};

} // namespace

LoadFileFileType::LoadFileFileType(KestrumWindow *window, const QString &description, const QString &format,
                                   bool binary)
    : FileType(description, binary, DisassembleAction, DisassembleAction, true, window), m_window(window),
      m_format(format)
{
}

bool LoadFileFileType::disassemble(const QString &path, int)
{
    m_window->openLoadFileView(path, m_format);
    return true;
}

MemoryMapFileType::MemoryMapFileType(FileTypeHandler *handler)
    : FileType(QString(), false, EditAction, EditAction, true, handler)
{
}

void registerKestrumFileTypes(KestrumWindow &window, std::vector<std::unique_ptr<FileType>> &owned)
{
    window.registerFileType(QStringLiteral("Board_Memory_Definition_File"),
                            owned.emplace_back(std::make_unique<MemoryMapFileType>(&window)).get());
    for (const LoadFileRow &row : loadFileRows)
        window.registerFileType(QLatin1String(row.extension),
                                owned.emplace_back(std::make_unique<LoadFileFileType>(&window, QLatin1String(row.description),
                                                                                      QLatin1String(row.format), row.binary))
                                    .get());
}
