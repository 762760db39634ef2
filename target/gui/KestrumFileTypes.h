// The embedded flavour's file types: load files open in a disassembly view of their format,
// memory-map files are known by their root element, STAPL scripts play on the connected target.
#pragma once

#include "project/model/FileType.h"

#include <functional>
#include <memory>
#include <vector>

// Shows the load-file view of a file in a format ("bin", "ihex", ...).
using LoadFileViewOpener = std::function<void(const QString &path, const QString &format)>;
// Enters a type in the window's file-type table under a lower-case extension.
using FileTypeRegistrar = std::function<void(const QString &extension, FileType *type)>;

class LoadFileFileType final : public FileType {
public:
    LoadFileFileType(FileTypeHandler *handler, LoadFileViewOpener open, const QString &description,
                     const QString &format, bool binary);
    QString format() const { return m_format; }
    // Shows the file's view (made on first use); always true.
    bool disassemble(const QString &path, int option) override;

private:
    LoadFileViewOpener m_open;
    QString m_format;
};

class MemoryMapFileType final : public FileType {
public:
    explicit MemoryMapFileType(FileTypeHandler *handler);
};

// Enters the table's types through the registrar, handled by the handler and opened by the
// opener; owned keeps them.
void registerKestrumFileTypes(FileTypeHandler &handler, const FileTypeRegistrar &enter, const LoadFileViewOpener &open,
                              std::vector<std::unique_ptr<FileType>> &owned);
