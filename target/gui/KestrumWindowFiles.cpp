// The embedded window's files: load-file views (one per file, shown again when the file is
// opened again), the file types behind them, and STAPL scripts played on the connected target.
#include "target/gui/KestrumWindow.h"

#include "ide/shell/EditorController.h"
#include "ide/shell/WindowFurniture.h"
#include "kit/KestMessageBox.h"
#include "target/gui/KestrumFileTypes.h"
#include "target/gui/LoadFileDisassemblyCodeEdit.h"
#include "target/gui/STAPLScriptLog.h"
#include "target/stapl/STAPLScriptFileType.h"

void KestrumWindow::registerEmbeddedFileTypes()
{
    m_staplLog = std::make_unique<STAPLScriptLog>(
        this, [this](QWidget *log, const QString &title) { addOutputLog(log, title); });
    std::vector<std::unique_ptr<FileType>> &owned = furnitureParts->ownedFileTypes;
    registerKestrumFileTypes(
        *this, [this](const QString &extension, FileType *type) { registerFileType(extension, type); },
        [this](const QString &path, const QString &format) { openLoadFileView(path, format); }, owned);
    for (const QString &extension : STAPLScriptFileType::extensions()) {
        auto type = std::make_unique<STAPLScriptFileType>(
            this, *m_staplLog, [this] { return m_connected; },
            [this](const QString &heading, const QString &text) {
                KestMessageBox::ask(KestMessageBox::Critical, this, QStringLiteral("Kestrum"), heading, text,
                                    KestDialog::OkOnly);
            });
        registerFileType(extension, owned.emplace_back(std::move(type)).get());
    }
}

STAPLLog &KestrumWindow::staplLog() { return *m_staplLog; }

void KestrumWindow::openLoadFileView(const QString &path, const QString &format)
{
    for (auto *view : findChildren<LoadFileDisassemblyCodeEdit *>()) {
        if (view->path() == path && view->format() == format) {
            editorController().addEditor(view, nullptr);
            focusWindow(view);
            return;
        }
    }
    LoadFileViewSource source;
    source.factory = loadFileFactory();
    source.externalLoadAddress = [this](ProjectElement *project, const QString &configuration) {
        return projectLoadFiles().externalLoadAddress(project, configuration);
    };
    source.disassembleBlock = [this](ProjectElement *project, const QString &configuration, uint32_t address,
                                     uint32_t length, const uint8_t *bytes, QStringList &lines, AddressMap &table) {
        disassembleBlock(project, configuration, address, length, bytes, lines, table);
    };
    auto *view = new LoadFileDisassemblyCodeEdit(this, std::move(source), path, format, activeProjectElement(),
                                                 activeBuildConfiguration());
    view->disassemble(true);
    editorController().addEditor(view, nullptr);
}

void KestrumWindow::disassembleBlock(ProjectElement *, const QString &, uint32_t, uint32_t, const uint8_t *,
                                     QStringList &, AddressMap &)
{
}

void KestrumWindow::runScript(const FilePath &path, const QString &text)
{
    const QString name = path.path();
    // The suffixes are matched as written: "x.STP" is no STAPL script.
    if (name.endsWith(QLatin1String(".jam")) || name.endsWith(QLatin1String(".stapl"))
        || name.endsWith(QLatin1String(".stp"))) {
        STAPLPlayer player(*m_staplLog);
        player.play(name, text, m_connected);
        return;
    }
    KestWindow::runScript(path, text);
}
