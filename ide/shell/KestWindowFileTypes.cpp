// What the main window does for each action of the file types it handles.

#include "ide/shell/KestWindow.h"

#include "ide/shell/ShellFileTypes.h"

// The handler's actions carry no project element; the slots get none.
bool KestWindow::view(FileType *type, const QString &path, int) { return onFileView(type, FilePath(path), nullptr); }

bool KestWindow::edit(FileType *type, const QString &path, int) { return onFileEdit(type, FilePath(path), nullptr); }

bool KestWindow::openSolution(FileType *type, const QString &path, int)
{
    return onFileLoad(type, FilePath(path), nullptr);
}

bool KestWindow::run(FileType *type, const QString &path, int) { return onFileRun(type, FilePath(path), nullptr); }

bool KestWindow::action6(FileType *type, const QString &path, int)
{
    return onFileCompile(type, FilePath(path), nullptr);
}

bool KestWindow::action7(FileType *type, const QString &path, int)
{
    return onFileBuild(type, FilePath(path), nullptr);
}

bool KestWindow::onFileView(FileType *type, const FilePath &path, ProjectElement *element)
{
    if (dynamic_cast<PackageFileType *>(type)) {
        installPackages(QStringList{path.path()});
        return true;
    }
    return onFileEdit(type, path, element);
}

bool KestWindow::onFileEdit(FileType *type, const FilePath &path, ProjectElement *)
{
    if (type && type->isBinary())
        return openBinaryFile(path, 0, QPixmap()) != nullptr;
    return openTextFile(path, 0, QString(), QPixmap(), nullptr) != nullptr;
}

bool KestWindow::onFileLoad(FileType *type, const FilePath &path, ProjectElement *)
{
    if (!dynamic_cast<ProjectFileType *>(type))
        return false;
    loadSolution(path);
    return true;
}

bool KestWindow::onFileRun(FileType *, const FilePath &, ProjectElement *element) { return element != nullptr; }

bool KestWindow::onFileCompile(FileType *, const FilePath &, ProjectElement *element) { return element != nullptr; }

bool KestWindow::onFileBuild(FileType *, const FilePath &, ProjectElement *element) { return element != nullptr; }

bool KestWindow::openDocument(const QString &path)
{
    FileType *type = fileTypes.find(path);
    return type && type->edit(path, 0);
}
