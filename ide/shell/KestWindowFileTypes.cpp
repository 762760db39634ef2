// File types, language scanners and built-in tools the main window registers while it is
// constructed, and what it does for each action of a file type.

#include "ide/shell/KestWindow.h"

#include "core/ProductIdentity.h"
#include "ide/commands/icons/CommandIcons.h"
#include "ide/commands/tools/InternalBuildTool.h"
#include "ide/commands/tools/InternalTool.h"
#include "ide/language/colouring/ScannerRegistry.h"
#include "ide/shell/KestToolHost.h"
#include "ide/shell/ShellFileTypes.h"

#include <functional>

namespace {

// Registrations of one kind of file type under several extensions: each extension gets an
// object of its own, as code elsewhere may keep one per extension.
struct FileTypeRow {
    QStringList extensions;
    std::function<FileType *(FileTypeHandler *)> make;
};

} // namespace

void KestWindow::registerFileTypes()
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
            ownedFileTypes.emplace_back(row.make(this));
            registerFileType(extension, ownedFileTypes.back().get());
        }
    }
}

void KestWindow::registerLanguageScanners()
{
    ScannerRegistry::global().registerStandardScanners(false);
}

void KestWindow::createBuiltinTools()
{
    toolHost = new KestToolHost(this);
    auto icon = [](const char *key) { return commandIconSet(QLatin1String(key)); };
    tools << new DisassemblerTool(toolHost, icon("tool-disassembler"), this, QStringLiteral("Tool.Disassembler"))
          << new CodeEditorTool(toolHost, icon("tool-code-editor"), this, QStringLiteral("Tool.CodeEditor"))
          << new BinaryEditorTool(toolHost, icon("tool-binary-editor"), this, QStringLiteral("Tool.BinaryEditor"))
          << new DefaultBrowserTool(toolHost, icon("tool-web-browser"), this,
                                    QStringLiteral("Tool.SystemWebBrowser"))
          << new CodeAnalyzerTool(toolHost, QIcon(), this, QStringLiteral("Tool.CodeAnalyzer"))
          << new PreprocessorTool(toolHost, QIcon(), this, QStringLiteral("Tool.Preprocessor"))
          << new SyntaxCheckerTool(toolHost, QIcon(), this, QStringLiteral("Tool.SyntaxChecker"))
          << new CodeFormatterTool(toolHost, QIcon(), this, QStringLiteral("Tool.CodeFormatter"));
}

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
