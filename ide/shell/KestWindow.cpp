// Construction and teardown of the main window. The constructor builds, in a fixed order,
// everything the rest of the IDE reaches through the window; it shows nothing and makes no dock
// window. The destructor first makes the window inert, since releasing children sends events
// the window's filter would otherwise handle with half-released state.

#include "ide/shell/KestWindow.h"

#include "core/CheckedFile.h"
#include "core/ProductIdentity.h"
#include "ide/commands/Actions.h"
#include "ide/commands/DropdownAction.h"
#include "ide/shell/BuildController.h"
#include "ide/shell/DebugEditorAnswers.h"
#include "ide/shell/EditorController.h"
#include "ide/shell/SessionController.h"
#include "ide/shell/KestWindowHosts.h"
#include "ide/shell/ShellFileTypes.h"
#include "ide/language/colouring/ScannerRegistry.h"
#include "ide/shell/SourceSearch.h"
#include "project/model/ProjectSystem.h"
#include "ide/commands/GUIBuilder.h"
#include "ide/commands/KestAction.h"
#include "ide/commands/KestComboAction.h"
#include "ide/commands/ProxyAction.h"
#include "ide/commands/icons/CommandIcons.h"
#include "ide/downloads/HistoryManager.h"
#include "ide/search/gui/FindDialog.h"
#include "ide/editor/CodeEdit.h"
#include "ide/shell/FileDialog.h"
#include "ide/shell/FileFilterRegistry.h"
#include "ide/shell/ProjectExplorer.h"
#include "ide/shell/WindowGroup.h"
#include "kit/KestLabel.h"
#include "kit/KestLineEdit.h"
#include "kit/KestListBox.h"
#include "kit/KestMessageBox.h"
#include "kit/KestPopupMenu.h"
#include "kit/KestStatusBar.h"
#include "kit/KestToolButton.h"
#include "kit/WidgetStrip.h"
#include "properties/EnvironmentSettings.h"
#include "properties/MacroSystem.h"
#include "properties/PropertyClass.h"
#include "properties/EnvironmentPropertyValue.h"
#include "properties/PropertyValue.h"
#include "project/build/BuildScript.h"
#include "script/host/ScriptRunner.h"

#include <QApplication>
#include <QFontMetrics>
#include <QTimer>
#include <QToolButton>

namespace {

// process-wide: the one main window, which kestWindow(), the accessors below and the command
// proxies answer from while it lives; the code the window serves reaches it from anywhere.
KestWindow *g_window = nullptr;

struct HistorySpec {
    const char *key;
    int mode;
};
// In the order of History.
constexpr HistorySpec historySpecs[] = {
    {"Environment/File History", 0},
    {"Environment/Project History", 0},
    {"Environment/Browser/History", 1},
    {"Environment/Browser/Favorites", 1},
    {"Environment/Browser/Favorites Auto Added", 1},
    {nullptr, 1},
    {"Environment/Task History", 1},
    {"Environment/RSS History", 1},
    {nullptr, 1},
};
static_assert(std::size(historySpecs) == static_cast<size_t>(History::Count));

// The file helpers' two questions (replace a file, make a directory) both as warnings over the
// caller's widget.
int fileWriteQuestion(QWidget *parent, const QString &caption, const QString &heading, const QString &text, int b0,
                      int b1, int b2)
{
    return KestMessageBox::ask(KestMessageBox::Warning, parent, caption, heading, text, b0, b1, b2);
}

KestPopupMenu *makeRegisteredMenu(QWidget *parent, const char *name)
{
    auto *menu = new KestPopupMenu(parent, QLatin1String(name));
    GUIBuilder::registerObject(menu);
    return menu;
}

} // namespace

KestWindow *kestWindow()
{
    return g_window;
}

HistoryManager *history(History which)
{
    return g_window ? g_window->furniture().published.histories[static_cast<int>(which)] : nullptr;
}

QString historySettingsKey(History which)
{
    const char *key = historySpecs[static_cast<int>(which)].key;
    return key ? QLatin1String(key) : QString();
}

int historyMode(History which)
{
    return historySpecs[static_cast<int>(which)].mode;
}

const std::array<KestAction *, WindowActionCount> &windowActions()
{
    static const std::array<KestAction *, WindowActionCount> none{};
    return g_window ? g_window->furniture().published.windowActions : none;
}

KestAction *windowNoOpenEditorsAction()
{
    return g_window ? g_window->furniture().published.noOpenEditors : nullptr;
}

FluentRibbon *mainRibbon()
{
    return g_window ? g_window->furniture().published.ribbon : nullptr;
}

void KestWindow::setDialogs(std::unique_ptr<ShellDialogs> dialogs)
{
    dialogSet = dialogs ? std::move(dialogs) : std::make_unique<ShellDialogs>();
}

bool DeferredFocusEvent::deliver() const
{
    if (!m_widget)
        return false;
    m_widget->setFocus(Qt::OtherFocusReason);
    return true;
}

KestWindow::KestWindow() : QMainWindow(nullptr, Qt::Window), ESClass(QStringLiteral("Kest"))
{
    // Steps 1 to 3: the bases and members are made; from here on the window is the main window.
    setObjectName(QStringLiteral("Main Window"));
    furnitureParts = std::make_unique<WindowFurniture>();
    eventState.normalGeometry = QRect();
    eventState.perspective = QStringLiteral("Standard");
    // The one place the process-wide project system and settings are looked up; the controllers
    // are given the context.
    shellContext.projects = [] { return projectSystem(); };
    shellContext.settings = [] { return environmentSettings(); };
    shellContext.macros = [] { return macroSystem(); };
    editorControl = std::make_unique<EditorController>(KestWindowHosts::editorHost(*this), shellContext);
    sessionControl = std::make_unique<SessionController>(KestWindowHosts::sessionHost(*this), shellContext);
    buildControl = std::make_unique<BuildController>(KestWindowHosts::buildHost(*this), shellContext);
    dialogSet = std::make_unique<ShellDialogs>();
    debugControl = std::make_unique<DebugController>(KestWindowHosts::debugHost(*this), *this, shellContext);
    navigationControl = std::make_unique<NavigationController>(KestWindowHosts::navigationHost(*this), *this);
    linksControl = std::make_unique<LinksController>(KestWindowHosts::linksHost(*this), shellContext);
    statusControl = std::make_unique<StatusController>(KestWindowHosts::statusHost(*this), shellContext);
    g_window = this;
    // The help pages' and the logs' find command: the text views' dialog, on the IDE's find options.
    setFindDialogFactory([](FindInterface *view, QWidget *parent) -> QDialog * {
        return new FindDialog(view, environmentSettings(), parent);
    });
    ProxyAction::setContextWindowProvider([]() -> QObject * { return contextWindow(); });
    ProxyAction::setActiveEditProvider([]() -> QObject * {
        return g_window ? g_window->activeDocument() : nullptr;
    });

    // Step 4.
    warningBoxHook = fileWriteQuestion;
    criticalBoxHook = fileWriteQuestion;

    // Step 5.
    QApplication::setStartDragDistance(30);

    // Step 6.
    furnitureParts->createHistories(this);

    // Step 7: restarted as a short single shot by the event filter, never here.
    furnitureParts->updateTimer = new QTimer(this);
    furnitureParts->updateTimer->setObjectName(QStringLiteral("smart-kest-update-timer"));
    furnitureParts->updateTimer->setSingleShot(true);
    connect(furnitureParts->updateTimer, &QTimer::timeout, this, qOverload<>(&KestWindow::updateGUI));

    // Step 8; tool bars are held to the top dock area as they are added (buildUserInterface).
    setAcceptDrops(true);

    // Step 9.
    new Actions(this);

    // Step 10.
    furnitureParts->createWindowActions(*this);

    // Step 11.
    auto *hardTab = new KestAction(QStringLiteral("Insert Hard Tab"), QStringLiteral("Insert Hard &Tab"),
                                   QKeySequence(QKeyCombination(Qt::CTRL, Qt::Key_Q), QKeyCombination(Qt::Key_Tab)), this,
                                   QStringLiteral("EditInsertHardTab"));
    hardTab->setStatusTip(QStringLiteral("Insert a hard tab at the cursor position."));
    auto *hardTabProxy = new ProxyAction(this, SLOT(insertHardTab()));
    connect(hardTab, &KestAction::activated, hardTabProxy, &ProxyAction::activated);

    // Step 12.
    linksControl->updateBrowserCommands();

    // Steps 13 to 15.
    registerStandardFileTypes(fileTypes, this, furnitureParts->ownedFileTypes);
    ScannerRegistry::global().registerStandardScanners(false);
    furnitureParts->tools.createBuiltinTools(*this);

    // Step 16.
    furnitureParts->createDockSites(*this);

    // Step 17.
    openWithMenu = makeRegisteredMenu(this, "OpenWithMenu");
    connect(openWithMenu, &QMenu::aboutToShow, this, &KestWindow::openWithMenuAboutToShow);
    furnitureParts->createPopupMenus(*this);
    furnitureParts->toolbarMenu = makeRegisteredMenu(this, "ToolbarMenu");
    connect(furnitureParts->toolbarMenu, &QMenu::aboutToShow, this, &KestWindow::toolbarMenuAboutToShow);

    // Step 18.
    furnitureParts->statusBarWidget = new KestStatusBar(this, QStringLiteral("KestStatusBar"));
    setStatusBar(furnitureParts->statusBarWidget);
    connect(furnitureParts->statusBarWidget, &KestStatusBar::contextMenuRequested, this, &KestWindow::showStatusBarMenu);
    furnitureParts->toggleRibbonButton = new KestToolButton(nullptr, QStringLiteral("ToggleRibbonButton"));
    furnitureParts->toggleRibbonButton->setAutoRaise(true);
    furnitureParts->toggleRibbonButton->setIcon(commandIconSet(QStringLiteral("structure-view")));
    GUIBuilder::registerObject(furnitureParts->toggleRibbonButton);
    connect(furnitureParts->toggleRibbonButton, &QToolButton::clicked, this, &KestWindow::toggleRibbon);

    // Steps 19 and 20.
    furnitureParts->createDropdowns(*this);
    auto undoRedo = [this](const char *name, const char *text, const char *icon, const char *slot) {
        auto *button = new QToolButton(this);
        button->setObjectName(QLatin1String(name));
        button->setPopupMode(QToolButton::MenuButtonPopup);
        button->setAutoRaise(true);
        button->setText(QLatin1String(text));
        button->setToolTip(QLatin1String(text));
        button->setIcon(commandIconSet(QLatin1String(icon)));
        button->hide();
        auto *proxy = new ProxyAction(this, slot);
        connect(button, &QToolButton::clicked, proxy, &ProxyAction::activated);
        GUIBuilder::registerObject(button);
        return button;
    };
    undoButton = undoRedo("EditUndoMultiple", "Undo", "undo", SLOT(undo()));
    redoButton = undoRedo("EditRedoMultiple", "Redo", "redo", SLOT(redo()));
    undoButton->setMenu(furnitureParts->undoMenu);
    redoButton->setMenu(furnitureParts->redoMenu);
    furnitureParts->activeProjectMenu = makeRegisteredMenu(this, "ActiveProjectMenu");
    connect(furnitureParts->activeProjectMenu, &QMenu::aboutToShow, this, &KestWindow::activeProjectMenuAboutToShow);
    furnitureParts->buildConfigurationMenu = makeRegisteredMenu(this, "BuildConfigurationMenu");
    connect(furnitureParts->buildConfigurationMenu, &QMenu::aboutToShow, this, &KestWindow::activeConfigurationMenuAboutToShow);
    furnitureParts->activePerspectiveMenu = makeRegisteredMenu(this, "ActivePerspectiveMenu");
    connect(furnitureParts->activePerspectiveMenu, &QMenu::aboutToShow, this, &KestWindow::activePerspectiveMenuAboutToShow);

    createSelectors();

    // Step 22.
    furnitureParts->callFrameAction = new KestComboAction(this, QStringLiteral("DebugCallFrame"));
    furnitureParts->callFrameAction->setIcon(commandIconSet(QStringLiteral("frame-up")));
    furnitureParts->callFrameAction->setToolTip(QStringLiteral("Select Active Call Frame"));
    connect(furnitureParts->callFrameAction, &KestComboAction::activated, this, &KestWindow::callFrameSelected);

    // Step 23.
    if (Actions *actions = Actions::instance()) {
        for (KestAction *command :
             {actions->JavaScriptStopScript, actions->EditUndo, actions->EditRedo, actions->EditUndoAll,
              actions->EditRedoAll})
            if (command)
                command->setEnabled(false);
    }
    undoButton->setEnabled(false);
    redoButton->setEnabled(false);

    createStatusFields();

    // Step 25.
    connect(this, &KestWindow::message, this, &KestWindow::showMessage);
    // Another project or solution has another executable.
    connect(this, &KestWindow::solutionOpened, this, [this] { dropActiveExecutableInterface(); });
    connect(this, &KestWindow::activeProjectSwitched, this, [this] { dropActiveExecutableInterface(); });

    // Step 26.
    fileDialog = new FileDialog(this);
    furnitureParts->periodicTimer = startTimer(333);

    // Step 27: "Name|c;h" gives "*.c;*.h"; the first entry is the default.
    const QStringList filterTable = FileFilterRegistry::instance().filters();
    for (int i = 0; i < filterTable.size(); ++i) {
        const QString &entry = filterTable.at(i);
        const int bar = entry.indexOf(QLatin1Char('|'));
        const QString name = bar < 0 ? entry : entry.left(bar);
        const QString extensions = bar < 0 ? QString() : entry.mid(bar + 1);
        addFileFilter(filterPatterns(extensions), name, i == 0);
    }

    // Step 28: the find-in-files dialog comes with the search windows. The recording commands
    // start from no recording.
    stopKeystrokeRecording();
    if (Actions *actions = Actions::instance()) {
        const std::pair<KestAction *, bool> macroStates[] = {
            {actions->MacroStartRecording, true},  {actions->MacroPauseRecording, false},
            {actions->MacroStopRecording, false},  {actions->MacroPlayRecording, true},
            {actions->MacroCancelRecording, false},
        };
        for (const auto &[command, enabled] : macroStates)
            if (command)
                command->setEnabled(enabled);
    }

    // Step 29.
    settingChanged(QStringLiteral("Environment/Browser/Text Size"));
    linksControl->updateBrowserCommands();
    if (EnvironmentSettings *settings = environmentSettings())
        if (PropertyValue *depth = settings->findSetting(QStringLiteral("Text Editor/Backup File Depth")))
            CodeEdit::setBackupDepth(depth->toInt());
    eventState.locateTarget = nullptr;

    // Step 30; the debugger's class comes with the debugger's script layer.
    furnitureParts->scriptClasses.create(this, makeBuildScriptHost());

    // Input and focus anywhere in the application pass the window's filter.
    qApp->installEventFilter(this);
}

KestWindow::~KestWindow()
{
    eventState.destroying = true;
    // The editors outlive the window in tests and must not call into it.
    CodeEdit::setToolLog(nullptr);
    CodeEdit::setToolDirectory(nullptr);
    CodeEdit::setClipboardRing(nullptr);
    // Members go in the reverse of their declaration order; the tools themselves are children.
    furnitureParts->tools = WindowTools();
    editorControl->forgetEditors();
    debugControl->searchPaths().paths.clear();
    debugControl->searchPaths().files.clear();
    linksControl->pageHistory() = LinksController::PageHistory();
    sessionControl->clearPendingSettings();
    // Widgets without a parent that the builder may have placed elsewhere.
    delete furnitureParts->findLineEdit.data();
    delete furnitureParts->toggleRibbonButton.data();
    if (g_window == this) {
        GUIBuilder::setTemplateInserter({});
        g_window = nullptr;
        ProxyAction::setContextWindowProvider(nullptr);
        ProxyAction::setActiveEditProvider(nullptr);
    }
    if (warningBoxHook == fileWriteQuestion)
        warningBoxHook = nullptr;
    if (criticalBoxHook == fileWriteQuestion)
        criticalBoxHook = nullptr;
    // The child widgets are deleted by the base while `destroying` keeps the filter inert; the
    // file types are released last, after every editor that might still ask for one.
    const auto children = findChildren<QWidget *>(Qt::FindDirectChildrenOnly);
    for (QWidget *child : children)
        delete child;
    qApp->removeEventFilter(this);
    fileTypes = FileTypeRegistry(this);
    furnitureParts->ownedFileTypes.clear();
}

void KestWindow::createSelectors()
{
    // Step 21.
    struct Selector {
        const char *name;
        int width;
        int sizeLimit;
        const char *tip;
        const char *status;
        const char *registeredAs;
        KestComboBox **member;
    };
    const Selector selectors[] = {
        {"build-active-project-combo:flat", 150, 25, "Select Active Project", "Selects the active project.",
         "BuildActiveProjectComboBox", &furnitureParts->activeProjectCombo},
        {"build-configuration-combo:flat", 180, 0, "Select Active Configuration",
         "Selects the configuration used to build projects.", "BuildConfigurationComboBox",
         &furnitureParts->buildConfigurationCombo},
        {"active-perspective-combo::gradient", 0, 25, "Select Active Perspective", "Selects the active perspective.",
         "ActivePerspectiveComboBox", &activePerspectiveCombo},
    };
    for (const Selector &entry : selectors) {
        auto *combo = new KestComboBox(this, QLatin1String(entry.name));
        combo->setDuplicatesEnabled(false);
        combo->setInsertPolicy(QComboBox::NoInsert);
        combo->setFocusPolicy(Qt::NoFocus);
        combo->hide();
        auto *list = new KestListBox(1, nullptr, QString());
        combo->setModel(list->model());
        combo->setView(list);
        if (entry.width > 0)
            combo->setFixedWidth(entry.width);
        if (entry.sizeLimit > 0)
            combo->setMaxVisibleItems(entry.sizeLimit);
        combo->setToolTip(QLatin1String(entry.tip));
        combo->setStatusTip(QLatin1String(entry.status));
        GUIBuilder::registerObjectAs(combo, QLatin1String(entry.registeredAs));
        *entry.member = combo;
    }
    furnitureParts->buildConfigurationCombo->setEmptyText(QStringLiteral("No Configurations"));
    furnitureParts->buildConfigurationCombo->view()->setObjectName(QStringLiteral("build-configuration-combo-list-box"));
    insertStringListWithPixmap(activePerspectiveCombo, commandIcon(QStringLiteral("preview-view")),
                               perspectiveNames(), -1);

    auto *searchCombo = new KestComboBox(true, nullptr, QStringLiteral("SearchKestLineEdit:flat"));
    searchCombo->setMinimumWidth(220);
    connect(searchCombo, &QComboBox::textActivated, this, &KestWindow::searchKest);
    GUIBuilder::registerObjectAs(searchCombo, QStringLiteral("SearchKest"));
    linksControl->setSearchBox(searchCombo);
}

void KestWindow::createStatusFields()
{
    // Step 24.
    const QFontMetrics metrics(font());
    auto addField = [this](QWidget *field) { furnitureParts->statusBarWidget->addPermanentWidget(field, 0); };

    furnitureParts->stateField = new TextIconLabel(furnitureParts->statusBarWidget, QStringLiteral("StateField"));
    furnitureParts->stateField->setAlignment(Qt::AlignLeft | Qt::AlignVCenter);
    furnitureParts->stateField->setPixmap(0, commandIcon(QStringLiteral("go")));
    addField(furnitureParts->stateField);

    // The flavour's target connection shows and hides it, found by its name.
    auto *targetField = new TextIconLabel(furnitureParts->statusBarWidget, QStringLiteral("TargetField"));
    targetField->setAlignment(Qt::AlignLeft | Qt::AlignVCenter);
    targetField->setPixmap(0, commandIcon(QStringLiteral("attach")));
    addField(targetField);
    targetField->hide();

    furnitureParts->buildCountsField = new TextIconLabel(furnitureParts->statusBarWidget, QStringLiteral("BuildCountsField"));
    furnitureParts->buildCountsField->setAlignment(Qt::AlignLeft | Qt::AlignVCenter);
    addField(furnitureParts->buildCountsField);
    setBuildErrorCounts(0, 0, 0);

    insertModeField = new QLabel(QStringLiteral("INS"), furnitureParts->statusBarWidget);
    insertModeField->setObjectName(QStringLiteral("InsertModeField"));
    insertModeField->setAlignment(Qt::AlignCenter);
    insertModeField->setFixedWidth(metrics.horizontalAdvance(QStringLiteral(" OVR ")));
    addField(insertModeField);

    furnitureParts->readOnlyField = new QLabel(QString(), furnitureParts->statusBarWidget);
    furnitureParts->readOnlyField->setObjectName(QStringLiteral("ReadOnlyField"));
    furnitureParts->readOnlyField->setAlignment(Qt::AlignCenter);
    furnitureParts->readOnlyField->setFixedWidth(metrics.horizontalAdvance(QStringLiteral(" R+W ")));
    addField(furnitureParts->readOnlyField);

    furnitureParts->positionField = new TextIconLabel(furnitureParts->statusBarWidget, QStringLiteral("PositionField"));
    furnitureParts->positionField->setFixedWidth(17 * metrics.horizontalAdvance(QLatin1Char('0')));
    addField(furnitureParts->positionField);

    furnitureParts->clockField = new QLabel(QStringLiteral("00:00"), furnitureParts->statusBarWidget);
    furnitureParts->clockField->setObjectName(QStringLiteral("ClockField"));
    furnitureParts->clockField->setAlignment(Qt::AlignCenter);
    furnitureParts->clockField->setFixedWidth(6 * metrics.horizontalAdvance(QLatin1Char('0')));
    addField(furnitureParts->clockField);

    const bool shown = environmentSettingFlag(EnvironmentSettings::StatusBar, true);
    if (Actions *actions = Actions::instance())
        if (actions->ToggleStatusBar)
            actions->ToggleStatusBar->setOn(shown);
    furnitureParts->statusBarWidget->setVisible(shown);
}

void KestWindow::installScriptClasses(ESContext *context)
{
    if (!context)
        return;
    installScriptObject(context);
    furnitureParts->scriptClasses.install(context);
}

void KestWindow::registerFileType(const QString &extension, FileType *type)
{
    fileTypes.add(extension, type);
}

void KestWindow::abstractOperation(const char *name)
{
    qWarning("KestWindow::%s: the window's flavour supplies no such operation", name);
    Q_ASSERT_X(false, name, "abstract operation of KestWindow called before the flavour exists");
}

// --- Properties ---------------------------------------------------------------------------------

QString KestWindow::buildConfiguration() const
{
    return furnitureParts->buildConfigurationCombo ? furnitureParts->buildConfigurationCombo->currentText() : buildControl->selection().configuration;
}

QString KestWindow::activeProject() const
{
    return furnitureParts->activeProjectCombo ? furnitureParts->activeProjectCombo->currentText() : buildControl->selection().project;
}

QString KestWindow::fileDialogInitialDirectory() const
{
    return fileDialog ? fileDialog->initialDirectory() : QString();
}

void KestWindow::setFileDialogInitialDirectory(const QString &directory)
{
    if (fileDialog)
        fileDialog->setInitialDirectory(directory);
}

QString KestWindow::fileDialogDefaultFilter() const
{
    return fileDialog ? fileDialog->defaultFilter() : QString();
}

// --- Seams for the docking framework and the kit ----------------------------------------------

QWidgetList KestWindow::openWindows() const
{
    QWidgetList windows;
    for (Edit *editor : editorControl->openEditors())
        if (auto *widget = dynamic_cast<QWidget *>(editor))
            windows.append(widget);
    return windows;
}

QWidget *KestWindow::activeDocument() const
{
    if (QWidget *context = contextWindow(); context && dynamic_cast<Edit *>(context))
        return context;
    for (QWidget *widget = QApplication::focusWidget(); widget; widget = widget->parentWidget())
        if (dynamic_cast<Edit *>(widget))
            return widget;
    return furnitureParts->sites.editLeftGroup ? furnitureParts->sites.editLeftGroup->currentWidget() : nullptr;
}

QStringList KestWindow::perspectiveNames() const
{
    QStringList names = {QStringLiteral("Welcome"), QStringLiteral("Standard"), QStringLiteral("Debug"),
                         QStringLiteral("Properties")};
    // An internal setting: findSetting does not see it.
    if (EnvironmentSettings *settings = environmentSettings())
        if (PropertyValue *extra = settings->setting(EnvironmentSettings::Perspectives))
            for (const QString &name : extra->toStringList(false))
                if (!names.contains(name))
                    names.append(name);
    return names;
}

void KestWindow::setCurrentPerspective(const QString &name)
{
    eventState.perspective = name;
}

bool KestWindow::openTextFile(const QString &path, QWidget *group)
{
    return openTextFile(FilePath(path), 0, QString(), QPixmap(), qobject_cast<WindowGroup *>(group)) != nullptr;
}

// --- Events -------------------------------------------------------------------------------------

// The toolkit has no layout hook of the main window's own: the window's layout is completed
// when it is shown, once the command wiring has made the navigation strip.
void KestWindow::showEvent(QShowEvent *event)
{
    if (const DockSites &sites = furnitureParts->sites;
        sites.navigationStrip && sites.navigationStrip->parentWidget() != sites.centralArea)
        setUpLayout();
    QMainWindow::showEvent(event);
}

void KestWindow::changeEvent(QEvent *event)
{
    QMainWindow::changeEvent(event);
    if (event->type() == QEvent::ActivationChange && !eventState.destroying)
        windowActivationChange(isActiveWindow());
}
