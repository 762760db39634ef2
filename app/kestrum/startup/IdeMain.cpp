#include "ide/help/gui/FontDialog.h"
#include "ide/help/gui/TextLogWidget.h"
#include "app/kestrum/startup/IdeMain.h"

#include "core/ApplicationPaths.h"
#include "core/Banner.h"
#include "core/CheckedFile.h"
#include "core/FilePath.h"
#include "core/HException.h"
#include "core/KestCancelException.h"
#include "core/ProductIdentity.h"
#include "core/Settings.h"
#include "core/PunctuationProvider.h"
#include "core/QTxProcess.h"
#include "ide/commands/Actions.h"
#include "ide/commands/GUIBuilder.h"
#include "ide/help/docgen/DocGenServices.h"
#include "ide/editor/CodeEdit.h"
#include "ide/downloads/HistoryManager.h"
#include "ide/editor/CodeEditRecovery.h"
#include "app/kestrum/startup/KestWindowLanguageHost.h"
#include "ide/language/ClangInterface.h"
#include "ide/language/colouring/ScannerRegistry.h"
#include "app/kestrum/startup/DockWindows.h"
#include "app/kestrum/startup/SourceControlStartup.h"
#include "app/kestrum/startup/HistoryMenus.h"
#include "app/kestrum/startup/IdeDialogs.h"
#include "app/kestrum/startup/UpdateIcons.h"
#include "ide/downloads/DownloadList.h"
#include "ide/language/gui/SourceBrowserWindow.h"
#include "ide/shell/BuildController.h"
#include "target/gui/MSP430KestrumWindow.h"
#include "project/flavours/host/CLBuildSystem.h"
#include "project/flavours/host/GCCProjectSystem.h"
#include "project/gui/host/GCCKestrumWindow.h"
#include "project/gui/host/W32KestrumWindow.h"
#include "ide/packages/PackageSystem.h"
#include "ide/shell/KestWindowPackageHost.h"
#include "ide/explorer/ProjectWindow.h"
#include "ide/scc/SourceCodeControlSystem.h"
#include "ide/scc/SourceControl.h"
#include "ide/scc/gui/SourceCodeControlExplorer.h"
#include "ide/scc/gui/PendingChangesWindow.h"
#include "ide/services/RunServices.h"
#include "ide/shell/AboutDialog.h"
#include "ide/shell/BuildLog.h"
#include "ide/downloads/Downloader.h"
#include "ide/shell/CrashDumps.h"
#include "ide/shell/CrashHandler.h"
#include "ide/shell/HUD.h"
#include "ide/shell/KestApplication.h"
#include "ide/shell/KestIconFactory.h"
#include "ide/shell/KestrumArgParse.h"
#include "ide/shell/LastExtension.h"
#include "ide/shell/Splash.h"
#include "ide/shell/WindowGroup.h"
#include "ide/shell/SessionController.h"
#include "kit/ApplicationStyle.h"
#include "kit/InstallationLauncher.h"
#include "kit/KestMessageBox.h"
#include "kit/KestStyle.h"
#include "kit/KitTestHook.h"
#include "project/model/ProjectSystem.h"
#include "project/solution/ProjectTemplates.h"
#include "properties/EnvironmentPropertyValue.h"
#include "properties/EnvironmentSettings.h"
#include "properties/MacroSystem.h"
#include "properties/PropertyValue.h"
#include "target/KestrumEnvironmentSettings.h"
#include "target/MSP430ProjectSystem.h"

#include <QFileInfo>
#include <QFontDatabase>
#include <QMessageBox>
#include <QPointer>
#include <QTimer>
#include <QUrl>

#include <cstdio>
#include <cstring>
#include <memory>

namespace {

// The file helpers' questions (replace a file, make a directory) asked in the kit's boxes; the
// button codes are the same numbers.
int kitWarningBox(QWidget *parent, const QString &caption, const QString &heading, const QString &text, int b0,
                  int b1, int b2)
{
    return KestMessageBox::ask(KestMessageBox::Warning, parent ? parent : QApplication::activeWindow(), caption,
                               heading, text, b0, b1, b2);
}

int kitCriticalBox(QWidget *parent, const QString &caption, const QString &heading, const QString &text, int b0,
                   int b1, int b2)
{
    return KestMessageBox::ask(KestMessageBox::Critical, parent ? parent : QApplication::activeWindow(), caption,
                               heading, text, b0, b1, b2);
}

// Boxes shown before or after the main window exists also go to standard error: whoever
// started the program from a shell or a script sees why it ended.
void reportOnConsole(const QString &text)
{
    std::fprintf(stderr, "%s\n", text.trimmed().toLocal8Bit().constData());
    std::fflush(stderr);
}

PropertyValue *findSetting(const char *key)
{
    EnvironmentSettings *settings = environmentSettings();
    return settings ? settings->findSetting(QString::fromLatin1(key)) : nullptr;
}

QString settingText(const char *key)
{
    PropertyValue *value = findSetting(key);
    return value ? value->value() : QString();
}

bool settingFlag(const char *key)
{
    const QString text = settingText(key);
    return text == QLatin1String("Yes") || text == QLatin1String("1") || text == QLatin1String("true");
}

void showSplashMessage(const char *text)
{
    if (Splash *splash = Splash::current())
        splash->setMessage(QString::fromLatin1(text));
}

QFont defaultProportionalFont(int pointSize)
{
    const QStringList families = QFontDatabase::families();
    if (families.contains(QStringLiteral("Segoe UI")))
        return QFont(QStringLiteral("Segoe UI"), pointSize);
    if (families.contains(QStringLiteral("Application")))
        return QFont(QStringLiteral("Application"), 10);
    if (families.contains(QStringLiteral("Sans")))
        return QFont(QStringLiteral("Sans"), 9);
    if (families.contains(QStringLiteral("Sans Serif")))
        return QFont(QStringLiteral("Sans Serif"), 9);
    return QApplication::font();
}

// An empty font setting takes the default font.
void defaultFontSetting(const char *key, const QFont &font)
{
    if (PropertyValue *value = findSetting(key); value && value->value().isEmpty())
        environmentSettings()->writeSetting(QString::fromLatin1(key), font.toString());
}

int commandLineError(const QString &text)
{
    reportOnConsole(text);
    QMessageBox box(QMessageBox::Critical, QStringLiteral("Command Line Error"), text, QMessageBox::Ok);
    box.setObjectName(QStringLiteral("command-line-error"));
    box.setDefaultButton(QMessageBox::Ok);
    box.exec();
    return 1;
}

void unrecoverableFailure()
{
    const QString text = QStringLiteral("Internal error detected. ") + productName() + QStringLiteral(" must close.");
    reportOnConsole(QStringLiteral("kestrum: Unrecoverable failure: ") + text);
    KestMessageBox::ask(KestMessageBox::Critical, nullptr, productTitle(), QStringLiteral("Unrecoverable failure"),
                        text);
}

// A plain source file named on the command line opens in the left editor group.
bool openSourceFile(KestWindow &window, const QString &fileName)
{
    if (PropertyValue *depth = findSetting("Text Editor/Backup File Depth"))
        CodeEdit::setBackupDepth(depth->value().toInt());
    // Through the window's registry, so the close of the IDE asks about its changes.
    CodeEdit *editor = window.openTextFile(FilePath(fileName), 0);
    if (!editor)
        return false;
    editor->setLineNumberMode(2);
    return true;
}

// A history entry's location as a path: entries may hold "file:" addresses.
QString localPath(const QString &location)
{
    return location.startsWith(QLatin1String("file:")) ? QUrl(location).toLocalFile() : location;
}

// Runs the event loop until it ends normally; what the IDE throws is reported and the loop runs
// again, anything else ends the run as an unrecoverable failure.
int runEventLoop(KestApplication &app, KestWindow &window)
{
    for (;;) {
        try {
            const int result = QApplication::exec();
            app.rethrowPendingException();
            return result;
        } catch (...) {
            if (!reportEventException(std::current_exception(), &window))
                throw;
        }
    }
}

} // namespace

bool reportEventException(std::exception_ptr exception, KestWindow *window)
{
    try {
        std::rethrow_exception(exception);
    } catch (const HException &e) {
        if (window)
            window->displayError(QString::fromStdString(e.message()));
        else
            reportOnConsole(QString::fromStdString(e.message()));
        return true;
    } catch (const KestCancelException &) {
        return true;
    } catch (...) {
        return false;
    }
}

void applySettingOverrides(const KestrumArgParse &parser, EnvironmentSettings &settings)
{
    for (const auto &[key, value] : parser.settingOverrides)
        settings.writeSetting(key, value);
}

void applyDefines(const KestrumArgParse &parser, MacroSystem &macros)
{
    for (const auto &[name, value] : parser.defines)
        macros.setGlobalMacro(name, value);
}

std::unique_ptr<KestWindow> createFlavourWindow(const KestrumArgParse &parser,
                                                std::unique_ptr<StandardProjectSystem> &flavourProjects,
                                                ProjectSystem *&windowProjects, bool &withTargets)
{
    // Every solution the window opens reads its templated projects from this one list.
    const QString templates =
        projectTemplateFileList(parser.templatesFile, parser.hostFlavour, parser.gccFlavour, parser.clFlavour);
    const bool gcc = parser.gccFlavour && parser.hostFlavour;
    if (!gcc && !parser.clFlavour) {
        auto msp430 = std::make_unique<MSP430KestrumWindow>(templates);
        // The window registered the standard languages for its editors; the embedded flavour's
        // editors also colour SVF and STAPL files.
        ScannerRegistry::global().registerEmbeddedScanners();
        windowProjects = msp430->msp430ProjectSystem();
        // As in the host flavours, Platform names the window's project system as its projects'
        // Platform property does ("MSP430").
        defineSystemMacros(installationDirectory(), windowProjects->platformName());
        withTargets = !parser.hostFlavour;
        return msp430;
    }
    if (gcc)
        flavourProjects = std::make_unique<GCCProjectSystem>(templates, QStringLiteral(".exe"), QStringList{QString()},
                                                             QString(), QStringLiteral("$(GCCDIR)"), true, false);
    else
        flavourProjects = std::make_unique<CLBuildSystem>(templates);
    setProjectSystem(flavourProjects.get());
    const QString suffix = gcc ? GCCKestrumWindow::titleSuffix() : W32KestrumWindow::titleSuffix();
    if (!productTitle().endsWith(suffix))
        setProductTitle(productTitle() + suffix);
    std::unique_ptr<KestWindow> window;
    if (gcc)
        window = std::make_unique<GCCKestrumWindow>(*flavourProjects);
    else
        window = std::make_unique<W32KestrumWindow>(*flavourProjects);
    defineSystemMacros(installationDirectory(), flavourProjects->platformName());
    windowProjects = flavourProjects.get();
    withTargets = false;
    return window;
}

int ideMain(int argc, char **argv)
{
    // The run's shared objects belong to this run: those made here are provided to it, the rest
    // are made in it on first use, and all go when the run ends (after the application object).
    RunServices services;
    RunServices::install(&services);
    struct ServicesRelease {
        ~ServicesRelease() { RunServices::install(nullptr); }
    } servicesRelease;
    // Paths, macros and crash handling come before anything that could crash or read settings.
    MacroSystem macros;
    setMacroSystem(&macros);
    struct MacroRelease {
        ~MacroRelease() { setMacroSystem(nullptr); }
    } macroRelease;
    setApplicationPaths(argv[0], 1);
    for (int i = 1; i < argc; ++i)
        if (std::strcmp(argv[i], "-version") == 0) {
            // Printed before the toolkit starts, so it works without a display.
            std::printf("Kestrum %s\n", releaseText().c_str());
            writeBuildLine(stdout);
            return 0;
        }
    defineSystemMacros(installationDirectory());
    // The dump directory is fixed here, before -rootuserdir is read.
    if (argc < 2 || std::strcmp(argv[1], "-disable-crash-handler") != 0) {
        pruneCrashDumps();
        startCrashHandler(argc, argv);
    }
    sharedPunctuationProvider().setTypographic(1);
    // Every child process finds the suite's own programs first.
    const QByteArray path = qgetenv("PATH");
    qputenv("PATH", (installationDirectory() + QStringLiteral("/bin")).toLocal8Bit()
                        + (path.isEmpty() ? QByteArray() : ':' + path));

    KestApplication app(argc, argv);
    QApplication::setApplicationName(QStringLiteral("Kestrum"));
    QApplication::setOrganizationName(QStringLiteral("Drevik"));
    warningBoxHook = kitWarningBox;
    criticalBoxHook = kitCriticalBox;
    // The boxes before the main window are driven by the step file too.
    const bool earlySteps = qEnvironmentVariableIsSet("TARVEX_GUI_STEPS");

    KestrumArgParse parser;
    parser.parse(argc - 1, argv + 1, 0);
    app.startMessageLog();
    if (parser.errorCount() > 0) {
        if (earlySteps)
            startTestSteps(nullptr);
        return commandLineError(parser.errorText());
    }

    for (Qt::UIEffect effect : {Qt::UI_General, Qt::UI_AnimateMenu, Qt::UI_FadeMenu, Qt::UI_AnimateCombo,
                                Qt::UI_AnimateTooltip, Qt::UI_FadeTooltip})
        QApplication::setEffectEnabled(effect, false);

    GUIBuilder builder;
    if (!builder.load(installationDirectory() + QStringLiteral("/bin/kest.xml"))) {
        const QString message =
            QStringLiteral("'kest.xml' user interface configuration file can't be found or isn't valid XML.");
        reportOnConsole(QStringLiteral("kestrum: ") + message);
        if (earlySteps)
            startTestSteps(nullptr);
        KestMessageBox::ask(KestMessageBox::Critical, nullptr, productTitle(),
                            productName() + QStringLiteral(" configuration error"), message);
        return 1;
    }
    // "\menu" and "\choose" in documentation previews name commands by their menu path.
    setDocGenMenuPathLookup(actionMenuPath);
    parser.parse(argc - 1, argv + 1, 1);

    std::unique_ptr<EnvironmentSettings> settings;
    if (parser.hostFlavour)
        settings = std::make_unique<EnvironmentSettings>();
    else
        settings = std::make_unique<KestrumEnvironmentSettings>();
    settings->defineSettings();
    settings->setSaveEnabled(parser.saveSettings);
    applySettingOverrides(parser, *settings);
    const int pointSize = QApplication::font().pointSize();
    defaultFontSetting("Environment/Application Main Font", defaultProportionalFont(pointSize));
    defaultFontSetting("Environment/Application Monospace Font", defaultFixedFont(10));
    defaultFontSetting("Text Editor/Font", defaultFixedFont(pointSize));
    // Logs made from here on take the monospace font of the settings.
    if (PropertyValue *monospace = settings->findSetting(QStringLiteral("Environment/Application Monospace Font")))
        TextLogWidget::setFixedPitchFont(monospace->toFont(defaultFixedFont(10)));
    if (PropertyValue *global = settings->setting(EnvironmentSettings::MacrosGlobalMacros))
        macros.setGlobalMacrosText(global->toStringList(false));
    if (!parser.noClang && isClangSupported())
        setClangOptions(!parser.noIndex, macros.expandGlobalMacros(
                                             QStringLiteral("$(LIBCLANG:$(KestDir)/llvm/bin/libclang$(HostDLLExt))")));

    // Another installation may be the one to open the file; then this process ends here.
    if (parser.launcherEnabled && environmentSettingFlag(EnvironmentSettings::LauncherEnabled, true)
        && !parser.fileName.isEmpty() && QFileInfo(parser.fileName).isFile()
        && launchInstallationChooser(parser.fileName) != 0)
        return 0;

    // The run's source-control object (the mutex of every provider call, the "Version Control"
    // log, the receiver of Show Log), made before the host that registers with it and withdrawn
    // after the host has gone.
    SourceControl sourceControlObject;
    services.provide(&sourceControlObject);
    struct SourceControlRelease {
        RunServices &services;
        SourceControl &object;
        ~SourceControlRelease() { services.withdraw(&object); }
    } sourceControlRelease{services, sourceControlObject};
    SourceCodeControlSystem sourceControl;
    sourceControl.readProviderList();

    // One IDE per user, version and user directory takes the files of later starts.
    app.setInstanceScope(rootUserDirectory());
    if (app.isRunning()) {
        const bool permitted =
            parser.permitMultipleInstances || settingFlag("Environment/Permit Multiple Kest Instances");
        const bool solution = lastExtension(parser.fileName) == QLatin1String("kxp");
        if (!permitted || (!parser.fileName.isEmpty() && !solution)) {
            if (app.sendMessage(parser.fileName, 5000))
                return 0;
            // Nobody took it: rather a second window than a file silently dropped.
            reportOnConsole(QStringLiteral("kestrum: the running instance did not answer; starting another"));
        }
    } else {
        app.initialize();
    }
    app.watchDevices();

    // The icon factory wraps the application style, or the toolkit's own with -nostyle, and
    // gives large icons 24 by 24 pixels.
    auto *iconStyle = new KestIconStyle(parser.noStyle ? nullptr : createApplicationStyle(applicationSkin()));
    iconStyle->setLargeIconSize(QSize(24, 24));
    QApplication::setStyle(iconStyle);

    // A plain file named on the command line must exist before any window opens.
    const QString extension = lastExtension(parser.fileName);
    const bool plainFile = !parser.fileName.isEmpty() && extension != QLatin1String("kxp")
                           && extension != QLatin1String("kxq") && extension != QLatin1String("kxr");
    if (plainFile && (!QFileInfo::exists(parser.fileName) || QFileInfo(parser.fileName).isDir())) {
        const QString reason = QFileInfo(parser.fileName).isDir() ? QStringLiteral("it is a directory")
                                                                   : QStringLiteral("no such file");
        reportOnConsole(QStringLiteral("kestrum: cannot open %1: %2").arg(parser.fileName, reason));
        return 1;
    }

    int result = 0;
    // The host flavours' project system is start-up's, made before its window and gone after it.
    std::unique_ptr<StandardProjectSystem> flavourProjects;
    std::unique_ptr<KestWindow> window;
    try {
        QPointer<Splash> splash;
        if (splashSetting() >= 1)
            splash = new Splash(nullptr, productPicture(), 0, QString());
        if (QFont font; font.fromString(settingText("Environment/Application Main Font")))
            QApplication::setFont(font);

        // The two logs belong to the main window, which finds them by name.
        showSplashMessage("Creating Kest Window...");
        ProjectSystem *windowProjects = nullptr;
        bool withTargets = false;
        window = createFlavourWindow(parser, flavourProjects, windowProjects, withTargets);
        auto dialogSet = std::make_unique<IdeDialogs>(window.get());
        IdeDialogs *windowDialogs = dialogSet.get();
        if (auto *flavour = dynamic_cast<KestrumWindow *>(window.get()))
            flavour->editorWindowSet().diff = dialogSet.get();
        window->setDialogs(std::move(dialogSet));
        // The editors' completion, diagnostics and navigation answer from this window's solution.
        new KestWindowLanguageHost(window.get(), windowProjects);
        showSplashMessage("Creating Build Log...");
        auto *buildLog = new BuildLog(window.get(), QStringLiteral("#Build_Log"));
        buildLog->setDiagnosticParser(window->createDiagnosticParser());
        buildLog->hide();
        (new BuildLog(window.get(), QStringLiteral("#Target_Log")))->hide();
        applyDefines(parser, macros);
        window->buildController().createBuilders();
        if (QWidget *projectWindow = window->createProjectWindow())
            if (auto *session = dynamic_cast<SessionObject *>(projectWindow))
                window->sessionController().registerSessionObject(QStringLiteral("Project"), session);
        // The package system comes with the tool windows (between Tasks and Calcpad in the
        // original order); its directory is set once the commands exist.
        auto *packages = new PackageSystem(window.get());
        window->setPackageSystem(packages);
        auto *packageHost = new KestWindowPackageHost(window.get(), packages);
        QObject::connect(packages, &PackageSystem::packageListChanged, window.get(),
                         &KestWindow::refreshPackageUpdateAvailableIcon);
        // The run's one download list, the window's child: the registry, the package manager,
        // the update icons and the feeds fetch through it.
        DownloadList *downloads = runDownloadList(window.get());
        packageHost->setDownloads(downloads);
        createUpdateIcons(*window, packages, downloads);
        createDockWindows(window.get(), withTargets);
        installSourceControl(window.get(), sourceControlObject);
        // The goto-symbol chooser reads the source navigator.
        windowDialogs->setSourceNavigator(window->findChild<SourceBrowserWindow *>());
        // The Pending Changes window lists what the explorer learns and runs through it.
        if (auto *explorer = window->findChild<ProjectWindow *>()) {
            explorer->setPendingChanges(window->findChild<PendingChangesWindow *>());
            explorer->setRepositoryExplorer(showRepositoryExplorer);
        }
        createHistoryMenus(window.get());
        showSplashMessage("Creating HUDs...");
        // The list is an internal setting, which the pages do not list.
        if (PropertyValue *huds = environmentSettings() ? environmentSettings()->setting(EnvironmentSettings::HUDList)
                                                         : nullptr)
            for (const QString &text : huds->toStringList(false))
                if (const QUuid uuid(text); !uuid.isNull())
                    new HUD(window.get(), uuid);
        showSplashMessage("Creating Help System...");
        createHelpSystem(window.get());
        window->initHelpHome();
        showSplashMessage("Loading Source Control Providers...");
        sourceControl.loadProviders();

        showSplashMessage("Loading GUI Configuration...");
        window->buildUserInterface();
        showSplashMessage("Making Connections...");
        window->connectActions();
        // The downloads' traces, written while connection debugging is on.
        auto *networkLog = new BuildLog(window.get(), QStringLiteral("#Network_Log"));
        networkLog->hide();
        window->addOutputLog(networkLog, QStringLiteral("&Network Log"));
        setNetworkLogSink([log = QPointer<BuildLog>(networkLog)](const QString &line) {
            // Traces may come from a transfer's own thread; the log is written on its own.
            QMetaObject::invokeMethod(qApp, [log, line] {
                if (log)
                    log->addMessage(line);
            });
        });
        showSplashMessage("Initialising Auto Recovery...");
        pruneRecoveryFiles();
        showSplashMessage("Updating Packages...");
        packages->setPackagesDirectory(!parser.packagesDir.isEmpty()
                                           ? parser.packagesDir
                                           : settingText("Environment/Package/Destination Directory"));
        if (settingFlag("Environment/Internet/RSS Update")) {
            showSplashMessage("Updating News Feeds...");
            window->updateFeeds();
        }
        window->projectHistoryChanged();

        showSplashMessage("Restoring Layout...");
        window->setDisplayEnabled(false);
        window->setDisplayEnabled(true);
        ProjectSystem *projects = projectSystem();
        window->setPerspective(projects && projects->hasSolution() ? QStringLiteral("Standard")
                                                                   : QStringLiteral("Welcome"));
        for (const char *front : {"$ide_output_window", "$ide_source_navigator"})
            window->raiseInGroup(window->findChild<KestDockWindow *>(QLatin1String(front)));
        window->activateWindow();
        window->raise();

        // Steps start before a file is opened, so they can answer its recovery question.
        // A dock window comes to the front of its group before it takes the focus.
        startTestSteps(window.get(), {}, [main = window.get()](QWidget *target) {
            for (QWidget *w = target; w; w = w->parentWidget())
                if (auto *dock = qobject_cast<KestDockWindow *>(w)) {
                    main->focusWindow(dock);
                    return;
                }
        });
        // A settings file that did not parse was set aside and the defaults are in use: the
        // user hears of it over the window once it is up, not only in the log.
        QStringList damagedSettings;
        for (const int index : {0, 1})
            if (Settings *store = settings->store(index); store && !store->damageReport().isEmpty())
                damagedSettings.append(store->damageReport().toHtmlEscaped());
        if (!damagedSettings.isEmpty())
            QTimer::singleShot(0, window.get(), [main = window.get(), text = damagedSettings.join(QStringLiteral("<p>"))] {
                KestMessageBox::ask(KestMessageBox::Warning, main, productTitle(), QStringLiteral("Settings file damaged"),
                                    text);
            });
        if (argc > 1 && !parser.fileName.isEmpty()) {
            if (extension == QLatin1String("kxp")) {
                showSplashMessage("Opening Solution...");
                window->loadSolution(FilePath(parser.fileName));
            } else if (extension == QLatin1String("kxq") || extension == QLatin1String("kxr")) {
                packages->installPackages(parser.fileName, QFileInfo(parser.fileName).fileName().section(u'.', 0, 0),
                                          true);
            } else if (plainFile) {
                if (!openSourceFile(*window, parser.fileName))
                    return 1;
            }
        }
        // Without a solution the most recent one opens again, when the user wants that.
        projects = projectSystem();
        if (!(projects && projects->hasSolution()) && settingFlag("Environment/Load Last Project On Startup"))
            if (HistoryManager *recent = history(History::Project))
                if (const QList<Bookmark> last = recent->items(7, 1); !last.isEmpty())
                    if (const QString path = localPath(last.first().location); QFileInfo(path).isFile())
                        window->loadSolution(FilePath(path));

        showSplashMessage("Starting Up...");
        window->helpSyncContents();
        delete splash.data();
        app.setExceptionHandler(
            [main = window.get()](std::exception_ptr exception) { return reportEventException(exception, main); });
        QObject::connect(&app, &KestApplication::deviceChange, window.get(), &KestWindow::deviceChange);
        QObject::connect(&app, &KestApplication::messageReceived, window.get(), &KestWindow::handleMessage);
        QObject::connect(&app, &KestApplication::messageReceived, [](const QString &message) {
            qInfo("handed over by a second start: \"%s\"", qPrintable(message));
        });
        // Geometry, window state and toolbars as the last run left them; from here on the window
        // follows every setting change.
        window->restoreAndShow();
        QCoreApplication::sendPostedEvents();
        window->setDisplayEnabled(true);
        result = runEventLoop(app, *window);
    } catch (...) {
        unrecoverableFailure();
        result = 1;
    }
    app.setExceptionHandler(nullptr);
    if (result == 0 && testStepFailures() != 0)
        result = 1;
    window.reset();
    if (flavourProjects) {
        setProjectSystem(nullptr);
        flavourProjects.reset();
    }
    return result;
}

int runAndRestart(int argc, char **argv, int (*run)(int, char **))
{
    const int result = run(argc, argv);
    if (SessionController::restartRequested()) {
        QStringList command = {moduleFilePath()};
        for (int i = 1; i < argc; ++i)
            command.append(QString::fromLocal8Bit(argv[i]));
        runCommand(command, false, QString(), nullptr, nullptr);
    }
    return result;
}
