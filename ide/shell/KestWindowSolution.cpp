// The solution and session lifecycle: choosing and loading a solution with its session, writing
// the session back, the guards and questions before a solution closes or the IDE exits, and
// the window state written to the settings.

#include "ide/shell/KestWindow.h"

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
#include "ide/shell/WindowGroup.h"
#include "kit/KestLineEdit.h"
#include "kit/KestMessageBox.h"
#include "project/model/ProjectSystem.h"
#include "project/solution/SessionObject.h"
#include "project/solution/SolutionFile.h"
#include "properties/EnvironmentPropertyValue.h"
#include "properties/EnvironmentSettings.h"
#include "properties/PropertyValue.h"
#include "script/host/ScriptRunner.h"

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
void writeSetting(EnvironmentSettings::SettingId id, const QString &value)
{
    if (EnvironmentSettings *settings = environmentSettings())
        if (EnvironmentPropertyValue *setting = settings->setting(id))
            setting->setValue(value);
}

bool solutionOpen()
{
    ProjectSystem *system = projectSystem();
    return system && system->hasSolution();
}

const QString sessionDocumentType = QStringLiteral("Kestrum_Session_File");

// The session file beside a solution file: its directory, complete base name and ".kxs".
QString sessionFileOf(const QString &solutionPath)
{
    const QFileInfo info(solutionPath);
    return info.absolutePath() + QLatin1Char('/') + info.completeBaseName() + QLatin1String(".kxs");
}

// Every registered window writes its element; the file is replaced whole or not at all.
bool writeSessionFile(const QString &path, const QMap<QString, SessionObject *> &objects)
{
    QDomDocument document(sessionDocumentType);
    QDomElement root = document.createElement(QStringLiteral("session"));
    document.appendChild(root);
    const QString directory = QFileInfo(path).absolutePath();
    for (auto it = objects.cbegin(); it != objects.cend(); ++it) {
        QDomElement element = document.createElement(it.key());
        it.value()->saveSessionState(document, element, directory);
        root.appendChild(element);
    }
    const QByteArray bytes = document.toByteArray(2);
    return writeOutputFile(QFile::encodeName(path).toStdString(), bytes.constData(), size_t(bytes.size())) == 0;
}

// Every registered window forgets its state, then takes its element back; false when the file
// is missing or not a session file.
bool readSessionFile(const QString &path, const QMap<QString, SessionObject *> &objects)
{
    for (SessionObject *object : objects)
        object->resetSessionState();
    QFile file(path);
    QDomDocument document;
    if (!file.open(QIODevice::ReadOnly) || !setDomContentChecked(document, file.readAll())
        || document.doctype().name() != sessionDocumentType
        || document.documentElement().tagName() != QLatin1String("session"))
        return false;
    const QString directory = QFileInfo(path).absolutePath();
    QDomElement root = document.documentElement();
    for (auto it = objects.cbegin(); it != objects.cend(); ++it) {
        QDomElement element = root.firstChildElement(it.key());
        if (!element.isNull())
            it.value()->restoreSessionState(document, element, directory);
    }
    return true;
}

} // namespace

// --- Seams the flavours fill ---------------------------------------------------------------------

ProjectExplorer *KestWindow::projectExplorer()
{
    if (!standardExplorer)
        standardExplorer = std::make_unique<StandardProjectExplorer>(this);
    return standardExplorer.get();
}

bool KestWindow::sourceBrowserParsing() const { return false; }

bool KestWindow::referencesSearching() const { return false; }

QString KestWindow::sessionFilePath() const
{
    return currentSolutionPath.isEmpty() ? QString() : sessionFileOf(currentSolutionPath);
}

// --- Loading --------------------------------------------------------------------------------------

void KestWindow::fileOpenSolutionClicked()
{
    QString start;
    if (!currentSolutionPath.isEmpty())
        start = QFileInfo(currentSolutionPath).absolutePath();
    else if (PropertyValue *directory = environmentSetting(QStringLiteral("Environment/General/Solution Directory")))
        start = directory->value();
    FileDialog dialog(this, QStringLiteral("SolutionDialog"));
    dialog.addFilter(QStringLiteral("*.kxp;*.kxr"), QStringLiteral("Solution Files"));
    const QString chosen =
        dialog.getOpenFileName(true, false, start, QString(), QStringLiteral("Open Solution"), QString());
    if (!chosen.isEmpty())
        loadSolution(FilePath(chosen));
}

void KestWindow::reloadProject()
{
    if (!currentSolutionPath.isEmpty())
        loadSolution(FilePath(currentSolutionPath));
}

void KestWindow::loadSolution(const FilePath &path)
{
    const QFileInfo info(path.path());
    if (!info.isFile() || !info.isReadable()) {
        if (HistoryManager *projects = history(History::Project))
            projects->removeLocation(path.path());
        projectHistoryChanged();
        KestMessageBox::ask(KestMessageBox::Critical, this, productTitle(), QStringLiteral("Can't load project file"),
                            QStringLiteral("The project file '%1' cannot be read.").arg(path.path()), KestDialog::OkOnly);
        return;
    }
    if ((!currentSolutionPath.isEmpty() || solutionOpen()) && !queryCloseSolution(QStringLiteral("Close")))
        return;

    const bool display = displayOn;
    setDisplayEnabled(false);
    setState(Building);
    QCoreApplication::sendPostedEvents();
    const QDateTime start = QDateTime::currentDateTime();

    // However the load ends, the window leaves the loading state.
    struct LoadEnd {
        KestWindow *window;
        bool display;
        ~LoadEnd()
        {
            if (HistoryManager *waypoints = history(History::Waypoints))
                waypoints->clear();
            window->setState(Idle);
            window->setDisplayEnabled(display);
            window->setPerspective(QStringLiteral("Standard"));
            if (QWidget *current = window->currentGroupWidget(true); current && current->isVisible())
                QCoreApplication::postEvent(window, new DeferredFocusEvent(current));
        }
    } end{this, display};

    std::unique_ptr<ProjectLoadProgressInterface> progress = buildControl->createProjectLoadProgress();
    ProjectExplorer *explorer = projectExplorer();
    if (explorer->openSolution(path.path(), progress.get())) {
        ProjectSystem *system = projectSystem();
        {
            ProjectLoadStage restoring(progress.get(), QStringLiteral("Restoring state from previous session"), 0);
            {
                ProjectLoadStage preparing(progress.get(), QStringLiteral("Preparing to load data"), 0);
                if (HistoryManager *projects = history(History::Project)) {
                    ProjectElement *solution = system ? system->root() : nullptr;
                    projects->removeLocation(path.path());
                    projects->recordVisit(Bookmark(path.path(), -1, -1,
                                                   solution ? system->elementDisplayName(solution) : QString(),
                                                   SolutionHistoryKind));
                    projectHistoryChanged();
                }
                refreshState();
            }
            {
                ProjectLoadStage loading(progress.get(), QStringLiteral("Loading session data from file"), 0);
                // A missing session is a first opening, not a fault.
                readSessionFile(sessionFileOf(path.path()), sessionObjectMap);
            }
            explorer->setActiveProject();
        }
        buildControl->addSolutionReadyLine(productName() + QStringLiteral(" is ready to use"), start,
                             system ? system->countProjects(system->firstChild(system->root())) : 0);
        currentSolutionPath = path.path();
        emit solutionOpened();
    }
}

// --- The session ----------------------------------------------------------------------------------

bool KestWindow::saveSession()
{
    if (currentSolutionPath.isEmpty())
        return true;
    const QString path = sessionFilePath();
    while (!writeSessionFile(path, sessionObjectMap)) {
        emit message(QStringLiteral("Cannot save session file"));
        const int answer = KestMessageBox::ask(
            KestMessageBox::Warning, this, productTitle(), QStringLiteral("Cannot save session file"),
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

// --- Closing --------------------------------------------------------------------------------------

void KestWindow::closeSolution()
{
    if (queryCloseSolution(QStringLiteral("Close")))
        setPerspective(QStringLiteral("Welcome"));
}

bool KestWindow::queryCloseSolution(const QString &title)
{
    setDisplayEnabled(false);
    auto refuse = [&](const char *text) {
        KestMessageBox::ask(KestMessageBox::Critical, this, productTitle(), title, QLatin1String(text), KestDialog::OkOnly);
        setDisplayEnabled(true);
        return false;
    };
    if (state == Building)
        return refuse("You cannot exit or close a solution while building.");
    if (state == Running || state == Stopped)
        return refuse("You cannot exit or close a solution while debugging.");
    if (scripts && scripts->isRunning())
        return refuse("You cannot exit or close a solution while a script is running.");
    if (sourceBrowserParsing())
        return refuse("You cannot exit or close a solution while parsing the project.");
    if (referencesSearching())
        return refuse("You cannot exit or close a solution while searching the project.");

    if (!queryCloseEditors() || !querySaveSolution()) {
        setDisplayEnabled(true);
        return false;
    }
    try {
        saveSession();
    } catch (...) {
        // A cancel in the session question ends the whole close.
        setDisplayEnabled(true);
        throw;
    }

    QStringList unsaved;
    for (Edit *edit : edits())
        if (edit->isModified())
            unsaved << QStringLiteral("   ") + edit->fileName().fileName();
    if (!unsaved.isEmpty()) {
        const int answer = KestMessageBox::ask(
            KestMessageBox::Warning, this, productTitle(), QStringLiteral("Unsaved edits"),
            QStringLiteral("The following files have been edited but not saved:\n\n") + unsaved.join(QLatin1Char('\n')),
            KestDialog::SaveAll | KestDialog::DefaultButton, KestDialog::SaveNone,
            KestDialog::Cancel | KestDialog::EscapeButton);
        if (answer == KestDialog::SaveAll) {
            if (!saveModifiedEditors()) {
                setDisplayEnabled(true);
                return false;
            }
        } else if (answer != KestDialog::SaveNone) {
            setDisplayEnabled(true);
            return false;
        }
    }

    for (Edit *edit : edits()) {
        // The editor may already have gone with an earlier one it belonged to.
        if (!editors.contains(edit))
            continue;
        edit->markClean();
        auto *widget = dynamic_cast<QWidget *>(edit);
        if (widget && !widget->close()) {
            setDisplayEnabled(true);
            return false;
        }
    }
    // Closed editors delete themselves later; they leave the registry now.
    for (Edit *edit : edits())
        if (auto *widget = dynamic_cast<QWidget *>(edit); widget && widget->testAttribute(Qt::WA_DeleteOnClose))
            editorDestroyed(widget);

    projectExplorer()->closeSolution();
    currentSolutionPath.clear();
    resetCallFrames();
    invalidateExecutableInfo();
    if (HistoryManager *waypoints = history(History::Waypoints))
        waypoints->clear();
    if (buildConfigurationCombo)
        buildConfigurationCombo->clear();
    if (activeProjectCombo)
        activeProjectCombo->clear();
    refreshState();
    setDisplayEnabled(true);
    emit solutionClosed();
    return true;
}

bool KestWindow::queryCloseEditors()
{
    for (CodeEdit *editor : codeEditors()) {
        // Pseudo documents (a disassembly view) have no file to save.
        if (!editor->hasFileName() || editor->inherits("DisassemblyCodeEdit"))
            continue;
        if (editor->queryClose() < 0)
            return false;
    }
    return true;
}

bool KestWindow::querySaveSolution()
{
    ProjectSystem *system = projectSystem();
    if (!system || !system->isSolutionModified())
        return true;
    const int answer = KestMessageBox::ask(
        KestMessageBox::Warning, this, productTitle(), QStringLiteral("Solution has changed"),
        QStringLiteral("Do you want to save the changes made to the current solution?"),
        KestDialog::Yes | KestDialog::DefaultButton, KestDialog::No, KestDialog::Cancel | KestDialog::EscapeButton);
    if (answer == KestDialog::Yes)
        return projectExplorer()->saveSolution();
    return answer == KestDialog::No;
}

bool KestWindow::saveModifiedEditors()
{
    for (Edit *edit : edits())
        if (edit->isModified() && !edit->fileName().isEmpty() && !edit->saveDocument())
            return false;
    return true;
}

void KestWindow::closeEvent(QCloseEvent *event)
{
    event->ignore();
    try {
        if (queryCloseSolution(QStringLiteral("Exit"))) {
            saveSettings();
            event->accept();
        }
    } catch (const KestCancelException &) {
        // The user cancelled a question; the window stays.
    } catch (const HException &error) {
        // Nothing may be lost to an error: it is shown and the window stays open.
        displayError(QString::fromStdString(error.message()));
    } catch (const std::exception &error) {
        displayError(QString::fromLocal8Bit(error.what()));
    }
}

void KestWindow::exit() { close(); }

void KestWindow::fileSaveAllClicked()
{
    if (solutionOpen())
        projectExplorer()->saveSolution();
    saveModifiedEditors();
    try {
        saveSession();
    } catch (const KestCancelException &) {
    }
    refreshEditors();
}

void KestWindow::fileSaveAllAndExit()
{
    if (solutionOpen())
        projectExplorer()->saveSolution();
    const bool saved = saveModifiedEditors();
    try {
        saveSession();
    } catch (const KestCancelException &) {
        return;
    }
    if (saved)
        close();
}

// --- Settings ------------------------------------------------------------------------------------

void KestWindow::saveSettings()
{
    writeSetting(EnvironmentSettings::MainWindowToolbarState, QString::fromLatin1(saveState().toBase64()));
    const QRect g = normalGeometry.isValid() ? normalGeometry : geometry();
    writeSetting(EnvironmentSettings::MainWindowGeometry,
                 QStringLiteral("%1,%2,%3,%4").arg(g.x()).arg(g.y()).arg(g.width()).arg(g.height()));
    QString shown = QStringLiteral("Normal");
    if (windowState() & Qt::WindowFullScreen)
        shown = QStringLiteral("Fulled");
    else if (windowState() & Qt::WindowMaximized)
        shown = QStringLiteral("Maximized");
    writeSetting(EnvironmentSettings::MainWindowState, shown);
    if (EnvironmentSettings *settings = environmentSettings())
        settings->saveSettings();
}
