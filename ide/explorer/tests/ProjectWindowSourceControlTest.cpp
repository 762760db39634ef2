// Source control in the explorer with the real git behind the Git plug-in, on a copy of
// examples/blinklib made a working copy: every file row shows what `git status --porcelain`
// says (a tracked file named "--help" included), the probes go through one background query at
// a time, and a refresh without a connection leaves nothing controllable.
#include "ide/explorer/ProjectWindow.h"

#include "core/FilePath.h"
#include "ide/commands/Actions.h"
#include "ide/commands/GUIBuilder.h"
#include "ide/scc/SourceCodeControlSystem.h"
#include "ide/scc/SourceControl.h"
#include "ide/scc/SourceControlLog.h"
#include "ide/scc/SourceControlStatusQuery.h"
#include "ide/scc/gui/PendingChangesWindow.h"
#include "ide/scc/gui/SourceControlDialogs.h"
#include "ide/scc/tests/SccTestSupport.h"
#include "ide/shell/DockHost.h"
#include "properties/PropertyValueList.h"
#include "ide/commands/KestAction.h"
#include "kit/tests/KitSettings.h"
#include "kit/tests/KitTestApp.h"
#include "kit/KestLineEdit.h"
#include "kit/KestLabel.h"
#include "kit/KestListView.h"
#include "project/model/ProjectElement.h"
#include "project/model/StandardProjectSystem.h"
#include "properties/EscapedList.h"
#include "properties/MacroSystem.h"
#include "properties/PropertyClass.h"
#include "properties/PropertyValue.h"

#include <QApplication>
#include <QElapsedTimer>
#include <QAbstractButton>
#include <QLabel>
#include <QTimer>
#include <QMap>
#include <QProcess>
#include <QStandardPaths>
#include <QTemporaryDir>
#include <QTest>
#include <QTreeWidgetItemIterator>

#include <gtest/gtest.h>

#include <memory>

namespace {

class SccHost : public QWidget, public DockHost {
public:
    bool quickViewFile(const QString &) override { return true; }
    void openFileWithChoice(const QString &, const QString &) override {}
    int ideState() const override { return Idle; }
};

QString runIn(const QString &directory, const QString &script)
{
    QProcess shell;
    shell.setWorkingDirectory(directory);
    shell.start(QStringLiteral("/bin/sh"), {QStringLiteral("-c"), script});
    EXPECT_TRUE(shell.waitForFinished(60000));
    EXPECT_EQ(shell.exitCode(), 0) << script.toStdString() << shell.readAllStandardError().toStdString();
    return QString::fromUtf8(shell.readAllStandardOutput());
}

class ProjectWindowSourceControlTest : public ::testing::Test {
protected:
    static void SetUpTestSuite()
    {
        static QTemporaryDir home;
        qputenv("HOME", home.path().toUtf8());
        qputenv("XDG_CONFIG_HOME", (home.path() + QStringLiteral("/.config")).toUtf8());
        qputenv("GIT_CONFIG_NOSYSTEM", "1");
        writeTextFile(home.path() + QStringLiteral("/.gitconfig"),
                      "[user]\n\tname = Test User\n\temail = test@example.invalid\n[init]\n\tdefaultBranch = main\n");
    }
    void SetUp() override
    {
        kitTestApp();
        if (QStandardPaths::findExecutable(QStringLiteral("git")).isEmpty())
            GTEST_SKIP() << "git is not installed";
        GUIBuilder::clearDictionary();
        builder = std::make_unique<GUIBuilder>();
        builder->load(QStringLiteral(TARVEX_SOURCE_DIR "/ide/commands/data/kest.xml"));
        env = std::make_unique<KitSettings>();
        ASSERT_TRUE(work.isValid());
        runIn(work.path(), QStringLiteral("cp -r -- '" TARVEX_SOURCE_DIR "/examples/blinklib' ."));
        previousMacros = macroSystem();
        setMacroSystem(&macros);
        sccHost.setInstallationDirectory(QStringLiteral(TARVEX_ROOT_DIR));
        sccHost.readProviderList();
        sccHost.loadProviders();
        sourceControl().setLogFactory([] { return new RecordingSourceControlLog; });
        ShellContext context;
        EnvironmentSettings *settings = env->settings.get();
        ProjectSystem *projects = &system;
        MacroSystem *macroTable = &macros;
        context.settings = [settings] { return settings; };
        context.projects = [projects] { return projects; };
        context.macros = [macroTable] { return macroTable; };
        host = std::make_unique<SccHost>();
        commands = std::make_unique<Actions>(host.get());
        window = new ProjectWindow(host.get(), context);
        window->resize(400, 600);
        SourceCodeControlSystem *scc = &sccHost;
        window->setSourceControlHost([scc] { return scc; });
        window->setVersionControlLog([] { return sourceControl().versionControlLog(); });
    }
    void TearDown() override
    {
        delete window;
        commands.reset();
        host.reset();
        system.closeSolution();
        sccHost.setActiveProvider(nullptr);
        if (previousMacros || env)
            setMacroSystem(previousMacros);
        env.reset();
        builder.reset();
        GUIBuilder::clearDictionary();
    }
    QString path(const char *relative) { return QDir::cleanPath(work.filePath(QLatin1String(relative))); }
    // Every solution and file row, by its path relative to the copy.
    QMap<QString, ProjectItem *> rows()
    {
        QMap<QString, ProjectItem *> found;
        for (QTreeWidgetItemIterator it(window->listView()); *it; ++it)
            if (auto *item = dynamic_cast<ProjectItem *>(*it);
                item && item->element()
                && (item->kind() == ProjectItemKind::File || item->kind() == ProjectItemKind::Solution))
                found.insert(QDir(path("blinklib")).relativeFilePath(item->path()), item);
        return found;
    }
    bool allKnown()
    {
        for (ProjectItem *item : rows())
            if (item->sourceControlInfo().kind == ProjectItemInfo::Unknown)
                return false;
        return window->statusQueryIdle();
    }
    bool openSolution()
    {
        QString solution = path("blinklib/blinklib.kxp");
        return window->openSolution(solution, nullptr);
    }
    const RecordingSourceControlLog *log()
    {
        return dynamic_cast<const RecordingSourceControlLog *>(sourceControl().versionControlLog());
    }
    bool logged(const QString &start)
    {
        for (const auto &entry : log()->entries())
            if (entry.text.startsWith(start))
                return true;
        return false;
    }

    void setting(const char *key, const QStringList &words)
    {
        PropertyValue *found = env->settings->findSetting(QLatin1String(key));
        ASSERT_NE(found, nullptr) << key;
        found->setValue(joinEscapedList(words));
    }

    std::unique_ptr<GUIBuilder> builder;
    std::unique_ptr<KitSettings> env;
    QTemporaryDir work;
    MacroSystem macros;
    MacroSystem *previousMacros = nullptr;
    StandardProjectSystem system{QString(), QStringList(), QString()};
    SourceCodeControlSystem sccHost;
    std::unique_ptr<SccHost> host;
    std::unique_ptr<Actions> commands;
    ProjectWindow *window = nullptr;
};

TEST_F(ProjectWindowSourceControlTest, EveryRowShowsWhatGitStatusSays)
{
    const QString copy = path("blinklib");
    // Files the solution names: one added to the index, one git does not know, and a tracked
    // one whose name reads like an option.
    QString solution = QString::fromUtf8(readTextFile(copy + QStringLiteral("/blinklib.kxp")));
    solution.replace(QStringLiteral("<file file_name=\"delay.s\" />"),
                     QStringLiteral("<file file_name=\"delay.s\" />\n    <file file_name=\"extra.s\" />"));
    solution.replace(QStringLiteral("<file file_name=\"main.s\" />"),
                     QStringLiteral("<file file_name=\"main.s\" />\n    <file file_name=\"notes.s\" />\n"
                                    "    <file file_name=\"--help\" />\n    <file file_name=\"clean.s\" />"));
    writeTextFile(copy + QStringLiteral("/blinklib.kxp"), solution.toUtf8());
    runIn(copy, QStringLiteral("printf 'help\\n' > blink/--help && printf '; clean\\n' > blink/clean.s && "
                               "git init -q . && git add . && git commit -qm initial && "
                               "printf '; more\\n' >> blink/main.s && printf '; changed\\n' >> blink/--help && "
                               "printf '; extra\\n' > delay/extra.s && git add -- delay/extra.s && "
                               "printf '; notes\\n' > blink/notes.s"));

    ASSERT_TRUE(openSolution());
    ASSERT_TRUE(window->sourceControlConnected());
    EXPECT_TRUE(window->sourceControlActive());
    EXPECT_TRUE(window->sourceControlFilterToggle()->isEnabled());
    ASSERT_TRUE(QTest::qWaitFor([this] { return allKnown(); }, 60000));

    // git's own words, file by file: what is not listed is clean.
    QMap<QString, QString> expected;
    const auto shown = rows();
    for (const QString &file : shown.keys())
        expected[file] = QStringLiteral("Clean");
    const QStringList porcelain =
        runIn(copy, QStringLiteral("git status --porcelain --untracked-files=all")).split(u'\n', Qt::SkipEmptyParts);
    for (const QString &line : porcelain) {
        const QString code = line.left(2);
        const QString file = line.mid(3);
        if (!expected.contains(file))
            continue;
        expected[file] = code == QLatin1String("??") ? QStringLiteral("Not Controlled")
                         : code.contains(u'A')       ? QStringLiteral("Added")
                         : code.contains(u'M')       ? QStringLiteral("Modified")
                         : code.contains(u'D')       ? QStringLiteral("Removed")
                                                     : QStringLiteral("Clean");
    }
    // The table covers each text the case is about.
    EXPECT_EQ(expected.value(QStringLiteral("blink/main.s")), QStringLiteral("Modified"));
    EXPECT_EQ(expected.value(QStringLiteral("blink/--help")), QStringLiteral("Modified"));
    EXPECT_EQ(expected.value(QStringLiteral("delay/extra.s")), QStringLiteral("Added"));
    EXPECT_EQ(expected.value(QStringLiteral("blink/notes.s")), QStringLiteral("Not Controlled"));
    EXPECT_EQ(expected.value(QStringLiteral("blink/clean.s")), QStringLiteral("Clean"));
    for (auto it = shown.cbegin(); it != shown.cend(); ++it) {
        EXPECT_EQ(it.value()->sourceControlInfo().statusName, expected.value(it.key())) << it.key().toStdString();
        EXPECT_EQ(it.value()->toolTip(3), expected.value(it.key())) << it.key().toStdString();
        EXPECT_FALSE(it.value()->data(3, Qt::DecorationRole).value<QPixmap>().isNull()) << it.key().toStdString();
    }
    EXPECT_EQ(shown.value(QStringLiteral("blink/main.s"))->sourceControlInfo().relativePath,
              QStringLiteral("blink/main.s"));

    // The probes went through the queue and a background query.
    EXPECT_TRUE(logged(QStringLiteral("Purging current source control status")));
    EXPECT_TRUE(logged(QStringLiteral("Launching background VCS status query in ")));
    EXPECT_TRUE(logged(QStringLiteral("Updating status for blink/main.s in ")));
    ASSERT_TRUE(QTest::qWaitFor([this] { return logged(QStringLiteral("Source control information is now up to date")); },
                                10000));

    // The status properties of a row, in their order, for the Properties window.
    {
        const auto values = window->sourceControlProperties(shown.value(QStringLiteral("blink/main.s")));
        ASSERT_EQ(values.size(), 13u);
        QStringList names, texts;
        for (const auto &value : values) {
            names << value->propertyClass()->name();
            texts << value->value();
            EXPECT_EQ(value->propertyClass()->page(), QStringLiteral("Source Control"));
        }
        EXPECT_EQ(names, (QStringList{"sccs_provider_name", "sccs_status", "sccs_provider_status", "sccs_locked",
                                      "sccs_in_conflict", "sccs_update_available", "sccs_different", "sccs_file_path",
                                      "sccs_working_file_path", "sccs_relative_file_path", "sccs_local_revision",
                                      "sccs_remote_revision", "sccs_last_author"}));
        EXPECT_EQ(texts[0], QStringLiteral("Git"));
        EXPECT_EQ(texts[1], QStringLiteral("Modified"));
        EXPECT_EQ(texts[6], QStringLiteral("Yes"));
        EXPECT_EQ(texts[3], QStringLiteral("No"));
        EXPECT_EQ(texts[8], path("blinklib/blink/main.s"));
        EXPECT_EQ(texts[9], QStringLiteral("blink/main.s"));
        EXPECT_TRUE(values[0]->propertyClass()->readOnly());
        EXPECT_TRUE(values[12]->propertyClass()->readOnly());
        EXPECT_FALSE(values[1]->propertyClass()->readOnly());
        // Appended to the settings the Properties window shows for the row's element, owned by
        // the list; without an element nothing is added.
        PropertyValueList settings(true);
        window->appendSourceControlProperties(shown.value(QStringLiteral("blink/main.s"))->element(), settings);
        ASSERT_EQ(settings.size(), 13);
        EXPECT_EQ(settings.at(1)->value(), QStringLiteral("Modified"));
        for (PropertyValue *value : settings)
            EXPECT_TRUE(value->auxiliaryFlag());
        PropertyValueList none(true);
        window->appendSourceControlProperties(nullptr, none);
        EXPECT_TRUE(none.isEmpty());
    }

    // The row's commands: compare only for a modified file; merge only with a merge command.
    const auto enabled = [](const char *name) {
        KestAction *command = GUIBuilder::findCommand(QLatin1String(name));
        return command && command->isEnabled();
    };
    window->listView()->setCurrentItem(shown.value(QStringLiteral("blink/main.s")));
    EXPECT_TRUE(enabled("SourceControlCompare"));
    EXPECT_TRUE(enabled("SourceControlRefresh"));
    EXPECT_TRUE(enabled("SourceControlConfigure"));
    EXPECT_FALSE(enabled("SourceControlMerge"));
    window->listView()->setCurrentItem(shown.value(QStringLiteral("blink/clean.s")));
    EXPECT_FALSE(enabled("SourceControlCompare"));
    EXPECT_TRUE(enabled("SourceControlShowHistory"));
    window->listView()->setCurrentItem(shown.value(QStringLiteral("blink/notes.s")));
    EXPECT_FALSE(enabled("SourceControlShowHistory"));

    // Compare: a changed file opens the difference view on the repository copy and the local
    // file; a file equal to its copy only says so.
    struct Shown {
        QString left, right, heading;
        QStringList leftLines, rightLines;
    };
    QList<Shown> views;
    window->setDiffViewer([&views](const QString &left, const QString &right, const QStringList &leftLines,
                                   const QStringList &rightLines, const QString &heading) {
        views.append({left, right, heading, leftLines, rightLines});
    });
    ProjectItem *main = shown.value(QStringLiteral("blink/main.s"));
    window->listView()->setCurrentItem(main);
    window->vcsCompare();
    ASSERT_EQ(views.size(), 1);
    EXPECT_EQ(views[0].heading, QStringLiteral("Compare editor copy to source control copy HEAD"));
    EXPECT_EQ(views[0].left, window->repositoryRoot() + QStringLiteral("/blink/main.s"));
    EXPECT_EQ(views[0].right, path("blinklib/blink/main.s"));
    EXPECT_EQ(views[0].rightLines.mid(0, views[0].leftLines.size()), views[0].leftLines);
    EXPECT_EQ(views[0].rightLines.last(), QStringLiteral("; more"));
    QString said;
    QTimer answer;
    answer.setInterval(10);
    QObject::connect(&answer, &QTimer::timeout, [&] {
        if (QWidget *box = QApplication::activeModalWidget()) {
            for (QLabel *label : box->findChildren<QLabel *>())
                said += label->text() + u'|';
            box->close();
            answer.stop();
        }
    });
    answer.start();
    window->compareWithRepository(shown.value(QStringLiteral("blink/clean.s")), QStringLiteral("HEAD"));
    EXPECT_TRUE(said.contains(QStringLiteral("Files are identical."))) << said.toStdString();
    EXPECT_EQ(views.size(), 1);
    // A clean file has no remote revision: without one given, nothing happens.
    window->listView()->setCurrentItem(shown.value(QStringLiteral("blink/clean.s")));
    window->vcsCompare();
    EXPECT_EQ(views.size(), 1);
    // Line ends are part of the text: a file that only gained CRs is no longer identical.
    writeTextFile(path("blinklib/blink/clean.s"), "; clean\r\n");
    window->compareWithRepository(shown.value(QStringLiteral("blink/clean.s")), QStringLiteral("HEAD"));
    ASSERT_EQ(views.size(), 2);
    EXPECT_EQ(views[1].leftLines, QStringList{"; clean"});
    EXPECT_EQ(views[1].rightLines, QStringList{"; clean\r"});

    // A clean file saved with a change is asked again and shows it.
    writeTextFile(path("blinklib/blink/clean.s"), "; clean\n; edited\n");
    window->fileSaved(FilePath(path("blinklib/blink/clean.s")));
    EXPECT_TRUE(QTest::qWaitFor(
        [&] { return shown.value(QStringLiteral("blink/clean.s"))->sourceControlInfo().statusName == QLatin1String("Modified"); },
        20000));
    writeTextFile(path("blinklib/blink/clean.s"), "; clean\n");
    window->fileSaved(FilePath(path("blinklib/blink/clean.s")));
    EXPECT_TRUE(QTest::qWaitFor(
        [&] { return shown.value(QStringLiteral("blink/clean.s"))->sourceControlInfo().statusName == QLatin1String("Clean"); },
        20000));

    // The pending-changes filter keeps the modified rows.
    window->sourceControlFilterToggle()->setChecked(true);
    EXPECT_FALSE(shown.value(QStringLiteral("blink/main.s"))->isHidden());
    EXPECT_TRUE(shown.value(QStringLiteral("blink/clean.s"))->isHidden());

    // Disconnected, a refresh leaves nothing controllable and the filter off and disabled.
    window->disconnectSourceControl();
    EXPECT_FALSE(window->sourceControlConnected());
    EXPECT_FALSE(window->sourceControlFilterToggle()->isChecked());
    EXPECT_FALSE(window->sourceControlFilterToggle()->isEnabled());
    for (ProjectItem *item : rows())
        EXPECT_EQ(item->sourceControlInfo().statusName, QStringLiteral("Not Controllable"));
}

TEST_F(ProjectWindowSourceControlTest, AMergeOverwritesTheLocalFileOnlyWhenTheToolSavedAndTheUserAgrees)
{
    const QString copy = path("blinklib");
    runIn(copy, QStringLiteral("git init -q . && git add . && git commit -qm initial && printf '; local\\n' >> blink/main.s"));
    ASSERT_TRUE(openSolution());
    ASSERT_TRUE(QTest::qWaitFor([this] { return allKnown(); }, 60000));
    ProjectItem *main = window->findFileItem(path("blinklib/blink/main.s"));
    ASSERT_NE(main, nullptr);
    ASSERT_EQ(main->sourceControlInfo().statusName, QStringLiteral("Modified"));
    window->listView()->setCurrentItem(main);
    const QByteArray before = readTextFile(path("blinklib/blink/main.s"));

    // A tool that saves nothing: no question, the file as it was.
    setting("Environment/Source Code Control/MergeCommand", {QStringLiteral("/bin/true"), QStringLiteral("$(commonfile)")});
    bool asked = false;
    QTimer watch;
    watch.setInterval(10);
    QObject::connect(&watch, &QTimer::timeout, [&] {
        if (QWidget *box = QApplication::activeModalWidget()) {
            asked = true;
            box->close();
        }
    });
    watch.start();
    window->vcsMerge();
    watch.stop();
    EXPECT_FALSE(asked);
    EXPECT_EQ(readTextFile(path("blinklib/blink/main.s")), before);

    // A tool that writes the merged text: "Save Merge" asks; No keeps the file, Yes replaces it.
    // The file names reach it as single arguments, after a name that reads like an option.
    setting("Environment/Source Code Control/MergeCommand",
            {QStringLiteral("/bin/sh"), QStringLiteral("-c"), QStringLiteral("sleep 0.05; printf 'merged\\n' > \"$1\""),
             QStringLiteral("--not-an-option"), QStringLiteral("$(commonfile)")});
    for (const char *choice : {"&No", "&Yes"}) {
        QString said;
        QTimer answer;
        answer.setInterval(10);
        QObject::connect(&answer, &QTimer::timeout, [&] {
            if (QWidget *box = QApplication::activeModalWidget()) {
                for (QLabel *label : box->findChildren<QLabel *>())
                    said += label->text() + u'|';
                for (QAbstractButton *button : box->findChildren<QAbstractButton *>())
                    if (button->text() == QLatin1String(choice)) {
                        answer.stop();
                        button->click();
                    }
            }
        });
        answer.start();
        window->vcsMerge();
        answer.stop();
        EXPECT_TRUE(said.contains(QStringLiteral("Do you want to overwrite ") + path("blinklib/blink/main.s")
                                  + QStringLiteral(" with the merged file")))
            << said.toStdString();
        EXPECT_EQ(readTextFile(path("blinklib/blink/main.s")), QByteArray(choice[1] == 'N' ? before : "merged\n"))
            << choice;
    }
    // Nothing is left beside the file.
    EXPECT_EQ(QDir(path("blinklib/blink")).entryList(QDir::Files).filter(QStringLiteral("merge")), QStringList());
}

TEST_F(ProjectWindowSourceControlTest, ACommitOfTheSelectionThroughItsDialogShowsInGitLog)
{
    const QString copy = path("blinklib");
    runIn(copy, QStringLiteral("git init -q . && git add . && git commit -qm initial && "
                               "printf '; more\\n' >> blink/main.s && printf '; later\\n' >> delay/delay.s"));
    ASSERT_TRUE(openSolution());
    ASSERT_TRUE(QTest::qWaitFor([this] { return allKnown(); }, 60000));
    ProjectItem *main = window->findFileItem(path("blinklib/blink/main.s"));
    ProjectItem *delay = window->findFileItem(path("blinklib/delay/delay.s"));
    ASSERT_TRUE(main && delay);
    ASSERT_EQ(main->sourceControlInfo().statusName, QStringLiteral("Modified"));

    // Only main.s is selected: the dialog lists it alone, and the comment typed goes with it.
    window->listView()->setCurrentItem(main);
    window->listView()->clearSelection();
    main->setSelected(true);
    SourceControlDialogUi ui(window);
    ui.setRequery([this](SourceControlItem *item) { window->requerySourceControlStatus(item); });
    ui.setRestartRefreshTimer([this] { window->restartSourceControlRefresh(); });
    QStringList listed;
    bool commentShown = false;
    ui.setDialogExec([&](SourceCodeControlMultiDialog &dialog) {
        for (int i = 0; i < dialog.fileList()->topLevelItemCount(); ++i)
            if (auto *row = dynamic_cast<SourceCodeControlMultiDialogCheckBoxItem *>(dialog.fileList()->topLevelItem(i)))
                listed << row->item()->fullPath;
        commentShown = dialog.commentEdit() != nullptr;
        if (commentShown)
            dialog.commentEdit()->setText(QStringLiteral("  Blink a little longer  "));
        return int(QDialog::Accepted);
    });
    window->runSourceControlOnSelectedItems(SccCommit, ui);
    EXPECT_EQ(listed, QStringList{path("blinklib/blink/main.s")});
    EXPECT_TRUE(commentShown);
    EXPECT_EQ(runIn(copy, QStringLiteral("git log -1 --format=%s")), QStringLiteral("Blink a little longer\n"));
    EXPECT_EQ(runIn(copy, QStringLiteral("git status --porcelain")), QStringLiteral(" M delay/delay.s\n"));
    // The row the commit touched is asked again and shows git's new word for it.
    EXPECT_TRUE(QTest::qWaitFor([&] { return main->sourceControlInfo().statusName == QLatin1String("Clean"); }, 20000))
        << main->sourceControlInfo().statusName.toStdString();
    EXPECT_EQ(delay->sourceControlInfo().statusName, QStringLiteral("Modified"));

    // Recursive on the project row: every file below it that has something to commit, once.
    ProjectItem *project = dynamic_cast<ProjectItem *>(delay->parent());
    while (project && project->kind() != ProjectItemKind::Project)
        project = dynamic_cast<ProjectItem *>(project->parent());
    ASSERT_NE(project, nullptr);
    window->listView()->clearSelection();
    window->listView()->setCurrentItem(project);
    project->setSelected(true);
    listed.clear();
    window->runSourceControlOnSelectedItems(SccCommit | SccRecursive, ui);
    EXPECT_EQ(listed, QStringList{path("blinklib/delay/delay.s")});
    EXPECT_EQ(runIn(copy, QStringLiteral("git status --porcelain")), QString());
    EXPECT_EQ(runIn(copy, QStringLiteral("git log --format=%s")),
              QStringLiteral("Blink a little longer\nBlink a little longer\ninitial\n"));

    // A cancelled dialog commits nothing.
    runIn(copy, QStringLiteral("printf '; again\\n' >> blink/main.s"));
    window->fileSaved(FilePath(path("blinklib/blink/main.s")));
    ASSERT_TRUE(QTest::qWaitFor([&] { return main->sourceControlInfo().statusName == QLatin1String("Modified"); }, 20000));
    window->listView()->clearSelection();
    window->listView()->setCurrentItem(main);
    main->setSelected(true);
    ui.setDialogExec([](SourceCodeControlMultiDialog &) { return int(QDialog::Rejected); });
    window->runSourceControlOnSelectedItems(SccCommit, ui);
    EXPECT_EQ(runIn(copy, QStringLiteral("git status --porcelain")), QStringLiteral(" M blink/main.s\n"));
}

TEST_F(ProjectWindowSourceControlTest, ConfigureLogsInThroughTheLoginDialogOnlyWhenTheUserAccepts)
{
    runIn(path("blinklib"), QStringLiteral("git init -q . && git add . && git commit -qm initial"));
    ASSERT_TRUE(openSolution());
    ASSERT_TRUE(window->sourceControlConnected());
    ASSERT_TRUE(QTest::qWaitFor([this] { return allKnown(); }, 60000));
    window->disconnectSourceControl();
    ASSERT_FALSE(window->sourceControlConnected());

    QStringList titles;
    int answer = QDialog::Rejected;
    window->setLoginExec([&](SourceCodeControlSettingsDialog &dialog) {
        titles << (dialog.titleLabel() ? dialog.titleLabel()->text() : QString());
        EXPECT_EQ(dialog.passwordEdit()->echoMode(), QLineEdit::Password);
        return answer;
    });
    window->configureSourceControl();
    EXPECT_EQ(titles, QStringList{QStringLiteral("Configure Git source control")});
    EXPECT_FALSE(window->sourceControlConnected());

    answer = QDialog::Accepted;
    window->configureSourceControl();
    EXPECT_EQ(titles.size(), 2);
    ASSERT_TRUE(window->sourceControlConnected());
    EXPECT_TRUE(window->sourceControlFilterToggle()->isEnabled());
    ASSERT_TRUE(QTest::qWaitFor([this] { return allKnown(); }, 60000));
    EXPECT_EQ(window->findFileItem(path("blinklib/blink/main.s"))->sourceControlInfo().statusName, QStringLiteral("Clean"));
}

TEST_F(ProjectWindowSourceControlTest, ShowSourceControlExplorerRunsTheRepositoryExplorerOnTheActiveProviderOnlyWhenConnected)
{
    runIn(path("blinklib"), QStringLiteral("git init -q . && git add . && git commit -qm initial"));
    ASSERT_TRUE(openSolution());
    ASSERT_TRUE(window->sourceControlConnected());
    std::vector<SourceCodeControlSystemProviderInterface *> shown;
    window->setRepositoryExplorer([&](QWidget *parent, SourceCodeControlSystemProviderInterface *provider) {
        EXPECT_EQ(parent, window);
        shown.push_back(provider);
    });
    window->vcsShowSourceControlExplorer();
    ASSERT_EQ(shown.size(), 1u);
    EXPECT_NE(shown.front(), nullptr);

    ASSERT_TRUE(QTest::qWaitFor([this] { return allKnown(); }, 60000));
    window->disconnectSourceControl();
    window->vcsShowSourceControlExplorer();
    EXPECT_EQ(shown.size(), 1u);
}

TEST_F(ProjectWindowSourceControlTest, ThePendingChangesWindowListsTheChangesTheExplorerLearnsAndCommitsThroughIt)
{
    const QString copy = path("blinklib");
    runIn(copy, QStringLiteral("git init -q . && git add . && git commit -qm initial && "
                               "printf '; more\\n' >> blink/main.s && printf '; later\\n' >> delay/delay.s"));
    PendingChangesWindow pending(QStringLiteral("Pending Changes"), QPixmap(), QStringLiteral("PendingChangesWindow"),
                                 nullptr, QStringLiteral("$ide_pending_changes"));
    window->setPendingChanges(&pending);
    EXPECT_EQ(pending.host(), window->pendingChangesHost());
    ASSERT_TRUE(openSolution());
    ASSERT_TRUE(QTest::qWaitFor([this] { return allKnown(); }, 60000));
    EXPECT_EQ(pending.rowText(), QStringLiteral("blink/main.s Modified\ndelay/delay.s Modified"));

    // The window's rows are the explorer's: a commit of one, with the dialog skipped, reaches git
    // and the row leaves once its status is asked again.
    pending.row(QStringLiteral("blink/main.s"))->setSelected(true);
    pending.runVCS(SccCommit | SccImmediate);
    EXPECT_EQ(runIn(copy, QStringLiteral("git status --porcelain")), QStringLiteral(" M delay/delay.s\n"));
    EXPECT_EQ(runIn(copy, QStringLiteral("git log --format=%s")).count(u'\n'), 2);
    EXPECT_TRUE(QTest::qWaitFor([&] { return pending.rowCount() == 1; }, 20000)) << pending.rowText().toStdString();
    EXPECT_EQ(pending.rowText(), QStringLiteral("delay/delay.s Modified"));

    // Closing the solution empties the list; an explorer gone leaves the window without a host.
    window->closeSolution();
    EXPECT_EQ(pending.rowCount(), 0);
    delete window;
    window = nullptr;
    EXPECT_EQ(pending.host(), nullptr);
}

TEST_F(ProjectWindowSourceControlTest, AFileChangedOnDiskShowsItsStatusWithoutARefresh)
{
    const QString copy = path("blinklib");
    runIn(copy, QStringLiteral("git init -q . && git add . && git commit -qm initial"));
    PendingChangesWindow pending(QStringLiteral("Pending Changes"), QPixmap(), QStringLiteral("PendingChangesWindow"),
                                 nullptr, QStringLiteral("$ide_pending_changes"));
    window->setPendingChanges(&pending);
    ASSERT_TRUE(openSolution());
    ASSERT_TRUE(QTest::qWaitFor([this] { return allKnown(); }, 60000));
    ProjectItem *main = rows().value(QStringLiteral("blink/main.s"));
    ASSERT_NE(main, nullptr);
    EXPECT_EQ(main->sourceControlInfo().statusName, QStringLiteral("Clean"));
    EXPECT_TRUE(window->watchedSourceControlFiles().contains(path("blinklib/blink/main.s")));
    EXPECT_EQ(pending.rowCount(), 0);

    // Written by something other than the IDE: the status follows within a second or two.
    QElapsedTimer clock;
    clock.start();
    runIn(copy, QStringLiteral("printf '; more\\n' >> blink/main.s"));
    ASSERT_TRUE(QTest::qWaitFor([&] { return main->sourceControlInfo().statusName == QLatin1String("Modified"); }, 10000));
    EXPECT_LT(clock.elapsed(), 3000);
    ASSERT_TRUE(QTest::qWaitFor([&] { return pending.rowCount() == 1; }, 5000));
    EXPECT_EQ(pending.rowText(), QStringLiteral("blink/main.s Modified"));
    // The Author of a pending change is who commits it: git's user.name.
    EXPECT_EQ(main->sourceControlInfo().lastAuthor, QStringLiteral("Test User"));

    // Replaced by a rename, as editors and clients save, the file stays followed.
    runIn(copy, QStringLiteral("git show HEAD:blink/main.s > main.tmp && mv main.tmp blink/main.s"));
    ASSERT_TRUE(QTest::qWaitFor([&] { return main->sourceControlInfo().statusName == QLatin1String("Clean"); }, 10000));
    ASSERT_TRUE(QTest::qWaitFor([&] { return pending.rowCount() == 0; }, 5000));

    // Show Status asks the provider again and writes what it says into the log; Show History
    // writes the revisions it reports.
    runIn(copy, QStringLiteral("printf '; again\\n' >> blink/main.s"));
    window->listView()->setCurrentItem(main);
    window->vcsShowStatus();
    EXPECT_TRUE(logged(QStringLiteral("Status of blink/main.s")));
    EXPECT_TRUE(logged(QStringLiteral("Status: Modified")));
    EXPECT_TRUE(logged(QStringLiteral("Modified: Yes")));
    EXPECT_EQ(main->sourceControlInfo().statusName, QStringLiteral("Modified"));
    window->vcsShowHistory();
    EXPECT_TRUE(logged(QStringLiteral("History of blink/main.s")));
    EXPECT_TRUE(logged(QStringLiteral("Revision: Remote HEAD")));

    // A commit shows in the log with the client's own command line.
    ASSERT_TRUE(QTest::qWaitFor([&] { return pending.rowCount() == 1; }, 5000));
    pending.row(QStringLiteral("blink/main.s"))->setSelected(true);
    pending.runVCS(SccCommit | SccImmediate);
    bool commandLogged = false;
    for (const auto &entry : log()->entries())
        commandLogged = commandLogged || (entry.flags == SccLogCommandLine && entry.text.contains(QLatin1String(" commit ")));
    EXPECT_TRUE(commandLogged);
    EXPECT_TRUE(logged(QStringLiteral("Commit complete")));
    window->setPendingChanges(nullptr);
}

TEST_F(ProjectWindowSourceControlTest, ASolutionOutsideAWorkingCopyIsNotControllable)
{
    ASSERT_TRUE(openSolution());
    EXPECT_FALSE(window->sourceControlConnected());
    EXPECT_FALSE(window->sourceControlFilterToggle()->isEnabled());
    for (ProjectItem *item : rows())
        EXPECT_EQ(item->sourceControlInfo().statusName, QStringLiteral("Not Controllable"));
}

}  // namespace
