// The read-only view of a load file (binary, hex or S-record image, or an executable): the
// disassembly of each of its sections, made by the flavour's block disassembler.
#pragma once

#include "debugger/gui/DisassemblyCodeEdit2.h"

class KestrumWindow;
class ProjectElement;

class LoadFileDisassemblyCodeEdit : public DisassemblyCodeEdit2 {
    Q_OBJECT
public:
    LoadFileDisassemblyCodeEdit(KestrumWindow *window, const QString &path, const QString &format,
                                ProjectElement *project, const QString &configuration);

    QString path() const { return m_path; }
    QString format() const { return m_format; }
    // Reads the file again; a failure is shown in a box only when report is set, and always
    // leaves the view empty.
    bool disassemble(bool report);
    void refresh() { disassemble(false); }

private:
    KestrumWindow *m_window;
    QString m_path;
    QString m_format;
    ProjectElement *m_project;
    QString m_configuration;
};
