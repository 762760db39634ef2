// The window's source-search operations (SourceSearch does the search) and the debuggers'
// display-setting callbacks.

#include "ide/shell/KestWindow.h"

#include "ide/shell/FileDialog.h"
#include "ide/shell/SourceSearch.h"
#include "properties/EnvironmentSettings.h"
#include "properties/PropertyValue.h"

#include <QDir>

FilePath KestWindow::locateSourceFile(const FilePath &path) { return sourceSearcher->locate(path); }

QString KestWindow::sourceLineText(const FilePath &path, int line) { return sourceSearcher->lineText(path, line); }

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

bool KestWindow::showLabelsInDisassembly() const { return environmentSettingOn("Environment/Debugger/Disassembly Show Labels"); }

bool KestWindow::showSourceInDisassembly() const { return environmentSettingOn("Environment/Debugger/Disassembly Show Source"); }

bool KestWindow::stepUsingHardwareStep() const { return environmentSettingOn("Environment/Debugger/Step Using Hardware Step"); }

int KestWindow::maximumBacktraceCalls() const
{
    PropertyValue *value = environmentSetting("Environment/Debugger/Maximum Backtrace Calls");
    return value ? value->value().toInt() : 0;
}
