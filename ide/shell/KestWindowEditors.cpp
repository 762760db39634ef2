// The editor registry: every open editor is registered here and wired to the window, which
// then answers which editor is active, moves between editors, keeps the status bar and the
// undo and redo commands in step, reloads files changed on disk and makes numbered documents.

#include "ide/shell/KestWindow.h"

#include "core/ProductIdentity.h"
#include "ide/commands/Actions.h"
#include "ide/commands/KestAction.h"
#include "ide/commands/icons/CommandIcons.h"
#include "ide/editor/CodeEdit.h"
#include "ide/editor/Edit.h"
#include "ide/shell/KestSplitter.h"
#include "ide/shell/WindowGroup.h"
#include "ide/shell/WindowSelector.h"
#include "ide/shell/WindowsWindow.h"
#include "kit/KestLabel.h"
#include "kit/KestMessageBox.h"
#include "kit/KestStatusBar.h"
#include "project/model/ProjectSystem.h"
#include "properties/EnvironmentSettings.h"
#include "properties/PropertyValue.h"

#include <QApplication>
#include <QClipboard>
#include <QFileInfo>
#include <QKeyEvent>
#include <QLabel>
#include <QMetaMethod>
#include <QTimer>
#include <QToolButton>

namespace {

// The process-wide count of numbered documents.
int g_numberedDocuments = 0;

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

// Asks whether to read a file changed outside the IDE again; true for yes.
bool askReload(QWidget *parent, const QString &path, bool modified)
{
    const QString product = productName();
    const QString text = modified
        ? path + QStringLiteral("\n\nThis file has been modified within ") + product
              + QStringLiteral(" and has also been modified externally.\n\nDo you want ") + product
              + QStringLiteral(" to re-load this file?")
        : path + QStringLiteral("\n\nDo you want ") + product + QStringLiteral(" to re-load this file?");
    // An unmodified file reloads without asking when the setting says so.
    if (!modified && !environmentSettingOn(QStringLiteral("Text Editor/Confirm Modified File Reload"), true))
        return true;
    return KestMessageBox::ask(KestMessageBox::Warning, parent, productTitle(),
                               QStringLiteral("File modified externally"), text,
                               KestDialog::Yes | KestDialog::DefaultButton, KestDialog::No | KestDialog::EscapeButton)
        == KestDialog::Yes;
}

} // namespace

// --- Registration -------------------------------------------------------------------------------

CodeEdit *KestWindow::createCodeEditor()
{
    auto *editor = new CodeEdit(this);
    editor->setAttribute(Qt::WA_DeleteOnClose);
    return editor;
}

QWidget *KestWindow::createBinaryEditor() { return nullptr; }

bool KestWindow::addEditor(QWidget *editor, WindowGroup *group)
{
    auto *edit = dynamic_cast<Edit *>(editor);
    if (!editor || !edit)
        return false;
    connect(editor, &QObject::destroyed, this, &KestWindow::editorDestroyed);
    editorWidgets.insert(editor, edit);
    if (auto *code = qobject_cast<CodeEdit *>(editor)) {
        if (statusBarWidget) {
            connect(code, &CodeEdit::error, statusBarWidget, &KestStatusBar::error);
            connect(code, &CodeEdit::message, statusBarWidget, [this](const QString &text) {
                statusBarWidget->showMessage(text);
            });
            connect(code, &CodeEdit::note, statusBarWidget, &KestStatusBar::note);
        }
        connect(code, &CodeEdit::finished, this, qOverload<>(&KestWindow::updateEditInfo));
        connect(code, &CodeEdit::dataTipRequested, this, &KestWindow::dataTipRequested);
        connect(code, &CodeEdit::marginTipRequested, this, &KestWindow::marginTipRequested);
        connect(code, &CodeEdit::editorFocused, this, qOverload<>(&KestWindow::editorFocused));
        connect(code, &CodeEdit::renamed, this, &KestWindow::editorRenamed);
        connect(code, &CodeEdit::saved, this, &KestWindow::editorSaved);
        connect(code, &CodeEdit::numberOfLinesChanged, this, &KestWindow::editorLinesChanged);
    } else {
        connectIfPresent(editor, "editorFocused()", this, "editorFocused()");
        connectIfPresent(editor, "finished()", this, "updateEditInfo()");
        connectIfPresent(editor, "renamed(Edit*)", this, "editorRenamed(Edit*)");
        connectIfPresent(editor, "saved(Edit*)", this, "editorSaved(Edit*)");
    }
    if (!editors.contains(edit))
        editors.append(edit);
    recentEdits.removeAll(edit);
    recentEdits.prepend(edit);
    if (!group)
        group = editLeftGroup;
    if (group)
        group->addWidget(editor, WindowGroup::ActiveFocused);
    focusWindow(editor);
    refreshWindowActions(edit);
    return true;
}

void KestWindow::editorDestroyed(QObject *object)
{
    // Only the pointer is used: the editor's own parts are gone by now.
    if (Edit *edit = editorWidgets.take(object)) {
        editors.removeAll(edit);
        recentEdits.removeAll(edit);
    }
    if (!destroying)
        for (KestDockWindow *window : KestDockWindow::allDockWindows())
            if (auto *list = qobject_cast<WindowsWindow *>(window))
                list->refresh();
}

Edit *KestWindow::findOpenEditor(const FilePath &path) const
{
    for (Edit *edit : edits())
        if (edit->fileName() == path)
            return edit;
    return nullptr;
}

QList<Edit *> KestWindow::edits() const
{
    QList<Edit *> code;
    QList<Edit *> others;
    for (Edit *edit : editors)
        (dynamic_cast<CodeEdit *>(edit) ? code : others).append(edit);
    return code + others;
}

QList<CodeEdit *> KestWindow::codeEditors() const
{
    QList<CodeEdit *> list;
    for (Edit *edit : editors)
        if (auto *code = dynamic_cast<CodeEdit *>(edit))
            list.append(code);
    return list;
}

// --- The active editor --------------------------------------------------------------------------

WindowGroup *KestWindow::windowGroupFor(bool editorGroup) const
{
    if (editorGroup)
        return editLeftGroup;
    return enclosingWindowGroup(QApplication::focusWidget());
}

QWidget *KestWindow::currentGroupWidget(bool editorGroup) const
{
    WindowGroup *group = windowGroupFor(editorGroup);
    return group ? group->currentWidget() : nullptr;
}

Edit *KestWindow::activeEdit(bool editorGroup) const
{
    if (auto *edit = dynamic_cast<Edit *>(contextWindow()))
        return edit;
    return dynamic_cast<Edit *>(currentGroupWidget(editorGroup));
}

CodeEdit *KestWindow::activeCodeEdit(bool editorGroup) const
{
    if (QWidget *context = contextWindow())
        if (auto *code = qobject_cast<CodeEdit *>(context))
            return code;
    for (QWidget *widget = QApplication::focusWidget(); widget; widget = widget->parentWidget())
        if (auto *code = qobject_cast<CodeEdit *>(widget))
            return code;
    return dynamic_cast<CodeEdit *>(activeEdit(editorGroup));
}

// --- Editor signals -----------------------------------------------------------------------------

void KestWindow::editorFocused()
{
    if (auto *edit = dynamic_cast<Edit *>(sender()))
        editorFocused(edit);
}

void KestWindow::editorFocused(Edit *edit)
{
    if (!windowFocusing)
        return;
    refreshWindowActions(edit);
    if (edit) {
        // A disassembly view is looked at, not worked in: the recent order stays.
        if (!isDisassemblyEditor(dynamic_cast<QObject *>(edit))) {
            recentEdits.removeAll(edit);
            recentEdits.prepend(edit);
        }
        if (ProjectSystem *system = projectSystem(); system && system->hasSolution())
            setSelectedProjectItem(system->findElement(system->root(), edit->fileName(), buildConfiguration()));
    }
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

void KestWindow::editorSaved(Edit *edit)
{
    if (!edit)
        return;
    ProjectSystem *system = projectSystem();
    if (system && system->hasSolution() && edit->fileName() == FilePath(system->solutionFilePath()) && state == Idle
        && !debugCapability(1)) {
        // The solution file was edited as text: the project window compares it with the tree.
        if (QObject *projectWindow = findChild<QObject *>(QStringLiteral("ProjectWindow")))
            QTimer::singleShot(0, projectWindow, [projectWindow] {
                QMetaObject::invokeMethod(projectWindow, "checkProjectChanged");
            });
        return;
    }
    emit fileSaved(edit->fileName());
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

void KestWindow::editorNextClicked()
{
    if ((QGuiApplication::queryKeyboardModifiers() & Qt::ControlModifier)
        && environmentSettingOn(QStringLiteral("Environment/Show Selector"), true)) {
        WindowSelector selector(this, QStringLiteral("WindowSelector"), 1);
        selector.exec();
        return;
    }
    stepFocusedGroup(1);
}

void KestWindow::editorPrevClicked()
{
    if ((QGuiApplication::queryKeyboardModifiers() & Qt::ControlModifier)
        && environmentSettingOn(QStringLiteral("Environment/Show Selector"), true)) {
        WindowSelector selector(this, QStringLiteral("WindowSelector"), -1);
        selector.exec();
        return;
    }
    stepFocusedGroup(-1);
}

void KestWindow::editorNextTabClicked() { stepFocusedGroup(1); }

void KestWindow::editorPrevTabClicked() { stepFocusedGroup(-1); }

// --- Status bar, undo and redo ------------------------------------------------------------------

void KestWindow::updateEditInfo()
{
    updateEditInfo(dynamic_cast<Edit *>(sender()));
}

void KestWindow::updateEditInfo(Edit *edit)
{
    if (auto *widget = dynamic_cast<QWidget *>(edit))
        if (WindowGroup *group = enclosingWindowGroup(widget))
            group->updateHeading(widget);
    if (!edit) {
        if (positionField) {
            positionField->setPixmap(0, QPixmap());
            positionField->setText(0, QStringLiteral("(No editor)"));
        }
        return;
    }
    if (edit != activeEdit(false))
        return;
    if (positionField)
        positionField->setText(0, edit->statusText());
    Actions *actions = Actions::instance();
    if (CodeEdit *code = activeCodeEdit(true)) {
        if (insertModeField)
            insertModeField->setText(CodeEditCore::overwriteMode() ? QStringLiteral("OVR") : QStringLiteral("INS"));
        if (undoButton)
            undoButton->setEnabled(code->canUndo());
        if (redoButton)
            redoButton->setEnabled(code->canRedo());
        const QStringList undo = code->undoNames();
        const QStringList redo = code->redoNames();
        const QString undoTip = undo.isEmpty() ? QStringLiteral("Can't undo") : QStringLiteral("Undo ") + undo.first();
        const QString redoTip = redo.isEmpty() ? QStringLiteral("Can't redo") : QStringLiteral("Redo ") + redo.first();
        if (actions && actions->EditUndo) {
            actions->EditUndo->setToolTip(undoTip);
            actions->EditUndo->setMenuText(undo.isEmpty() ? QStringLiteral("Can't &Undo")
                                                          : QStringLiteral("&Undo ") + undo.first());
        }
        if (actions && actions->EditRedo) {
            actions->EditRedo->setToolTip(redoTip);
            actions->EditRedo->setMenuText(redo.isEmpty() ? QStringLiteral("Can't &Redo")
                                                          : QStringLiteral("&Redo ") + redo.first());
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
    updateGUI();
}

// --- Files changed on disk ----------------------------------------------------------------------

void KestWindow::refreshEditors()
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
            if (askReload(this, path.nativePath(), modified)) {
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

void KestWindow::keyPressEvent(QKeyEvent *event)
{
    const Qt::KeyboardModifiers modifiers = event->modifiers() & ~Qt::KeypadModifier;
    if (event->key() == Qt::Key_Escape && modifiers == Qt::NoModifier) {
        const QRegularExpression &highlight = CodeEdit::searchHighlight();
        if (!highlight.pattern().isEmpty() && highlight.isValid()) {
            CodeEdit::setSearchHighlight(QString(), false, false);
            if (CodeEdit *code = activeCodeEdit(false))
                code->update();
            return;
        }
        bool inEditor = false;
        for (QWidget *widget = QApplication::focusWidget(); widget && !inEditor; widget = widget->parentWidget())
            inEditor = dynamic_cast<Edit *>(widget) != nullptr;
        if (inEditor) {
            if (bottomSplitter)
                bottomSplitter->hide();
            event->accept();
            return;
        }
        if (!QApplication::activePopupWidget()) {
            focusWindow(currentGroupWidget(true));
            event->accept();
            return;
        }
    }
    if (event->key() == Qt::Key_0 && modifiers == Qt::AltModifier) {
        if (bottomSplitter)
            bottomSplitter->setVisible(!bottomSplitter->isVisible());
        event->accept();
        return;
    }
    QMainWindow::keyPressEvent(event);
}

// --- Numbered documents -------------------------------------------------------------------------

CodeEdit *KestWindow::newNumberedDocument(const QString &format)
{
    const QString name = format.arg(++g_numberedDocuments);
    CodeEdit *editor = createCodeEditor();
    editor->setFileName(FilePath(name), false);
    editor->setLineEndingLF();
    editor->setWindowIconText(name);
    editor->setWindowIcon(commandIcon(QStringLiteral("new-file")));
    addEditor(editor, nullptr);
    updateEditInfo(editor);
    return editor;
}

void KestWindow::newBlankFile() { newNumberedDocument(QStringLiteral("File%1.txt")); }

void KestWindow::pasteNewDocument()
{
    CodeEdit *editor = newNumberedDocument(QStringLiteral("File%1.txt"));
    editor->setText(QApplication::clipboard()->text());
    editor->documentStart();
}

void KestWindow::showBuildCommands(const QStringList &lines)
{
    CodeEdit *editor = newNumberedDocument(QStringLiteral("File%1.txt"));
    editor->setText(lines.join(QLatin1Char('\n')));
}
