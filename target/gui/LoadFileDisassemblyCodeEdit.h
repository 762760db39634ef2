// The read-only view of a load file (binary, hex or S-record image, or an executable): the
// disassembly of each of its sections, made by the flavour's block disassembler.
#pragma once

#include "debugger/gui/DisassemblyCodeEdit2.h"

#include <functional>

class AddressMap;
class LoadFileFactory;
class ProjectElement;

// What the view reads through: the flavour's load-file types, the project's load address for
// a plain binary, and the flavour's block disassembler.
struct LoadFileViewSource {
    LoadFileFactory *factory = nullptr;
    std::function<QString(ProjectElement *project, const QString &configuration)> externalLoadAddress;
    std::function<void(ProjectElement *project, const QString &configuration, uint32_t address, uint32_t length,
                       const uint8_t *bytes, QStringList &lines, AddressMap &lineTable)>
        disassembleBlock;
};

class LoadFileDisassemblyCodeEdit : public DisassemblyCodeEdit2 {
    Q_OBJECT
public:
    LoadFileDisassemblyCodeEdit(QWidget *parent, LoadFileViewSource source, const QString &path, const QString &format,
                                ProjectElement *project, const QString &configuration);

    QString path() const { return m_path; }
    QString format() const { return m_format; }
    // Reads the file again; a failure is shown in a box only when report is set, and always
    // leaves the view empty.
    bool disassemble(bool report);
    void refresh() { disassemble(false); }

private:
    LoadFileViewSource m_source;
    QString m_path;
    QString m_format;
    ProjectElement *m_project;
    QString m_configuration;
};
