// Web pages and scripts as file types of the main window.
#include "ide/shell/ShellFileTypes.h"

#include "ide/shell/EditorController.h"
#include "ide/shell/KestWindow.h"

#include "core/ProductIdentity.h"
#include "kit/KestMessageBox.h"
#include "core/HException.h"
#include "script/host/ScriptSystem.h"

#include <QFile>
#include <QUrl>

#include <functional>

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
    ScriptSystem *scripts = window->scriptSystem();
    if (!scripts)
        return false;
    // The path goes with the text, so an error box can take the user to its line.
    try {
        scripts->evaluate(text, true, path);
    } catch (const HException &error) {
        KestMessageBox::ask(KestMessageBox::Critical, window, productTitle(), QStringLiteral("Script runtime error"),
                            QString::fromStdString(error.message()), KestDialog::OkOnly);
    }
    return true;
}

namespace {

// Registrations of one kind of file type under several extensions: each extension gets an
// object of its own, as code elsewhere may keep one per extension.
struct FileTypeRow {
    QStringList extensions;
    std::function<FileType *(FileTypeHandler *)> make;
};

} // namespace

void registerStandardFileTypes(FileTypeRegistry &registry, FileTypeHandler *handler,
                               std::vector<std::unique_ptr<FileType>> &owned)
{
    auto plain = [](const char *name) {
        return [name](FileTypeHandler *handler) {
            return new FileType(QLatin1String(name), false, EditAction, EditAction, true, handler);
        };
    };
    std::vector<FileTypeRow> rows = {
        {{"kxp"}, [](FileTypeHandler *h) { return new ProjectFileType(h); }},
        {{"htm", "html"}, [](FileTypeHandler *h) { return new HtmlFileType(h); }},
        {{"js"}, [](FileTypeHandler *h) { return new JavaScriptFileType(h); }},
        {{"bin"}, [](FileTypeHandler *h) { return new BinaryFileType(h); }},
        {{"xml"}, plain("XML File")},
        {{"c"}, [](FileTypeHandler *h) { return new CFileType(h); }},
    };
    if (cplusplusEnabled()) {
        rows.push_back({{"cpp", "cxx", "cc"}, [](FileTypeHandler *h) { return new CppFileType(h); }});
        rows.push_back({{"hxx", "hpp"}, [](FileTypeHandler *h) { return new HFileType(h); }});
    }
    rows.push_back({{"h"}, [](FileTypeHandler *h) { return new HFileType(h); }});
    rows.push_back({{"s", "S", "asm"}, [](FileTypeHandler *h) { return new AsmFileType(h); }});
    rows.push_back({{"inc"}, [](FileTypeHandler *h) { return new IncFileType(h); }});
    rows.push_back({{"kxq", "kxr"}, [](FileTypeHandler *h) { return new PackageFileType(h); }});
    if (const QString extension = assemblerFileExtension(); !extension.isEmpty())
        rows.push_back({{extension}, [](FileTypeHandler *h) { return new AsmFileType(h); }});
    for (const FileTypeRow &row : rows) {
        for (const QString &extension : row.extensions) {
            owned.emplace_back(row.make(handler));
            registry.add(extension, owned.back().get());
        }
    }
}
