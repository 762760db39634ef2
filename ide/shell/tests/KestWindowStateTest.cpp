// The IDE state and command enabling of the main window against the shipped kest.xml: build,
// breakpoint and solution commands by state and solution, the caption and state fields, the
// focus-dependent edit commands, and the numbered window list.

#include "ide/commands/Actions.h"
#include "ide/commands/GUIBuilder.h"
#include "ide/commands/KestAction.h"
#include "ide/editor/CodeEdit.h"
#include "ide/shell/PathAbbreviation.h"
#include "ide/shell/StatusController.h"
#include "ide/shell/WindowGroup.h"
#include "ide/shell/testing/FakeToolWindow.h"
#include "ide/shell/testing/TestKestWindow.h"
#include "core/ProductIdentity.h"
#include "kit/KestLabel.h"
#include "project/model/ProjectSystem.h"
#include "properties/PropertyValue.h"
#include "ShellTestSupport.h"

#include <QApplication>
#include <QDialog>
#include <QLabel>
#include <QMenu>
#include <QTemporaryDir>
#include <QTimer>
#include <QVBoxLayout>

#include <gtest/gtest.h>

#include <memory>

namespace {


struct StateFixture : ::testing::Test {
    ShellApp app;
    std::unique_ptr<GUIBuilder> builder;
    std::unique_ptr<KitSettings> env;
    std::unique_ptr<TestKestWindow> window;
    std::unique_ptr<ProjectSystem> system;
    QTemporaryDir solutionDir;

    void SetUp() override
    {
        GUIBuilder::clearDictionary();
        builder = std::make_unique<GUIBuilder>();
        ASSERT_TRUE(builder->load(kShippedDescription));
        env = std::make_unique<KitSettings>();
        window = std::make_unique<TestKestWindow>();
        window->setDisplayEnabled(true);
    }
    void TearDown() override
    {
        window.reset();
        setProjectSystem(nullptr);
        system.reset();
        env.reset();
        builder.reset();
        GUIBuilder::clearDictionary();
    }
    void openSolution()
    {
        system = std::make_unique<ProjectSystem>();
        system->newSolution(QStringLiteral("Blinky"), solutionDir.path());
        setProjectSystem(system.get());
    }
    bool enabled(const char *name) const
    {
        auto *c = qobject_cast<KestAction *>(GUIBuilder::findObject(QLatin1String(name)));
        EXPECT_NE(c, nullptr) << name;
        return c && c->isEnabled();
    }
    TextIconLabel *field(const char *name) const { return window->findChild<TextIconLabel *>(QLatin1String(name)); }
};

const char *const solutionCommands[] = {"BuildBuildSolution", "BuildLink", "ExportBuildSelectionOnly",
                                        "BuildCancelBuild", "ViewProjectDependencies", "BreakpointToggle",
                                        "BreakpointDeleteAll", "BreakpointNewGroup", "FileCloseSolution",
                                        "ProjectAddNewProject", "ViewProperties", "ProjectAddNewFile"};

} // namespace

TEST_F(StateFixture, WithoutASolutionEveryBuildBreakpointAndSolutionCommandIsOff)
{
    for (int s : {0, 1, 2, 3}) {
        window->setState(s);
        for (const char *name : solutionCommands)
            EXPECT_FALSE(enabled(name)) << name << " in state " << s;
    }
    EXPECT_EQ(window->windowTitle(), productTitle() + QStringLiteral(" (Stopped)"));
}

// A command whose dialog or window is not there yet is never offered, solution or not; Run To
// Main waits for a target that can debug, as Start does.
TEST_F(StateFixture, CommandsWithNothingBehindThemStayDisabled)
{
    openSolution();
    window->refreshState();
    window->updateGUI();
    EXPECT_TRUE(enabled("BuildBuildSolution"));
    for (const char *name : {"Debug.RunToMain"})
        EXPECT_FALSE(enabled(name)) << name;
    for (const char *name : {"ViewPackages", "ViewProperties", "FileNewProject", "ProjectAddNewProject", "ViewProjectConfigurations", "ViewProjectDependencies", "ViewBatchBuildConfigurations",
                             "ToolOptions", "ToolPreferences"})
        EXPECT_TRUE(enabled(name)) << name;
    EXPECT_EQ(enabled("Debug.RunToMain"), enabled("Debug.StartActive"));
}

TEST_F(StateFixture, BeforeAnyBuildTheBuildFieldClaimsNothing)
{
    openSolution();
    window->refreshState();
    window->setState(0);
    ASSERT_NE(field("BuildCountsField"), nullptr);
    EXPECT_EQ(field("BuildCountsField")->text(0), QString());
    // Passing through the building state is no build (loading a solution does it).
    window->setState(1);
    window->setState(0);
    EXPECT_EQ(field("BuildCountsField")->text(0), QString());
}

TEST_F(StateFixture, BuildingAllowsOnlyCancelAndBackToIdleShowsBuiltOK)
{
    openSolution();
    window->refreshState();
    EXPECT_EQ(window->ideState(), 0) << "the first refresh turns 4 into 0";
    EXPECT_TRUE(enabled("BuildBuildSolution"));
    EXPECT_FALSE(enabled("BuildCancelBuild"));
    EXPECT_TRUE(enabled("BreakpointToggle"));
    EXPECT_FALSE(enabled("BreakpointNewSourceCodeBreakpoint")) << "no target is connected";

    TextIconLabel *stateField = field("StateField");
    ASSERT_NE(stateField, nullptr);
    stateField->setToolTip(QStringLiteral("before"));
    window->setBuildErrorCounts(1, 2, 0);
    // As a build command starts one.
    window->statusControl->buildStarted();
    window->setState(1);
    EXPECT_TRUE(enabled("BuildCancelBuild"));
    for (const char *name : {"BuildBuildSolution", "BuildLink", "BuildCompile", "ViewBatchBuildConfigurations"})
        EXPECT_FALSE(enabled(name)) << name;
    EXPECT_EQ(stateField->toolTip(), QStringLiteral("before")) << "building leaves the state field alone";
    EXPECT_EQ(window->statusControl->buildErrorCounts(), (std::array<int, 3>{0, 0, 0})) << "a build starts from zero counts";
    EXPECT_EQ(field("BuildCountsField")->text(0), QStringLiteral(" Building "));
    EXPECT_EQ(window->windowTitle(), QStringLiteral("Blinky - ") + productTitle() + QStringLiteral(" (Building)"));

    window->setState(0);
    EXPECT_EQ(field("BuildCountsField")->text(0), QStringLiteral(" Built OK "));
    EXPECT_EQ(stateField->toolTip(), QStringLiteral("Idle"));
    EXPECT_TRUE(enabled("BuildLink"));
    EXPECT_EQ(window->windowTitle(), QStringLiteral("Blinky - ") + productTitle());

    window->setBuildErrorCounts(0, 3, 1);
    window->setState(0);
    EXPECT_EQ(field("BuildCountsField")->text(0), QStringLiteral(" 0 ")) << "counts stay while the last build had any";
    EXPECT_EQ(field("BuildCountsField")->text(1), QStringLiteral(" 3 "));
    EXPECT_EQ(field("BuildCountsField")->text(2), QStringLiteral(" 1 "));
}

TEST_F(StateFixture, DebugStatesSetCaptionSuffixesAndLockTheSelectors)
{
    openSolution();
    window->setState(2);
    EXPECT_TRUE(window->windowTitle().endsWith(QStringLiteral(" (Running)")));
    EXPECT_EQ(field("StateField")->toolTip(), QStringLiteral("Running"));
    EXPECT_FALSE(enabled("ProjectSetActiveProject"));
    EXPECT_TRUE(enabled("BuildBuildSolution"));

    window->debugController().setAutoStepping(true);
    window->setState(3);
    EXPECT_TRUE(window->windowTitle().endsWith(QStringLiteral(" (Stepping)")));
    EXPECT_EQ(field("StateField")->toolTip(), QStringLiteral("Stopped"));
    window->debugController().setAutoStepping(false);
    window->updateGUI();
    EXPECT_TRUE(window->windowTitle().endsWith(QStringLiteral(" (Stopped)")));

    window->setState(0);
    EXPECT_TRUE(enabled("ProjectSetActiveProject"));
}

TEST_F(StateFixture, EditCommandsFollowTheFocusedWidgetsSlotsAndProperties)
{
    auto *host = new QWidget(window->furniture().sites.editLeftGroup);
    auto *layout = new QVBoxLayout(host);
    auto *tool = new FakeToolWindow(QStringLiteral("ProjectTree"), host);
    auto *plain = new QLabel(QStringLiteral("no slots"), window.get());
    plain->setFocusPolicy(Qt::StrongFocus);
    layout->addWidget(tool);
    window->setCentralWidget(nullptr);
    window->show();
    host->show();
    tool->show();
    QApplication::setActiveWindow(window.get());

    tool->setFocus();
    ASSERT_EQ(QApplication::focusWidget(), tool);
    window->updateGUI();
    EXPECT_TRUE(enabled("EditDelete"));
    EXPECT_TRUE(enabled("EditCut"));
    EXPECT_TRUE(enabled("EditRename"));
    EXPECT_FALSE(enabled("EditCutAppend")) << "editor-only commands need an editor";

    tool->canDelete = false;
    window->updateGUI();
    EXPECT_FALSE(enabled("EditDelete"));
    EXPECT_FALSE(enabled("EditRemove"));
    EXPECT_TRUE(enabled("EditRename"));

    plain->show();
    plain->setFocus();
    ASSERT_EQ(QApplication::focusWidget(), plain);
    window->updateGUI();
    EXPECT_FALSE(enabled("EditDelete")) << "no del() anywhere up the chain";
    EXPECT_FALSE(enabled("EditCut"));

    // Focus inside a dialog leaves the commands as they were.
    tool->setFocus();
    window->updateGUI();
    ASSERT_TRUE(enabled("EditCut"));
    QDialog dialog(window.get());
    auto *inDialog = new QLabel(QStringLiteral("dialog"), &dialog);
    inDialog->setFocusPolicy(Qt::StrongFocus);
    dialog.show();
    inDialog->setFocus();
    window->updateGUI(inDialog);
    EXPECT_TRUE(enabled("EditCut"));
}

TEST_F(StateFixture, CodeEditorAnswersForTheEditCommandsAndTheStatusFields)
{
    auto *editor = new CodeEdit(nullptr);
    editor->setFilePath(FilePath(QStringLiteral("/work/blinky/main.c")));
    editor->setText(QStringLiteral("int main(void)\n{\n}\n"));
    window->furniture().sites.editLeftGroup->addWidget(editor, WindowGroup::ActiveFocused);
    window->editorController().editorList().append(editor);
    window->show();
    QApplication::setActiveWindow(window.get());
    editor->setFocus();

    window->updateGUI(editor);
    EXPECT_EQ(window->findChild<QLabel *>(QStringLiteral("ReadOnlyField"))->text(), QStringLiteral("R+W"));
    EXPECT_EQ(field("PositionField")->text(0), editor->statusText());
    EXPECT_EQ(enabled("EditUndo"), editor->commandEnabled(41));
    EXPECT_EQ(enabled("EditCopy"), editor->commandEnabled(17));
    EXPECT_TRUE(enabled("EditGoToLine"));
    EXPECT_FALSE(enabled("EditGoToDefinition")) << "no language service";
    auto *save = qobject_cast<KestAction *>(GUIBuilder::findObject(QStringLiteral("FileSave")));
    ASSERT_NE(save, nullptr);
    EXPECT_EQ(save->textArgument(), QStringLiteral("main.c"));

    editor->setReadOnlyMode(Edit::ReadOnlyFile);
    window->updateGUI(editor);
    EXPECT_EQ(window->findChild<QLabel *>(QStringLiteral("ReadOnlyField"))->text(), QStringLiteral("R/O"));

    // Another widget in focus: the fields still speak of the open document.
    window->updateGUI(window->findChild<QLabel *>(QStringLiteral("ReadOnlyField")));
    EXPECT_EQ(field("PositionField")->text(0), editor->statusText());
    EXPECT_EQ(window->findChild<QLabel *>(QStringLiteral("ReadOnlyField"))->text(), QStringLiteral("R/O"));
    window->editorController().editorList().removeAll(editor);
    delete editor;
    window->updateGUI(window->findChild<QLabel *>(QStringLiteral("ReadOnlyField")));
    EXPECT_EQ(field("PositionField")->text(0), QStringLiteral("(No editor)"));
    EXPECT_EQ(window->findChild<QLabel *>(QStringLiteral("ReadOnlyField"))->text(), QString());
}

TEST_F(StateFixture, WindowListShowsOneMoreEntryThanTheSettingAndNumbersThem)
{
    std::vector<std::unique_ptr<CodeEdit>> open;
    for (int i = 0; i < 25; ++i) {
        open.push_back(std::make_unique<CodeEdit>(nullptr));
        open.back()->setFilePath(FilePath(QStringLiteral("/src/project/file%1.c").arg(i)));
        window->editorController().editorList().append(open.back().get());
    }
    PropertyValue *limit = env->settings->findSetting(QStringLiteral("Environment/Max Window Menu Items"));
    ASSERT_NE(limit, nullptr);
    auto visibleEntries = [] {
        int n = 0;
        for (KestAction *c : windowActions())
            n += c->isVisible();
        return n;
    };
    struct Case {
        int setting;
        int entries;
    };
    for (const Case c : {Case{9, 10}, Case{2, 3}, Case{1, 2}}) {
        limit->setValue(c.setting);
        window->eventState.windowListDirty = true;
        window->updateGUI();
        EXPECT_EQ(visibleEntries(), c.entries) << c.setting;
    }
    EXPECT_FALSE(windowNoOpenEditorsAction()->isVisible());
    const QString path = QStringLiteral("/src/project/file0.c");
    EXPECT_EQ(windowActions()[0]->menuText(), abbreviatePathFileFirst(path, 40));
    env->settings->findSetting(QStringLiteral("Environment/Number Menus"))->setValue(true);
    window->eventState.windowListDirty = true;
    window->updateGUI();
    EXPECT_EQ(windowActions()[0]->menuText(), QStringLiteral("&1 ") + abbreviatePathFileFirst(path, 40));
    EXPECT_EQ(windowActions()[0]->toolTip(), QStringLiteral("Activates the window containing ") + path + ".");

    // Choosing an entry focuses its editor.
    window->show();
    QApplication::setActiveWindow(window.get());
    window->furniture().sites.editLeftGroup->addWidget(open[3].get(), WindowGroup::Show);
    windowActions()[3]->trigger();
    EXPECT_EQ(QApplication::focusWidget(), open[3].get());

    window->editorController().editorList().clear();
    window->eventState.windowListDirty = true;
    window->updateGUI();
    EXPECT_EQ(visibleEntries(), 0);
    EXPECT_TRUE(windowNoOpenEditorsAction()->isVisible());
}

TEST(PathAbbreviation, CutsTheMiddleAndPutsTheFileNameFirst)
{
    EXPECT_EQ(abbreviatePath(QStringLiteral("/short"), 40), QStringLiteral("/short"));
    const QString longPath = QStringLiteral("/home/someone/projects/firmware/board/src/drivers/uart.c");
    const QString cut = abbreviatePath(longPath, 40);
    EXPECT_EQ(cut.size(), 40);
    EXPECT_TRUE(cut.startsWith(QStringLiteral("/home/someone")));
    EXPECT_TRUE(cut.endsWith(QStringLiteral("drivers/uart.c")));
    EXPECT_TRUE(cut.contains(QStringLiteral("...")));
    const QString first = abbreviatePathFileFirst(longPath, 40);
    EXPECT_TRUE(first.startsWith(QStringLiteral("uart.c - /home")));
    EXPECT_LE(first.size(), 40);
    EXPECT_EQ(abbreviatePathFileFirst(QStringLiteral("/a/b.c"), 40), QStringLiteral("b.c - /a"));
}
