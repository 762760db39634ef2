// The window's source-search operations (SourceSearch, in the DebugController, does the search),
// its file question and the debuggers' display-setting callbacks.

#include "ide/shell/KestWindow.h"

#include "ide/shell/FileDialog.h"
#include "ide/shell/SourceSearch.h"

#include <QDir>

FilePath KestWindow::locateSourceFile(const FilePath &path) { return debugControl->sourceSearch().locate(path); }

QString KestWindow::sourceLineText(const FilePath &path, int line) { return debugControl->sourceSearch().lineText(path, line); }

QString KestWindow::askOpenFileName(const QString &caption, const QString &directory, const QString &filter)
{
    if (openFileQuestion)
        return openFileQuestion(caption, directory, filter);
    QString start = directory;
    if (start.isEmpty() && fileDialog)
        start = fileDialog->directory();
    if (start.isEmpty())
        start = QDir::homePath();
    return fileDialog ? fileDialog->getOpenFileName(true, false, start, filter, caption, QStringLiteral("Open"))
                      : QString();
}

bool KestWindow::showLabelsInDisassembly() const { return debugControl->showLabelsInDisassembly(); }
bool KestWindow::showSourceInDisassembly() const { return debugControl->showSourceInDisassembly(); }
bool KestWindow::stepUsingHardwareStep() const { return debugControl->stepUsingHardwareStep(); }
int KestWindow::maximumBacktraceCalls() const { return debugControl->maximumBacktraceCalls(); }
