// Opening files: which kind of editor serves a file (text, binary, web page, script run), the
// refusal to show one file in two kinds of editor, dropped files, the File menu's open
// commands and the user's tools file. The bodies are the editor controller's; the window's
// operations forward to them.

#include "ide/shell/EditorController.h"

#include "ide/shell/KestWindow.h"

#include "core/HException.h"
#include "core/ProductIdentity.h"
#include "ide/commands/KestAction.h"
#include "ide/commands/icons/CommandIcons.h"
#include "ide/downloads/HistoryManager.h"
#include "ide/editor/CodeEdit.h"
#include "ide/editor/Edit.h"
#include "ide/language/colouring/ScannerRegistry.h"
#include "ide/shell/FileDialog.h"
#include "ide/shell/WindowGroup.h"
#include "kit/KestMessageBox.h"
#include "kit/KestPopupMenu.h"
#include "project/model/ProjectSystem.h"
#include "project/tools/Tool.h"
#include "properties/MacroSystem.h"
#include "script/host/ScriptSystem.h"

#include <QApplication>
#include <QDesktopServices>
#include <QDir>
#include <QDragEnterEvent>
#include <QDropEvent>
#include <QFileInfo>
#include <QMenuBar>
#include <QMimeData>
#include <QUrl>

namespace {


void refuseOtherKind(QWidget *parent, const FilePath &path)
{
    KestMessageBox::ask(KestMessageBox::Warning, parent, productTitle(),
                        QStringLiteral("Cannot open ") + path.fileName(),
                        QStringLiteral("The file is open in another type of editor.  Files can only be opened as\n"
                                       "one type at a time. Close the existing editor and try again."),
                        KestDialog::OkOnly);
}

// The codec a file of the solution is read with: its "File Encoding" in "Common".
QString solutionFileEncoding(ProjectSystem *system, const FilePath &path, const QString &configuration)
{
    if (!system)
        return QString();
    ProjectElement *element = system->findElement(system->root(), path, configuration);
    if (!element)
        return QString();
    const PropertyClass *codec = system->findPropertyClass(QStringLiteral("file_codec"));
    return codec ? system->propertyValue(element, codec, QStringLiteral("Common")) : QString();
}

QPixmap defaultDocumentIcon()
{
    return commandIcon(QStringLiteral("new-file"));
}

// The picture of a file type's icon name, where there is one.
QPixmap fileTypeIcon(const FileType *type)
{
    if (!type || !commandIconKeys().contains(type->iconName()))
        return QPixmap();
    return commandIcon(type->iconName());
}

} // namespace

// --- Choosing the editor ------------------------------------------------------------------------

Edit *EditorController::openFile(const FilePath &path, int modState)
{
    if (FileType *type = host.fileTypes().find(path.path())) {
        type->defaultAction(path.path(), 0);
        return findOpenEditor(path);
    }
    return openTextFile(path, modState, QString(), QPixmap(), nullptr);
}

void EditorController::openFile(const FilePath &path, const QString &kind)
{
    if (kind == QLatin1String("Text Editor"))
        openTextFile(path, 0, QString(), QPixmap(), nullptr);
    else if (kind == QLatin1String("Binary Editor"))
        openBinaryFile(path, 0, QPixmap());
    else if (kind == QLatin1String("Web Browser"))
        host.externalBrowserShowURL(QLatin1String("file://") + path.path());
    else if (kind == QLatin1String("Run File"))
        runFile(path);
    else
        openFile(path, 0);
}

CodeEdit *EditorController::openTextFile(const FilePath &path, int modState, const QString &encoding,
                                         const QPixmap &icon, WindowGroup *group)
{
    CodeEdit *editor = nullptr;
    if (Edit *open = findOpenEditor(path)) {
        editor = dynamic_cast<CodeEdit *>(open);
        if (!editor) {
            refuseOtherKind(host.window(), path);
            host.focusEdit(open);
            return nullptr;
        }
        host.focusWindow(editor);
    } else {
        // The path gets an editor of its own: one that carried it as its second path lets go.
        for (CodeEdit *linked : codeEditors())
            if (linked->linkedPath() == path)
                linked->setLinkedPath(linked->fileName());
        QString codec = encoding;
        if (codec.isEmpty())
            codec = solutionFileEncoding(services.solutionSystem(), path, host.configuration());
        if (codec.isEmpty())
            codec = QStringLiteral("Default");
        editor = createCodeEditor();
        editor->setEncodingName(codec);
        // The editor has reported why it could not read the file.
        if (!editor->load(path)) {
            delete editor;
            return nullptr;
        }
        // The language follows the file's name.
        editor->setParser(ScannerRegistry::global().parserForFileName(path.fileName()));
        QPixmap shown = icon;
        if (shown.isNull())
            shown = fileTypeIcon(host.fileTypes().find(path.path()));
        if (shown.isNull())
            shown = defaultDocumentIcon();
        editor->setWindowIcon(shown);
        editor->setReadOnlyMode(modState, true);
        // A plain opening still shows a write-protected file as read-only.
        if (modState == Edit::Writable)
            editor->refreshReadOnly();
        addEditor(editor, group);
    }
    if (HistoryManager *files = history(History::File); files && files->isEnabled()) {
        const int line = qMax(0, editor->caret().line);
        files->recordVisit(Bookmark(path.path(), line + 1, 0, editor->buffer().lineText(line), Bookmark::None));
    }
    return editor;
}

Edit *EditorController::openBinaryFile(const FilePath &path, int modState, const QPixmap &icon)
{
    if (Edit *open = findOpenEditor(path)) {
        if (dynamic_cast<CodeEdit *>(open)) {
            refuseOtherKind(host.window(), path);
            return nullptr;
        }
        host.focusEdit(open);
        return open;
    }
    QWidget *widget = createBinaryEditor();
    auto *editor = dynamic_cast<Edit *>(widget);
    if (!editor) {
        delete widget;
        return nullptr;
    }
    if (!editor->load(path)) {
        delete widget;
        return nullptr;
    }
    widget->setWindowIcon(icon.isNull() ? commandIcon(QStringLiteral("tool-binary-editor")) : icon);
    editor->setReadOnlyMode(modState, true);
    addEditor(widget, nullptr);
    return editor;
}

// --- Running files ------------------------------------------------------------------------------

void EditorController::runFile(const FilePath &path)
{
    if (FileType *type = host.fileTypes().find(path.path())) {
        type->run(path.path(), 0);
        return;
    }
    KestMessageBox::ask(KestMessageBox::Critical, host.window(), QStringLiteral("Script System"),
                        QStringLiteral("Can't run script"),
                        QStringLiteral("No script engine registered to run '%1'.").arg(path.path()), KestDialog::OkOnly);
}

void EditorController::runScript(const FilePath &path, const QString &text)
{
    const QString name = path.path();
    if (!name.endsWith(QLatin1String(".js")) && !name.endsWith(QLatin1String(".fs"))) {
        host.message(QStringLiteral("No script engine registered for this file"));
        return;
    }
    ScriptSystem *scripts = scriptRunner();
    if (!scripts)
        return;
    // The file's name goes with the text, so an error box can take the user to its line. A
    // script that fails the operation (Kest.SetError, a host object) is this run's error.
    try {
        scripts->evaluate(text, true, name);
    } catch (const HException &error) {
        KestMessageBox::ask(KestMessageBox::Critical, host.window(), productTitle(), QStringLiteral("Script runtime error"),
                            QString::fromStdString(error.message()), KestDialog::OkOnly);
    }
}

ScriptSystem *EditorController::scriptRunner() const { return host.scriptSystem(); }

bool EditorController::scriptRunning() const
{
    ScriptSystem *scripts = scriptRunner();
    return scripts && scripts->isRunning();
}

// --- Dropped files ------------------------------------------------------------------------------

bool EditorController::openDropped(const QMimeData *data)
{
    QStringList files;
    for (const QUrl &url : data->urls())
        if (url.isLocalFile())
            files.append(url.toLocalFile());
    if (files.isEmpty())
        return false;
    for (const QString &file : std::as_const(files))
        openFile(FilePath(file), 0);
    return true;
}

// --- File menu commands -------------------------------------------------------------------------

QString EditorController::initialOpenDirectory() const
{
    if (CodeEdit *editor = activeCodeEdit(false))
        return QFileInfo(editor->fileName().path()).absolutePath();
    if (ProjectSystem *system = services.solutionSystem()) {
        if (ProjectElement *project = system->findProject(system->root(), host.activeProject()))
            return system->elementDirPath(project, host.configuration(), true);
        return system->solutionDirectory();
    }
    return QDir::homePath();
}

QStringList EditorController::openFiles(const QString &directory, const QString &fileName, const QString &caption,
                                        const QString &okText)
{
    FileDialog *fileDialog = host.fileDialog();
    QString start = directory;
    if (start.isEmpty())
        start = fileDialog->directory();
    if (start.isEmpty())
        start = QDir::homePath();
    return fileDialog->getOpenFileNames(true, false, start, fileName, caption, okText);
}

void EditorController::openWithDialog()
{
    if (QGuiApplication::keyboardModifiers() & Qt::ControlModifier) {
        openQuick();
        return;
    }
    // File Open always opens text editors, whatever the type.
    for (const QString &file : openFiles(initialOpenDirectory(), QString(),
                                                QStringLiteral("Open File"), QString()))
        openTextFile(FilePath(file), 0, QString(), QPixmap(), nullptr);
}

void EditorController::openQuick()
{
    QWidget *current = currentGroupWidget(true);
    if (current && services.solutionSystem() && host.dialogs().showQuickOpen(current))
        return;
    for (const QString &file : openFiles(initialOpenDirectory(), QString(),
                                                QStringLiteral("Open File"), QString()))
        openFile(FilePath(file), 0);
}

void EditorController::openFromSolution()
{
    if (!services.solutionSystem()) {
        openWithDialog();
        return;
    }
    const IdePlaceSources places(placeInputs());
    const QString file = host.dialogs().execProjectOpenDialog(host.window(), VirtualStorePlace::SolutionFiles, &places);
    if (!file.isEmpty())
        openFile(FilePath(file), 0);
}

IdePlaceSources::Inputs EditorController::placeInputs() const
{
    IdePlaceSources::Inputs inputs;
    inputs.projects = [this] { return services.projectSystem(); };
    inputs.activeProject = [this] { return host.activeProject(); };
    inputs.configuration = [this] { return host.configuration(); };
    inputs.editors = [this] {
        QList<Edit *> order = recentEdits;
        for (Edit *edit : editors)
            if (!order.contains(edit))
                order.append(edit);
        QList<MatchData> windows;
        for (Edit *edit : order) {
            const FilePath path = edit->fileName();
            if (path.path().isEmpty())
                continue;
            MatchData entry;
            entry.text = path.fileName();
            entry.badge = path.path();
            if (auto *widget = dynamic_cast<QWidget *>(edit); widget && widget->testAttribute(Qt::WA_SetWindowIcon))
                entry.icon = widget->windowIcon().pixmap(16);
            windows.append(entry);
        }
        return windows;
    };
    inputs.fileHistory = history(History::File);
    inputs.projectHistory = history(History::Project);
    inputs.fileTypePicture = [this](const QString &path) { return fileTypeIcon(host.fileTypes().find(path)); };
    return inputs;
}

void EditorController::openInFileEditor(KestAction *command)
{
    MacroSystem *macros = services.macros();
    const QString text = macros ? macros->expandSystemMacros(command->textArgument()) : command->textArgument();
    openFile(FilePath(text), 0);
}

void EditorController::openInFileExplorer(KestAction *command)
{
    MacroMap projectMacros;
    if (ProjectSystem *system = services.solutionSystem())
        if (ProjectElement *project = system->findProject(system->root(), host.activeProject()))
            projectMacros = system->macroValues(project, host.configuration());
    MacroSystem *macros = services.macros();
    const QString text =
        macros ? macros->expandMacros(command->textArgument(), projectMacros, true, true) : command->textArgument();
    const QFileInfo info(text);
    // A file is shown by its folder.
    QDesktopServices::openUrl(QUrl::fromLocalFile(info.isDir() ? info.absoluteFilePath() : info.absolutePath()));
}

void EditorController::openToolsFile()
{
    MacroSystem *macros = services.macros();
    const QString name = QStringLiteral("$(KestUserDir)/tools.xml");
    const FilePath path(macros ? macros->expandMacros(name, MacroMap(), true, true) : name);
    if (QFileInfo::exists(path.path())) {
        openFile(path, 0);
        return;
    }
    CodeEdit *editor = createCodeEditor();
    editor->setFileName(path, true);
    editor->setLineEndingLF();
    editor->setText(toolsFileTemplate());
    QDir().mkpath(QFileInfo(path.path()).absolutePath());
    editor->save();
    editor->setWindowIcon(defaultDocumentIcon());
    addEditor(editor, nullptr);
    updateEditInfo(editor);
}

void EditorController::closeCurrent()
{
    if (QWidget *current = currentGroupWidget(false); current && dynamic_cast<Edit *>(current))
        current->close();
}

// --- The window's file operations ---------------------------------------------------------------

Edit *KestWindow::openFile(const FilePath &path) { return openFile(path, 0); }
Edit *KestWindow::openFile(const FilePath &path, int modState) { return editorControl->openFile(path, modState); }
void KestWindow::openFile(const FilePath &path, const QString &kind) { editorControl->openFile(path, kind); }

CodeEdit *KestWindow::openTextFile(const FilePath &path, int modState)
{
    return openTextFile(path, modState, QString(), QPixmap(), nullptr);
}

CodeEdit *KestWindow::openTextFile(const FilePath &path, int modState, const QString &encoding)
{
    return openTextFile(path, modState, encoding, QPixmap(), nullptr);
}

CodeEdit *KestWindow::openTextFile(const FilePath &path, int modState, const QString &encoding, const QPixmap &icon)
{
    return openTextFile(path, modState, encoding, icon, nullptr);
}

CodeEdit *KestWindow::openTextFile(const FilePath &path, int modState, const QString &encoding, const QPixmap &icon,
                                   WindowGroup *group)
{
    return editorControl->openTextFile(path, modState, encoding, icon, group);
}

Edit *KestWindow::openBinaryData(const QByteArray &bytes) { return editorControl->newBinaryDocument(bytes); }

Edit *KestWindow::openBinaryFile(const FilePath &path, int modState) { return openBinaryFile(path, modState, QPixmap()); }

Edit *KestWindow::openBinaryFile(const FilePath &path, int modState, const QPixmap &icon)
{
    return editorControl->openBinaryFile(path, modState, icon);
}

void KestWindow::runFile(const FilePath &path) { editorControl->runFile(path); }
void KestWindow::runScript(const FilePath &path, const QString &text) { editorControl->runScript(path, text); }

void KestWindow::runScript()
{
    if (CodeEdit *editor = editorControl->activeCodeEdit(false))
        editorControl->runScript(editor->fileName(), editor->buffer().allText());
}

void KestWindow::dragEnterEvent(QDragEnterEvent *event)
{
    if (event->mimeData()->hasUrls() || holdsLineLink(event->mimeData()))
        event->acceptProposedAction();
    else
        QMainWindow::dragEnterEvent(event);
}

void KestWindow::dropEvent(QDropEvent *event)
{
    if (locateDroppedLink(this, event->mimeData()) || editorControl->openDropped(event->mimeData()))
        event->acceptProposedAction();
    else
        event->ignore();
}

void KestWindow::fileOpenFileClicked() { editorControl->openWithDialog(); }
void KestWindow::openQuickClicked() { editorControl->openQuick(); }
void KestWindow::openFromSolutionClicked() { editorControl->openFromSolution(); }

void KestWindow::openInFileEditor()
{
    if (auto *command = qobject_cast<KestAction *>(sender()))
        editorControl->openInFileEditor(command);
}

void KestWindow::openInFileExplorer()
{
    if (auto *command = qobject_cast<KestAction *>(sender()))
        editorControl->openInFileExplorer(command);
}

void KestWindow::openLastProject()
{
    HistoryManager *projects = history(History::Project);
    if (!projects)
        return;
    const QList<Bookmark> recent = projects->items(SolutionHistoryKind, 1);
    if (!recent.isEmpty())
        loadSolution(FilePath(recent.first().location));
}

void KestWindow::openToolsDotXML() { editorControl->openToolsFile(); }
void KestWindow::fileCloseClicked() { editorControl->closeCurrent(); }

namespace {

// Whether the menu is reached from a menu bar, through the menus that hold it.
bool underMenuBar(QMenu *menu, int depth = 0)
{
    if (!menu || depth > 8)
        return false;
    for (QObject *holder : menu->menuAction()->associatedObjects()) {
        if (qobject_cast<QMenuBar *>(holder))
            return true;
        if (underMenuBar(qobject_cast<QMenu *>(holder), depth + 1))
            return true;
    }
    return false;
}

} // namespace

void KestWindow::openWithMenuAboutToShow()
{
    // Shortcuts shown in a context menu would only mislead: they act on the focused window.
    if (openWithMenu && !underMenuBar(openWithMenu))
        openWithMenu->clearAccelerators();
}
