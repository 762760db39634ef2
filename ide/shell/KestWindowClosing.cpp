// The document commands over several editors or the active one: closing groups of editors,
// saving everything, the active file's path, comparing binary files, page setup, preview and
// printing, multi-step undo and redo, and the recording of keystroke macros. The bodies are the
// editor controller's; the window's operations forward to them.

#include "ide/shell/EditorController.h"

#include "ide/shell/KestWindow.h"
#include "ide/downloads/HistoryManager.h"
#include "ide/shell/WindowFurniture.h"

#include "core/HException.h"
#include "core/ShellServices.h"
#include "core/gui/PageGeometry.h"
#include "core/gui/PrintInterface.h"
#include "ide/commands/Actions.h"
#include "ide/commands/KestAction.h"
#include "ide/editor/CodeEdit.h"
#include "ide/editor/Edit.h"
#include "ide/editor/core/KeystrokeMacro.h"
#include "ide/shell/WindowGroup.h"
#include "objfile/LoadFile.h"
#include "properties/EnvironmentSettings.h"
#include "properties/PropertyValue.h"

#include <QApplication>
#include <QClipboard>
#include <QDir>
#include <QFileDialog>
#include <QPageSize>
#include <QPainter>
#include <QPrintDialog>
#include <QPrinter>

#include <memory>

namespace {

const char *const printingKeys[] = {
    "Environment/Printing/Left Margin", "Environment/Printing/Right Margin", "Environment/Printing/Top Margin",
    "Environment/Printing/Bottom Margin", "Environment/Printing/Orientation", "Environment/Printing/Page Size",
};

// Each command: enabled or not.
void enableCommands(std::initializer_list<std::pair<KestAction *, bool>> commands)
{
    for (const auto &[command, enabled] : commands)
        if (command)
            command->setEnabled(enabled);
}

// The keys of one command go to the other. A command without keys gives none: a second start
// would otherwise take the keys from both.
void moveAccel(KestAction *from, KestAction *to)
{
    if (!from || !to || from->accel().isEmpty())
        return;
    to->setAccel(from->accel());
    from->setAccel(QKeySequence());
}

} // namespace

PropertyValue *EditorController::printingSetting(int index) const
{
    return services.setting(QLatin1String(printingKeys[index]));
}

ShellDialogs::PageSetup EditorController::pageSetupSettings() const
{
    int values[6] = {};
    for (int i = 0; i < 6; ++i)
        if (PropertyValue *value = printingSetting(i))
            values[i] = value->toInt();
    return {values[0], values[1], values[2], values[3], values[4], values[5]};
}

// --- Closing ------------------------------------------------------------------------------------

bool EditorController::closeWindows(const QList<QWidget *> &windows)
{
    bool closed = true;
    for (const QPointer<QWidget> &window : QList<QPointer<QWidget>>(windows.begin(), windows.end())) {
        if (!window)
            continue;
        closed = window->close();
        if (!closed)
            break;
    }
    return closed;
}

void EditorController::closeAllUnedited()
{
    for (Edit *edit : edits()) {
        auto *widget = dynamic_cast<QWidget *>(edit);
        // Disassembly views show the debugger's state and are never "unedited documents".
        if (!widget || widget->inherits("DisassemblyCodeEdit") || isDisassemblyEditor(widget) || edit->isModified())
            continue;
        if (!widget->close())
            break;
    }
}

void EditorController::closeOthers()
{
    if (WindowGroup *group = host.editorGroup())
        closeWindows(group->otherOpenWindows());
}

// --- Saving -------------------------------------------------------------------------------------

bool EditorController::saveAll()
{
    bool saved = true;
    for (Edit *edit : edits()) {
        if (!edit->isModified())
            continue;
        if (!edit->saveDocument())
            saved = false;
        else
            host.fileSaved(edit->fileName());
    }
    host.writeHistories();
    if (EnvironmentSettings *settings = services.settings())
        settings->saveSettings();
    return saved;
}

bool EditorController::saveModifiedEditors()
{
    for (Edit *edit : edits())
        if (edit->isModified() && !edit->fileName().isEmpty() && !edit->saveDocument())
            return false;
    return true;
}

void KestWindow::writeHistories()
{
    for (HistoryManager *store : furnitureParts->published.histories)
        if (store)
            store->save();
}

// --- The active file ----------------------------------------------------------------------------

void EditorController::copyFullPath()
{
    Edit *edit = activeEdit(false);
    const QString path = edit ? edit->fileName().path() : QString();
    if (!path.isEmpty())
        QApplication::clipboard()->setText(QDir::toNativeSeparators(path));
}

void EditorController::selectInFileExplorer()
{
    Edit *edit = activeEdit(false);
    if (edit && !edit->fileName().path().isEmpty())
        showInExplorer(edit->fileName());
}

void EditorController::binaryCompare()
{
    const QString first = host.dialogs().askOpenFileName(host.window());
    if (first.isEmpty())
        return;
    const QString second = host.dialogs().askOpenFileName(host.window());
    if (second.isEmpty())
        return;
    std::unique_ptr<BinaryLoadFile> a;
    std::unique_ptr<BinaryLoadFile> b;
    try {
        a = std::make_unique<BinaryLoadFile>(first);
        b = std::make_unique<BinaryLoadFile>(second);
    } catch (const HException &) {
        // An unreadable file has no sections to compare.
        throw HException("cannot read sections from load file");
    }
    host.dialogs().execVerifyDiff(first, a->sections(), second, b->sections());
}

// --- Printing -----------------------------------------------------------------------------------

void EditorController::pageSetup()
{
    ShellDialogs::PageSetup setup = pageSetupSettings();
    if (!host.dialogs().execPageSetup(setup))
        return;
    const int values[6] = {setup.left, setup.right, setup.top, setup.bottom, setup.orientation, setup.pageSize};
    for (int i = 0; i < 6; ++i)
        if (PropertyValue *value = printingSetting(i))
            value->setValue(values[i]);
}

void EditorController::printPreview()
{
    if (PrintInterface *printable = findPrintable())
        host.dialogs().execPrintPreview(printable, pageSetupSettings());
}

void EditorController::print()
{
    PrintInterface *printable = findPrintable();
    if (!printable)
        return;
    ShellDialogs::PageSetup setup = pageSetupSettings();
    const PaperSize &paper = printedPaperSize(setup.pageSize);
    auto printer = std::make_unique<QPrinter>(QPrinter::HighResolution);
    printer->setFullPage(true);
    printer->setPageSize(QPageSize(paper.id));
    printer->setPageOrientation(setup.orientation == 1 ? QPageLayout::Landscape : QPageLayout::Portrait);
    if (!host.dialogs().execPrintDialog(host.window(), printer.get()))
        return;
    // The print dialog may choose another paper or orientation for this printout: the pages are
    // laid out on the sheet that is printed, not the settings' one. A paper the settings cannot
    // name keeps the settings' layout.
    const QPageLayout chosen = printer->pageLayout();
    if (const int index = paperSizeIndex(chosen.pageSize().id()); index >= 0)
        setup.pageSize = index;
    setup.orientation = chosen.orientation() == QPageLayout::Landscape ? 1 : 0;

    PrintOptions options;
    options.count = 1;
    // The preview lays its pages out with the same geometry.
    setPageGeometry(options, setup, printer->logicalDpiX(), printer->logicalDpiY());
    QPainter painter;
    if (!painter.begin(printer.get()))
        return;
    options.painter = &painter;
    options.metrics = printer.get();
    options.printable = printable;
    printable->begin(options);
    printable->layout(options);
    const int left = options.deviceRect.left();
    const int top = options.deviceRect.top();

    host.message(QStringLiteral("Printing..."));
    const int pages = printable->pageCount();
    for (int page = 0; page < pages; ++page) {
        host.message(QStringLiteral("Printing (page %1)...").arg(page + 1));
        painter.save();
        painter.translate(left, top);
        printable->printPage(page);
        if (page < pages - 1)
            printer->newPage();
        painter.restore();
    }
    painter.end();
    printable->printFinished();
    host.message(QStringLiteral("Printed"));
}

// --- Undo and redo ------------------------------------------------------------------------------

void EditorController::undoMultiple(int count)
{
    CodeEdit *editor = activeCodeEdit(true);
    if (!editor || count < 0)
        return;
    for (int i = 0; i <= count; ++i)
        editor->undo();
}

void EditorController::redoMultiple(int count)
{
    CodeEdit *editor = activeCodeEdit(true);
    if (!editor || count < 0)
        return;
    for (int i = 0; i <= count; ++i)
        editor->redo();
}

// --- Keystroke recording ------------------------------------------------------------------------

void EditorController::startRecording()
{
    if (!focusedCodeEdit())
        return;
    if (Actions *actions = Actions::instance()) {
        enableCommands({{actions->MacroStartRecording, false},
                        {actions->MacroPlayRecording, false},
                        {actions->MacroPauseRecording, true},
                        {actions->MacroStopRecording, true},
                        {actions->MacroCancelRecording, true}});
        moveAccel(actions->MacroStartRecording, actions->MacroStopRecording);
    }
    if (KeystrokeMacro::state() == KeystrokeMacro::Off) {
        KeystrokeMacro::clear();
        KeystrokeMacro::setState(KeystrokeMacro::Recording);
    }
}

void EditorController::pauseRecording(bool paused)
{
    if (!focusedCodeEdit())
        return;
    if (paused && KeystrokeMacro::state() == KeystrokeMacro::Recording)
        KeystrokeMacro::setState(KeystrokeMacro::Paused);
    else if (!paused && KeystrokeMacro::state() == KeystrokeMacro::Paused)
        KeystrokeMacro::setState(KeystrokeMacro::Recording);
}

void EditorController::endRecordingCommands()
{
    Actions *actions = Actions::instance();
    if (!actions)
        return;
    if (actions->MacroPauseRecording)
        actions->MacroPauseRecording->setChecked(false);
    enableCommands({{actions->MacroStartRecording, true},
                    {actions->MacroPlayRecording, true},
                    {actions->MacroPauseRecording, false},
                    {actions->MacroStopRecording, false},
                    {actions->MacroCancelRecording, false}});
    moveAccel(actions->MacroStopRecording, actions->MacroStartRecording);
}

void EditorController::stopRecording()
{
    endRecordingCommands();
    KeystrokeMacro::setState(KeystrokeMacro::Off);
}

void EditorController::cancelRecording()
{
    endRecordingCommands();
    KeystrokeMacro::setState(KeystrokeMacro::Off);
    KeystrokeMacro::clear();
}

void EditorController::playRecording()
{
    if (CodeEdit *editor = focusedCodeEdit())
        editor->playKeystrokeMacro();
}

PrintInterface *EditorController::findPrintable() const
{
    for (QWidget *widget = QApplication::focusWidget(); widget; widget = widget->parentWidget())
        if (auto *printable = dynamic_cast<PrintInterface *>(widget))
            return printable;
    if (auto *printable = dynamic_cast<PrintInterface *>(currentGroupWidget(false)))
        return printable;
    // With the focus in a tool window, the document last worked in (or the view it prints
    // through) is the one printed.
    auto *document = dynamic_cast<QWidget *>(activeEdit(true));
    if (!document)
        return nullptr;
    if (auto *printable = dynamic_cast<PrintInterface *>(document))
        return printable;
    for (QWidget *part : document->findChildren<QWidget *>())
        if (auto *printable = dynamic_cast<PrintInterface *>(part))
            return printable;
    return nullptr;
}

// --- The window's document commands -------------------------------------------------------------

bool KestWindow::closeWindows(const QList<QWidget *> &windows) { return editorControl->closeWindows(windows); }
void KestWindow::closeAllUneditedWindows() { editorControl->closeAllUnedited(); }
void KestWindow::closeOtherWindows() { editorControl->closeOthers(); }
bool KestWindow::saveAll() { return editorControl->saveAll(); }
void KestWindow::copyFullPath() { editorControl->copyFullPath(); }
void KestWindow::selectInFileExplorer() { editorControl->selectInFileExplorer(); }
void KestWindow::binaryCompare() { editorControl->binaryCompare(); }
void KestWindow::pageSetup() { editorControl->pageSetup(); }
void KestWindow::printPreview() { editorControl->printPreview(); }
void KestWindow::print() { editorControl->print(); }
void KestWindow::undoMultiple(int count) { editorControl->undoMultiple(count); }
void KestWindow::redoMultiple(int count) { editorControl->redoMultiple(count); }
void KestWindow::startRecording() { editorControl->startRecording(); }

void KestWindow::stopKeystrokeRecording()
{
    KeystrokeMacro::setState(KeystrokeMacro::Off);
    KeystrokeMacro::clear();
}
void KestWindow::pauseRecording(bool paused) { editorControl->pauseRecording(paused); }
void KestWindow::stopRecording() { editorControl->stopRecording(); }
void KestWindow::cancelRecording() { editorControl->cancelRecording(); }
void KestWindow::playRecording() { editorControl->playRecording(); }
