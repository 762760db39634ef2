// debuggallery: the main window stopped in a debug session of the sample solution, with a
// scripted debugger: the "Debug" perspective, the call-stack box, the current statement and a
// breakpoint in the editor, for looking at it and for debug-stopped.png.
#include "core/ApplicationPaths.h"
#include "ide/commands/GUIBuilder.h"
#include "ide/editor/CodeEdit.h"
#include "ide/shell/testing/TestKestWindow.h"
#include "kit/KestStyle.h"
#include "kit/KitTestHook.h"
#include "properties/EnvironmentSettings.h"
#include "properties/MacroSystem.h"
#include "target/MSP430ProjectSystem.h"
#include "testing/FakeDebugger.h"

#include <QApplication>
#include <QCloseEvent>
#include <QDir>
#include <QFile>
#include <QTemporaryDir>

#include <memory>

namespace {

// Stopped in the sample's loop, called from the reset code, which has no symbols.
class StoppedDebugger : public FakeDebugger {
public:
    explicit StoppedDebugger(QString source) : main(std::move(source))
    {
        addressBytes = 2;
        frames.push_back(std::make_unique<Frame>());
        frames.push_back(std::make_unique<Frame>());
    }
    bool frameSourceLocation(Frame *frame, QString &, FilePath &file, QString &function, int &line,
                             unsigned &callAddress, unsigned &) override
    {
        if (frame == frames[0].get()) {
            file = FilePath(main);
            function = QStringLiteral("start");
            line = 10;
            callAddress = 0xC012;
        } else {
            callAddress = 0xFFFE;
        }
        return true;
    }
    QString main;
};

// The editor shows a breakpoint where the breakpoint window would have set one.
class BreakpointEdit : public CodeEdit {
public:
    using CodeEdit::CodeEdit;
    int lineBreakpointState(int line, const CodeTextLine *, bool *alternative) const override
    {
        if (alternative)
            *alternative = false;
        return line == 10 ? 2 : 1;
    }
};

// The session is left open on purpose: the steps' quit closes the window without the
// questions that closing during a session asks.
class StoppedWindow : public TestKestWindow {
protected:
    void closeEvent(QCloseEvent *event) override { event->accept(); }
};

} // namespace

int main(int argc, char **argv)
{
    setApplicationPaths(argv[0], 1);
    QTemporaryDir home;
    if (qEnvironmentVariableIsEmpty("TARVEX_ROOT_USER_DIR"))
        qputenv("TARVEX_ROOT_USER_DIR", home.path().toUtf8());
    QApplication app(argc, argv);
    QApplication::setStyle(new KestStyle);
    GUIBuilder builder;
    if (!builder.load(installationDirectory() + QStringLiteral("/bin/kest.xml")))
        return 1;
    auto settings = std::make_unique<EnvironmentSettings>();
    settings->setSaveEnabled(false);
    settings->defineSettings();

    const QString source = QStringLiteral(TARVEX_SOURCE_DIR "/examples/blinklib");
    for (const char *name : {"blinklib.kxp", "memory.xml", "delay/delay.s", "blink/main.s"}) {
        const QString target = home.filePath(QLatin1String(name));
        QDir().mkpath(QFileInfo(target).absolutePath());
        QFile::copy(source + u'/' + QLatin1String(name), target);
    }
    MacroSystem macros;
    setMacroSystem(&macros);
    defineSystemMacros(installationDirectory());
    definePackageDirectoryMacros(home.filePath(QStringLiteral("packages")));
    MSP430ProjectSystem system{QString(), QStringList()};
    setProjectSystem(&system);
    system.expandTemplatedProjects(home.filePath(QStringLiteral("blinklib.kxp")), nullptr, nullptr, nullptr);
    MSP430ProjectSystem::upgradeElement(system.root());

    const QString mainFile = home.filePath(QStringLiteral("blink/main.s"));
    StoppedDebugger debugger(mainFile);
    auto window = std::make_unique<StoppedWindow>();
    window->debugger = &debugger;
    window->targetConnected = true;
    window->buildUserInterface();
    window->connectActions();
    window->setUpLayout();
    window->createBuilders();
    window->activeProjectChanged(system.findProject(system.root(), QStringLiteral("Blink")));
    window->setBuildConfiguration(QStringLiteral("Debug"));
    // Wide enough for the standard, build and debug toolbars with the call-stack box in one row.
    window->resize(1260, 720);
    window->show();
    window->setDisplayEnabled(true);
    window->refreshState();

    auto *editor = new BreakpointEdit(window.get());
    editor->load(FilePath(mainFile));
    window->addEditor(editor, nullptr);
    window->setPerspective(QStringLiteral("Debug"));
    window->setState(KestWindow::Running);
    window->setState(KestWindow::Stopped);

    startTestSteps(window.get());
    const int status = app.exec();
    window.reset();
    setProjectSystem(nullptr);
    setMacroSystem(nullptr);
    return status != 0 ? status : testStepFailures() != 0 ? 1 : 0;
}
