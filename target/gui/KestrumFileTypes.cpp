#include "target/gui/KestrumFileTypes.h"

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

LoadFileFileType::LoadFileFileType(FileTypeHandler *handler, LoadFileViewOpener open, const QString &description,
                                   const QString &format, bool binary)
    : FileType(description, binary, DisassembleAction, DisassembleAction, true, handler), m_open(std::move(open)),
      m_format(format)
{
}

bool LoadFileFileType::disassemble(const QString &path, int)
{
    if (m_open)
        m_open(path, m_format);
    return true;
}

MemoryMapFileType::MemoryMapFileType(FileTypeHandler *handler)
    : FileType(QString(), false, EditAction, EditAction, true, handler)
{
}

void registerKestrumFileTypes(FileTypeHandler &handler, const FileTypeRegistrar &enter, const LoadFileViewOpener &open,
                              std::vector<std::unique_ptr<FileType>> &owned)
{
    enter(QStringLiteral("Board_Memory_Definition_File"),
          owned.emplace_back(std::make_unique<MemoryMapFileType>(&handler)).get());
    for (const LoadFileRow &row : loadFileRows)
        enter(QLatin1String(row.extension),
              owned.emplace_back(std::make_unique<LoadFileFileType>(&handler, open, QLatin1String(row.description),
                                                                    QLatin1String(row.format), row.binary))
                  .get());
}
