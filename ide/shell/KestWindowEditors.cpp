// The editor registry: every open editor is registered here and wired to the window, which
// then answers which editor is active, moves between editors, keeps the status bar and the
// undo and redo commands in step, reloads files changed on disk and makes numbered documents.
// The bodies are the editor controller's; the window's operations forward to them.

#include "ide/shell/EditorController.h"
#include "ide/shell/ProjectExplorer.h"

#include "ide/shell/KestDockWindow.h"
#include "ide/shell/KestWindow.h"
#include "ide/shell/KestWindowHosts.h"
#include "ide/shell/SessionController.h"

#include "core/ProductIdentity.h"
#include "ide/commands/Actions.h"
#include "ide/commands/KestAction.h"
#include "ide/commands/icons/CommandIcons.h"
#include "ide/editor/CodeEdit.h"
#include "ide/editor/Edit.h"
#include "ide/search/binary/BinaryEdit.h"
#include "ide/shell/KestSplitter.h"
#include "ide/shell/WindowGroup.h"
#include "ide/shell/WindowSelector.h"
#include "ide/shell/WindowsWindow.h"
#include "kit/KestLabel.h"
#include "kit/KestMessageBox.h"
#include "kit/KestStatusBar.h"
#include "project/model/ProjectSystem.h"
#include "properties/PropertyValue.h"
#include "script/host/ScriptRunner.h"

#include <QApplication>
#include <QClipboard>
#include <QFileInfo>
#include <QKeyEvent>
#include <QLabel>
#include <QMetaMethod>
#include <QTimer>
#include <QToolButton>

namespace {

// Connects by signature where the sender has the signal (editors other than code editors
// offer what they have).
void connectIfPresent(QObject *sender, const char *signal, QObject *receiver, const char *slot)
{
    const QByteArray normalized = QMetaObject::normalizedSignature(signal);
    if (sender->metaObject()->indexOfSignal(normalized.constData()) < 0)
        return;
    QObject::connect(sender, ("2" + normalized).constData(), receiver,
                     ("1" + QMetaObject::normalizedSignature(slot)).constData());
}

// Asks whether to read a file changed outside the IDE again; true for yes. An unmodified file
// reloads without asking when `confirm` is off.
bool askReload(QWidget *parent, const QString &path, bool modified, bool confirm)
{
    const QString product = productName();
    const QString text = modified
        ? path + QStringLiteral("\n\nThis file has been modified within ") + product
              + QStringLiteral(" and has also been modified externally.\n\nDo you want ") + product
              + QStringLiteral(" to re-load this file?")
        : path + QStringLiteral("\n\nDo you want ") + product + QStringLiteral(" to re-load this file?");
    // An unmodified file reloads without asking when the setting says so.
    if (!modified && !confirm)
        return true;
    return KestMessageBox::ask(KestMessageBox::Warning, parent, productTitle(),
                               QStringLiteral("File modified externally"), text,
                               KestDialog::Yes | KestDialog::DefaultButton, KestDialog::No | KestDialog::EscapeButton)
        == KestDialog::Yes;
}

} // namespace

EditorController::EditorController(std::unique_ptr<Host> host, ShellContext services)
    : hostObject(std::move(host)), host(*hostObject), services(std::move(services)),
      kinds(std::make_unique<EditorKinds>())
{
}

EditorController::~EditorController() = default;

// --- Registration -------------------------------------------------------------------------------

CodeEdit *EditorController::EditorKinds::createCodeEditor(QWidget *window)
{
    auto *editor = new CodeEdit(window);
    editor->setAttribute(Qt::WA_DeleteOnClose);
    return editor;
}

QWidget *EditorController::EditorKinds::createBinaryEditor(QWidget *window)
{
    auto *editor = new BinaryEdit(window);
    editor->setAttribute(Qt::WA_DeleteOnClose);
    return editor;
}

void EditorController::setEditorKinds(std::unique_ptr<EditorKinds> flavourKinds)
{
    kinds = flavourKinds ? std::move(flavourKinds) : std::make_unique<EditorKinds>();
}

CodeEdit *EditorController::createCodeEditor() { return kinds->createCodeEditor(host.window()); }
QWidget *EditorController::createBinaryEditor() { return kinds->createBinaryEditor(host.window()); }

bool EditorController::addEditor(QWidget *editor, WindowGroup *group)
{
    auto *edit = dynamic_cast<Edit *>(editor);
    if (!editor || !edit)
        return false;
    host.connectEditor(editor);
    editorWidgets.insert(editor, edit);
    if (!editors.contains(edit))
        editors.append(edit);
    recentEdits.removeAll(edit);
    recentEdits.prepend(edit);
    if (!group)
        group = host.editorGroup();
    if (group)
        group->addWidget(editor, WindowGroup::ActiveFocused);
    host.focusWindow(editor);
    host.refreshWindowActions(edit);
    return true;
}

void EditorController::editorDestroyed(QObject *object)
{
    // Only the pointer is used: the editor's own parts are gone by now.
    if (Edit *edit = editorWidgets.take(object)) {
        editors.removeAll(edit);
        recentEdits.removeAll(edit);
    }
    if (!host.destroying())
        for (KestDockWindow *dock : KestDockWindow::allDockWindows())
            if (auto *list = qobject_cast<WindowsWindow *>(dock))
                list->refresh();
}

Edit *EditorController::findOpenEditor(const FilePath &path) const
{
    for (Edit *edit : edits())
        if (edit->fileName() == path)
            return edit;
    return nullptr;
}

QList<Edit *> EditorController::edits() const
{
    QList<Edit *> code;
    QList<Edit *> others;
    for (Edit *edit : editors)
        (dynamic_cast<CodeEdit *>(edit) ? code : others).append(edit);
    return code + others;
}

QList<CodeEdit *> EditorController::codeEditors() const
{
    QList<CodeEdit *> list;
    for (Edit *edit : editors)
        if (auto *code = dynamic_cast<CodeEdit *>(edit))
            list.append(code);
    return list;
}

void EditorController::noteFocused(Edit *edit)
{
    recentEdits.removeAll(edit);
    recentEdits.prepend(edit);
}

void EditorController::forgetEditors()
{
    recentEdits.clear();
    editors.clear();
}

bool isDisassemblyEditor(const QObject *editor)
{
    return editor && editor->property("documentKind").toInt() == 2;
}

// --- The active editor --------------------------------------------------------------------------

WindowGroup *EditorController::windowGroupFor(bool editorGroup) const
{
    if (editorGroup)
        return host.editorGroup();
    return enclosingWindowGroup(QApplication::focusWidget());
}

QWidget *EditorController::currentGroupWidget(bool editorGroup) const
{
    WindowGroup *group = windowGroupFor(editorGroup);
    return group ? group->currentWidget() : nullptr;
}

Edit *EditorController::activeEdit(bool editorGroup) const
{
    if (auto *edit = dynamic_cast<Edit *>(contextWindow()))
        return edit;
    return dynamic_cast<Edit *>(currentGroupWidget(editorGroup));
}

CodeEdit *EditorController::activeCodeEdit(bool editorGroup) const
{
    if (QWidget *context = contextWindow())
        if (auto *code = qobject_cast<CodeEdit *>(context))
            return code;
    for (QWidget *widget = QApplication::focusWidget(); widget; widget = widget->parentWidget())
        if (auto *code = qobject_cast<CodeEdit *>(widget))
            return code;
    // The focus may have gone to the editor's find bar or one of its pop-ups.
    if (CodeEdit *focused = focusedCodeEdit())
        return focused;
    return dynamic_cast<CodeEdit *>(activeEdit(editorGroup));
}

// --- Editor signals -----------------------------------------------------------------------------

void EditorController::editorFocused(Edit *edit)
{
    if (!host.windowFocusing())
        return;
    host.refreshWindowActions(edit);
    if (edit) {
        // A disassembly view is looked at, not worked in: the recent order stays.
        if (!isDisassemblyEditor(dynamic_cast<QObject *>(edit))) {
            recentEdits.removeAll(edit);
            recentEdits.prepend(edit);
        }
        if (ProjectSystem *system = services.solutionSystem())
            host.setSelectedProjectItem(
                system->findElement(system->root(), edit->fileName(), host.configuration()));
    }
}

void EditorController::editorSaved(Edit *edit)
{
    if (!edit)
        return;
    ProjectSystem *system = services.solutionSystem();
    if (system && edit->fileName() == FilePath(system->solutionFilePath()) && host.state() == DockHost::Idle) {
        // The solution file was edited as text: the project window compares it with the tree.
        host.solutionFileSaved();
        return;
    }
    host.fileSaved(edit->fileName());
}

// --- Moving between editors ---------------------------------------------------------------------

namespace {

void stepFocusedGroup(int direction)
{
    WindowGroup *group = focusedWindowGroup();
    if (!group)
        return;
    if (direction > 0)
        group->windowForward();
    else
        group->windowBack();
}

} // namespace

void EditorController::stepEditor(int direction, bool selectorAllowed)
{
    if (selectorAllowed && (QGuiApplication::queryKeyboardModifiers() & Qt::ControlModifier)
        && services.settingOn(QStringLiteral("Environment/Show Selector"), true)) {
        WindowSelector selector(host.window(), QStringLiteral("WindowSelector"), direction);
        selector.exec();
        return;
    }
    stepFocusedGroup(direction);
}

// --- Status bar, undo and redo ------------------------------------------------------------------

void EditorController::updateEditInfo(Edit *edit)
{
    if (auto *widget = dynamic_cast<QWidget *>(edit))
        if (WindowGroup *group = enclosingWindowGroup(widget))
            group->updateHeading(widget);
    if (!edit && !activeEdit(false)) {
        if (TextIconLabel *field = host.positionField()) {
            field->setPixmap(0, QPixmap());
            field->setText(0, QStringLiteral("(No editor)"));
        }
        return;
    }
    if (!edit)
        edit = activeEdit(false);
    if (edit != activeEdit(false))
        return;
    if (host.positionField())
        host.positionField()->setText(0, edit->statusText());
    QToolButton *undoButton = host.undoButton();
    QToolButton *redoButton = host.redoButton();
    Actions *actions = Actions::instance();
    // A code editor names what it would undo; another editor with a history of its own (the
    // binary editor) says whether it has any.
    CodeEdit *code = activeCodeEdit(true);
    auto *other = code ? nullptr : dynamic_cast<QObject *>(edit);
    const bool hasHistory = code || (other && other->property("canUndo").isValid());
    if (hasHistory) {
        if (code && host.insertModeField())
            host.insertModeField()->setText(code->overwriteMode() ? QStringLiteral("OVR")
                                                                          : QStringLiteral("INS"));
        const bool canUndo = code ? code->canUndo() : other->property("canUndo").toBool();
        const bool canRedo = code ? code->canRedo() : other->property("canRedo").toBool();
        if (undoButton)
            undoButton->setEnabled(canUndo);
        if (redoButton)
            redoButton->setEnabled(canRedo);
        QStringList undo = code ? code->undoNames() : QStringList();
        QStringList redo = code ? code->redoNames() : QStringList();
        if (!code && canUndo)
            undo.append(QString());
        if (!code && canRedo)
            redo.append(QString());
        const auto named = [](const QString &verb, const QString &what) {
            return what.isEmpty() ? verb : verb + QLatin1Char(' ') + what;
        };
        const QString undoTip = undo.isEmpty() ? QStringLiteral("Can't undo") : named(QStringLiteral("Undo"), undo.first());
        const QString redoTip = redo.isEmpty() ? QStringLiteral("Can't redo") : named(QStringLiteral("Redo"), redo.first());
        if (actions && actions->EditUndo) {
            actions->EditUndo->setToolTip(undoTip);
            actions->EditUndo->setMenuText(undo.isEmpty() ? QStringLiteral("Can't &Undo")
                                                          : named(QStringLiteral("&Undo"), undo.first()));
        }
        if (actions && actions->EditRedo) {
            actions->EditRedo->setToolTip(redoTip);
            actions->EditRedo->setMenuText(redo.isEmpty() ? QStringLiteral("Can't &Redo")
                                                          : named(QStringLiteral("&Redo"), redo.first()));
        }
        if (undoButton)
            undoButton->setToolTip(undoTip);
        if (redoButton)
            redoButton->setToolTip(redoTip);
    } else {
        if (undoButton)
            undoButton->setEnabled(false);
        if (redoButton)
            redoButton->setEnabled(false);
    }
    host.updateGUI();
}

// --- Files changed on disk ----------------------------------------------------------------------

void EditorController::refreshEditors()
{
    // A question's event loop may bring another refresh; it has nothing to add.
    if (refreshingEditors)
        return;
    refreshingEditors = true;
    const QList<Edit *> open = edits();
    for (Edit *edit : open) {
        // The box below runs an event loop in which an editor may close.
        if (!editors.contains(edit))
            continue;
        const FilePath path = edit->fileName();
        // One look at the file serves every question about it.
        const QFileInfo info(path.path());
        if (!info.exists())
            continue;
        const QDateTime seen = edit->seenModificationTime();
        const QDateTime current = info.lastModified();
        if (seen.isValid() && current.isValid() && seen != current) {
            const bool modified = edit->isModified();
            const bool confirm = services.settingOn(QStringLiteral("Text Editor/Confirm Modified File Reload"), true);
            if (askReload(host.window(), path.nativePath(), modified, confirm)) {
                if (modified)
                    edit->markClean();
                edit->load(path);
            } else {
                edit->setSeenModificationTime(current);
            }
            if (!editors.contains(edit))
                continue;
        }
        auto *code = dynamic_cast<CodeEdit *>(edit);
        if (!code || code->hasFileName())
            edit->setReadOnlyMode(info.isWritable() ? Edit::Writable : Edit::ReadOnlyFile);
    }
    refreshingEditors = false;
}

// --- Keys of the window itself ------------------------------------------------------------------

bool EditorController::handleKey(QKeyEvent *event)
{
    KestSplitter *bottomSplitter = host.bottomSplitter();
    const Qt::KeyboardModifiers modifiers = event->modifiers() & ~Qt::KeypadModifier;
    if (event->key() == Qt::Key_Escape && modifiers == Qt::NoModifier) {
        const QRegularExpression &highlight = CodeEdit::searchHighlight();
        if (!highlight.pattern().isEmpty() && highlight.isValid()) {
            CodeEdit::setSearchHighlight(QString(), false, false);
            if (CodeEdit *code = activeCodeEdit(false))
                code->update();
            return true;
        }
        bool inEditor = false;
        for (QWidget *widget = QApplication::focusWidget(); widget && !inEditor; widget = widget->parentWidget())
            inEditor = dynamic_cast<Edit *>(widget) != nullptr;
        if (inEditor) {
            if (bottomSplitter)
                bottomSplitter->hide();
            event->accept();
            return true;
        }
        if (!QApplication::activePopupWidget()) {
            host.focusWindow(currentGroupWidget(true));
            event->accept();
            return true;
        }
    }
    if (event->key() == Qt::Key_0 && modifiers == Qt::AltModifier) {
        if (bottomSplitter)
            bottomSplitter->setVisible(!bottomSplitter->isVisible());
        event->accept();
        return true;
    }
    return false;
}

// --- Numbered documents -------------------------------------------------------------------------

CodeEdit *EditorController::newNumberedDocument(const QString &format)
{
    const QString name = format.arg(++numberedDocuments);
    CodeEdit *editor = createCodeEditor();
    editor->setFileName(FilePath(name), false);
    editor->setLineEndingLF();
    editor->setWindowIconText(name);
    editor->setWindowIcon(commandIcon(QStringLiteral("new-file")));
    addEditor(editor, nullptr);
    updateEditInfo(editor);
    return editor;
}

Edit *EditorController::newBinaryDocument(const QByteArray &bytes)
{
    QWidget *widget = createBinaryEditor();
    auto *editor = dynamic_cast<BinaryEdit *>(widget);
    if (!editor) {
        delete widget;
        return nullptr;
    }
    editor->setDocumentName(QStringLiteral("Binary%1.bin").arg(++binaryDocuments));
    editor->setWindowIcon(commandIcon(QStringLiteral("tool-binary-editor")));
    addEditor(editor, nullptr);
    updateEditInfo(editor);
    editor->setData(bytes);
    return editor;
}

void EditorController::pasteNewDocument()
{
    CodeEdit *editor = newNumberedDocument(QStringLiteral("File%1.txt"));
    editor->setText(QApplication::clipboard()->text());
    editor->documentStart();
}

void EditorController::showTextDocument(const QString &text)
{
    CodeEdit *editor = newNumberedDocument(QStringLiteral("File%1.txt"));
    editor->setText(text);
}

// --- How the editor controller reaches the window ----------------------------------------------

class KestWindowHosts::EditorHost final : public EditorController::Host {
public:
    explicit EditorHost(KestWindow &window) : w(window) {}

    QWidget *window() const override { return &w; }
    bool destroying() const override { return w.eventState.destroying; }
    void solutionFileSaved() override
    {
        KestWindow *window = &w;
        QTimer::singleShot(0, window, [window] {
            if (ProjectExplorer *explorer = window->sessionController().projectExplorer())
                explorer->checkProjectChanged();
        });
    }
    void connectEditor(QWidget *editor) override
    {
        KestWindow *window = &w;
        QObject::connect(editor, &QObject::destroyed, window, &KestWindow::editorDestroyed);
        if (auto *code = qobject_cast<CodeEdit *>(editor)) {
            if (KestStatusBar *bar = w.furniture().statusBarWidget) {
                QObject::connect(code, &CodeEdit::error, bar, &KestStatusBar::error);
                QObject::connect(code, &CodeEdit::message, bar, [window](const QString &text) {
                    window->furniture().statusBarWidget->showMessage(text);
                });
                QObject::connect(code, &CodeEdit::note, bar, &KestStatusBar::note);
            }
            QObject::connect(code, &CodeEdit::finished, window, qOverload<>(&KestWindow::updateEditInfo));
            QObject::connect(code, &CodeEdit::dataTipRequested, window, &KestWindow::dataTipRequested);
            QObject::connect(code, &CodeEdit::marginTipRequested, window, &KestWindow::marginTipRequested);
            // F1 on a word looks it up in the help, when start-up made one.
            if (QObject *help = window->findChild<QObject *>(QStringLiteral("help-system"), Qt::FindDirectChildrenOnly))
                QObject::connect(code, SIGNAL(help(QString)), help, SLOT(showHelpOnKeyword(QString)));
            QObject::connect(code, &CodeEdit::editorFocused, window, qOverload<>(&KestWindow::editorFocused));
            QObject::connect(code, &CodeEdit::renamed, window, &KestWindow::editorRenamed);
            QObject::connect(code, &CodeEdit::saved, window, &KestWindow::editorSaved);
            QObject::connect(code, &CodeEdit::numberOfLinesChanged, window, &KestWindow::editorLinesChanged);
            // What is cut or copied goes on the clipboard ring (a window above the shell).
            for (KestDockWindow *dock : KestDockWindow::allDockWindows())
                if (dock->inherits("ClipboardRingWindow")) {
                    QObject::connect(code, SIGNAL(textCut(QString)), dock, SLOT(addClipboardItem(QString)));
                    QObject::connect(code, SIGNAL(textCopied(QString)), dock, SLOT(addClipboardItem(QString)));
                }
        } else {
            connectIfPresent(editor, "editorFocused()", window, "editorFocused()");
            connectIfPresent(editor, "finished()", window, "updateEditInfo()");
            connectIfPresent(editor, "renamed(Edit*)", window, "editorRenamed(Edit*)");
            connectIfPresent(editor, "saved(Edit*)", window, "editorSaved(Edit*)");
        }
    }
    WindowGroup *editorGroup() const override { return w.furniture().sites.editLeftGroup; }
    KestSplitter *bottomSplitter() const override { return w.furniture().sites.bottomSplitter; }
    void focusWindow(QWidget *window) override { w.focusWindow(window); }
    void focusEdit(Edit *edit) override { w.focusEdit(edit); }
    bool windowFocusing() const override { return w.eventState.windowFocusing; }
    void refreshWindowActions(Edit *edit) override { w.refreshWindowActions(edit); }
    void updateGUI() override { w.updateGUI(); }
    void setSelectedProjectItem(ProjectElement *element) override { w.setSelectedProjectItem(element); }
    int state() const override { return w.ideState(); }
    bool debugCapability(int query) const override { return w.debugCapability(query); }
    QString configuration() const override { return w.buildConfiguration(); }
    QString activeProject() const override { return w.activeProject(); }
    KestStatusBar *statusBar() const override { return w.furniture().statusBarWidget; }
    TextIconLabel *positionField() const override { return w.furniture().positionField; }
    QLabel *insertModeField() const override { return w.insertModeField; }
    QToolButton *undoButton() const override { return w.undoButton; }
    QToolButton *redoButton() const override { return w.redoButton; }
    void installScriptClasses(ESContext *context) override { w.installScriptClasses(context); }
    ScriptSystem *scriptSystem() const override { return w.scriptSystem(); }
    void writeHistories() override { w.writeHistories(); }
    bool externalBrowserShowURL(const QString &address) override { return w.externalBrowserShowURL(address); }
    FileTypeRegistry &fileTypes() override { return w.fileTypes; }
    ShellDialogs &dialogs() const override { return *w.dialogSet; }
    FileDialog *fileDialog() const override { return w.fileDialog; }
    void message(const QString &text) override { emit w.message(text); }
    void fileSaved(const FilePath &path) override { emit w.fileSaved(path); }

private:
    KestWindow &w;
};

std::unique_ptr<EditorController::Host> KestWindowHosts::editorHost(KestWindow &window)
{
    return std::make_unique<EditorHost>(window);
}

// --- The window's editor operations -------------------------------------------------------------

void KestWindow::editorDestroyed(QObject *editor) { editorControl->editorDestroyed(editor); }

void KestWindow::editorFocused()
{
    if (auto *edit = dynamic_cast<Edit *>(sender()))
        editorFocused(edit);
}

void KestWindow::editorFocused(Edit *edit)
{
    editorControl->editorFocused(edit);
    // The explorer follows the editor worked in; cycling through the windows moves nothing.
    if (edit && eventState.windowFocusing)
        if (ProjectExplorer *explorer = sessionControl->projectExplorer())
            explorer->syncToFile(edit->fileName().path());
}

void KestWindow::editorLinesChanged(int line, int count)
{
    if (auto *code = qobject_cast<CodeEdit *>(sender()))
        emit fileLinesChanged(code->fileName(), line, count);
}

void KestWindow::editorRenamed(Edit *edit)
{
    if (auto *widget = dynamic_cast<QWidget *>(edit))
        widget->setWindowTitle(edit->fileName().fileName());
}

void KestWindow::editorSaved(Edit *edit) { editorControl->editorSaved(edit); }
void KestWindow::editorNextClicked() { editorControl->stepEditor(1, true); }
void KestWindow::editorPrevClicked() { editorControl->stepEditor(-1, true); }
void KestWindow::editorNextTabClicked() { editorControl->stepEditor(1, false); }
void KestWindow::editorPrevTabClicked() { editorControl->stepEditor(-1, false); }
void KestWindow::updateEditInfo() { updateEditInfo(dynamic_cast<Edit *>(sender())); }
void KestWindow::updateEditInfo(Edit *edit) { editorControl->updateEditInfo(edit); }
void KestWindow::refreshEditors() { editorControl->refreshEditors(); }

void KestWindow::keyPressEvent(QKeyEvent *event)
{
    if (!editorControl->handleKey(event))
        QMainWindow::keyPressEvent(event);
}

void KestWindow::newBlankFile() { editorControl->newNumberedDocument(QStringLiteral("File%1.txt")); }
CodeEdit *KestWindow::newTextEditor(const QString &pattern) { return editorControl->newNumberedDocument(pattern); }
int KestWindow::selectedFrameIndex() const { return debugControl->currentFrame(); }
void KestWindow::selectFrame(int index) { debugControl->selectFrame(index); }
void KestWindow::pasteNewDocument() { editorControl->pasteNewDocument(); }
void KestWindow::showBuildCommands(const QStringList &lines) { editorControl->showTextDocument(lines.join(QLatin1Char('\n'))); }
