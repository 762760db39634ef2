// The dump of an object file or executable of the suite's own format: the object lister's
// listing of every section, read through the window's program cache, so a rewritten file
// shows its new contents when the view is refreshed.
#pragma once

#include "debugger/gui/DisassemblyCodeEdit2.h"

class VobjProgramCache;

class VobjDisassemblyCodeEdit : public DisassemblyCodeEdit2 {
    Q_OBJECT
public:
    VobjDisassemblyCodeEdit(QWidget *window, const QString &path, VobjProgramCache *programs);

    QString path() const { return m_path; }
    // A failure leaves the view empty; it is shown in a box ("Failure") only when report is set.
    bool dump(bool report);
    void refresh() { dump(false); }

private:
    QString m_path;
    VobjProgramCache *m_programs;
};
