// The solution and session lifecycle of the main window: loading with its session, the guards
// and questions before a close, the session file and the settings, on the test flavour over
// the native project system with solution files on disk.

#include "core/HException.h"
#include "core/ProductIdentity.h"
#include "ide/downloads/HistoryManager.h"
#include "ide/editor/CodeEdit.h"
#include "ide/editor/tests/BoxAnswerer.h"
#include "ide/shell/BuildController.h"
#include "ide/shell/testing/TestKestWindow.h"
#include "ide/shell/BuildLog.h"
#include "ide/shell/SessionController.h"
#include "kit/KestLabel.h"
#include "kit/KestStatusBar.h"
#include "project/solution/SessionObject.h"
#include "properties/EnvironmentPropertyValue.h"
#include "properties/MacroSystem.h"
#include "properties/PropertyValue.h"
#include "target/MSP430ProjectSystem.h"
#include "ShellTestSupport.h"

#include <QApplication>
#include <QDir>
#include <QDomDocument>
#include <QFile>
#include <QProcess>
#include <QSignalSpy>
#include <QTemporaryDir>
#include <QTextStream>
#include <QTest>

#include <gtest/gtest.h>

#include <functional>

namespace {

const char fixtureSolution[] = R"(<!DOCTYPE Kestrum_Project_File>
<solution Name="Fixture" target="9" version="2">
  <configuration Name="Common" />
  <configuration Name="Debug" />
  <project Name="App">
    <configuration Name="Common" project_directory="app" project_type="Executable" />
    <file file_name="main.c" />
  </project>
</solution>
)";

// Keeps one value in the session and notes the IDE state it was restored in.
struct Participant : SessionObject {
    QString value;
    QString restored;
    int restoredInState = -1;
    int resets = 0;
    KestWindow *window = nullptr;
    void resetSessionState() override
    {
        ++resets;
        restored.clear();
    }
    void saveSessionState(QDomDocument &, QDomElement &element, const QString &) override
    {
        element.setAttribute(QStringLiteral("value"), value);
    }
    void restoreSessionState(QDomDocument &, QDomElement &element, const QString &) override
    {
        restored = element.attribute(QStringLiteral("value"));
        restoredInState = window ? window->ideState() : -1;
    }
};

// A close handler whose solution close fails in an unforeseen way.
class FailingWindow : public TestKestWindow {
public:
    bool fail = true;
    bool queryCloseSolution(const QString &title) override
    {
        if (fail)
            throw HException("the project window went away");
        return TestKestWindow::queryCloseSolution(title);
    }
};

template <class Window>
struct LifecycleTest : MainWindowTest<Window> {
    QTemporaryDir dir;
    std::unique_ptr<MacroSystem> macros;
    std::unique_ptr<MSP430ProjectSystem> system;
    Participant probe;

    void SetUp() override
    {
        MainWindowTest<Window>::SetUp();
        macros = std::make_unique<MacroSystem>();
        setMacroSystem(macros.get());
        system = std::make_unique<MSP430ProjectSystem>(QString(), QStringList());
        setProjectSystem(system.get());
    }
    void TearDown() override
    {
        if (this->window)
            this->window->sessionController().registerSessionObject(QStringLiteral("Probe"), nullptr);
        MainWindowTest<Window>::TearDown();
        setProjectSystem(nullptr);
        system.reset();
        setMacroSystem(nullptr);
        macros.reset();
    }
    Window &shown()
    {
        Window &w = this->make();
        w.setDisplayEnabled(true);
        w.show();
        EXPECT_TRUE(QTest::qWaitForWindowExposed(&w));
        w.activateWindow();
        w.buildController().createBuilders();
        probe.window = &w;
        w.sessionController().registerSessionObject(QStringLiteral("Probe"), &probe);
        return w;
    }
    QString write(const QString &name, const QByteArray &bytes)
    {
        const QString path = dir.filePath(name);
        QDir().mkpath(QFileInfo(path).absolutePath());
        QFile file(path);
        EXPECT_TRUE(file.open(QIODevice::WriteOnly | QIODevice::Truncate));
        file.write(bytes);
        return path;
    }
    QString fixture()
    {
        write(QStringLiteral("app/main.c"), "int main(void) { return 0; }\n");
        return write(QStringLiteral("fixture.kxp"), fixtureSolution);
    }
    QString stored(EnvironmentSettings::SettingId id) const { return this->env->settings->setting(id)->value(); }
};

using SolutionFixture = LifecycleTest<TestKestWindow>;
using FailingFixture = LifecycleTest<FailingWindow>;

TEST_F(SolutionFixture, AnUnreadableSolutionLeavesTheHistory)
{
    TestKestWindow &w = shown();
    HistoryManager *projects = history(History::Project);
    ASSERT_NE(projects, nullptr);
    const QString missing = dir.filePath(QStringLiteral("gone.kxp"));
    projects->recordVisit(Bookmark(missing, -1, -1, QStringLiteral("Gone"), SolutionHistoryKind));
    BoxAnswerer boxes({QStringLiteral("OK")});
    w.loadSolution(FilePath(missing));
    EXPECT_EQ(boxes.answered, 1);
    EXPECT_TRUE(boxes.seen.contains(QStringLiteral("Can't load project file")));
    EXPECT_TRUE(boxes.seen.contains(QStringLiteral("The project file '%1' cannot be read.").arg(missing)));
    for (const Bookmark &link : projects->items(7, 0))
        EXPECT_NE(link.location, missing);
    EXPECT_FALSE(system->hasSolution());
}

TEST_F(SolutionFixture, LoadingRestoresTheSessionInStateOneAndEndsIdleInStandard)
{
    TestKestWindow &w = shown();
    const QString solution = fixture();
    // A session file written earlier: the window gets its state back.
    write(QStringLiteral("fixture.kxs"), "<!DOCTYPE Kestrum_Session_File>\n<session>\n"
                                         "  <Probe value=\"kept from last time &lt;&amp;&gt;\"/>\n</session>\n");
    w.setCurrentPerspective(QStringLiteral("Welcome"));
    w.loadSolution(FilePath(solution));

    ASSERT_TRUE(system->hasSolution());
    EXPECT_EQ(w.sessionController().solutionPath(), solution);
    EXPECT_EQ(w.sessionController().sessionFilePath(), dir.filePath(QStringLiteral("fixture.kxs")));
    EXPECT_EQ(probe.restored, QStringLiteral("kept from last time <&>"));
    EXPECT_EQ(probe.restoredInState, KestWindow::Building);
    EXPECT_EQ(w.ideState(), KestWindow::Idle);
    EXPECT_EQ(w.currentPerspective(), QStringLiteral("Standard"));
    EXPECT_TRUE(w.displayEnabled());
    // Loading passed through the building state, but nothing was built.
    auto *counts = w.findChild<TextIconLabel *>(QStringLiteral("BuildCountsField"));
    ASSERT_NE(counts, nullptr);
    EXPECT_EQ(counts->text(0), QString());
    EXPECT_TRUE(w.buildController().buildLog()->treeText().contains(productName() + QStringLiteral(" is ready to use")))
        << w.buildController().buildLog()->treeText().toStdString();
    const QList<Bookmark> recent = history(History::Project)->items(SolutionHistoryKind, 0);
    ASSERT_FALSE(recent.isEmpty());
    EXPECT_EQ(recent.first().location, solution);
    EXPECT_EQ(recent.first().text, QStringLiteral("Fixture"));

    // Closing writes the session and leaves no solution.
    probe.value = QStringLiteral("written at close");
    w.closeSolution();
    EXPECT_FALSE(system->hasSolution());
    EXPECT_TRUE(w.sessionController().solutionPath().isEmpty());
    EXPECT_EQ(w.currentPerspective(), QStringLiteral("Welcome"));
    QFile session(dir.filePath(QStringLiteral("fixture.kxs")));
    ASSERT_TRUE(session.open(QIODevice::ReadOnly));
    const QByteArray text = session.readAll();
    EXPECT_TRUE(text.contains("<!DOCTYPE Kestrum_Session_File>"));
    EXPECT_TRUE(text.contains("<Probe value=\"written at close\"/>")) << text.toStdString();
}

// The formatter runs in the directory of the project that holds the file; a file outside the
// solution, or no solution at all, gives none.
TEST_F(SolutionFixture, TheFormatterRunsInTheDirectoryOfTheFilesProject)
{
    TestKestWindow &w = shown();
    w.connectEditorServices();
    struct Probe : CodeEdit {
        using CodeEdit::formatterWorkingDirectory;
    };
    Probe inside, outside;
    inside.setFilePath(FilePath(dir.filePath(QStringLiteral("app/main.c"))));
    outside.setFilePath(FilePath(dir.filePath(QStringLiteral("loose.c"))));
    EXPECT_EQ(inside.formatterWorkingDirectory(), QString());
    w.loadSolution(FilePath(fixture()));
    ASSERT_TRUE(system->hasSolution());
    EXPECT_EQ(inside.formatterWorkingDirectory(), QDir(dir.filePath(QStringLiteral("app"))).absolutePath());
    EXPECT_EQ(outside.formatterWorkingDirectory(), QString());
    w.closeSolution();
    EXPECT_EQ(inside.formatterWorkingDirectory(), QString());
}

// Once open, the solution is named where the user looks: the title, the status bar and the
// support report.
TEST_F(SolutionFixture, AnOpenedSolutionIsNamedInTheTitleTheStatusBarAndTheSupportReport)
{
    TestKestWindow &w = shown();
    const QString solution = fixture();
    w.loadSolution(FilePath(solution));
    ASSERT_TRUE(system->hasSolution());
    EXPECT_EQ(w.windowTitle(), QStringLiteral("Fixture - ") + productTitle());
    ASSERT_NE(w.furniture().statusBarWidget, nullptr);
    EXPECT_EQ(w.furniture().statusBarWidget->currentMessage(), QStringLiteral("Solution \"fixture.kxp\" opened"));
    QString report;
    QTextStream stream(&report);
    w.checkInstallation(stream);
    stream.flush();
    EXPECT_TRUE(report.contains(QStringLiteral("\nCurrent Solution: ") + solution + u'\n')) << report.toStdString();
    EXPECT_TRUE(report.contains(QStringLiteral("\nActive Project: App\n"))) << report.toStdString();

    // A solution that does not open says nothing of the kind.
    w.closeSolution();
    w.furniture().statusBarWidget->clearMessage();
    BoxAnswerer boxes({QStringLiteral("OK")});
    w.loadSolution(FilePath(write(QStringLiteral("broken.kxp"), "<solution Name=\"x\"><project")));
    EXPECT_FALSE(system->hasSolution());
    EXPECT_EQ(w.furniture().statusBarWidget->currentMessage(), QString());
}

TEST_F(SolutionFixture, AFailedOpenStillEndsIdleInStandard)
{
    TestKestWindow &w = shown();
    const QString broken = write(QStringLiteral("broken.kxp"), "<solution Name=\"x\"><project");
    w.setCurrentPerspective(QStringLiteral("Welcome"));
    BoxAnswerer boxes({QStringLiteral("OK")});
    w.loadSolution(FilePath(broken));
    EXPECT_EQ(boxes.answered, 1);
    EXPECT_FALSE(system->hasSolution());
    EXPECT_TRUE(w.sessionController().solutionPath().isEmpty());
    EXPECT_EQ(w.ideState(), KestWindow::Idle);
    EXPECT_EQ(w.currentPerspective(), QStringLiteral("Standard"));
}

TEST_F(SolutionFixture, GuardsRefuseUnderTheCallersHeading)
{
    struct Case {
        const char *text;
        std::function<void(TestKestWindow &)> busy;
    };
    const Case cases[] = {
        {"You cannot exit or close a solution while building.", [](TestKestWindow &w) { w.statusControl->recordState(1); }},
        {"You cannot exit or close a solution while debugging.", [](TestKestWindow &w) { w.statusControl->recordState(2); }},
        {"You cannot exit or close a solution while debugging.", [](TestKestWindow &w) { w.statusControl->recordState(3); }},
        {"You cannot exit or close a solution while searching the project.",
         [](TestKestWindow &w) { w.searching = true; }},
    };
    TestKestWindow &w = shown();
    w.loadSolution(FilePath(fixture()));
    ASSERT_TRUE(system->hasSolution());
    for (const Case &c : cases) {
        for (const bool exiting : {false, true}) {
            c.busy(w);
            BoxAnswerer boxes({QStringLiteral("OK")});
            if (exiting)
                EXPECT_FALSE(w.close());
            else
                w.closeSolution();
            EXPECT_EQ(boxes.answered, 1) << c.text;
            EXPECT_TRUE(boxes.seen.contains(exiting ? QStringLiteral("|Exit|") : QStringLiteral("|Close|")))
                << boxes.seen.toStdString();
            EXPECT_TRUE(boxes.seen.contains(QLatin1String(c.text))) << boxes.seen.toStdString();
            EXPECT_TRUE(system->hasSolution());
            EXPECT_TRUE(w.isVisible());
            EXPECT_TRUE(w.displayEnabled());
            w.statusControl->recordState(KestWindow::Idle);
            w.parsing = w.searching = false;
            w.sessionController().setSourceBrowserParse({});
        }
    }
}

// The solution opens into the source browser's parse: closing or quitting right after opening
// stops it instead of refusing.
TEST_F(SolutionFixture, AParseOfTheSourceBrowserDoesNotHoldTheCloseBack)
{
    const std::function<void(TestKestWindow &)> parses[] = {
        [](TestKestWindow &w) { w.parsing = true; },
        // The source navigator's answer, which start-up hands the session.
        [](TestKestWindow &w) { w.sessionController().setSourceBrowserParse([] { return true; }); },
    };
    for (const auto &parse : parses) {
        for (const bool exiting : {false, true}) {
            TestKestWindow &w = shown();
            w.loadSolution(FilePath(fixture()));
            ASSERT_TRUE(system->hasSolution());
            parse(w);
            ASSERT_TRUE(w.sessionController().sourceBrowserParsing());
            BoxAnswerer boxes({QStringLiteral("OK")});
            if (exiting)
                EXPECT_TRUE(w.close());
            else
                w.closeSolution();
            EXPECT_EQ(boxes.answered, 0) << boxes.seen.toStdString();
            EXPECT_FALSE(system->hasSolution());
            EXPECT_EQ(w.isVisible(), !exiting);
            w.parsing = false;
            w.sessionController().setSourceBrowserParse({});
        }
    }
}

TEST_F(SolutionFixture, AChangedSolutionIsAskedAbout)
{
    TestKestWindow &w = shown();
    w.loadSolution(FilePath(fixture()));
    ASSERT_TRUE(system->hasSolution());
    system->root()->setModified(true);
    {
        BoxAnswerer boxes({QStringLiteral("Cancel")});
        w.closeSolution();
        EXPECT_TRUE(boxes.seen.contains(QStringLiteral("Solution has changed")));
        EXPECT_TRUE(boxes.seen.contains(QStringLiteral("Do you want to save the changes made to the current solution?")));
        EXPECT_TRUE(system->hasSolution());
    }
    {
        BoxAnswerer boxes({QStringLiteral("No")});
        w.closeSolution();
        EXPECT_EQ(boxes.answered, 1);
        EXPECT_FALSE(system->hasSolution());
    }
}

TEST_F(SolutionFixture, SaveNoneClosesEditorsAndLeavesTheFilesAlone)
{
    TestKestWindow &w = shown();
    w.loadSolution(FilePath(fixture()));
    const QString first = write(QStringLiteral("one.c"), "one\n");
    const QString second = write(QStringLiteral("two.c"), "two\n");
    for (const QString &path : {first, second}) {
        CodeEdit *editor = w.openTextFile(FilePath(path), 0);
        ASSERT_NE(editor, nullptr);
        QTest::keyClicks(editor, QStringLiteral("changed "));
        ASSERT_TRUE(editor->isModified());
    }
    // Each editor asks once; a file answered "No" is not listed again. A document without a
    // file has no question of its own, so only it comes in the list.
    CodeEdit *untitled = w.editorController().newNumberedDocument(QStringLiteral("Untitled%1.c"));
    ASSERT_NE(untitled, nullptr);
    QTest::keyClicks(untitled, QStringLiteral("new "));
    BoxAnswerer boxes({QStringLiteral("No"), QStringLiteral("No"), QStringLiteral("Save None")});
    w.closeSolution();
    EXPECT_EQ(boxes.answered, 3);
    EXPECT_TRUE(boxes.seen.contains(QStringLiteral("Unsaved edits")));
    EXPECT_TRUE(boxes.seen.contains(
        QStringLiteral("The following files have been edited but not saved:\n\n   Untitled1.c")))
        << boxes.seen.toStdString();
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    EXPECT_TRUE(w.editorController().edits().isEmpty());
    EXPECT_FALSE(system->hasSolution());
    QFile one(first);
    ASSERT_TRUE(one.open(QIODevice::ReadOnly));
    EXPECT_EQ(one.readAll(), QByteArray("one\n"));
}

TEST_F(SolutionFixture, UnwritableSessionOffersRetryIgnoreAndCancel)
{
    TestKestWindow &w = shown();
    w.loadSolution(FilePath(fixture()));
    // A directory where the session file should be: it can't be replaced.
    ASSERT_TRUE(QDir().mkpath(dir.filePath(QStringLiteral("fixture.kxs/blocked"))));
    {
        QSignalSpy messages(&w, &KestWindow::message);
        BoxAnswerer boxes({QStringLiteral("Retry"), QStringLiteral("Cancel")});
        EXPECT_FALSE(w.close());
        EXPECT_EQ(boxes.answered, 2);
        EXPECT_TRUE(boxes.seen.contains(QStringLiteral("Cannot save session file")));
        EXPECT_TRUE(boxes.seen.contains(
            QStringLiteral("Cannot open ") + dir.filePath(QStringLiteral("fixture.kxs")) + QStringLiteral(" for writing.")));
        EXPECT_EQ(messages.count(), 2);
        EXPECT_TRUE(w.isVisible());
        EXPECT_TRUE(system->hasSolution());
    }
    {
        BoxAnswerer boxes({QStringLiteral("Ignore")});
        w.closeSolution();
        EXPECT_EQ(boxes.answered, 1);
        EXPECT_FALSE(system->hasSolution());
    }
}

TEST_F(SolutionFixture, SettingsRecordTheWindowState)
{
    TestKestWindow &w = shown();
    w.setGeometry(40, 50, 800, 500);
    QApplication::processEvents();
    const std::pair<Qt::WindowState, const char *> cases[] = {
        {Qt::WindowNoState, "Normal"},
        {Qt::WindowMaximized, "Maximized"},
        {Qt::WindowFullScreen, "Fulled"},
    };
    for (const auto &[windowState, text] : cases) {
        w.setWindowState(windowState);
        QApplication::processEvents();
        w.saveSettings();
        EXPECT_EQ(stored(EnvironmentSettings::MainWindowState), QLatin1String(text));
        EXPECT_EQ(stored(EnvironmentSettings::MainWindowGeometry), QStringLiteral("40,50,800,500"));
        EXPECT_FALSE(stored(EnvironmentSettings::MainWindowToolbarState).isEmpty());
    }
}

TEST_F(FailingFixture, AnErrorInTheCloseHandlerIsShownAndTheWindowStays)
{
    FailingWindow &w = shown();
    {
        BoxAnswerer boxes({QStringLiteral("OK")});
        EXPECT_FALSE(w.close());
        EXPECT_EQ(boxes.answered, 1);
        EXPECT_TRUE(boxes.seen.contains(QStringLiteral("the project window went away")));
    }
    EXPECT_TRUE(w.isVisible());
    w.fail = false;
    EXPECT_TRUE(w.close());
}

// End to end: the example solution on the native project system, then the IDE's exported build
// commands of it, next to projmake's.
TEST_F(SolutionFixture, OpensTheExampleSolution)
{
    TestKestWindow &w = shown();
    const QString source = QStringLiteral(TARVEX_SOURCE_DIR "/examples/blinklib");
    for (const QString &name : {QStringLiteral("blinklib.kxp"), QStringLiteral("memory.xml"),
                                QStringLiteral("blink/main.s"), QStringLiteral("delay/delay.s")}) {
        QFile in(source + QLatin1Char('/') + name);
        ASSERT_TRUE(in.open(QIODevice::ReadOnly)) << name.toStdString();
        write(name, in.readAll());
    }
    const QString solution = dir.filePath(QStringLiteral("blinklib.kxp"));
    w.loadSolution(FilePath(solution));
    ASSERT_TRUE(system->hasSolution());
    EXPECT_EQ(system->projectNames().size(), 2);
    EXPECT_NE(system->findProject(system->root(), QStringLiteral("Blink")), nullptr);
    EXPECT_TRUE(w.buildController().buildLog()->treeText().contains(productName() + QStringLiteral(" is ready to use")));

    // A file of the solution opens in an editor; its solution element is found by path.
    CodeEdit *editor = w.openTextFile(FilePath(dir.filePath(QStringLiteral("blink/main.s"))), 0);
    ASSERT_NE(editor, nullptr);
    EXPECT_EQ(editor->encodingName(), QStringLiteral("Default"));

    // The command lines of a build (the test flavour keeps them instead of showing a document):
    // both sources, and nothing was built.
    w.buildController().exportBuildCommands(system->root(), 0);
    const QString commands = w.exportedCommands.join(QLatin1Char('\n'));
    EXPECT_TRUE(commands.contains(QStringLiteral("main.s"))) << commands.toStdString();
    EXPECT_TRUE(commands.contains(QStringLiteral("delay.s"))) << commands.toStdString();
    EXPECT_EQ(w.ideState(), KestWindow::Idle);
    EXPECT_EQ(QDir(dir.filePath(QStringLiteral("blink"))).entryList(QDir::Files), QStringList{QStringLiteral("main.s")});

    BoxAnswerer boxes({QStringLiteral("Save None")});
    w.closeSolution();
    EXPECT_FALSE(system->hasSolution());
    EXPECT_TRUE(QFileInfo::exists(dir.filePath(QStringLiteral("blinklib.kxs"))));
}

// The open editors come back from the session in their order, each with its caret and scroll
// position and encoding, the active one active again, with the window's own properties; stored
// relative to the session, they are found after solution and files have moved together.
TEST_F(SolutionFixture, TheSessionKeepsTheEditorsTheirCaretsAndTheWindowsProperties)
{
    QString text;
    for (int i = 1; i <= 80; ++i)
        text += QStringLiteral("line %1 of the file\n").arg(i);
    TestKestWindow &w = shown();
    w.loadSolution(FilePath(fixture()));
    const QStringList names{QStringLiteral("app/main.c"), QStringLiteral("notes/one.txt"), QStringLiteral("two.c")};
    for (const QString &name : names.mid(1))
        write(name, text.toUtf8());
    QList<CodeEdit *> opened;
    for (const QString &name : names) {
        CodeEdit *editor = w.openTextFile(FilePath(dir.filePath(name)), 0);
        ASSERT_NE(editor, nullptr) << name.toStdString();
        opened << editor;
    }
    opened[1]->setEncodingName(QStringLiteral("CP 1252"));
    opened[1]->gotoLine(60, 6);
    opened[1]->setTopLine(40);
    opened[2]->gotoLine(3, 2);
    w.focusEdit(opened[1]);
    ASSERT_EQ(w.editorController().activeCodeEdit(true), opened[1]);
    w.activeProjectChanged(system->findProject(system->root(), QStringLiteral("App")));
    w.setBuildConfiguration(QStringLiteral("Debug"));
    w.setDebugSearchPath({QStringLiteral("/src/a"), QString(), QStringLiteral("/src/b")});
    w.setFileDialogDefaultFilter(QStringLiteral("*.c"));
    w.closeSolution();
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    ASSERT_TRUE(w.editorController().edits().isEmpty());

    QFile session(dir.filePath(QStringLiteral("fixture.kxs")));
    ASSERT_TRUE(session.open(QIODevice::ReadOnly));
    QDomDocument document;
    ASSERT_TRUE(document.setContent(session.readAll()));
    session.close();
    const QDomElement root = document.documentElement();
    // The registered windows first, then the files, then the window itself.
    QStringList order;
    for (QDomElement e = root.firstChildElement(); !e.isNull(); e = e.nextSiblingElement())
        order << e.tagName();
    EXPECT_EQ(order.mid(order.indexOf(QStringLiteral("Probe"))),
              (QStringList{QStringLiteral("Probe"), QStringLiteral("Files"), QStringLiteral("TestKestWindow")}));
    QStringList stored;
    for (QDomElement e = root.firstChildElement(QStringLiteral("Files")).firstChildElement(); !e.isNull();
         e = e.nextSiblingElement()) {
        EXPECT_EQ(e.tagName(), QStringLiteral("SessionOpenFile"));
        stored << e.attribute(QStringLiteral("path")) + QLatin1Char(' ') + e.attribute(QStringLiteral("y")) +
                      QLatin1Char(' ') + e.attribute(QStringLiteral("selected"));
    }
    EXPECT_EQ(stored, (QStringList{"app/main.c 0 0", "notes/one.txt 59 1", "two.c 2 0"}));
    const QDomElement own = root.firstChildElement(QStringLiteral("TestKestWindow"));
    EXPECT_EQ(own.attribute(QStringLiteral("activeProject")), QStringLiteral("App"));
    EXPECT_EQ(own.attribute(QStringLiteral("buildConfiguration")), QStringLiteral("Debug"));
    // The toolkit's own properties are not the session's.
    EXPECT_FALSE(own.hasAttribute(QStringLiteral("objectName")));
    EXPECT_FALSE(own.hasAttribute(QStringLiteral("windowTitle")));

    // Solution, session and files move together to another directory.
    QTemporaryDir moved;
    for (const QString &name : names + QStringList{QStringLiteral("fixture.kxp"), QStringLiteral("fixture.kxs")}) {
        QDir().mkpath(QFileInfo(moved.filePath(name)).absolutePath());
        ASSERT_TRUE(QFile::rename(dir.filePath(name), moved.filePath(name))) << name.toStdString();
    }
    w.setDebugSearchPath({});
    w.setFileDialogDefaultFilter(QString());
    w.loadSolution(FilePath(moved.filePath(QStringLiteral("fixture.kxp"))));
    ASSERT_TRUE(system->hasSolution());
    QStringList reopened;
    for (Edit *edit : w.editorController().openEditors())
        reopened << QDir(moved.path()).relativeFilePath(edit->fileName().path());
    EXPECT_EQ(reopened, names);
    auto *active = w.editorController().activeCodeEdit(true);
    ASSERT_NE(active, nullptr);
    EXPECT_EQ(active->fileName().path(), moved.filePath(names[1]));
    EXPECT_EQ(active->caret().line, 59);
    EXPECT_EQ(active->caret().column, 5);
    EXPECT_EQ(active->topLine(), 40);
    EXPECT_EQ(active->encodingName(), QStringLiteral("CP 1252"));
    EXPECT_EQ(w.debugSearchPath(), (QStringList{QStringLiteral("/src/a"), QString(), QStringLiteral("/src/b")}));
    EXPECT_EQ(w.fileDialogDefaultFilter(), QStringLiteral("*.c"));
    EXPECT_EQ(w.activeProject(), QStringLiteral("App"));
    EXPECT_EQ(w.buildConfiguration(), QStringLiteral("Debug"));
    BoxAnswerer boxes({QStringLiteral("Save None")});
    w.closeSolution();
}

// A file gone since the session was written is passed over; a macro in a stored path is expanded.
TEST_F(SolutionFixture, MissingFilesArePassedOverAndMacrosExpanded)
{
    TestKestWindow &w = shown();
    const QString solution = fixture();
    write(QStringLiteral("shared/kept.c"), "kept\n");
    macros->setGlobalMacrosText({QStringLiteral("SharedDir=") + dir.filePath(QStringLiteral("shared"))});
    write(QStringLiteral("fixture.kxs"),
          "<!DOCTYPE Kestrum_Session_File>\n<session>\n <Files>\n"
          "  <SessionOpenFile path=\"gone.c\" useTextEdit=\"1\" selected=\"1\"/>\n"
          "  <SessionOpenFile path=\"$(SharedDir)/kept.c\" useTextEdit=\"1\" y=\"0\" x=\"2\"/>\n"
          " </Files>\n</session>\n");
    w.loadSolution(FilePath(solution));
    ASSERT_TRUE(system->hasSolution());
    ASSERT_EQ(w.editorController().openEditors().size(), 1);
    EXPECT_EQ(w.editorController().openEditors().first()->fileName().path(), dir.filePath(QStringLiteral("shared/kept.c")));
    BoxAnswerer boxes({QStringLiteral("Save None")});
    w.closeSolution();
}

// A damaged session file is said and passed over: the solution opens, the windows were reset.
TEST_F(SolutionFixture, ADamagedSessionFileIsReportedAndIgnored)
{
    const std::pair<const char *, const char *> cases[] = {
        {"<!DOCTYPE Kestrum_Session_File>\n<session>\n <Files><SessionOpenFile", "line"},
        {"<!DOCTYPE Kestrum_Project_File>\n<solution/>\n", "it is not a session file"},
        {"\x01\x02\x03", "line"},
    };
    for (const auto &[bytes, reason] : cases) {
        TestKestWindow &w = shown();
        const QString solution = fixture();
        write(QStringLiteral("fixture.kxs"), bytes);
        probe.resets = 0;
        BoxAnswerer boxes({QStringLiteral("OK")});
        w.loadSolution(FilePath(solution));
        EXPECT_EQ(boxes.answered, 1) << bytes;
        EXPECT_TRUE(boxes.seen.contains(QStringLiteral("Session file ignored"))) << boxes.seen.toStdString();
        EXPECT_TRUE(boxes.seen.contains(dir.filePath(QStringLiteral("fixture.kxs")))) << boxes.seen.toStdString();
        EXPECT_TRUE(boxes.seen.contains(QLatin1String(reason))) << boxes.seen.toStdString();
        EXPECT_TRUE(system->hasSolution());
        EXPECT_EQ(probe.resets, 1);
        EXPECT_EQ(w.ideState(), KestWindow::Idle);
        // Closing writes a sound session over the damaged one.
        w.closeSolution();
        QFile session(dir.filePath(QStringLiteral("fixture.kxs")));
        ASSERT_TRUE(session.open(QIODevice::ReadOnly));
        EXPECT_TRUE(session.readAll().startsWith("<!DOCTYPE Kestrum_Session_File>"));
    }
    // No session file at all is a first opening: nothing is said.
    TestKestWindow &w = shown();
    QFile::remove(dir.filePath(QStringLiteral("fixture.kxs")));
    BoxAnswerer boxes({});
    w.loadSolution(FilePath(fixture()));
    EXPECT_TRUE(system->hasSolution());
    EXPECT_EQ(boxes.answered, 0);
    w.closeSolution();
}

} // namespace
