// The debug display kept in step with the debugger (the call-stack box, the enabling of every
// debug command, the current-statement marks, the tips, the jumps to source lines, the
// disassembly and addresses): the window's operations forward to the DebugController.

#include "ide/shell/KestWindow.h"

void KestWindow::updateDebugState() { debugControl->updateDebugState(); }
void KestWindow::callFrameSelected(int index) { debugControl->callFrameSelected(index); }
void KestWindow::updateDebugActions() { debugControl->updateDebugActions(); }
void KestWindow::dataTipRequested(CodeEdit *editor, int line, const QString &expression) { debugControl->dataTipRequested(editor, line, expression); }
void KestWindow::marginTipRequested(CodeEdit *editor, int line) { debugControl->marginTipRequested(editor, line); }
void KestWindow::locateToPC(unsigned address) { debugControl->locateToPC(address); }
void KestWindow::locateToAddress() { debugControl->locateToAddress(); }
void KestWindow::locateDisassembly(unsigned address) { debugControl->locateDisassembly(address); }
void KestWindow::locateDisassembly(const QString &text) { debugControl->locateDisassembly(text); }
void KestWindow::locateDisassembly(const FilePath &path, int line) { debugControl->locateDisassembly(path, line); }
