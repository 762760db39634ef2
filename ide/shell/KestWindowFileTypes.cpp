// File types, language scanners and built-in tools the main window registers while it is
// constructed, and what it does for each action of a file type.

#include "ide/shell/KestWindow.h"

bool KestWindow::view(FileType *, const QString &, int) { return false; }

bool KestWindow::edit(FileType *, const QString &, int) { return false; }

bool KestWindow::openSolution(FileType *, const QString &, int) { return false; }

bool KestWindow::run(FileType *, const QString &, int) { return false; }

bool KestWindow::action6(FileType *, const QString &, int) { return false; }

bool KestWindow::action7(FileType *, const QString &, int) { return false; }

bool KestWindow::onFileView(FileType *, const FilePath &, ProjectElement *) { return false; }

bool KestWindow::onFileEdit(FileType *, const FilePath &, ProjectElement *) { return false; }

bool KestWindow::onFileLoad(FileType *, const FilePath &, ProjectElement *) { return false; }

bool KestWindow::onFileRun(FileType *, const FilePath &, ProjectElement *) { return false; }

bool KestWindow::onFileCompile(FileType *, const FilePath &, ProjectElement *) { return false; }

bool KestWindow::onFileBuild(FileType *, const FilePath &, ProjectElement *) { return false; }

void KestWindow::registerFileTypes() {}

void KestWindow::registerLanguageScanners() {}

void KestWindow::createBuiltinTools() {}
