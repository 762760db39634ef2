// The embedded flavour's file types: load files open in a disassembly view of their format,
// memory-map files are known by their root element, STAPL scripts play on the connected target.
#pragma once

#include "project/model/FileType.h"

#include <memory>
#include <vector>

class KestrumWindow;

class LoadFileFileType final : public FileType {
public:
    LoadFileFileType(KestrumWindow *window, const QString &description, const QString &format, bool binary);
    QString format() const { return m_format; }
    // Shows the file's view (made on first use); always true.
    bool disassemble(const QString &path, int option) override;

private:
    KestrumWindow *m_window;
    QString m_format;
};

class MemoryMapFileType final : public FileType {
public:
    explicit MemoryMapFileType(FileTypeHandler *handler);
};

// Enters the table's types in the window's file-type table; owned keeps them.
void registerKestrumFileTypes(KestrumWindow &window, std::vector<std::unique_ptr<FileType>> &owned);
