// Web pages and scripts as file types of the main window.
#include "ide/shell/ShellFileTypes.h"

#include "ide/shell/EditorController.h"
#include "ide/shell/KestWindow.h"

#include "core/ProductIdentity.h"
#include "kit/KestMessageBox.h"
#include "script/host/ScriptRunner.h"

#include <QFile>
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
    return window->openTextFile(FilePath(path), 0) != nullptr;
}

JavaScriptFileType::JavaScriptFileType(FileTypeHandler *handler)
    : FileType(QStringLiteral("JavaScript File"), false, EditAction | RunAction, EditAction, true, handler)
{
}

bool JavaScriptFileType::run(const QString &path, int)
{
    auto *window = dynamic_cast<KestWindow *>(handler());
    if (!window)
        return false;
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly)) {
        KestMessageBox::ask(KestMessageBox::Critical, window, productTitle(), QStringLiteral("Cannot open file"),
                            QStringLiteral("Can't open '%1' for reading.").arg(path),
                            KestDialog::Ok | KestDialog::DefaultButton | KestDialog::EscapeButton);
        return false;
    }
    const QString text = QString::fromUtf8(file.readAll());
    file.close();
    window->editorController().scriptRunner()->evaluate(text, QString());
    return true;
}
