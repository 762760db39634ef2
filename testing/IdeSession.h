// The IDE as a debugger test needs it: the real MSP430 main window offscreen with its tool
// windows, a scratch user directory, the debug demo solution built by projmake, opened, and the
// simulator connected through the Targets window.
//
// Use from a test program that links kestrumstartup (and Qt6::Test); the build tree is laid
// out as an installation, so the window finds the shipped targets and the run-time library.
#pragma once

#include "core/ApplicationPaths.h"
#include "core/FilePath.h"
#include "core/Settings.h"
#include "debugger/SymbolicDebuggerInterface.h"
#include "ide/commands/GUIBuilder.h"
#include "app/kestrum/startup/DockWindows.h"
#include "ide/shell/BuildController.h"
#include "ide/shell/KestApplication.h"
#include "ide/shell/SessionController.h"
#include "project/model/ProjectSystem.h"
#include "properties/MacroSystem.h"
#include "properties/PropertyValue.h"
#include "target/KestrumEnvironmentSettings.h"
#include "target/TargetInterface.h"
#include "target/TargetRegisterInterface.h"
#include "target/gui/MSP430KestrumWindow.h"
#include "kit/KestListView.h"
#include "target/gui/TargetWindow.h"
#include "target/gui/TargetWindowHost.h"

#include <QApplication>
#include <QCoreApplication>
#include <QLabel>
#include <QTimer>
#include <QDir>
#include <QDirIterator>
#include <QElapsedTimer>
#include <QFile>
#include <QProcess>
#include <QTemporaryDir>
#include <QTest>

#include <functional>
#include <memory>

// The one application object of a test program, a KestApplication as in the IDE.
inline KestApplication &ideSessionApplication()
{
    if (auto *existing = qobject_cast<KestApplication *>(QCoreApplication::instance()))
        return *existing;
    static int argc = 1;
    static char name[] = "idesession_tests";
    static char *argv[] = {name, nullptr};
    qputenv("TARVEX_UI_DEBUG", "1");
    setApplicationPaths(moduleFilePath().toLocal8Bit().constData(), 1);
    static KestApplication *app = new KestApplication(argc, argv);
    return *app;
}

// A copy of the debug demo solution (or another fixture), built by projmake into its Debug
// configuration.
class DbgDemoBuild {
public:
    // Another fixture under testing/fixtures, by its directory, solution and program names.
    DbgDemoBuild(const QString &fixture = QStringLiteral("dbgdemo"), const QString &solution = QStringLiteral("dbgdemo.kxp"),
                 const QString &program = QStringLiteral("DbgDemo.kxx"))
        : m_solution(solution), m_program(program)
    {
        const QString source = QStringLiteral(TARVEX_SOURCE_DIR "/testing/fixtures/") + fixture;
        for (const QString &name : QDir(source).entryList(QDir::Files))
            QFile::copy(source + u'/' + name, m_dir.filePath(name));
        QProcess projmake;
        projmake.setWorkingDirectory(m_dir.path());
        projmake.start(QStringLiteral(TARVEX_ROOT_DIR "/bin/projmake"),
                       {QStringLiteral("-config"), QStringLiteral("Debug"), QStringLiteral("-kestdir"),
                        QStringLiteral(TARVEX_ROOT_DIR), QStringLiteral("-rootuserdir"),
                        m_dir.filePath(QStringLiteral("projmake-home")), m_solution});
        // A loaded machine compiles slowly.
        m_built = projmake.waitForFinished(300000) && projmake.exitStatus() == QProcess::NormalExit
            && projmake.exitCode() == 0;
        m_output = QString::fromLocal8Bit(projmake.readAllStandardOutput() + projmake.readAllStandardError());
    }

    // One build for the whole test program: projmake takes its time. Destroyed at exit, so
    // its folder goes with it.
    static DbgDemoBuild &shared()
    {
        static DbgDemoBuild build;
        return build;
    }
    bool built() const { return m_built && !executable().isEmpty(); }
    QString output() const { return m_output; }
    QString solution() const { return m_dir.filePath(m_solution); }
    QString executable() const
    {
        QDirIterator it(m_dir.path(), {m_program}, QDir::Files, QDirIterator::Subdirectories);
        return it.hasNext() ? it.next() : QString();
    }

private:
    QTemporaryDir m_dir;
    QString m_solution;
    QString m_program;
    bool m_built = false;
    QString m_output;
};

class IdeSession {
public:
    // A test may make the window itself, a flavour of its own with one part replaced.
    using WindowMaker = std::function<std::unique_ptr<MSP430KestrumWindow>()>;
    explicit IdeSession(const WindowMaker &makeWindow = {})
    {
        ideSessionApplication();
        // The macros the targets' library paths are written with, as start-up defines them.
        setMacroSystem(&m_macros);
        defineSystemMacros(installationDirectory());
        setRootUserDirectory(m_home.path());
        GUIBuilder::clearDictionary();
        m_builder = std::make_unique<GUIBuilder>();
        m_builder->load(QStringLiteral(TARVEX_SOURCE_DIR "/ide/commands/data/kest.xml"));
        m_settings = std::make_unique<KestrumEnvironmentSettings>();
        m_settings->setSaveEnabled(false);
        m_settings->defineSettings();
        // The fixtures are built by projmake with a user directory of their own, whose packages
        // directory is part of the commands: a start builds them again here without asking.
        if (PropertyValue *buildFirst = m_settings->findSetting(QStringLiteral("Environment/Build/Build Before Debug")))
            buildFirst->setValue(QStringLiteral("Yes"));
        m_window = makeWindow ? makeWindow()
                              : std::make_unique<MSP430KestrumWindow>(MSP430KestrumWindow::standardTemplatesFile());
        m_window->buildController().createBuilders();
        createDockWindows(m_window.get(), true);
        // As start-up does: without it no command of the catalogue reaches the window, so a
        // test that triggers a menu's command would test nothing.
        m_window->connectActions();
        m_window->setDisplayEnabled(true);
        m_window->show();
        if (TargetWindow *targets = targetWindow())
            targets->load();
    }
    ~IdeSession()
    {
        if (m_window && m_window->connectedTarget())
            m_window->connectTargetInterface(nullptr, false);
        m_window.reset();
        m_settings.reset();
        m_builder.reset();
        GUIBuilder::clearDictionary();
        setRootUserDirectory(QString());
        setMacroSystem(nullptr);
    }
    IdeSession(const IdeSession &) = delete;
    IdeSession &operator=(const IdeSession &) = delete;

    MSP430KestrumWindow &window() const { return *m_window; }
    KestrumEnvironmentSettings &settings() const { return *m_settings; }
    TargetWindow *targetWindow() const
    {
        return m_window->findChild<TargetWindow *>(QStringLiteral("$ide_targets_window"));
    }

    // Opens the solution; true once the project system holds it.
    bool open(const QString &solution)
    {
        m_window->sessionController().loadSolution(FilePath(solution));
        return waitFor([this] { return m_window->activeProjectElement() != nullptr; }, 10000);
    }

    // Connects the target of that name as a user does in the Targets window: select its row,
    // then Connect. True once the window holds it connected.
    bool connect(const QString &name = QStringLiteral("MSP430 Core Simulator"))
    {
        bool connected = false;
        lastBoxes = dismissingBoxes([&] { connected = connectNow(name); });
        return connected;
    }
    // The boxes that connect() closed.
    QStringList lastBoxes;

    bool connectNow(const QString &name)
    {
        TargetWindow *targets = targetWindow();
        if (!targets)
            return false;
        TargetInterface *target = targets->targetInterfaceNamed(name);
        QTreeWidgetItem *item = target ? targets->listViewItemFor(target) : nullptr;
        if (!item)
            return false;
        targets->listView()->setCurrentItem(item);
        QAction *connectAction = targets->action(QStringLiteral("TargetConnectSelected"));
        if (!connectAction || !connectAction->isEnabled())
            return false;
        connectAction->trigger();
        return m_window->connectedTarget() == target && target->isConnected();
    }

    // Closes every modal box that comes up while the body runs and keeps its texts, so a test
    // that meets an unexpected box fails with its message rather than hanging.
    QStringList dismissingBoxes(const std::function<void()> &body)
    {
        QStringList texts;
        QTimer closer;
        QObject::connect(&closer, &QTimer::timeout, [&texts] {
            if (QWidget *box = QApplication::activeModalWidget()) {
                QStringList lines;
                for (QLabel *label : box->findChildren<QLabel *>())
                    if (!label->text().isEmpty())
                        lines << label->text();
                texts << lines.join(u'|');
                box->close();
            }
        });
        closer.start(50);
        body();
        return texts;
    }

    // Runs the event loop until the condition holds or the time is up.
    static bool waitFor(const std::function<bool()> &condition, int milliseconds)
    {
        QElapsedTimer timer;
        timer.start();
        while (!condition()) {
            if (timer.elapsed() > milliseconds)
                return false;
            QCoreApplication::processEvents(QEventLoop::AllEvents, 20);
            QTest::qWait(5);
        }
        return true;
    }

private:
    QTemporaryDir m_home;
    MacroSystem m_macros;
    std::unique_ptr<GUIBuilder> m_builder;
    std::unique_ptr<KestrumEnvironmentSettings> m_settings;
    std::unique_ptr<MSP430KestrumWindow> m_window;
};

// The function the program counter of the connected target is in, by the current debugger's
// symbols; "<no debugger>" when none is debugging.
inline QString functionAtPC(KestrumWindow &window)
{
    SymbolicDebuggerInterface *debugger = window.currentDebugger();
    TargetRegisterInterface *registers = window.connectedTarget()->registerInterface();
    if (!debugger || !registers)
        return QStringLiteral("<no debugger>");
    QString name;
    unsigned address = 0;
    debugger->codeSymbolAt(registers->pc(), name, address);
    return name;
}
