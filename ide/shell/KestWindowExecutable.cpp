// The active executable as an object-file view, for the windows that show a program without a
// debug session (memory usage, symbols): one view, made when first asked for and kept while the
// file is the same, dropped when a build, a configuration, the project or the solution changes.

#include "ide/shell/KestWindow.h"

#include "debugger/ObjectFileInterface.h"
#include "ide/editor/CodeEdit.h"
#include "ide/shell/BrowsingRoles.h"
#include "ide/shell/DebugController.h"
#include "project/tools/TagSearch.h"

#include <QFileInfo>

ObjectFileInterface *KestWindow::activeExecutableInterface()
{
    const QString path = debugControl->activeExecutablePath().filePath();
    const QFileInfo info(path);
    const bool present = !path.isEmpty() && info.isFile();
    // A file rewritten behind the window's back (a build from the command line) is read again.
    if (executableView.view &&
        (!present || path != executableView.path || info.lastModified() != executableView.modified)) {
        // Whoever asks reads the new view now: no one needs telling.
        releaseObjectFileInterface(std::exchange(executableView.view, nullptr));
    }
    if (!executableView.view && present) {
        executableView.view = createObjectFileInterface(path);
        executableView.path = path;
        executableView.modified = info.lastModified();
    }
    return executableView.view;
}

void KestWindow::dropActiveExecutableInterface(bool tell)
{
    if (executableView.view)
        releaseObjectFileInterface(std::exchange(executableView.view, nullptr));
    // Told even without a view: a window that found no executable may find one now.
    if (tell)
        emit activeExecutableDropped();
}

void KestWindow::findInFiles(const FindParameters &options)
{
    if (FindInFiles *engine = findBrowsingRole<FindInFiles>(this))
        engine->findInFiles(options);
}

CodeEdit *KestWindow::openDebugSourceFile(const FilePath &file, int line)
{
    CodeEdit *editor = debugControl->showSourceLine(file, line, false);
    if (editor)
        focusEdit(editor);
    return editor;
}
