#include "app/kestrum/startup/KestWindowLanguageHost.h"

#include "core/FilePath.h"
#include "ide/commands/GUIBuilder.h"
#include "ide/editor/kest/KestCodeEdit.h"
#include "ide/editor/kest/assist/CompletionRequest.h"
#include "ide/language/ClangInterface.h"
#include "ide/language/gui/SourceBrowserWindow.h"
#include "ide/shell/BuildController.h"
#include "ide/shell/BuildLog.h"
#include "ide/shell/KestBuilder.h"
#include "ide/shell/KestWindow.h"
#include "ide/windows/ReferencesWindow.h"
#include "project/build/Bookmark.h"
#include "project/model/ProjectSystem.h"
#include "project/model/StandardProjectSystem.h"

#include <utility>


KestWindowLanguageHost::KestWindowLanguageHost(KestWindow *window, ProjectSystem *projects)
    : QObject(window), m_window(window), m_projects(projects)
{
    setObjectName(QLatin1String(hostObjectName));
    connect(window, &KestWindow::solutionOpened, this, &KestWindowLanguageHost::startClangService);
    connect(window, &KestWindow::solutionClosed, this, &KestWindowLanguageHost::stopClangService);
    connect(window, &KestWindow::buildFinished, this, &KestWindowLanguageHost::refreshDiagnosticMarks);
    // A solution loaded before the host came needs the service as well.
    if (m_projects && m_projects->hasSolution())
        startClangService();
}

KestWindowLanguageHost::~KestWindowLanguageHost()
{
    stopClangService();
}

QString KestWindowLanguageHost::configuration() const
{
    return m_window ? m_window->activeBuildConfiguration() : QString();
}

ProjectElement *KestWindowLanguageHost::elementOf(const FilePath &file) const
{
    ProjectSystem *system = m_projects;
    if (!m_window || !system || !system->hasSolution() || file.isEmpty())
        return nullptr;
    ProjectElement *element = system->findElement(system->root(), file, configuration());
    return system->isFile(element) ? element : nullptr;
}

QStringList KestWindowLanguageHost::compilerArguments(const FilePath &file)
{
    ProjectElement *element = elementOf(file);
    if (!element)
        return {};
    ProjectSystem *system = m_projects;
    const QString active = configuration();
    if (const PropertyClass *inhibit = system->findPropertyClass(QStringLiteral("project_inhibit_indexing")))
        if (system->propertyValue(element, inhibit, active) == QLatin1String("Yes"))
            return {};
    QStringList arguments;
    system->addCompilerArguments(element, active, arguments);
    arguments << QStringLiteral("-working-directory=") + system->elementBaseDirectory(system->projectOf(element))
              << file.path();
    return arguments;
}

QStringList KestWindowLanguageHost::indexableSourceFiles()
{
    auto *system = dynamic_cast<StandardProjectSystem *>(m_projects.data());
    ProjectElement *project = m_window ? m_window->activeProjectElement() : nullptr;
    if (!system || !project)
        return {};
    const QString active = configuration();
    QStringList files;
    for (ProjectElement *file : system->indexableSourceFiles(project, active))
        files.append(system->elementAbsFilePath(file, active));
    return files;
}

bool KestWindowLanguageHost::canCheckSyntax(const FilePath &file)
{
    ProjectElement *element = elementOf(file);
    return element && m_projects->canCheckSyntax(element, configuration());
}

void KestWindowLanguageHost::checkSyntax(const FilePath &file)
{
    ProjectElement *element = elementOf(file);
    ProjectSystem *system = m_projects;
    if (!element || !system->canCheckSyntax(element, configuration()))
        return;
    // The check is one build step of the flavour's, run into the build log as builds are.
    m_window->buildController().createBuilders();
    m_window->clearAndShowBuildLog();
    KestBuilder *builder = m_window->buildController().builder(0);
    if (!builder)
        return;
    builder->reset();
    system->syntaxCheckCommand(element, configuration(), builder);
    refreshDiagnosticMarks();
}

QString KestWindowLanguageHost::findIncludeFile(const QString &baseDirectory, const QString &name,
                                                const FilePath &file, bool *available)
{
    auto *system = dynamic_cast<StandardProjectSystem *>(m_projects.data());
    ProjectElement *element = system ? elementOf(file) : nullptr;
    if (available)
        *available = element != nullptr;
    if (!element)
        return QString();
    return system->resolveIncludeFile(baseDirectory, name, element, configuration());
}

QList<Bookmark> KestWindowLanguageHost::errorList()
{
    QList<Bookmark> diagnostics;
    // The log's results hold its plain messages too; the list is its notes, warnings and errors.
    if (BuildLog *log = m_window ? m_window->buildController().buildLog() : nullptr)
        for (int i = 0; i < log->resultCount(); ++i)
            if (log->result(i).kind >= Bookmark::Note && log->result(i).kind <= Bookmark::Fatal)
                diagnostics.append(log->result(i));
    return diagnostics;
}

QList<CodeTemplate> KestWindowLanguageHost::codeTemplates()
{
    QList<CodeTemplate> templates;
    if (GUIBuilder *builder = guiBuilder())
        for (const TemplateItem &item : builder->templates())
            templates.append({item.key, item.name, item.text});
    return templates;
}

void KestWindowLanguageHost::goToLocation(const Bookmark &where)
{
    if (m_window)
        m_window->goToBookmarkWithSnapback(where, QString());
}

void KestWindowLanguageHost::locateBookmark(const Bookmark &diagnostic)
{
    if (m_window)
        m_window->locateBookmark(diagnostic);
}

KestLanguageHost::SourceBrowserState KestWindowLanguageHost::sourceBrowserState()
{
    if (m_navigator && m_navigator->isReady())
        return Parsed;
    return m_window && m_window->sessionController().sourceBrowserParsing() ? Parsing : NoIndex;
}

bool KestWindowLanguageHost::serviceAvailable()
{
    return m_service && m_projects && m_projects->hasSolution();
}

void KestWindowLanguageHost::setSourceNavigator(SourceBrowserWindow *navigator)
{
    m_navigator = navigator;
}

bool KestWindowLanguageHost::goToSymbol(const QString &usr, const QString &name)
{
    if (!m_navigator || !m_navigator->isReady())
        return false;
    SBLocation place = m_navigator->locationByUSR(usr);
    if (place.line < 0)
        place = m_navigator->locationByName(name);
    if (place.line < 0)
        return false;
    m_navigator->goToCursor(place, QStringLiteral("Definition"));
    return true;
}

void KestWindowLanguageHost::showSourceBrowser()
{
    if (m_navigator && m_window)
        m_window->showWindow(m_navigator);
}

void KestWindowLanguageHost::findReferences(KestCodeEdit *editor)
{
    if (m_references)
        m_references->findReferencesAtCursor(editor);
}

void KestWindowLanguageHost::setReferencesWindow(ReferencesWindow *window)
{
    m_references = window;
}

void KestWindowLanguageHost::startClangService()
{
    if (clangService())
        return;
    m_service = createClangInterface();
    setClangService(m_service);
}

void KestWindowLanguageHost::stopClangService()
{
    if (!m_service)
        return;
    // The completion keeps its unit between requests; it goes with the service that issued it.
    CompletionRequest::disposeUnit(m_service);
    if (clangService() == m_service)
        setClangService(nullptr);
    ClangInterface *service = std::exchange(m_service, nullptr);
    // The navigator's records and rows came from this service, and a close or a quit while it
    // indexes comes through one of its calls: the index stops, and the service outlives that call.
    if (m_navigator)
        m_navigator->retireService(service);
    else
        delete service;
}

void KestWindowLanguageHost::refreshDiagnosticMarks()
{
    if (!m_window)
        return;
    emit diagnosticsRefreshed();
    for (CodeEdit *editor : m_window->editorController().codeEditors())
        if (auto *ide = dynamic_cast<KestCodeEdit *>(editor))
            ide->refreshDiagnosticMarks();
}
