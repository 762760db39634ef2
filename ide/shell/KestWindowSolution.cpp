// The solution and session lifecycle: choosing and loading a solution with its session, writing
// the session back, the guards and questions before a solution closes or the IDE exits, and
// the window state written to the settings. The bodies are the session controller's; the
// window's operations forward to them.

#include "ide/shell/SessionController.h"

#include "ide/shell/EditorController.h"
#include "ide/shell/KestWindow.h"
#include "ide/shell/KestWindowHosts.h"
#include "ide/shell/Layout.h"

#include "core/HException.h"
#include "core/OutputFile.h"
#include "core/KestCancelException.h"
#include "core/ProductIdentity.h"
#include "core/XMLDepth.h"
#include "ide/downloads/HistoryManager.h"
#include "ide/editor/CodeEdit.h"
#include "ide/editor/Edit.h"
#include "ide/shell/BuildController.h"
#include "ide/shell/BuildLog.h"
#include "ide/shell/FileDialog.h"
#include "ide/shell/KestProjectLoadProgress.h"
#include "ide/shell/ProjectExplorer.h"
#include "ide/shell/WindowDrag.h"
#include "ide/shell/WindowGroup.h"
#include "kit/KestLineEdit.h"
#include "kit/KestMessageBox.h"
#include "project/model/ProjectSystem.h"
#include "project/solution/SessionDocumentWriter.h"
#include "project/solution/SessionElement.h"
#include "project/solution/SessionObject.h"
#include "project/solution/SessionOpenFile.h"
#include "project/solution/SolutionFile.h"
#include "properties/EnvironmentPropertyValue.h"
#include "properties/EnvironmentSettings.h"
#include "properties/MacroSystem.h"
#include "properties/PropertyValue.h"

#include <QApplication>
#include <QCloseEvent>
#include <QDateTime>
#include <QDir>
#include <QDomDocument>
#include <QFile>
#include <QFileInfo>
#include <QPointer>

#include <exception>

namespace {

// The window's layout settings are internal: reached by their reference, never by key.
void writeSetting(EnvironmentSettings *settings, EnvironmentSettings::SettingId id, const QString &value)
{
    if (settings)
        if (EnvironmentPropertyValue *setting = settings->setting(id))
            setting->setValue(value);
}

const QString sessionDocumentType = QStringLiteral("Kestrum_Session_File");

// The session file beside a solution file: its directory, complete base name and ".kxs".
QString sessionFileOf(const QString &solutionPath)
{
    const QFileInfo info(solutionPath);
    return info.absolutePath() + QLatin1Char('/') + info.completeBaseName() + QLatin1String(".kxs");
}

// The stored form of a path beside the session file: relative where a relative form exists.
QString sessionRelativePath(const QDir &directory, const QString &path)
{
    if (path.isEmpty())
        return path;
    const QString relative = directory.relativeFilePath(path);
    return relative.isEmpty() || QDir::isAbsolutePath(relative) ? path : relative;
}

} // namespace

SessionController::SessionController(std::unique_ptr<Host> host, ShellContext services)
    : hostObject(std::move(host)), host(*hostObject), services(std::move(services)),
      solutionWindows(std::make_unique<SolutionWindows>())
{
}

SessionController::~SessionController() = default;

// --- Seams the flavours fill ---------------------------------------------------------------------

ProjectExplorer *SessionController::standardProjectExplorer()
{
    if (!standardExplorer)
        standardExplorer = std::make_unique<StandardProjectExplorer>(host.window());
    return standardExplorer.get();
}

ProjectExplorer *SessionController::SolutionWindows::projectExplorer(SessionController &session)
{
    return session.standardProjectExplorer();
}

void SessionController::setSolutionWindows(std::unique_ptr<SolutionWindows> windows)
{
    solutionWindows = windows ? std::move(windows) : std::make_unique<SolutionWindows>();
}

ProjectExplorer *SessionController::projectExplorer() { return solutionWindows->projectExplorer(*this); }
bool SessionController::sourceBrowserParsing() const
{
    return solutionWindows->sourceBrowserParsing() || (sourceBrowserParse && sourceBrowserParse());
}
bool SessionController::referencesSearching() const
{
    return solutionWindows->referencesSearching() || (referencesSearch && referencesSearch());
}

QString SessionController::sessionFilePath() const
{
    return currentSolutionPath.isEmpty() ? QString() : sessionFileOf(currentSolutionPath);
}

ProjectElement *SessionController::solutionRoot() const
{
    ProjectSystem *system = services.solutionSystem();
    return system ? system->root() : nullptr;
}

QString SessionController::solutionRootPath() const
{
    ProjectElement *root = solutionRoot();
    return root ? root->location().path() : QString();
}

// --- Loading --------------------------------------------------------------------------------------

void SessionController::chooseSolution()
{
    QString start;
    if (!currentSolutionPath.isEmpty())
        start = QFileInfo(currentSolutionPath).absolutePath();
    else if (PropertyValue *directory = services.setting(QStringLiteral("Environment/General/Solution Directory")))
        start = directory->value();
    FileDialog dialog(host.window(), QStringLiteral("SolutionDialog"));
    dialog.addFilter(QStringLiteral("*.kxp;*.kxr"), QStringLiteral("Solution Files"));
    const QString chosen =
        dialog.getOpenFileName(true, false, start, QString(), QStringLiteral("Open Solution"), QString());
    if (!chosen.isEmpty())
        host.loadSolution(FilePath(chosen));
}

void SessionController::reloadSolution()
{
    if (!currentSolutionPath.isEmpty())
        host.loadSolution(FilePath(currentSolutionPath));
}

void SessionController::loadSolution(const FilePath &path)
{
    const QFileInfo info(path.path());
    if (!info.isFile() || !info.isReadable()) {
        if (HistoryManager *projects = host.history(History::Project))
            projects->removeLocation(path.path());
        host.projectHistoryChanged();
        KestMessageBox::ask(KestMessageBox::Critical, host.window(), productTitle(), QStringLiteral("Can't load project file"),
                            QStringLiteral("The project file '%1' cannot be read.").arg(path.path()), KestDialog::OkOnly);
        return;
    }
    if ((!currentSolutionPath.isEmpty() || services.solutionSystem())
        && !host.queryCloseSolution(QStringLiteral("Close")))
        return;

    // The load ends in the Standard perspective; entering it first keeps the Welcome layout
    // as it was. Left later, the Welcome perspective would record the windows the load shows
    // (its log, the explorer) and splitter sizes laid out for them, and squeeze the start page
    // after Close Solution. A load at start-up comes before the Welcome splitters were ever
    // laid out, so their sizes are not taken either.
    if (host.perspective() == QLatin1String("Welcome"))
        setPerspective(QStringLiteral("Standard"), false);
    const bool display = host.displayEnabled();
    host.setDisplayEnabled(false);
    host.setState(DockHost::Building);
    QCoreApplication::sendPostedEvents();
    const QDateTime start = QDateTime::currentDateTime();

    // However the load ends, the window leaves the loading state.
    struct LoadEnd {
        SessionController &session;
        bool display;
        ~LoadEnd()
        {
            Host &host = session.host;
            if (HistoryManager *waypoints = host.history(History::Waypoints))
                waypoints->clear();
            host.setState(DockHost::Idle);
            host.setDisplayEnabled(display);
            session.setPerspective(QStringLiteral("Standard"));
            if (QWidget *current = host.currentEditorWidget(); current && current->isVisible())
                QCoreApplication::postEvent(host.window(), new DeferredFocusEvent(current));
        }
    } end{*this, display};

    std::unique_ptr<ProjectLoadProgressInterface> progress = host.createProjectLoadProgress();
    ProjectExplorer *explorer = projectExplorer();
    // A packaged solution is opened as the solution file it unpacks to.
    QString opened = path.path();
    if (explorer->openSolution(opened, progress.get())) {
        ProjectSystem *system = services.projectSystem();
        {
            ProjectLoadStage restoring(progress.get(), QStringLiteral("Restoring state from previous session"), 0);
            {
                ProjectLoadStage preparing(progress.get(), QStringLiteral("Preparing to load data"), 0);
                if (HistoryManager *projects = host.history(History::Project)) {
                    ProjectElement *solution = system ? system->root() : nullptr;
                    projects->removeLocation(opened);
                    projects->recordVisit(Bookmark(opened, -1, -1,
                                                   solution ? system->elementDisplayName(solution) : QString(),
                                                   SolutionHistoryKind));
                    host.projectHistoryChanged();
                }
                host.refreshState();
            }
            {
                ProjectLoadStage loading(progress.get(), QStringLiteral("Loading session data from file"), 0);
                // A missing session is a first opening, not a fault; a damaged one is said and
                // passed over, and the solution opens without it.
                const QString session = sessionFileOf(opened);
                QString reason;
                if (!loadSession(session, &reason) && QFileInfo::exists(session)) {
                    host.message(QStringLiteral("Session file ignored"));
                    KestMessageBox::ask(KestMessageBox::Warning, host.window(), productTitle(),
                                        QStringLiteral("Session file ignored"),
                                        QStringLiteral("The session file '%1' cannot be read: %2.\n"
                                                       "The solution opens without it.")
                                            .arg(session, reason),
                                        KestDialog::OkOnly);
                }
            }
            explorer->ensureActiveProject();
            // The toolbar's project and configuration boxes follow, and with them every build.
            if (ProjectElement *active = explorer->activeProject())
                host.activeProjectChanged(active);
        }
        host.addSolutionReadyLine(productName() + QStringLiteral(" is ready to use"), start,
                                                  system ? system->countProjects(system->firstChild(system->root())) : 0);
        currentSolutionPath = opened;
        host.solutionOpened();
        host.message(QStringLiteral("Solution \"%1\" opened").arg(QFileInfo(opened).fileName()));
    }
}

// --- The session ----------------------------------------------------------------------------------

bool SessionController::saveSession()
{
    if (currentSolutionPath.isEmpty())
        return true;
    const QString path = sessionFilePath();
    while (!saveSession(path)) {
        host.message(QStringLiteral("Cannot save session file"));
        const int answer = KestMessageBox::ask(
            KestMessageBox::Warning, host.window(), productTitle(), QStringLiteral("Cannot save session file"),
            QStringLiteral("Cannot open ") + path + QStringLiteral(" for writing."),
            KestDialog::Retry | KestDialog::DefaultButton, KestDialog::Ignore,
            KestDialog::Cancel | KestDialog::EscapeButton);
        if (answer == KestDialog::Ignore)
            return false;
        if (answer != KestDialog::Retry)
            throw KestCancelException();
    }
    return true;
}

// Every registered window writes its element, then the open editors and the window's own
// properties follow; the file is replaced whole or not at all.
bool SessionController::saveSession(const QString &path)
{
    QDomDocument document(sessionDocumentType);
    QDomElement root = document.createElement(QStringLiteral("session"));
    document.appendChild(root);
    CodeEdit *active = host.activeCodeEdit();
    const QDir directory = QFileInfo(path).absoluteDir();
    const QString directoryPath = directory.absolutePath();
    for (auto it = sessionObjectMap.cbegin(); it != sessionObjectMap.cend(); ++it) {
        QDomElement element = document.createElement(it.key());
        it.value()->saveSessionState(document, element, directoryPath);
        root.appendChild(element);
    }
    QDomElement files = document.createElement(QStringLiteral("Files"));
    root.appendChild(files);
    for (Edit *edit : host.openEditors()) {
        const QString file = edit->fileName().path();
        if (file.isEmpty())
            continue;
        SessionOpenFile record;
        if (auto *code = dynamic_cast<CodeEdit *>(edit)) {
            record.x = code->caret().column;
            record.y = code->caret().line;
            record.top = code->topLine();
            record.left = code->leftColumn();
            record.selected = code == active ? 1 : 0;
            record.codecName = code->encodingName();
            record.useTextEdit = 1;
        } else {
            // The binary editor is the one file editor that is not a code editor.
            record.useBinaryEdit = 1;
        }
        record.path = sessionRelativePath(directory, file);
        QDomElement element;
        writeSessionElement(document, files, &record, element, nullptr);
    }
    QDomElement windowElement;
    writeSessionElement(document, root, host.window(), windowElement, "KestWindow");
    // Each element goes out in the attribute order of the window that owns its subtree.
    const QByteArray bytes = sessionDocumentBytes(document, [this, &root](const QDomElement &element) {
        QDomNode top = element;
        while (!top.parentNode().isNull() && top.parentNode() != root)
            top = top.parentNode();
        const SessionObject *object = sessionObjectMap.value(top.toElement().tagName());
        return object ? object->sessionAttributeOrder(element.tagName()) : QStringList();
    });
    return writeOutputFile(QFile::encodeName(path).toStdString(), bytes.constData(), size_t(bytes.size())) == 0;
}

// Every registered window forgets its state, then takes its element back (a null one when the
// file has none); then the window's properties and the editors return. False, with the reason,
// when the file cannot be read or is not a session file: then nothing but the reset happened.
bool SessionController::loadSession(const QString &path, QString *reason)
{
    for (SessionObject *object : sessionObjectMap)
        object->resetSessionState();
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly)) {
        if (reason)
            *reason = file.errorString();
        return false;
    }
    QDomDocument document;
    QString message;
    int line = 0, column = 0;
    if (!setDomContentChecked(document, file.readAll(), &message, &line, &column)) {
        if (reason)
            *reason = QStringLiteral("%1 (line %2, column %3)").arg(message).arg(line).arg(column);
        return false;
    }
    QDomElement root = document.documentElement();
    if (document.doctype().name() != sessionDocumentType || root.tagName() != QLatin1String("session")) {
        if (reason)
            *reason = QStringLiteral("it is not a session file");
        return false;
    }
    const QString directory = QFileInfo(path).absolutePath();
    for (auto it = sessionObjectMap.cbegin(); it != sessionObjectMap.cend(); ++it) {
        QDomElement element = root.firstChildElement(it.key());
        it.value()->restoreSessionState(document, element, directory);
    }

    QDomElement windowElement = root.firstChildElement(QString::fromLatin1(host.window()->metaObject()->className()));
    if (!windowElement.isNull() && readSessionElement(document, windowElement, host.window(), "KestWindow")) {
        // The configurations offered depend on the active project: it goes first.
        const QString configuration = host.configuration();
        host.setActiveProject(host.activeProject());
        host.setBuildConfiguration(configuration);
    }

    MacroSystem *macros = services.macroSystem();
    Edit *chosen = nullptr;
    QDomElement files = root.firstChildElement(QStringLiteral("Files"));
    for (QDomElement element = files.firstChildElement(); !element.isNull(); element = element.nextSiblingElement()) {
        SessionOpenFile record;
        if (!readSessionElement(document, element, &record) || record.path.isEmpty())
            continue;
        QString name = record.path;
        if (macros)
            name = macros->expandSystemMacros(macros->expandGlobalMacros(name));
        if (QDir::isRelativePath(name))
            name = directory + QLatin1Char('/') + record.path;
        // Files gone since the session was written are passed over.
        if (!QFileInfo(name).isFile())
            continue;
        const FilePath filePath(QDir::cleanPath(name));
        Edit *opened = nullptr;
        if (record.useBinaryEdit) {
            opened = host.openBinaryFile(filePath);
        } else if (record.useTextEdit) {
            if (CodeEdit *code = host.openTextFile(filePath, record.codecName)) {
                code->gotoLine(record.y + 1, record.x + 1);
                code->setTopLine(record.top);
                code->setLeftColumn(record.left);
                opened = code;
            }
        } else {
            opened = host.openFile(filePath);
        }
        if (opened && record.selected)
            chosen = opened;
    }
    if (chosen)
        host.focusEdit(chosen);
    return true;
}

// --- Closing --------------------------------------------------------------------------------------

void SessionController::closeSolution()
{
    if (host.queryCloseSolution(QStringLiteral("Close")))
        setPerspective(QStringLiteral("Welcome"));
}

bool SessionController::queryCloseSolution(const QString &title)
{
    host.setDisplayEnabled(false);
    auto refuse = [&](const char *text) {
        KestMessageBox::ask(KestMessageBox::Critical, host.window(), productTitle(), title, QLatin1String(text),
                            KestDialog::OkOnly);
        host.setDisplayEnabled(true);
        return false;
    };
    const int state = host.state();
    if (state == DockHost::Building)
        return refuse("You cannot exit or close a solution while building.");
    if (state == DockHost::Running || state == DockHost::Stopped)
        return refuse("You cannot exit or close a solution while debugging.");
    if (host.scriptRunning())
        return refuse("You cannot exit or close a solution while a script is running.");
    // A parse of the source browser does not hold the close back: the solution opens into one,
    // and the close stops it (the language service goes with the solution).
    if (referencesSearching())
        return refuse("You cannot exit or close a solution while searching the project.");

    if (!queryCloseEditors() || !querySaveSolution()) {
        host.setDisplayEnabled(true);
        return false;
    }
    try {
        saveSession();
    } catch (...) {
        // A cancel in the session question ends the whole close.
        host.setDisplayEnabled(true);
        throw;
    }

    // A file the user has just said not to save is not asked about a second time.
    QStringList unsaved;
    for (Edit *edit : host.edits())
        if (edit->isModified() && !declinedEdits.contains(edit))
            unsaved << QStringLiteral("   ") + edit->fileName().fileName();
    declinedEdits.clear();
    if (!unsaved.isEmpty()) {
        const int answer = KestMessageBox::ask(
            KestMessageBox::Warning, host.window(), productTitle(), QStringLiteral("Unsaved edits"),
            QStringLiteral("The following files have been edited but not saved:\n\n") + unsaved.join(QLatin1Char('\n')),
            KestDialog::SaveAll | KestDialog::DefaultButton, KestDialog::SaveNone,
            KestDialog::Cancel | KestDialog::EscapeButton);
        if (answer == KestDialog::SaveAll) {
            if (!host.saveModifiedEditors()) {
                host.setDisplayEnabled(true);
                return false;
            }
        } else if (answer != KestDialog::SaveNone) {
            host.setDisplayEnabled(true);
            return false;
        }
    }

    for (Edit *edit : host.edits()) {
        // The editor may already have gone with an earlier one it belonged to.
        if (!host.openEditors().contains(edit))
            continue;
        edit->markClean();
        auto *widget = dynamic_cast<QWidget *>(edit);
        if (widget && !widget->close()) {
            host.setDisplayEnabled(true);
            return false;
        }
    }
    // Closed editors delete themselves later; they leave the registry now.
    for (Edit *edit : host.edits())
        if (auto *widget = dynamic_cast<QWidget *>(edit); widget && widget->testAttribute(Qt::WA_DeleteOnClose))
            host.editorDestroyed(widget);

    projectExplorer()->closeSolution();
    // The selection was an element of the closed tree; kept, the next solution would reach it.
    host.forgetSolutionSelection();
    currentSolutionPath.clear();
    host.resetCallFrames();
    host.clearBreakpoints();
    host.invalidateExecutableInfo();
    if (HistoryManager *waypoints = host.history(History::Waypoints))
        waypoints->clear();
    host.clearProjectBoxes();
    host.refreshState();
    host.setDisplayEnabled(true);
    host.solutionClosed();
    return true;
}

bool SessionController::queryCloseEditors()
{
    declinedEdits.clear();
    for (CodeEdit *editor : host.codeEditors()) {
        // Pseudo documents (a disassembly view) have no file to save.
        if (!editor->hasFileName() || editor->inherits("DisassemblyCodeEdit"))
            continue;
        const bool modified = editor->isModified();
        const int answer = editor->queryClose();
        if (answer < 0) {
            declinedEdits.clear();
            return false;
        }
        if (modified && answer == 0)
            declinedEdits.insert(editor);
    }
    return true;
}

bool SessionController::querySaveSolution()
{
    ProjectSystem *system = services.projectSystem();
    if (!system || !system->isSolutionModified())
        return true;
    const int answer = KestMessageBox::ask(
        KestMessageBox::Warning, host.window(), productTitle(), QStringLiteral("Solution has changed"),
        QStringLiteral("Do you want to save the changes made to the current solution?"),
        KestDialog::Yes | KestDialog::DefaultButton, KestDialog::No, KestDialog::Cancel | KestDialog::EscapeButton);
    if (answer == KestDialog::Yes)
        return projectExplorer()->saveSolution();
    return answer == KestDialog::No;
}

void SessionController::closeWindow(QCloseEvent *event)
{
    event->ignore();
    try {
        if (host.queryCloseSolution(QStringLiteral("Exit"))) {
            host.saveSettings();
            event->accept();
        }
    } catch (const KestCancelException &) {
        // The user cancelled a question; the window stays.
    } catch (const HException &error) {
        // Nothing may be lost to an error: it is shown and the window stays open.
        host.displayError(QString::fromStdString(error.message()));
    } catch (const std::exception &error) {
        host.displayError(QString::fromLocal8Bit(error.what()));
    }
}

void SessionController::saveEverything(bool exit)
{
    if (services.solutionSystem())
        projectExplorer()->saveSolution();
    const bool saved = host.saveModifiedEditors();
    try {
        saveSession();
    } catch (const KestCancelException &) {
        if (exit)
            return;
    }
    if (!exit)
        host.refreshEditors();
    else if (saved)
        host.window()->close();
}

// --- Settings ------------------------------------------------------------------------------------

void SessionController::saveSettings()
{
    EnvironmentSettings *settings = services.environment();
    QWidget *window = host.window();
    saveSplitters(window, host.perspective());
    writeSetting(settings, EnvironmentSettings::MainWindowToolbarState, QString::fromLatin1(host.toolbarState().toBase64()));
    const QRect normal = host.normalGeometry();
    const QRect g = normal.isValid() ? normal : window->geometry();
    writeSetting(settings, EnvironmentSettings::MainWindowGeometry,
                 QStringLiteral("%1,%2,%3,%4").arg(g.x()).arg(g.y()).arg(g.width()).arg(g.height()));
    QString shown = QStringLiteral("Normal");
    if (window->windowState() & Qt::WindowFullScreen)
        shown = QStringLiteral("Fulled");
    else if (window->windowState() & Qt::WindowMaximized)
        shown = QStringLiteral("Maximized");
    writeSetting(settings, EnvironmentSettings::MainWindowState, shown);
    if (settings)
        settings->saveSettings();
}

// --- How the session controller reaches the window ------------------------------------------------

class KestWindowHosts::SessionHost final : public SessionController::Host {
public:
    explicit SessionHost(KestWindow &window) : w(window) {}

    QWidget *window() const override { return &w; }
    void loadSolution(const FilePath &path) override { w.loadSolution(path); }
    bool queryCloseSolution(const QString &title) override { return w.queryCloseSolution(title); }
    void activeProjectChanged(ProjectElement *project) override { w.activeProjectChanged(project); }
    void resetCallFrames() override { w.resetCallFrames(); }
    void clearBreakpoints() override { w.clearBreakpoints(); }
    void saveSettings() override { w.saveSettings(); }
    int state() const override { return w.ideState(); }
    void setState(int state) override { w.setState(state); }
    bool displayEnabled() const override { return w.eventState.displayOn; }
    void setDisplayEnabled(bool enabled) override { w.setDisplayEnabled(enabled); }
    void refreshState() override { w.refreshState(); }
    std::unique_ptr<ProjectLoadProgressInterface> createProjectLoadProgress() override
    {
        return w.buildControl->createProjectLoadProgress();
    }
    void addSolutionReadyLine(const QString &text, const QDateTime &start, int projects) override
    {
        w.buildControl->addSolutionReadyLine(text, start, projects);
    }
    void invalidateExecutableInfo() override { w.buildControl->invalidateExecutableInfo(); }
    bool scriptRunning() const override { return w.editorControl->scriptRunning(); }
    QList<Edit *> openEditors() const override { return w.editorControl->openEditors(); }
    QList<Edit *> edits() const override { return w.editorControl->edits(); }
    QList<CodeEdit *> codeEditors() const override { return w.editorControl->codeEditors(); }
    CodeEdit *activeCodeEdit() const override { return w.editorControl->activeCodeEdit(true); }
    QWidget *currentEditorWidget() const override { return w.editorControl->currentGroupWidget(true); }
    Edit *openFile(const FilePath &path) override { return w.openFile(path); }
    CodeEdit *openTextFile(const FilePath &path, const QString &encoding) override
    {
        return w.openTextFile(path, 0, encoding);
    }
    Edit *openBinaryFile(const FilePath &path) override { return w.editorControl->openBinaryFile(path, 0, QPixmap()); }
    void focusEdit(Edit *edit) override { w.focusEdit(edit); }
    bool saveModifiedEditors() override { return w.editorControl->saveModifiedEditors(); }
    void editorDestroyed(QWidget *editor) override { w.editorDestroyed(editor); }
    void refreshEditors() override { w.refreshEditors(); }
    QString configuration() const override { return w.buildConfiguration(); }
    QString activeProject() const override { return w.activeProject(); }
    void setActiveProject(const QString &project) override { w.setActiveProject(project); }
    void setBuildConfiguration(const QString &configuration) override { w.setBuildConfiguration(configuration); }
    void forgetSolutionSelection() override { w.eventState.selectedProjectItem = nullptr; }
    void clearProjectBoxes() override
    {
        if (w.furniture().buildConfigurationCombo)
            w.furniture().buildConfigurationCombo->clear();
        if (w.furniture().activeProjectCombo)
            w.furniture().activeProjectCombo->clear();
    }
    QString perspective() const override { return w.eventState.perspective; }
    void perspectiveShown(const QString &name) override
    {
        w.eventState.perspective = name;
        if (KestComboBox *combo = w.activePerspectiveCombo) {
            const bool blocked = combo->blockSignals(true);
            const int index = combo->findText(name);
            if (index >= 0)
                combo->setCurrentIndex(index);
            combo->blockSignals(blocked);
        }
    }
    QRect normalGeometry() const override { return w.eventState.normalGeometry; }
    QByteArray toolbarState() const override { return w.saveState(); }
    HistoryManager *history(History which) const override { return ::history(which); }
    void projectHistoryChanged() override { w.projectHistoryChanged(); }
    void showDashboard() override { w.showDashboard(); }
    void debugStepOver() override { w.debugStepOverClicked(); }
    void debugStop() override { w.debugStopClicked(); }
    PackageSystem *packageSystem() const override { return w.packages; }
    void displayError(const QString &text) override { w.displayError(text); }
    void message(const QString &text) override { emit w.message(text); }
    void solutionOpened() override { emit w.solutionOpened(); }
    void solutionClosed() override
    {
        // The heads-up windows that held only the solution's editors go with them.
        pruneHuds(&w);
        emit w.solutionClosed();
    }

private:
    KestWindow &w;
};

std::unique_ptr<SessionController::Host> KestWindowHosts::sessionHost(KestWindow &window)
{
    return std::make_unique<SessionHost>(window);
}

// --- The window's solution and session operations -------------------------------------------------

void KestWindow::fileOpenSolutionClicked() { sessionControl->chooseSolution(); }
void KestWindow::reloadProject() { sessionControl->reloadSolution(); }
void KestWindow::loadSolution(const FilePath &path) { sessionControl->loadSolution(path); }
bool KestWindow::saveSession() { return sessionControl->saveSession(); }
void KestWindow::closeSolution() { sessionControl->closeSolution(); }
bool KestWindow::queryCloseSolution(const QString &title) { return sessionControl->queryCloseSolution(title); }
void KestWindow::closeEvent(QCloseEvent *event) { sessionControl->closeWindow(event); }
void KestWindow::exit() { close(); }
void KestWindow::fileSaveAllClicked() { sessionControl->saveEverything(false); }
void KestWindow::fileSaveAllAndExit() { sessionControl->saveEverything(true); }
void KestWindow::saveSettings()
{
    writeHistories();
    sessionControl->saveSettings();
}
