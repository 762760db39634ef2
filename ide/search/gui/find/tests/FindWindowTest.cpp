// The find window and the find in files dialog on real widgets: the rows each context shows,
// the Find button and Return, the options line, a folder search with its groups, highlights,
// status and closing row, refining, Return on a hit, what persists across windows, searches of
// open editors (unsaved text) and replace-all in them, a project search with the dependencies
// its built objects record, and the dialog's scopes and search.
#include "ide/search/gui/find/FindFilesDialog.h"
#include "ide/search/gui/find/FindWindow.h"

#include "core/FindParameters.h"
#include "core/PunctuationProvider.h"
#include "core/Settings.h"
#include "ide/editor/CodeEdit.h"
#include "ide/downloads/HistoryManager.h"
#include "ide/editor/core/CodeTextBuffer.h"
#include "ide/shell/BrowsingRoles.h"
#include "ide/search/gui/FindComboBox.h"
#include "ide/shell/BuildLog.h"
#include "ide/shell/DockHost.h"
#include "ide/windows/FileSelectorComboBox.h"
#include "kit/DisclosurePanel.h"
#include "kit/KestLineEdit.h"
#include "kit/KestListView.h"
#include "kit/PropertyCheckBox.h"
#include "kit/PropertyHistoryComboBox.h"
#include "kit/SearchBox.h"
#include "kit/tests/KitTestApp.h"
#include "project/build/Bookmark.h"
#include "project/model/StandardProjectSystem.h"
#include "properties/EnvironmentPropertyValue.h"
#include "properties/EnvironmentSettings.h"

#include <QDir>
#include <QFile>
#include <QLabel>
#include <QProcess>
#include <QPushButton>
#include <QStandardPaths>
#include <QSignalSpy>
#include <QTemporaryDir>
#include <QTest>
#include <QToolButton>

#include <gtest/gtest.h>

#include <memory>

namespace {

void writeFile(const QString &path, const QByteArray &text)
{
    QDir().mkpath(QFileInfo(path).path());
    QFile file(path);
    ASSERT_TRUE(file.open(QIODevice::WriteOnly));
    file.write(text);
}

QString dash() { return sharedPunctuationProvider().dash(); }

QByteArray readFile(const QString &path)
{
    QFile file(path);
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
}

// The main window as the find window sees it: its editors, the one in front, the searches
// handed to it and the windows it was asked to show.
class FindHost : public QWidget, public DockHost {
public:
    QList<CodeEdit *> editors;
    CodeEdit *front = nullptr;
    QList<FindParameters> searches;
    int reveals = 0;
    FindWindow *window = nullptr;

    QWidgetList openWindows() const override
    {
        QWidgetList list;
        for (CodeEdit *e : editors)
            list << e;
        return list;
    }
    QWidget *activeDocument() const override { return front; }
    void showWindow(QWidget *, bool) override { ++reveals; }
    void findInFiles(const FindParameters &options) override
    {
        searches << options;
        if (window)
            window->findInFiles(options);
    }
};

struct Settings {
    QTemporaryDir home;
    std::unique_ptr<EnvironmentSettings> settings;
    Settings()
    {
        kitTestApp();
        setRootUserDirectory(home.path());
        settings = std::make_unique<EnvironmentSettings>();
        settings->setSaveEnabled(false);
        settings->defineSettings();
    }
    ~Settings()
    {
        settings.reset();
        setRootUserDirectory(QString());
    }
    EnvironmentPropertyValue *value(const char *key) const { return settings->catalogueSetting(QLatin1String(key)); }
};

class FindWindowTest : public ::testing::Test {
protected:
    Settings s;
    std::unique_ptr<FindHost> host = std::make_unique<FindHost>();
    QTemporaryDir tree;

    std::unique_ptr<FindWindow> makeWindow(ProjectSystem *projects = nullptr)
    {
        FindWindowSources sources;
        EnvironmentSettings *settings = s.settings.get();
        sources.shell.settings = [settings] { return settings; };
        if (projects) {
            sources.shell.projects = [projects] { return projects; };
            sources.activeProject = [] { return QStringLiteral("P"); };
            sources.configuration = [] { return QStringLiteral("Debug"); };
        }
        sources.fileFilters = {QStringLiteral("C Files|c;h"), QStringLiteral("Text Files|txt;log")};
        auto window = std::make_unique<FindWindow>(QStringLiteral("Find And Replace"), QPixmap(),
                                                   QStringLiteral("$ide_find_window"), host.get(),
                                                   QStringLiteral("FindWindow"), std::move(sources));
        host->window = window.get();
        return window;
    }
    void TearDown() override { host->window = nullptr; }

    QString path(const QString &name) const { return QDir(tree.path()).filePath(name); }
    void makeTree()
    {
        writeFile(path("main.c"), "int main(void)\n{\n    printf(\"hello\");\n    return 0;\n}\n");
        writeFile(path("lib/util.c"), "void util(void) { printf(\"x\"); printf(\"y\"); }\n// no call here\n");
        writeFile(path("lib/notes.txt"), "printf is documented elsewhere\n");
    }
    FindParameters folderSearch(const QString &text, const QString &types = QStringLiteral("*.c")) const
    {
        FindParameters options;
        options.context = FindParameters::FolderAndSubfolders;
        options.findText = text;
        options.flags = FindParameters::MatchCase;
        options.fileTypes = types;
        options.folder = tree.path();
        return options;
    }
};

TEST_F(FindWindowTest, RowsAndReplaceFollowTheContext)
{
    auto w = makeWindow();
    w->optionsDisclosure()->reveal();
    host->show();
    w->show();
    struct Case {
        int context;
        bool location, folder, replace;
    };
    const Case cases[] = {
        {0, false, false, true}, {1, true, false, true},  {2, true, false, false}, {3, true, false, false},
        {4, true, true, false},  {5, true, true, false},  {6, false, false, false},
    };
    for (const Case &c : cases) {
        w->contextCombo()->setCurrentIndex(c.context);
        w->contextChanged();
        EXPECT_EQ(w->locationPanel()->isVisible(), c.location) << c.context;
        EXPECT_EQ(w->folderCombo()->isVisible(), c.folder && c.location) << c.context;
        EXPECT_EQ(w->folderLabel()->isVisible(), c.folder && c.location) << c.context;
        EXPECT_EQ(w->patternCombo()->isVisible(), c.location) << c.context;
        EXPECT_EQ(w->replaceButton()->isEnabled(), c.replace) << c.context;
    }
    EXPECT_EQ(w->contextCombo()->count(), 7);
    EXPECT_EQ(w->contextCombo()->itemText(6), "All Kestrum");
    EXPECT_EQ(w->patternCombo()->itemText(0), "C Files (*.c *.h)");
    EXPECT_EQ(w->defaultDockSite(QStringLiteral("Standard")), "DockLeftMiddle");
}

TEST_F(FindWindowTest, FindButtonFollowsTheTextAndReturnSearchesEvenWhenEmpty)
{
    auto w = makeWindow();
    host->show();
    w->show();
    EXPECT_FALSE(w->findButton()->isEnabled());
    EXPECT_EQ(w->findButton()->text(), "Find");
    w->findCombo()->setCurrentText(QStringLiteral("printf"));
    EXPECT_TRUE(w->findButton()->isEnabled());
    w->findCombo()->setCurrentText(QString());
    EXPECT_FALSE(w->findButton()->isEnabled());

    w->contextCombo()->setCurrentIndex(FindParameters::FolderAndSubfolders);
    w->folderCombo()->setPath(tree.path());
    const int before = host->reveals;
    QTest::keyClick(w->findCombo()->comboBox()->lineEdit(), Qt::Key_Return);
    EXPECT_GT(host->reveals, before) << "Return with an empty text searched";
    EXPECT_EQ(w->resultLog()->listView()->topLevelItemCount(), 0);
    EXPECT_EQ(w->statusText(), QStringLiteral("Search complete ") + dash() + QStringLiteral(" no matches"));
}

TEST_F(FindWindowTest, OptionsLineNamesTheOptionsWhileConcealed)
{
    auto w = makeWindow();
    EXPECT_TRUE(w->optionsDisclosure()->isConcealed());
    EXPECT_EQ(w->optionsDisclosure()->text(), "Additional options");
    s.value("Find In Files/Match Case")->setValue(true);
    EXPECT_EQ(w->optionsDisclosure()->text(), "Additional options: match case");
    EXPECT_TRUE(w->matchCaseBox()->isChecked());
    w->regexpBox()->click();
    EXPECT_EQ(w->optionsDisclosure()->text(), "Additional options: match case, regexp");
    w->optionsDisclosure()->reveal();
    EXPECT_EQ(w->optionsDisclosure()->text(), "Replace with:");
    EXPECT_TRUE(s.value("Find Window/Show Options")->toBool());
}

TEST_F(FindWindowTest, FolderSearchListsGroupsHighlightsStatusAndClosingRow)
{
    makeTree();
    auto w = makeWindow();
    host->show();
    w->show();
    w->findInFiles(folderSearch(QStringLiteral("printf")));
    EXPECT_FALSE(w->busy());
    KestListView *list = w->resultLog()->listView();
    ASSERT_EQ(list->topLevelItemCount(), 3);
    EXPECT_TRUE(list->topLevelItem(0)->text(0).startsWith(QStringLiteral("main.c ") + dash())) << list->topLevelItem(0)->text(0).toStdString();
    EXPECT_TRUE(list->topLevelItem(1)->text(0).startsWith(QStringLiteral("util.c ") + dash()));
    auto *hit = static_cast<BuildLogItem *>(list->topLevelItem(0)->child(0));
    EXPECT_EQ(hit->text(0), "printf(\"hello\");");
    EXPECT_EQ(hit->bookmark().line, 3);
    EXPECT_EQ(hit->bookmark().column, 5);
    // One row per line, however often the line matches.
    EXPECT_EQ(list->topLevelItem(1)->childCount(), 1);
    auto *closing = static_cast<BuildLogItem *>(list->topLevelItem(2));
    EXPECT_EQ(closing->text(0), "Find complete");
    EXPECT_EQ(closing->childCount(), 0);
    ASSERT_NE(closing->gradient(), nullptr);
    EXPECT_EQ(*closing->gradient(), KestLinearGradient(35));
    EXPECT_EQ(w->statusText(), QStringLiteral("Search complete ") + dash() + QStringLiteral(" 2 matches in 2 files"));
    // The options of the search are now the window's.
    EXPECT_EQ(w->contextCombo()->currentIndex(), FindParameters::FolderAndSubfolders);
    EXPECT_EQ(w->findCombo()->currentText(), "printf");
    EXPECT_TRUE(w->matchCaseBox()->isChecked());
    EXPECT_EQ(w->patternCombo()->currentText(), "*.c");
    EXPECT_EQ(w->folderCombo()->path(), tree.path());

    // A folder given as the solution's macro leaves the field to its hint.
    FindParameters solution = folderSearch(QStringLiteral("printf"));
    solution.folder = QStringLiteral("$(SolutionDir)");
    w->findInFiles(solution);
    EXPECT_TRUE(w->folderCombo()->path().isEmpty());
    EXPECT_EQ(list->topLevelItemCount(), 0);
}

TEST_F(FindWindowTest, RefineFiltersRowsAndBadges)
{
    makeTree();
    auto w = makeWindow();
    host->show();
    w->show();
    w->findInFiles(folderSearch(QStringLiteral("printf"), QStringLiteral("*.c *.txt")));
    KestListView *list = w->resultLog()->listView();
    ASSERT_EQ(list->topLevelItemCount(), 4);
    KestLineEdit *refine = w->refineBox()->lineEdit();

    refine->setText(QStringLiteral("  HELLO "));
    EXPECT_FALSE(list->topLevelItem(0)->isHidden());
    EXPECT_FALSE(list->topLevelItem(0)->child(0)->isHidden());
    EXPECT_TRUE(list->topLevelItem(1)->isHidden());
    EXPECT_TRUE(list->topLevelItem(3)->isHidden()) << "the closing row";
    EXPECT_EQ(refine->badge(), "1 submatches");
    EXPECT_EQ(w->statusText(), QStringLiteral("Search complete ") + dash() + QStringLiteral(" 3 matches in 3 files ") + dash() + QStringLiteral(" 2 filtered out"));

    refine->setText(QStringLiteral("nothing like it"));
    for (int i = 0; i < list->topLevelItemCount(); ++i)
        EXPECT_TRUE(list->topLevelItem(i)->isHidden()) << i;
    EXPECT_EQ(refine->badge(), "No match");
    EXPECT_EQ(w->statusText(), QStringLiteral("Search complete ") + dash() + QStringLiteral(" 3 matches in 3 files ") + dash() + QStringLiteral(" 3 filtered out"));

    refine->clear();
    EXPECT_EQ(refine->badge(), "");
    for (int i = 0; i < 3; ++i)
        EXPECT_FALSE(list->topLevelItem(i)->isHidden()) << i;
    EXPECT_TRUE(list->topLevelItem(3)->isHidden()) << "the closing row stays hidden once filtered";
    EXPECT_EQ(w->statusText(), QStringLiteral("Search complete ") + dash() + QStringLiteral(" 3 matches in 3 files"));
}

TEST_F(FindWindowTest, ReturnOnAHitLocatesItsFileAndLine)
{
    makeTree();
    auto w = makeWindow();
    host->show();
    w->show();
    w->findInFiles(folderSearch(QStringLiteral("printf"), QStringLiteral("main.c;util.c")));
    qRegisterMetaType<Bookmark>();
    QSignalSpy located(w.get(), &FindWindow::locateBookmark);
    KestListView *list = w->resultLog()->listView();
    ASSERT_GE(list->topLevelItemCount(), 1);
    list->setFocus();
    list->setCurrentItem(list->topLevelItem(0)->child(0));
    QTest::keyClick(list, Qt::Key_Return);
    ASSERT_EQ(located.count(), 1);
    const auto link = located.at(0).at(0).value<Bookmark>();
    EXPECT_EQ(link.location, path("main.c"));
    EXPECT_EQ(link.line, 3);

    // The next-location command walks the hits.
    w->locateNext();
    ASSERT_EQ(located.count(), 2);
    EXPECT_EQ(located.at(1).at(0).value<Bookmark>().location, path("lib/util.c"));
}

TEST_F(FindWindowTest, ContextPatternAndOptionsStateOutliveTheWindow)
{
    {
        auto w = makeWindow();
        w->contextCombo()->setCurrentIndex(2);
        w->contextChanged();
        w->patternCombo()->setEditText(QStringLiteral("*.h"));
        w->fileTypeChanged();
        w->optionsDisclosure()->reveal();
    }
    auto w = makeWindow();
    EXPECT_EQ(w->contextCombo()->currentText(), "Current Project");
    EXPECT_EQ(w->patternCombo()->currentText(), "*.h");
    EXPECT_FALSE(w->optionsDisclosure()->isConcealed());

    // Texts that name no item any more leave the first one.
    s.value("Find Window/Context")->setValue(QStringLiteral("Somewhere Gone"));
    auto again = makeWindow();
    EXPECT_EQ(again->contextCombo()->currentIndex(), 0);
}

TEST_F(FindWindowTest, OpenEditorsAreSearchedAsEditedAndReplacedInPlace)
{
    makeTree();
    auto first = std::make_unique<CodeEdit>(nullptr);
    ASSERT_TRUE(first->load(FilePath(path("main.c"))));
    auto second = std::make_unique<CodeEdit>(nullptr);
    ASSERT_TRUE(second->load(FilePath(path("lib/util.c"))));
    // An edit not saved yet is what the search reads.
    first->setText(QStringLiteral("printf(1);\nputs(2);\nprintf(3);\n"));
    host->editors = {first.get(), second.get()};
    host->front = first.get();
    auto w = makeWindow();
    host->show();

    FindParameters options;
    options.context = FindParameters::AllOpenDocuments;
    options.findText = QStringLiteral("printf");
    options.fileTypes = QStringLiteral("*");
    w->findInFiles(options);
    KestListView *list = w->resultLog()->listView();
    ASSERT_EQ(list->topLevelItemCount(), 3);
    EXPECT_EQ(list->topLevelItem(0)->childCount(), 2);
    EXPECT_EQ(static_cast<BuildLogItem *>(list->topLevelItem(0)->child(1))->bookmark().line, 3);

    options.context = FindParameters::CurrentDocument;
    w->findInFiles(options);
    EXPECT_EQ(w->statusText(), QStringLiteral("Search complete ") + dash() + QStringLiteral(" 2 matches"));

    // Replace in the front editor only, then in every open one.
    w->contextCombo()->setCurrentIndex(FindParameters::CurrentDocument);
    w->findCombo()->setCurrentText(QStringLiteral("printf"));
    w->replaceCombo()->setCurrentText(QStringLiteral("log"));
    w->replaceAll();
    EXPECT_EQ(first->buffer().lineText(2), "log(3);");
    EXPECT_TRUE(second->buffer().lineText(0).contains("printf"));
    w->contextCombo()->setCurrentIndex(FindParameters::AllOpenDocuments);
    w->replaceAll();
    EXPECT_EQ(second->buffer().lineText(0), "void util(void) { log(\"x\"); log(\"y\"); }");
    EXPECT_EQ(s.value("Find In Files/Replace History")->toStringList().value(0), "log");

    // No editor in front: nothing to replace, and a document search finds nothing.
    host->front = nullptr;
    w->contextCombo()->setCurrentIndex(FindParameters::CurrentDocument);
    w->replaceAll();
    host->editors.clear();
}

TEST_F(FindWindowTest, FilesDialogScopesHeaderAndSearch)
{
    makeTree();
    auto w = makeWindow();
    FindFilesDialog dialog(s.settings.get(), host.get());
    EXPECT_EQ(dialog.windowTitle(), "Find in Files");
    DisclosureWidget *header = dialog.extensionPanel()->disclosureWidget();
    EXPECT_EQ(dialog.scopeList()->currentText(), "Entire Solution");
    EXPECT_TRUE(header->isConcealed());
    EXPECT_EQ(header->text(), "Fin&d options:");
    s.value("Find In Files/Match Case")->setValue(true);
    EXPECT_EQ(header->text(), "Fin&d options: match case");

    dialog.scopeList()->setCurrentIndex(FindParameters::SingleFolder);
    dialog.contextChanged();
    EXPECT_FALSE(header->isConcealed());
    EXPECT_EQ(header->text(), "Fin&d options:");
    dialog.scopeList()->setCurrentIndex(FindParameters::CurrentProject);
    dialog.contextChanged();
    EXPECT_TRUE(header->isConcealed());

    dialog.setFindText(QStringLiteral("printf"));
    FindParameters empty = dialog.parameters();
    EXPECT_EQ(empty.folder, "$(SolutionDir)");
    EXPECT_EQ(empty.context, FindParameters::CurrentProject);
    EXPECT_EQ(empty.flags, quint32(FindParameters::MatchCase));

    dialog.scopeList()->setCurrentIndex(FindParameters::FolderAndSubfolders);
    dialog.contextChanged();
    dialog.folderField()->setPath(tree.path());
    dialog.fileTypesField()->setEditText(QStringLiteral("*.c"));
    dialog.show();
    QTest::mouseClick(dialog.button(KestDialog::Ok), Qt::LeftButton);
    EXPECT_EQ(dialog.result(), 1);
    ASSERT_EQ(host->searches.size(), 1);
    EXPECT_EQ(host->searches[0].findText, "printf");
    EXPECT_EQ(host->searches[0].folder, tree.path());
    EXPECT_EQ(host->searches[0].fileTypes, "*.c");
    EXPECT_TRUE(host->searches[0].replaceText.isEmpty());
    EXPECT_EQ(w->resultLog()->listView()->topLevelItemCount(), 3);
    EXPECT_TRUE(s.value("Find In Files/Find History")->toStringList().isEmpty()) << "the dialog records no history";
}

// Replace-all in every open editor over copies of the repository's search sources, saved,
// equals sed on other copies, for a literal, a case-blind and a whole-word replacement.
TEST_F(FindWindowTest, ReplaceAllInOpenEditorsEqualsSed)
{
    const QString sed = QStandardPaths::findExecutable(QStringLiteral("sed"));
    if (sed.isEmpty())
        GTEST_SKIP() << "sed not installed";
    const QDir sources(QStringLiteral(TARVEX_SOURCE_DIR "/ide/search"));
    const QStringList names = sources.entryList({QStringLiteral("*.cpp"), QStringLiteral("*.h")}, QDir::Files, QDir::Name);
    ASSERT_GE(names.size(), 4);
    QStringList ours, theirs;
    std::vector<std::unique_ptr<CodeEdit>> editors;
    for (const QString &name : names) {
        const QByteArray text = readFile(sources.filePath(name));
        ours << path(QStringLiteral("ours/") + name);
        theirs << path(QStringLiteral("sed/") + name);
        writeFile(ours.last(), text);
        writeFile(theirs.last(), text);
        editors.push_back(std::make_unique<CodeEdit>(nullptr));
        ASSERT_TRUE(editors.back()->load(FilePath(ours.last())));
        host->editors << editors.back().get();
    }
    host->front = host->editors.first();
    auto w = makeWindow();
    struct Case {
        const char *find, *replace;
        bool matchCase, wholeWord;
        const char *script;
    };
    const Case cases[] = {
        {"FindParameters", "SearchRecord", true, false, "s/FindParameters/SearchRecord/g"},
        {"line", "row", false, false, "s/line/row/gI"},
        {"path", "where", true, true, "s/\\bpath\\b/where/g"},
    };
    w->contextCombo()->setCurrentIndex(FindParameters::AllOpenDocuments);
    for (const Case &c : cases) {
        w->findCombo()->setCurrentText(QString::fromLatin1(c.find));
        w->replaceCombo()->setCurrentText(QString::fromLatin1(c.replace));
        if (w->matchCaseBox()->isChecked() != c.matchCase)
            w->matchCaseBox()->click();
        if (w->wholeWordBox()->isChecked() != c.wholeWord)
            w->wholeWordBox()->click();
        w->replaceAll();
        QProcess p;
        p.setProcessEnvironment([] {
            QProcessEnvironment e = QProcessEnvironment::systemEnvironment();
            e.insert(QStringLiteral("LC_ALL"), QStringLiteral("C"));
            return e;
        }());
        p.start(sed, QStringList{QStringLiteral("-i"), QStringLiteral("-e"), QString::fromLatin1(c.script)} + theirs);
        ASSERT_TRUE(p.waitForFinished(30000));
        ASSERT_EQ(p.exitCode(), 0) << p.readAllStandardError().toStdString();
    }
    for (auto &editor : editors)
        ASSERT_TRUE(editor->save());
    for (int i = 0; i < ours.size(); ++i)
        EXPECT_EQ(readFile(ours[i]), readFile(theirs[i])) << names[i].toStdString();
    EXPECT_NE(readFile(ours.first()), readFile(sources.filePath(names.first())));
    host->editors.clear();
    host->front = nullptr;
}

TEST_F(FindWindowTest, StopEndsTheSearchAfterTheFileInProgress)
{
    for (int i = 0; i < 20; ++i)
        writeFile(path(QStringLiteral("many/f%1.c").arg(i, 2, 10, QLatin1Char('0'))), "hit();\n");
    auto w = makeWindow();
    host->show();
    w->show();
    // The first row written asks to stop, as a click on Stop would while the rows come in.
    bool stopped = false;
    QObject::connect(w->resultLog()->listView()->model(), &QAbstractItemModel::rowsInserted, w.get(), [&] {
        if (stopped)
            return;
        stopped = true;
        EXPECT_TRUE(w->busy());
        EXPECT_EQ(w->findButton()->text(), "Stop");
        // A search asked for while one runs is dropped.
        w->findInFiles(folderSearch(QStringLiteral("other")));
        EXPECT_EQ(w->findCombo()->currentText(), "hit");
        w->findAllOrStop();
    });
    w->findInFiles(folderSearch(QStringLiteral("hit")));
    EXPECT_FALSE(w->busy());
    EXPECT_EQ(w->findButton()->text(), "Find");
    KestListView *list = w->resultLog()->listView();
    ASSERT_EQ(list->topLevelItemCount(), 2);
    auto *closing = static_cast<BuildLogItem *>(list->topLevelItem(1));
    EXPECT_EQ(closing->text(0), "Find interrupted");
    ASSERT_NE(closing->gradient(), nullptr);
    EXPECT_EQ(*closing->gradient(), KestLinearGradient(37));
    EXPECT_EQ(w->statusText(), QStringLiteral("Interrupted ") + dash() + QStringLiteral(" 1 match in 1 file"));

    // The next search goes through every file again.
    w->findInFiles(folderSearch(QStringLiteral("hit")));
    EXPECT_EQ(list->topLevelItemCount(), 21);
}

// The windows that take part in the search of everything: one answers with links of two
// categories.
class SearchableWindow : public QObject, public SpotlightInterface {
public:
    explicit SearchableWindow(QObject *parent) : QObject(parent) {}
    void spotlightSearch(const QString &text, HistoryManager &results) override
    {
        asked << text;
        for (const char *where : {"Editors", "Help", "Editors"}) {
            Bookmark link(QStringLiteral("/%1/%2").arg(QLatin1String(where)).arg(results.links().size()), 1, 1,
                          text + QStringLiteral(" in ") + QLatin1String(where), Bookmark::Find);
            link.category = QLatin1String(where);
            results.insert(link);
        }
    }
    QStringList asked;
};

TEST_F(FindWindowTest, SearchOfEverythingListsTheWindowsLinksByCategory)
{
    auto *searchable = new SearchableWindow(host.get());
    auto w = makeWindow();
    FindParameters options;
    options.context = 6;
    options.findText = QStringLiteral("needle");
    w->findInFiles(options);
    EXPECT_EQ(searchable->asked, QStringList{QStringLiteral("needle")});
    KestListView *list = w->resultLog()->listView();
    ASSERT_EQ(list->topLevelItemCount(), 3);
    EXPECT_EQ(list->topLevelItem(0)->text(0), "Editors");
    EXPECT_EQ(list->topLevelItem(0)->childCount(), 2);
    EXPECT_EQ(list->topLevelItem(1)->text(0), "Help");
    EXPECT_EQ(list->topLevelItem(2)->text(0), "Find complete");
    EXPECT_EQ(w->statusText(), QStringLiteral("Search complete ") + dash() + QStringLiteral(" 3 matches"));

    // Nothing to search for: nothing is asked.
    options.findText.clear();
    w->findInFiles(options);
    EXPECT_EQ(searchable->asked.size(), 1);
    EXPECT_EQ(list->topLevelItemCount(), 0);
}

} // namespace

// With Dependencies on, a project search also reads what the built objects of its sources
// record they included, outside the project too; a source never built adds nothing, whatever
// dependency file lies beside its missing object.
TEST_F(FindWindowTest, ProjectSearchWithDependenciesAddsWhatBuiltObjectsRecord)
{
    StandardProjectSystem projects{QString(), QStringList(), QString()};
    ProjectElement *root = projects.newSolution(QStringLiteral("Demo"), tree.path());
    projects.newConfigurationElement(root, QStringLiteral("Debug"));
    ProjectElement *project = projects.newProject(root, QStringLiteral("P"), path("P"), QStringLiteral("Executable"));
    projects.storePropertyValue(project, "build_object_file_name", "Common", "obj/$(InputName).o");
    for (const char *name : {"main.c", "other.c"}) {
        auto *file = new ProjectElement(QStringLiteral("file"));
        project->addChild(file);
        file->setFileName(QLatin1String(name));
    }
    writeFile(path("P/main.c"), "#include \"board.h\"\nint main(void) { return LED; }\n");
    writeFile(path("P/other.c"), "int other(void) { return 0; }\n");
    writeFile(path("inc/board.h"), "#define LED 1\n");
    writeFile(path("inc/extra.h"), "#define LED 2\n");
    writeFile(path("P/obj/main.o"), "built");
    // The source is named again, and a header since deleted is skipped.
    writeFile(path("P/obj/main.d"), "obj/main.o: main.c ../inc/board.h \\\n ../inc/gone.h ../inc/board.h\n");
    writeFile(path("P/obj/other.d"), "obj/other.o: other.c ../inc/extra.h\n");

    auto w = makeWindow(&projects);
    host->show();
    w->show();
    FindParameters options;
    options.context = FindParameters::CurrentProject;
    options.findText = QStringLiteral("LED");
    options.flags = FindParameters::MatchCase;
    options.fileTypes = QStringLiteral("*.c;*.h");
    KestListView *list = w->resultLog()->listView();
    auto groups = [list] {
        QStringList names;
        for (int i = 0; i + 1 < list->topLevelItemCount(); ++i)
            names << list->topLevelItem(i)->text(0).section(QLatin1Char(' '), 0, 0);
        return names;
    };

    w->findInFiles(options);
    EXPECT_EQ(groups(), QStringList{"main.c"});
    EXPECT_EQ(w->statusText(), QStringLiteral("Search complete ") + dash() + QStringLiteral(" 1 match in 1 file"));

    options.flags |= FindParameters::Dependencies;
    w->findInFiles(options);
    EXPECT_EQ(groups(), (QStringList{"main.c", "board.h"}));
    EXPECT_EQ(w->statusText(), QStringLiteral("Search complete ") + dash() + QStringLiteral(" 2 matches in 2 files"));
    ASSERT_EQ(list->topLevelItemCount(), 3);
    auto *hit = static_cast<BuildLogItem *>(list->topLevelItem(1)->child(0));
    ASSERT_NE(hit, nullptr);
    EXPECT_EQ(hit->text(0), "#define LED 1");
    EXPECT_EQ(QDir::cleanPath(hit->bookmark().location), QDir::cleanPath(path("inc/board.h")));
}
