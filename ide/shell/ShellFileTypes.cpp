// Web pages and scripts as file types of the main window.
#include "ide/shell/ShellFileTypes.h"

#include "ide/shell/KestWindow.h"

#include <QUrl>

HtmlFileType::HtmlFileType(FileTypeHandler *handler)
    : FileType(QStringLiteral("HTML File"), false, EditAction, EditAction, true, handler, QStringLiteral("web-page"))
{
}

bool HtmlFileType::view(const QString &path, int)
{
    auto *window = dynamic_cast<KestWindow *>(handler());
    if (!window)
        return false;
    window->linkClicked(QUrl::fromLocalFile(path).toString());
    return true;
}

bool HtmlFileType::edit(const QString &path, int)
{
    auto *window = dynamic_cast<KestWindow *>(handler());
    if (!window)
        return false;
    window->openTextFile(FilePath(path), 0);
    return true;
}

JavaScriptFileType::JavaScriptFileType(FileTypeHandler *handler)
    : FileType(QStringLiteral("JavaScript File"), false, EditAction | RunAction, EditAction, true, handler)
{
}
