// The embedded explorer's menu on the debug demo: the target commands per region of the
// connected target (and their codes), none while busy or without a target, the memory-layout
// commands, and the import of a memory map into the project's "System Files".
#include "target/gui/KestrumProjectWindow.h"

#include "core/ProductIdentity.h"
#include "kit/KestLabel.h"
#include "kit/KestMessageBox.h"
#include "kit/KestPopupMenu.h"
#include "kit/tests/KitSettings.h"
#include "project/model/ProjectElement.h"
#include "project/model/StandardProjectSystem.h"
#include "target/ProjectProgramming.h"
#include "target/gui/tests/TargetGuiTestApp.h"

#include <QDir>
#include <QFile>
#include <QMenu>
#include <QPushButton>
#include <QTemporaryDir>
#include <QTest>
#include <QTimer>
#include <QWidgetAction>
#include <gtest/gtest.h>

#include <functional>

namespace {

// "Info" can neither lock nor unlock; "Flash" can do everything.
class LockFreeMemory : public FakeTargetMemory {
public:
    bool canLock() override { return false; }
    bool canUnlock() override { return false; }
};

class RegionTarget : public FakeTarget {
public:
    RegionTarget() : FakeTarget(nullptr) {}
    QStringList memoryRegionNames() override { return {QStringLiteral("Flash"), QStringLiteral("Info")}; }
    void selectMemoryRegion(const QString &name) override { selections << name; }
    TargetMemoryInterface *currentMemoryInterface() override
    {
        return !selections.isEmpty() && selections.last() == QLatin1String("Info") ? &info : codeMemoryInterface();
    }
    QStringList selections;
    LockFreeMemory info;
};

struct RecordingCommands : KestrumProjectWindowHost {
    TargetInterface *connectedTarget() const override { return target; }
    bool isBusy() const override { return busy; }
    void openFile(const QString &path) override { opened << path; }
    void programProject(ProjectElement *project, const QString &configuration, unsigned commandId) override
    {
        commands.push_back({project, configuration, commandId});
    }
    void showError(const QString &text) override { errors << text; }

    TargetInterface *target = nullptr;
    bool busy = false;
    QStringList opened;
    QStringList errors;
    struct Command {
        ProjectElement *project;
        QString configuration;
        unsigned id;
    };
    std::vector<Command> commands;
};

// Runs `answer` on the next popup or modal box, from its own event loop.
void onNextShown(std::function<void(QWidget *)> answer, int triesLeft = 200)
{
    QTimer::singleShot(10, [answer = std::move(answer), triesLeft] {
        QWidget *shown = QApplication::activePopupWidget();
        if (!shown)
            shown = QApplication::activeModalWidget();
        if (shown)
            answer(shown);
        else if (triesLeft > 0)
            onNextShown(answer, triesLeft - 1);
    });
}

// Entries by text, titles in brackets.
QStringList entriesOf(QMenu *menu)
{
    QStringList texts;
    for (QAction *action : menu->actions()) {
        if (auto *row = qobject_cast<QWidgetAction *>(action)) {
            if (auto *label = qobject_cast<QLabel *>(row->defaultWidget()))
                texts << QLatin1Char('[') + label->text() + QLatin1Char(']');
        } else if (!action->isSeparator()) {
            texts << action->text();
        }
    }
    return texts;
}

class KestrumProjectWindowTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        targetGuiTestApp();
        env = std::make_unique<KitSettings>();
        ASSERT_TRUE(work.isValid());
        QDir().mkpath(work.filePath(QStringLiteral("demo")));
        for (const char *name : {"dbgdemo.kxp", "main.c", "memory.xml", "vectors.s"})
            ASSERT_TRUE(QFile::copy(QStringLiteral(TARVEX_SOURCE_DIR "/testing/fixtures/dbgdemo/") + QLatin1String(name),
                                    work.filePath(QStringLiteral("demo/")) + QLatin1String(name)));
        ShellContext context;
        EnvironmentSettings *settings = env->settings.get();
        StandardProjectSystem *projects = &system;
        context.settings = [settings] { return settings; };
        context.projects = [projects] { return projects; };
        auto made = std::make_unique<RecordingCommands>();
        commands = made.get();
        window = std::make_unique<KestrumProjectWindow>(nullptr, context, std::move(made));
        window->resize(400, 500);
        window->show();
        system.expandTemplatedProjects(work.filePath(QStringLiteral("demo/dbgdemo.kxp")), nullptr, nullptr, nullptr);
        ASSERT_TRUE(system.hasSolution());
        window->showSolution();
        window->setActiveConfiguration(QStringLiteral("Debug"));
        project = window->findItemByNamePath({QStringLiteral("DbgDemo"), QStringLiteral("DbgDemo")});
        ASSERT_NE(project, nullptr);
        target.connect(QString(), false);
    }
    void TearDown() override
    {
        window.reset();
        system.closeSolution();
        env.reset();
    }
    // The menu of the project row; `inside` runs while it is open (and closes it unless it
    // chose an entry).
    QStringList menuOfProject(std::function<void(QMenu *)> inside = {})
    {
        QStringList texts;
        onNextShown([&](QWidget *shown) {
            auto *menu = qobject_cast<QMenu *>(shown);
            ASSERT_NE(menu, nullptr);
            texts = entriesOf(menu);
            if (inside)
                inside(menu);
            else
                menu->close();
        });
        window->listView()->setFocus();
        window->listView()->setCurrentItem(project);
        QTest::keyClick(window->listView(), Qt::Key_F10, Qt::ShiftModifier);
        return flavourPart(texts);
    }
    // What the flavour adds: the entries after the explorer's own sections and before its
    // properties section.
    static QStringList flavourPart(const QStringList &texts)
    {
        const QStringList own = {QStringLiteral("[Build]"), QStringLiteral("[Project]"),
                                 QStringLiteral("[Source Control]"), QStringLiteral("[Item]")};
        qsizetype start = 0;
        for (qsizetype i = 0; i < texts.size(); ++i)
            if (own.contains(texts.at(i)))
                for (start = i + 1; start < texts.size() && !texts.at(start).startsWith(u'['); ++start) {
                }
        qsizetype end = texts.indexOf(QStringLiteral("[Project Properties]"), start);
        if (end < 0)
            end = texts.size();
        return texts.mid(start, end - start);
    }

    std::unique_ptr<KitSettings> env;
    QTemporaryDir work;
    StandardProjectSystem system{QString(), QStringList(), QString()};
    RecordingCommands *commands = nullptr;
    std::unique_ptr<KestrumProjectWindow> window;
    ProjectItem *project = nullptr;
    RegionTarget target;
};

TEST_F(KestrumProjectWindowTest, AConnectedTargetOffersItsCommandsPerRegionWithTheirCodes)
{
    const QStringList layout = {QStringLiteral("[Memory Layout]"), QStringLiteral("Edit Memory Map"),
                                QStringLiteral("Import Memory Map")};
    EXPECT_EQ(menuOfProject(), layout) << "no target connected";
    EXPECT_EQ(window->memoryMapPath(), work.filePath(QStringLiteral("demo/memory.xml")));

    commands->target = &target;
    const QStringList offered = menuOfProject();
    EXPECT_EQ(offered, QStringList({"[Flash]", "Program Flash", "Erase Flash", "Verify Flash", "Lock Flash",
                                    "Unlock Flash", "[Info]", "Program Info", "Erase Info", "Verify Info"})
                           + layout);
    // The default region is selected again once the menu is built.
    EXPECT_EQ(target.selections.last(), QString());

    const auto choose = [&](const QString &text) {
        menuOfProject([text](QMenu *menu) {
            for (QAction *action : menu->actions())
                if (action->text() == text) {
                    menu->setActiveAction(action);
                    QTest::keyClick(menu, Qt::Key_Return);
                    return;
                }
            ADD_FAILURE() << "no entry " << text.toStdString();
            menu->close();
        });
    };
    choose(QStringLiteral("Program Flash"));
    choose(QStringLiteral("Verify Info"));
    choose(QStringLiteral("Unlock Flash"));
    ASSERT_EQ(commands->commands.size(), 3u);
    EXPECT_EQ(commands->commands[0].id, 0x700u);
    EXPECT_EQ(commands->commands[1].id, 0x201u);
    EXPECT_EQ(commands->commands[2].id, 0x1000u);
    EXPECT_EQ(commands->commands[0].project, project->element());
    EXPECT_EQ(commands->commands[0].configuration, QStringLiteral("Debug"));
    EXPECT_EQ(window->commandCode(), 0x1000);

    commands->busy = true;
    EXPECT_EQ(menuOfProject(), layout) << "debugging or building";
    commands->busy = false;
    target.disconnect();
    EXPECT_EQ(menuOfProject(), layout) << "the target lost its connection";
    target.connect(QString(), false);

    choose(QStringLiteral("Edit Memory Map"));
    EXPECT_EQ(commands->opened, QStringList({work.filePath(QStringLiteral("demo/memory.xml"))}));

    system.setPropertyValue(project->element(), system.projectTypeClass(), QStringLiteral("Common"),
                            QStringLiteral("Library"));
    EXPECT_EQ(menuOfProject(), layout) << "a library";
}

// A memory map from elsewhere is copied into the project's directory and listed under "System
// Files", which is made for it; over an existing copy the user is asked, and No keeps it.
TEST_F(KestrumProjectWindowTest, ImportingAMemoryMapAsksBeforeReplacingACopy)
{
    QDir().mkpath(work.filePath(QStringLiteral("boards")));
    const QString board = work.filePath(QStringLiteral("boards/board.xml"));
    ASSERT_TRUE(QFile::copy(work.filePath(QStringLiteral("demo/memory.xml")), board));
    const QString copy = work.filePath(QStringLiteral("demo/board.xml"));
    ProjectElement *element = project->element();
    ASSERT_EQ(system.findElementByName(element, QStringLiteral("System Files")), nullptr);

    EXPECT_TRUE(window->importMemoryLayoutFile(element, board));
    ASSERT_TRUE(QFile::exists(copy));
    ProjectElement *folder = system.findElementByName(element, QStringLiteral("System Files"));
    ASSERT_NE(folder, nullptr);
    ASSERT_NE(folder->firstChildElement(), nullptr);
    EXPECT_EQ(folder->firstChildElement()->fileNameAttribute(), QStringLiteral("board.xml"));
    EXPECT_NE(window->findItemByNamePath({QStringLiteral("DbgDemo"), QStringLiteral("DbgDemo"),
                                          QStringLiteral("System Files"), QStringLiteral("board.xml")}),
              nullptr);

    {
        QFile changed(copy);
        ASSERT_TRUE(changed.open(QIODevice::WriteOnly));
        changed.write("<!-- edited -->\n");
    }
    QString caption, heading, text;
    const auto answer = [&](bool yes) {
        onNextShown([&, yes](QWidget *shown) {
            auto *box = qobject_cast<KestMessageBox *>(shown);
            ASSERT_NE(box, nullptr);
            caption = box->windowTitle();
            heading = box->titleLabel()->text();
            text = box->textLabel()->text();
            if (yes)
                QTest::mouseClick(box->button(KestDialog::Yes), Qt::LeftButton);
            else
                QTest::keyClick(box, Qt::Key_Return);
        });
    };
    answer(false);  // Return takes No, the default
    EXPECT_FALSE(window->importMemoryLayoutFile(element, board));
    EXPECT_EQ(caption, productTitle());
    EXPECT_EQ(heading, QStringLiteral("File already exists"));
    EXPECT_EQ(text, copy + QStringLiteral("\n\nThe file already exists.  Do you want to overwrite this file?"));
    QFile kept(copy);
    ASSERT_TRUE(kept.open(QIODevice::ReadOnly));
    EXPECT_EQ(kept.readAll(), QByteArray("<!-- edited -->\n"));
    kept.close();

    answer(true);
    EXPECT_TRUE(window->importMemoryLayoutFile(element, board));
    ASSERT_TRUE(kept.open(QIODevice::ReadOnly));
    EXPECT_TRUE(kept.readAll().contains("MemorySegment"));
    int listed = 0;
    for (ProjectElement *child = folder->firstChildElement(); child; child = child->nextElement())
        ++listed;
    EXPECT_EQ(listed, 1) << "the copy is listed once";
}

} // namespace
