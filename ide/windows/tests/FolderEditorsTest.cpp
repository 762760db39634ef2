// The folder filter editor, the dynamic folder editor and the file-system location editor with
// its path field, on a small solution written to a temporary directory: the editors are made
// as the property grid makes them (by class, then by type) and driven through their widgets.
#include "ide/windows/DynamicFolderEditor.h"
#include "ide/windows/FileSelectorComboBox.h"
#include "ide/windows/FileSystemLocationEditor.h"
#include "ide/windows/FilterEditor.h"
#include "ide/windows/PropertyValueEditors.h"

#include "ide/windows/tests/ToolWindowsTestApp.h"
#include "kit/KestLabel.h"
#include "kit/KestLineEdit.h"
#include "kit/KestListBox.h"
#include "kit/SearchBox.h"
#include "project/model/ProjectElement.h"
#include "project/model/ProjectPropertyValue.h"
#include "project/model/ProjectSystem.h"
#include "properties/MacroSystem.h"
#include "properties/PropertyClass.h"
#include "properties/PropertyValue.h"

#include <QCheckBox>
#include <QDir>
#include <QFile>
#include <QLabel>
#include <QLineEdit>
#include <QMap>
#include <QScreen>
#include <QSignalSpy>
#include <QTemporaryDir>
#include <QTest>
#include <QTimer>
#include <QVBoxLayout>

#include <gtest/gtest.h>

#include <algorithm>
#include <functional>
#include <memory>

namespace {

const char *const folderSolution = R"(<!DOCTYPE Kestrum_Project_File>
<solution Name="Folders" version="2">
  <configuration Name="Common" />
  <configuration Name="Debug" />
  <project Name="Blinky">
    <configuration Name="Common" />
    <folder Name="Sources" />
    <folder Name="Found" path="src" filter="*.c" recurse="yes" exclude="old*" />
  </project>
</solution>
)";

void touch(const QString &path)
{
    QDir().mkpath(QFileInfo(path).path());
    QFile file(path);
    ASSERT_TRUE(file.open(QIODevice::WriteOnly));
}

class FolderEditors : public ::testing::Test {
protected:
    void SetUp() override
    {
        toolWindowsTestApp();
        ASSERT_TRUE(work.isValid());
        touch(work.filePath(QStringLiteral("src/a.c")));
        touch(work.filePath(QStringLiteral("src/deep/b.c")));
        touch(work.filePath(QStringLiteral("src/notes.txt")));
        const QString path = work.filePath(QStringLiteral("folders.kxp"));
        QFile file(path);
        ASSERT_TRUE(file.open(QIODevice::WriteOnly));
        file.write(folderSolution);
        file.close();
        system.expandTemplatedProjects(path, nullptr, nullptr, nullptr);
        ASSERT_TRUE(system.hasSolution());
        project = system.findProject(system.root(), QStringLiteral("Blinky"));
        ASSERT_NE(project, nullptr);
        sources = system.findFolderChild(project, QStringLiteral("Sources"));
        found = system.findFolderChild(project, QStringLiteral("Found"));
        ASSERT_NE(sources, nullptr);
        ASSERT_NE(found, nullptr);
    }
    void TearDown() override { system.closeSolution(); }
    // The names of the files the folder holds now.
    QStringList filesOf(ProjectElement *folder)
    {
        QStringList names;
        std::function<void(ProjectElement *)> walk = [&](ProjectElement *node) {
            for (ProjectElement *child = node->firstChildElement(); child; child = child->nextElement()) {
                if (system.isFile(child))
                    names << QFileInfo(child->fileNameAttribute()).fileName();
                walk(child);
            }
        };
        walk(folder);
        names.sort();
        return names;
    }

    QTemporaryDir work;
    ProjectSystem system;
    ProjectElement *project = nullptr;
    ProjectElement *sources = nullptr;
    ProjectElement *found = nullptr;
};

const QStringList fileTypes{QStringLiteral("C Files|c;h"), QStringLiteral("Text Files|txt;log"),
                            QStringLiteral("All Files|*")};

TEST_F(FolderEditors, FilterEditorNamesTheFolderAndReturnsWhatWasTyped)
{
    ProjectPropertyValue filter(system.folderFilterClass(), QStringLiteral("Common"), sources);
    filter.setValue(QStringLiteral("c;h"));
    PropertyEditorServices services;
    services.fileTypeFilters = fileTypes;
    std::unique_ptr<PropertyEditor> made(makePropertyValueEditor(&filter, nullptr, services));
    auto *editor = dynamic_cast<FilterEditor *>(made.get());
    ASSERT_NE(editor, nullptr);
    editor->setPropertyValue(&filter);
    EXPECT_EQ(editor->windowTitle(), QStringLiteral("Filter"));
    EXPECT_EQ(editor->folderLabel()->text(), QStringLiteral("Folder:  ") + sources->displayName());
    KestComboBox *combo = editor->filterCombo();
    EXPECT_EQ(combo->objectName(), QStringLiteral("FilterEdit:flat"));
    QStringList offered;
    for (int i = 0; i < combo->count(); ++i)
        offered << combo->itemText(i);
    EXPECT_EQ(offered, (QStringList{QStringLiteral("c;h"), QStringLiteral("txt;log"), QStringLiteral("*")}));
    EXPECT_EQ(editor->value(), QStringLiteral("c;h"));
    // A filter that matches no offered one comes back as typed.
    combo->lineEdit()->selectAll();
    QTest::keyClicks(combo->lineEdit(), QStringLiteral("s43;asm"));
    EXPECT_EQ(editor->value(), QStringLiteral("s43;asm"));
    EXPECT_EQ(combo->count(), 3);
}

TEST_F(FolderEditors, FilterEditorOnAValueOfNoFolderShowsOnlyTheTitle)
{
    PropertyClass plain(QStringLiteral("filter"), PropertyClass::StringList, QString(), QString(),
                        QStringLiteral("Filter"), QString());
    SimplePropertyValue value(&plain, QStringLiteral("c"));
    FilterEditor editor(nullptr, fileTypes);
    editor.setPropertyValue(&value);
    EXPECT_EQ(editor.folderLabel()->text(), QStringLiteral("Folder:"));
    EXPECT_EQ(editor.value(), QString());
}

// The grid's maker picks by class before type: the folder's filter and the dynamic folder's
// share a name but not an editor; file and directory types get the location editor.
TEST_F(FolderEditors, MakerChoosesByClassThenType)
{
    struct Case {
        PropertyValue *value;
        const char *editor;
    };
    ProjectPropertyValue folderFilter(system.folderFilterClass(), QStringLiteral("Common"), sources);
    DynamicFolderPropertyValue dynamicFilter(system.dynamicFilterClass(), found);
    DynamicFolderPropertyValue dynamicRecurse(system.dynamicRecurseClass(), found);
    PropertyClass fileClass(QStringLiteral("some_file"), PropertyClass::FileName, QString(), QString(),
                            QStringLiteral("Some File"), QString());
    PropertyClass dirClass(QStringLiteral("some_dir"), PropertyClass::DirPath, QString(), QString(),
                           QStringLiteral("Some Dir"), QString());
    ProjectPropertyValue file(&fileClass, QStringLiteral("Debug"), project);
    SimplePropertyValue dir(&dirClass, QStringLiteral("/tmp"));
    const Case cases[] = {{&folderFilter, "FilterEditor"},
                          {&dynamicFilter, "DynamicFolderEditor"},
                          {&dynamicRecurse, "DynamicFolderEditor"},
                          {&file, "FileSystemLocationEditor"},
                          {&dir, "FileSystemLocationEditor"}};
    for (const Case &c : cases) {
        std::unique_ptr<PropertyEditor> editor(makePropertyValueEditor(c.value, nullptr, PropertyEditorServices{}));
        ASSERT_NE(editor, nullptr) << c.editor;
        EXPECT_STREQ(editor->metaObject()->className(), c.editor) << qPrintable(c.value->propertyClass()->shortText());
    }
}

TEST_F(FolderEditors, DynamicFolderEditorShowsTheStoredSettingsAndAppliesThemItself)
{
    DynamicFolderPropertyValue value(system.dynamicPathClass(), found);
    DynamicFolderEditor editor(&value, nullptr);
    EXPECT_EQ(editor.windowTitle(), QStringLiteral("Dynamic Folder"));
    EXPECT_EQ(editor.directoryField()->path(), QStringLiteral("src"));
    EXPECT_EQ(editor.filterField()->text(), QStringLiteral("*.c"));
    EXPECT_EQ(editor.excludeField()->text(), QStringLiteral("old*"));
    // Only "Yes" recurses; the stored "yes" does not.
    EXPECT_FALSE(editor.recurseBox()->isChecked());
    EXPECT_EQ(filesOf(found), QStringList{QStringLiteral("a.c")});

    editor.recurseBox()->setChecked(true);
    editor.filterField()->setText(QStringLiteral("*.c;*.txt"));
    // A directory inside the project is stored relative to it.
    editor.directoryField()->setPath(work.filePath(QStringLiteral("src")));
    QTimer::singleShot(0, &editor, [&editor] { editor.accept(); });
    // It closes as cancelled, so the grid writes no value of its own.
    EXPECT_EQ(editor.exec(), int(QDialog::Rejected));
    EXPECT_EQ(found->attribute(QStringLiteral("path")), QStringLiteral("src"));
    EXPECT_EQ(found->attribute(QStringLiteral("recurse")), QStringLiteral("Yes"));
    EXPECT_EQ(found->attribute(QStringLiteral("filter")), QStringLiteral("*.c;*.txt"));
    EXPECT_EQ(found->attribute(QStringLiteral("exclude")), QStringLiteral("old*"));
    // Re-read from disk at once, now recursing and with the wider filter.
    EXPECT_EQ(filesOf(found), (QStringList{QStringLiteral("a.c"), QStringLiteral("b.c"), QStringLiteral("notes.txt")}));
}

TEST_F(FolderEditors, AGridsDynamicFolderEditorHandsItsFieldsToTheSetUpItIsGiven)
{
    // The explorer's set-up stores the folder and rebuilds its rows; the editor only hands on
    // what the user entered, the directory as typed.
    QStringList applied;
    PropertyEditorServices services;
    services.dynamicFolderApply = [&applied](ProjectElement *folder, const QString &directory, const QString &filter,
                                             bool recurse, const QString &exclude) {
        applied << folder->attribute(QStringLiteral("Name")) << directory << filter
                << (recurse ? QStringLiteral("Yes") : QStringLiteral("No")) << exclude;
    };
    DynamicFolderPropertyValue value(system.dynamicFilterClass(), found);
    std::unique_ptr<PropertyEditor> editor(makePropertyValueEditor(&value, nullptr, services));
    auto *folderEditor = dynamic_cast<DynamicFolderEditor *>(editor.get());
    ASSERT_NE(folderEditor, nullptr);
    // Binding a value again fills the fields; only accepting hands them on.
    folderEditor->setPropertyValue(&value);
    EXPECT_TRUE(applied.isEmpty());
    EXPECT_EQ(folderEditor->filterField()->text(), QStringLiteral("*.c"));
    folderEditor->directoryField()->setPath(work.filePath(QStringLiteral("src")));
    folderEditor->filterField()->setText(QStringLiteral("*.txt"));
    folderEditor->accept();
    EXPECT_EQ(folderEditor->result(), int(QDialog::Rejected));
    EXPECT_EQ(applied, (QStringList{"Found", work.filePath(QStringLiteral("src")), "*.txt", "No", "old*"}));
    EXPECT_EQ(found->attribute(QStringLiteral("filter")), QStringLiteral("*.c")) << "stored by the set-up alone";
}

TEST_F(FolderEditors, DynamicFolderEditorOnAnotherValueIsEmptyAndChangesNothing)
{
    PropertyClass plain(QStringLiteral("path"), PropertyClass::DirPath, QString(), QString(), QStringLiteral("Path"),
                        QString());
    SimplePropertyValue value(&plain, QStringLiteral("/somewhere"));
    DynamicFolderEditor editor(&value, nullptr);
    EXPECT_EQ(editor.directoryField()->path(), QString());
    EXPECT_EQ(editor.filterField()->text(), QString());
    EXPECT_FALSE(editor.recurseBox()->isChecked());
    editor.filterField()->setText(QStringLiteral("*.h"));
    editor.accept();
    EXPECT_EQ(editor.result(), int(QDialog::Rejected));
    EXPECT_EQ(found->attribute(QStringLiteral("filter")), QStringLiteral("*.c"));
}

TEST_F(FolderEditors, DynamicFolderEditorLabelsItsFieldsAndCancelChangesNothing)
{
    DynamicFolderPropertyValue value(system.dynamicRecurseClass(), found);
    DynamicFolderEditor editor(&value, nullptr);
    ASSERT_NE(editor.titleLabel(), nullptr);
    EXPECT_EQ(editor.titleLabel()->text(), QStringLiteral("Set Dynamic Folder Properties"));
    QMap<QString, QWidget *> buddies;
    for (QLabel *label : editor.findChildren<QLabel *>())
        if (label->buddy())
            buddies.insert(label->text(), label->buddy());
    EXPECT_EQ(buddies.value(QStringLiteral("&Source folder:")), editor.directoryField());
    EXPECT_EQ(buddies.value(QStringLiteral("&Filter specification:")), editor.filterField());
    EXPECT_EQ(buddies.value(QStringLiteral("&Exclude specification:")), editor.excludeField());
    EXPECT_EQ(editor.recurseBox()->text(), QStringLiteral("&Recurse into subdirectories"));
    editor.filterField()->setText(QStringLiteral("*.h"));
    editor.recurseBox()->setChecked(true);
    QTimer::singleShot(0, &editor, [&editor] { editor.reject(); });
    EXPECT_EQ(editor.exec(), int(QDialog::Rejected));
    EXPECT_EQ(found->attribute(QStringLiteral("filter")), QStringLiteral("*.c"));
    EXPECT_EQ(found->attribute(QStringLiteral("recurse")), QStringLiteral("yes"));
    EXPECT_EQ(filesOf(found), QStringList{QStringLiteral("a.c")});
}

// The completion list of the path field, typed into as a user types.
class PathField : public FolderEditors {
protected:
    void SetUp() override
    {
        FolderEditors::SetUp();
        for (int i = 0; i < 25; ++i)
            touch(work.filePath(QStringLiteral("many/file%1.c").arg(i, 2, 10, QLatin1Char('0'))));
        QDir().mkpath(work.filePath(QStringLiteral("many/sub")));
    }
};

TEST_F(PathField, CompletionShowsAtMostTwentyRowsAndWrapsWithTab)
{
    QWidget host;
    FileSelectorComboBox field(false, &host);
    host.show();
    QApplication::setActiveWindow(&host);
    field.lineEdit()->setFocus();
    QTest::keyClicks(field.lineEdit(), work.filePath(QStringLiteral("many/")));
    KestListBox *list = field.completionList();
    ASSERT_TRUE(list->isVisible());
    EXPECT_EQ(list->count(), 26);
    const int row = list->sizeHintForRow(0);
    EXPECT_EQ(list->height(), FileSelectorComboBox::visibleCompletions * row + 2 * list->frameWidth());
    EXPECT_TRUE(field.edited());

    QTest::keyClick(field.lineEdit(), Qt::Key_Backtab);
    EXPECT_EQ(list->currentRow(), 25);
    QTest::keyClick(field.lineEdit(), Qt::Key_Tab);
    EXPECT_EQ(list->currentRow(), 0);
    EXPECT_EQ(field.path(), list->item(0)->text().isEmpty()
                                ? dynamic_cast<MatchListBoxItem *>(list->item(0))->match().text
                                : list->item(0)->text());
    EXPECT_EQ(QApplication::focusWidget(), field.lineEdit());

    // Return takes the entry and tells the dialog.
    QSignalSpy selected(&field, &FileSelectorComboBox::fileSelected);
    QTest::keyClick(field.lineEdit(), Qt::Key_Down);
    QTest::keyClick(field.lineEdit(), Qt::Key_Return);
    EXPECT_EQ(selected.count(), 1);
    EXPECT_FALSE(list->isVisible());
    EXPECT_TRUE(field.path().startsWith(work.filePath(QStringLiteral("many/"))));
}

// The arrow and page keys move through the completions and stop at both ends.
TEST_F(PathField, ArrowAndPageKeysMoveThroughTheCompletionsAndStopAtTheEnds)
{
    QWidget host;
    FileSelectorComboBox field(false, &host);
    host.show();
    QTest::keyClicks(field.lineEdit(), work.filePath(QStringLiteral("many/")));
    KestListBox *list = field.completionList();
    ASSERT_EQ(list->count(), 26);
    const int page = list->viewport()->height() / list->sizeHintForRow(0);
    ASSERT_EQ(page, FileSelectorComboBox::visibleCompletions);
    const struct {
        Qt::Key key;
        int row;
    } steps[] = {{Qt::Key_Down, 0},     {Qt::Key_Up, 0},           {Qt::Key_Down, 1},
                 {Qt::Key_PageDown, 1 + page}, {Qt::Key_PageDown, 25}, {Qt::Key_Down, 25},
                 {Qt::Key_PageUp, 25 - page},  {Qt::Key_PageUp, 0}};
    for (const auto &step : steps) {
        QTest::keyClick(field.lineEdit(), step.key);
        EXPECT_EQ(list->currentRow(), step.row) << QKeySequence(step.key).toString().toStdString();
        EXPECT_EQ(field.path(), dynamic_cast<MatchListBoxItem *>(list->item(step.row))->match().text);
    }
    EXPECT_TRUE(list->isVisible());
}

TEST_F(PathField, DirectoryModeNeverListsFilesAndEscapeCloses)
{
    QWidget host;
    FileSelectorComboBox field(true, &host);
    host.show();
    QTest::keyClicks(field.lineEdit(), work.filePath(QStringLiteral("many/")));
    KestListBox *list = field.completionList();
    ASSERT_EQ(list->count(), 1);
    EXPECT_EQ(dynamic_cast<MatchListBoxItem *>(list->item(0))->match().text, work.filePath(QStringLiteral("many/sub")));
    QTest::keyClick(field.lineEdit(), Qt::Key_Escape);
    EXPECT_FALSE(list->isVisible());
    // A name that matches nothing hides the list.
    QTest::keyClicks(field.lineEdit(), QStringLiteral("zzz"));
    EXPECT_FALSE(list->isVisible());
}

// The typed text keeps its case and names compare case-sensitively, as the file system does;
// the completions come in name order, and the list is wide enough for the longest of them.
TEST_F(PathField, CompletionKeepsTheTypedCaseAndListsInNameOrder)
{
    for (const char *name : {"Cased/beta.c", "Cased/Alpha.c", "Cased/alpha2.c", "Cased/ALPHA3.c",
                             "Cased/a_name_long_enough_to_be_wider_than_the_field_that_completes_it.c"})
        touch(work.filePath(QLatin1String(name)));
    QWidget host;
    FileSelectorComboBox field(false, &host);
    field.resize(200, field.sizeHint().height());
    host.show();
    KestListBox *list = field.completionList();
    const auto listed = [list] {
        QStringList names;
        for (int i = 0; i < list->count(); ++i)
            names << dynamic_cast<MatchListBoxItem *>(list->item(i))->match().detail;
        return names;
    };
    const QString folder = work.filePath(QStringLiteral("Cased/"));
    QTest::keyClicks(field.lineEdit(), folder + QStringLiteral("A"));
    EXPECT_EQ(listed(), QStringList({QStringLiteral("Alpha.c"), QStringLiteral("ALPHA3.c")}));
    EXPECT_EQ(dynamic_cast<MatchListBoxItem *>(list->item(0))->match().text, folder + QStringLiteral("Alpha.c"));
    field.lineEdit()->clear();
    QTest::keyClicks(field.lineEdit(), folder + QStringLiteral("a"));
    ASSERT_EQ(list->count(), 2);
    EXPECT_EQ(listed().at(1), QStringLiteral("alpha2.c"));
    // Wide enough for the path, unless that is wider than the screen (the temporary folder's
    // path is as long as the user's TMPDIR makes it).
    const int screenWidth = list->screen()->availableGeometry().width();
    const int pathWidth = list->fontMetrics().horizontalAdvance(dynamic_cast<MatchListBoxItem *>(list->item(0))->match().text);
    EXPECT_GT(list->width(), std::min(pathWidth, screenWidth - 1));
    EXPECT_LE(list->width(), screenWidth);
    EXPECT_GE(list->width(), field.width());
    // A folder typed in another case is another folder.
    field.lineEdit()->clear();
    QTest::keyClicks(field.lineEdit(), work.filePath(QStringLiteral("cased/")));
    EXPECT_EQ(list->count(), 0);
    EXPECT_FALSE(list->isVisible());
    field.lineEdit()->clear();
    QTest::keyClicks(field.lineEdit(), folder);
    EXPECT_EQ(listed(), QStringList({QStringLiteral("a_name_long_enough_to_be_wider_than_the_field_that_completes_it.c"),
                                     QStringLiteral("Alpha.c"), QStringLiteral("alpha2.c"), QStringLiteral("ALPHA3.c"),
                                     QStringLiteral("beta.c")}));
    EXPECT_EQ(field.path(), folder);
    EXPECT_TRUE(field.isEdited());
}

// A browsed or initial path below a listed macro's directory is shown as a reference to it.
TEST_F(PathField, LocationSelectorShowsMacroReferencesAndExpandsThem)
{
    PropertyClass fileClass(QStringLiteral("some_file"), PropertyClass::FileName, QString(), QString(),
                            QStringLiteral("Some File"), QString());
    ProjectPropertyValue value(&fileClass, QStringLiteral("Debug"), project);
    MacroSystem macros;
    macros.setGlobalMacro(QStringLiteral("SrcDir"), work.filePath(QStringLiteral("src")));
    const QString projectDir = QDir::cleanPath(project->baseDirectory());
    struct Case {
        QStringList replace;
        QString text;
        QString shown;
    };
    const Case cases[] = {
        {{}, work.filePath(QStringLiteral("src/deep/b.c")), QStringLiteral("$(ProjectDir)/src/deep/b.c")},
        {{}, work.filePath(QStringLiteral("main.c")), QStringLiteral("$(ProjectDir)/main.c")},
        {{QStringLiteral("SrcDir")}, work.filePath(QStringLiteral("src/deep/b.c")), QStringLiteral("$(SrcDir)/deep/b.c")},
        {{QStringLiteral("SrcDir")}, work.filePath(QStringLiteral("main.c")), QStringLiteral("$(ProjectDir)/main.c")},
        {{}, QStringLiteral("/elsewhere//x/../y.c"), QStringLiteral("/elsewhere/y.c")},
        {{}, QStringLiteral("$(KestDir)/lib/crt0.kxo"), QStringLiteral("$(KestDir)/lib/crt0.kxo")},
    };
    for (const Case &c : cases) {
        FileSystemLocationSelectorComboBox field(&value, nullptr, &macros, c.replace);
        field.setPath(c.text);
        EXPECT_EQ(field.shownPath(), c.shown) << qPrintable(c.text);
    }
    FileSystemLocationSelectorComboBox field(&value, nullptr, &macros);
    field.setPath(work.filePath(QStringLiteral("src/a.c")));
    EXPECT_EQ(QDir::cleanPath(field.path()), projectDir + QStringLiteral("/src/a.c"));
    // What the user types stays as typed.
    field.lineEdit()->clear();
    QTest::keyClicks(field.lineEdit(), work.filePath(QStringLiteral("src/a.c")));
    EXPECT_EQ(field.shownPath(), work.filePath(QStringLiteral("src/a.c")));
}

// The toolkit's file dialog answered as a user would, remembering where it was started.
class AnsweredLocationSelector : public FileSystemLocationSelectorComboBox {
public:
    using FileSystemLocationSelectorComboBox::FileSystemLocationSelectorComboBox;
    QString answer;
    QString startedAt;

protected:
    QString askForPath(const QString &start) override
    {
        startedAt = start;
        return answer;
    }
};

// Browsing starts at the expanded path and shows what was chosen in macro form; a cancelled
// dialog changes nothing. A directory property browses and completes directories only.
TEST_F(PathField, BrowsingStartsAtTheExpandedPathAndShowsTheChoiceAsAReference)
{
    PropertyClass fileClass(QStringLiteral("some_file"), PropertyClass::FileName, QString(), QString(),
                            QStringLiteral("Some File"), QString());
    ProjectPropertyValue value(&fileClass, QStringLiteral("Debug"), project);
    MacroSystem macros;
    AnsweredLocationSelector field(&value, nullptr, &macros);
    EXPECT_FALSE(field.directoryMode());
    field.setPath(QStringLiteral("$(ProjectDir)/src"));
    field.browse();
    EXPECT_EQ(QDir::cleanPath(field.startedAt), QDir::cleanPath(project->baseDirectory()) + QStringLiteral("/src"));
    EXPECT_EQ(field.shownPath(), QStringLiteral("$(ProjectDir)/src"));
    EXPECT_FALSE(field.isEdited());
    field.answer = work.filePath(QStringLiteral("src/deep/b.c"));
    field.browse();
    EXPECT_EQ(field.shownPath(), QStringLiteral("$(ProjectDir)/src/deep/b.c"));
    EXPECT_TRUE(field.isEdited());
    EXPECT_FALSE(field.completionList()->isVisible());

    PropertyClass dirClass(QStringLiteral("some_dir"), PropertyClass::DirPath, QString(), QString(),
                           QStringLiteral("Some Dir"), QString());
    ProjectPropertyValue dirValue(&dirClass, QStringLiteral("Debug"), project);
    AnsweredLocationSelector dir(&dirValue, nullptr, &macros);
    EXPECT_TRUE(dir.directoryMode());
    QWidget host;
    dir.setParent(&host);
    host.show();
    QTest::keyClicks(dir.lineEdit(), work.filePath(QStringLiteral("src/")));
    ASSERT_EQ(dir.completionList()->count(), 1);
    EXPECT_EQ(dynamic_cast<MatchListBoxItem *>(dir.completionList()->item(0))->match().detail, QStringLiteral("deep"));
    dir.setParent(nullptr);
}

// A click on a completion takes it and closes the list; Escape closes the list and the dialog.
TEST_F(PathField, AClickTakesACompletionAndEscapeReachesTheDialog)
{
    PropertyClass fileClass(QStringLiteral("some_file"), PropertyClass::ProjFileName, QString(), QString(),
                            QStringLiteral("Some File"), QString());
    ProjectPropertyValue value(&fileClass, QStringLiteral("Debug"), project);
    FileSystemLocationEditor editor(&value, nullptr);
    KestListBox *list = editor.selector()->completionList();
    QString clicked;
    bool listClosed = false;
    QTimer::singleShot(0, &editor, [&] {
        QTest::keyClicks(editor.selector()->lineEdit(), work.filePath(QStringLiteral("src/")));
        if (list->count() < 2)
            return editor.reject();
        const QRect row = list->visualItemRect(list->item(1));
        QTest::mouseClick(list->viewport(), Qt::LeftButton, {}, row.center());
        clicked = editor.selector()->shownPath();
        listClosed = !list->isVisible();
        QTest::keyClicks(editor.selector()->lineEdit(), QStringLiteral("/"));
        QTest::keyClick(editor.selector()->lineEdit(), Qt::Key_Escape);
    });
    EXPECT_EQ(editor.exec(), int(QDialog::Rejected));
    EXPECT_EQ(clicked, work.filePath(QStringLiteral("src/deep")));
    EXPECT_TRUE(listClosed);
    EXPECT_FALSE(list->isVisible());
}

TEST_F(PathField, LocationEditorStoresTheTextAsShownAndReturnAccepts)
{
    PropertyClass fileClass(QStringLiteral("some_file"), PropertyClass::ProjFileName, QString(), QString(),
                            QStringLiteral("Some File"), QString());
    ProjectPropertyValue value(&fileClass, QStringLiteral("Debug"), project);
    value.setValue(work.filePath(QStringLiteral("src/a.c")));
    FileSystemLocationEditor editor(&value, nullptr);
    EXPECT_EQ(editor.windowTitle(), QStringLiteral("Property Editor"));
    EXPECT_EQ(editor.value(), QStringLiteral("$(ProjectDir)/src/a.c"));
    EXPECT_FALSE(editor.selector()->directoryMode());
    // The field has the focus when the dialog opens, not its default button.
    editor.show();
    QApplication::setActiveWindow(&editor);
    EXPECT_EQ(QApplication::focusWidget(), editor.selector()->lineEdit());
    editor.hide();
    QTimer::singleShot(0, &editor, [&] {
        QTest::keyClicks(editor.selector()->lineEdit(), QStringLiteral("x"));
        editor.selector()->lineEdit()->setText(work.filePath(QStringLiteral("src/")));
        QTest::keyClick(editor.selector()->lineEdit(), Qt::Key_Tab);
        QTest::keyClick(editor.selector()->lineEdit(), Qt::Key_Return);
    });
    EXPECT_EQ(editor.exec(), int(QDialog::Accepted));
    EXPECT_TRUE(editor.value().startsWith(work.filePath(QStringLiteral("src/")))) << qPrintable(editor.value());
}

// The list is a window of its own, so it goes with the field's focus and when the field's window
// moves, resizes or loses its activation; it never floats over what the user does next.
TEST_F(PathField, TheListClosesWhenTheFocusLeavesOrTheWindowMoves)
{
    QWidget host;
    auto *layout = new QVBoxLayout(&host);
    auto *field = new FileSelectorComboBox(false, &host);
    auto *other = new QLineEdit(&host);
    layout->addWidget(field);
    layout->addWidget(other);
    host.show();
    QApplication::setActiveWindow(&host);
    const QString typed = work.filePath(QStringLiteral("many/"));
    KestListBox *list = field->completionList();
    const struct {
        const char *what;
        std::function<void()> act;
    } leaves[] = {
        {"the focus goes to another field", [&] { other->setFocus(); }},
        {"the window moves", [&] { host.move(host.pos() + QPoint(30, 20)); }},
        {"the window resizes", [&] { host.resize(host.size() + QSize(40, 10)); }},
        {"the window is deactivated",
         [&] {
             QEvent deactivate(QEvent::WindowDeactivate);
             QApplication::sendEvent(&host, &deactivate);
         }},
    };
    for (const auto &leave : leaves) {
        field->lineEdit()->setFocus();
        field->setPath(QString());
        QTest::keyClicks(field->lineEdit(), typed);
        ASSERT_TRUE(list->isVisible()) << leave.what;
        leave.act();
        QApplication::processEvents();
        EXPECT_FALSE(list->isVisible()) << leave.what;
    }
}

} // namespace
