// The explorer's structural edits on a copy of examples/blinklib with folders added to Blink:
// copy and paste (names counted up past existing copies, files never renamed, a declined
// duplicate leaving nothing), in-place rename of folders and projects with its refusals,
// removal with its questions, property rows and their headings, undo and redo (a new edit
// dropping the undone ones), the edit commands' states, and closing the solution emptying it
// all. The solution written afterwards is read with Python's xml.etree.
#include "ide/explorer/ProjectWindow.h"

#include "core/PunctuationProvider.h"
#include "ide/commands/GUIBuilder.h"
#include "ide/commands/KestAction.h"
#include "ide/explorer/tests/ExplorerTestFixture.h"
#include "kit/tests/KitSettings.h"
#include "kit/tests/KitTestApp.h"
#include "project/model/ProjectElement.h"
#include "project/model/ProjectSystem.h"
#include "properties/PropertyClass.h"
#include "properties/PropertyValue.h"

#include <QApplication>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QLabel>
#include <QLineEdit>
#include <QProcess>
#include <QPushButton>
#include <QTemporaryDir>
#include <QTest>
#include <QTimer>

#include <gtest/gtest.h>

#include <memory>
#include <functional>

namespace {

// What a message box said, and the button the test pressed in it.
struct Asked {
    QString title;
    QString text;
};

class ProjectWindowEditTest : public ExplorerTestFixture<ProjectSystem> {
protected:
    void SetUp() override
    {
        ExplorerTestFixture::SetUp();
        if (HasFatalFailure())
            return;
        ASSERT_TRUE(QDir(work.path()).mkpath(QStringLiteral("blinklib/blink/src")));
        for (const char *name : {"blinklib/blink/src/one.h", "blinklib/blink/src/two.h"}) {
            QFile header(work.filePath(QLatin1String(name)));
            ASSERT_TRUE(header.open(QIODevice::WriteOnly));
        }
        QFile solution(work.filePath(QStringLiteral("blinklib/blinklib.kxp")));
        ASSERT_TRUE(solution.open(QIODevice::ReadOnly));
        QString text = QString::fromUtf8(solution.readAll());
        solution.close();
        text.replace(QStringLiteral("<file file_name=\"main.s\" />"),
                     QStringLiteral("<folder Name=\"Src\"><file file_name=\"src/one.h\" /><file file_name=\"src/two.h\" />"
                                    "</folder><folder Name=\"Docs\" /><file file_name=\"main.s\" />"));
        ASSERT_TRUE(solution.open(QIODevice::WriteOnly | QIODevice::Truncate));
        solution.write(text.toUtf8());
        solution.close();

        // The explorer's own Delete, which the main window's command set makes before the explorer.
        explorerDelete = std::make_unique<KestAction>(nullptr, QStringLiteral("ProjectExplorerDelete"));
        window = std::make_unique<ProjectWindow>(nullptr, context());
        window->resize(400, 600);
        window->setActiveConfiguration(QStringLiteral("Debug"));
        openSolution(window.get(), path("blinklib/blinklib.kxp"));
    }
    void TearDown() override
    {
        window.reset();
        explorerDelete.reset();
        ExplorerTestFixture::TearDown();
    }
    ProjectWindow *explorer() const override { return window.get(); }
    void select(const QStringList &names)
    {
        ProjectItem *row = item(names);
        ASSERT_NE(row, nullptr) << names.join(u'/').toStdString();
        window->listView()->setCurrentItem(row);
    }
    static QStringList childTexts(QTreeWidgetItem *parent)
    {
        QStringList texts;
        for (int i = 0; i < parent->childCount(); ++i)
            texts << parent->child(i)->text(0);
        return texts;
    }
    static QStringList elementNames(ProjectElement *parent)
    {
        QStringList names;
        for (ProjectElement *child = parent->firstChildElement(); child; child = child->nextElement())
            if (!child->isKind(ProjectElement::Configuration))
                names << child->displayName();
        return names;
    }
    // The next box that opens is read and answered with the button of that text.
    // A box that opens later (a rename ends once the editor has closed) is waited for; one
    // that never opens leaves `asked` empty.
    void answerNextBox(const QString &button, Asked &asked)
    {
        auto *poll = new QTimer(window.get());
        poll->setInterval(10);
        auto tries = std::make_shared<int>(0);
        QObject::connect(poll, &QTimer::timeout, poll, [poll, tries, button, &asked] {
            QWidget *box = QApplication::activeModalWidget();
            if (!box && ++*tries < 30)
                return;
            poll->stop();
            poll->deleteLater();
            if (!box)
                return;
            QStringList texts;
            for (QLabel *label : box->findChildren<QLabel *>())
                if (!label->text().isEmpty())
                    texts << label->text();
            asked.title = texts.value(0);
            asked.text = texts.join(u'|');
            for (QPushButton *b : box->findChildren<QPushButton *>())
                if (b->text() == button) {
                    b->click();
                    return;
                }
            box->close();
        });
        poll->start();
    }
    // Rows and elements under Blink, which must agree.
    QStringList blinkRows()
    {
        ProjectItem *blink = item({"BlinkLib", "Blink"});
        return blink ? childTexts(blink) : QStringList();
    }
    QStringList blinkElements()
    {
        ProjectItem *blink = item({"BlinkLib", "Blink"});
        return blink ? elementNames(blink->element()) : QStringList();
    }
    static QString quoted(const QString &name)
    {
        return sharedPunctuationProvider().openSingleQuote() + name + sharedPunctuationProvider().closeSingleQuote();
    }
    // Renames the current row in place as a user does: the editor opens, the text is typed
    // over, Return ends it.
    QLineEdit *openEditor()
    {
        // The editor of an earlier rename is deleted later; only the new one may be found.
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
        window->rename();
        return window->listView()->findChild<QLineEdit *>();
    }
    void renameInPlace(const QString &text)
    {
        QLineEdit *editor = openEditor();
        ASSERT_NE(editor, nullptr) << "no editor opened";
        editor->selectAll();
        QTest::keyClicks(editor, text);
        QTest::keyClick(editor, Qt::Key_Return);
        QApplication::processEvents();
    }

    std::unique_ptr<KestAction> explorerDelete;
    std::unique_ptr<ProjectWindow> window;
};

TEST_F(ProjectWindowEditTest, APastedFolderIsNamedPastItsCopiesAndUndoAndRedoTakeItOutAndBack)
{
    EXPECT_FALSE(window->canPaste());
    select({"BlinkLib", "Blink", "Src"});
    window->copy();
    EXPECT_TRUE(window->canPaste()) << "a folder may go into a folder";
    select({"BlinkLib", "Blink"});
    ASSERT_TRUE(window->canPaste());
    window->paste();
    window->paste();
    window->paste();
    EXPECT_EQ(blinkElements(), QStringList({"Src", "Docs", "main.s", "Copy of Src", "Copy (2) Src", "Copy (3) Src"}));
    QStringList rows = blinkRows();
    rows.sort();
    QStringList elements = blinkElements();
    elements.sort();
    EXPECT_EQ(rows, elements);
    ProjectItem *third = item({"BlinkLib", "Blink", "Copy (3) Src"});
    ASSERT_NE(third, nullptr);
    EXPECT_EQ(childTexts(third), QStringList({"one.h", "two.h"})) << "the copy has the folder's files";
    EXPECT_EQ(window->editHistory().undoRecords().size(), 3u);

    window->undo();
    EXPECT_EQ(item({"BlinkLib", "Blink", "Copy (3) Src"}), nullptr);
    EXPECT_FALSE(blinkElements().contains(QStringLiteral("Copy (3) Src")));
    EXPECT_EQ(window->removedRows().size(), 1u);
    EXPECT_TRUE(window->canRedo());
    window->redo();
    EXPECT_NE(item({"BlinkLib", "Blink", "Copy (3) Src"}), nullptr);
    EXPECT_EQ(blinkElements().last(), QStringLiteral("Copy (3) Src"));
    EXPECT_TRUE(window->removedRows().empty());

    // A folder goes into a project or folder, a project only into a solution.
    select({"BlinkLib"});
    EXPECT_FALSE(window->canPaste());
    select({"BlinkLib", "Blink", "main.s"});
    EXPECT_FALSE(window->canPaste());
}

TEST_F(ProjectWindowEditTest, APastedProjectJoinsTheSolutionUnderANewNameAndIsFoundByIt)
{
    select({"BlinkLib", "Delay"});
    window->copy();
    select({"BlinkLib", "Blink"});
    EXPECT_FALSE(window->canPaste()) << "a project goes into a solution only";
    select({"BlinkLib"});
    ASSERT_TRUE(window->canPaste());
    window->paste();
    ProjectItem *copy = item({"BlinkLib", "Copy of Delay"});
    ASSERT_NE(copy, nullptr);
    EXPECT_EQ(copy->text(0), QStringLiteral("Project ") + quoted(QStringLiteral("Copy of Delay")));
    EXPECT_EQ(childTexts(copy), QStringList({"delay.s"}));
    EXPECT_EQ(system.findProject(system.root(), QStringLiteral("Copy of Delay")), copy->element());
    window->undo();
    EXPECT_EQ(system.findProject(system.root(), QStringLiteral("Copy of Delay")), nullptr);
    EXPECT_NE(system.findProject(system.root(), QStringLiteral("Delay")), nullptr);
}

TEST_F(ProjectWindowEditTest, AFileIsNeverRenamedOnPasteAndADeclinedDuplicateLeavesNothing)
{
    select({"BlinkLib", "Blink", "main.s"});
    window->copy();
    select({"BlinkLib", "Blink"});
    Asked asked;
    answerNextBox(QStringLiteral("&No"), asked);
    window->paste();
    EXPECT_EQ(asked.title, QStringLiteral("File exists in project"));
    EXPECT_TRUE(asked.text.contains(
        QStringLiteral("The file 'main.s' exists in the project.\n\nContinue and add the file to the project?")))
        << asked.text.toStdString();
    EXPECT_EQ(blinkElements(), QStringList({"Src", "Docs", "main.s"})) << "declined: the copy is gone";
    EXPECT_FALSE(window->canUndo()) << "and nothing is recorded";

    asked = {};
    answerNextBox(QStringLiteral("&Yes"), asked);
    window->paste();
    EXPECT_EQ(asked.title, QStringLiteral("File exists in project"));
    EXPECT_EQ(blinkElements(), QStringList({"Src", "Docs", "main.s", "main.s"})) << "never \"Copy of main.s\"";
    EXPECT_TRUE(window->canUndo());

    // Into the other project, whose directory is a sibling: no question, a name relative to it.
    select({"BlinkLib", "Delay"});
    asked = {};
    answerNextBox(QStringLiteral("&No"), asked);
    window->paste();
    QTest::qWait(400);  // no box came while the answer waited
    EXPECT_TRUE(asked.title.isEmpty()) << asked.text.toStdString();
    ProjectItem *delay = item({"BlinkLib", "Delay"});
    ProjectElement *pasted = delay->element()->firstChildElement();
    while (pasted && pasted->nextElement())
        pasted = pasted->nextElement();
    ASSERT_NE(pasted, nullptr);
    EXPECT_EQ(pasted->fileNameAttribute(), QStringLiteral("../blink/main.s"));
    EXPECT_EQ(QDir::cleanPath(pasted->absoluteFilePath(QStringLiteral("Debug"))),
              work.filePath(QStringLiteral("blinklib/blink/main.s")));
}

TEST_F(ProjectWindowEditTest, RenamingInPlaceRefusesANameInUseAndUndoPutsTheOldNameBack)
{
    select({"BlinkLib", "Blink", "Src"});
    ASSERT_TRUE(window->canRename());
    renameInPlace(QStringLiteral("Sources"));
    ProjectItem *renamed = item({"BlinkLib", "Blink", "Sources"});
    ASSERT_NE(renamed, nullptr);
    EXPECT_EQ(renamed->text(0), QStringLiteral("Sources"));
    EXPECT_TRUE(blinkElements().contains(QStringLiteral("Sources")));

    // A sibling's name, and the row's own, are refused with the same box.
    for (const char *name : {"Docs", "Sources"}) {
        window->listView()->setCurrentItem(renamed);
        Asked asked;
        answerNextBox(QStringLiteral("OK"), asked);
        renameInPlace(QLatin1String(name));
        EXPECT_EQ(asked.title, QStringLiteral("Rename error")) << name;
        EXPECT_TRUE(asked.text.contains(QLatin1String(name) + QStringLiteral(" is already in use"))) << name;
        EXPECT_EQ(renamed->text(0), QStringLiteral("Sources")) << "the refused text is replaced";
    }
    EXPECT_EQ(window->editHistory().undoRecords().size(), 1u);

    // Escape leaves the name alone.
    window->listView()->setCurrentItem(renamed);
    QLineEdit *editor = openEditor();
    ASSERT_NE(editor, nullptr);
    QTest::keyClicks(editor, QStringLiteral("X"));
    QTest::keyClick(editor, Qt::Key_Escape);
    QApplication::processEvents();
    EXPECT_EQ(renamed->text(0), QStringLiteral("Sources"));

    // A project shows its bare name while it is edited and is known by its new name after.
    select({"BlinkLib", "Blink"});
    ProjectItem *blink = item({"BlinkLib", "Blink"});
    editor = openEditor();
    ASSERT_NE(editor, nullptr);
    EXPECT_EQ(editor->text(), QStringLiteral("Blink"));
    editor->selectAll();
    QTest::keyClicks(editor, QStringLiteral("Blinky"));
    QTest::keyClick(editor, Qt::Key_Return);
    QApplication::processEvents();
    EXPECT_EQ(blink->text(0), QStringLiteral("Project ") + quoted(QStringLiteral("Blinky")));
    EXPECT_EQ(system.findProject(system.root(), QStringLiteral("Blinky")), blink->element());
    EXPECT_EQ(system.findProject(system.root(), QStringLiteral("Blink")), nullptr);

    window->undo();
    EXPECT_EQ(blink->text(0), QStringLiteral("Project ") + quoted(QStringLiteral("Blink")));
    EXPECT_EQ(system.findProject(system.root(), QStringLiteral("Blink")), blink->element());
    window->undo();
    EXPECT_EQ(renamed->text(0), QStringLiteral("Src"));
    window->redo();
    EXPECT_EQ(renamed->text(0), QStringLiteral("Sources")) << "the same record serves redo";
}

TEST_F(ProjectWindowEditTest, RemovalAsksWhatItRemovesAndUndoAppendsTheRowLast)
{
    // Every removal says what it removes (a folder with rows and a project with their
    // contents); No keeps the row.
    const struct {
        QStringList path;
        QString text;
    } questions[] = {
        {{"BlinkLib", "Blink", "Src", "one.h"},
         "Are you sure you want to remove the file 'one.h' from the project? The file stays on disk."},
        {{"BlinkLib", "Blink", "Docs"}, "Are you sure you want to remove the folder 'Docs'?"},
        {{"BlinkLib", "Blink", "Src"}, "Are you sure you want to remove the folder 'Src' and all its contents?"},
        {{"BlinkLib", "Delay"},
         "Are you sure you want to remove the project 'Project " + quoted("Delay") + "' and all its contents?"},
    };
    Asked asked;
    for (const auto &question : questions) {
        select(question.path);
        asked = {};
        answerNextBox(QStringLiteral("&No"), asked);
        window->del();
        EXPECT_EQ(asked.title, QStringLiteral("Confirm removal"));
        EXPECT_TRUE(asked.text.contains(question.text)) << asked.text.toStdString();
        EXPECT_NE(item(question.path), nullptr);
    }
    select({"BlinkLib", "Blink", "Src", "one.h"});
    answerNextBox(QStringLiteral("&Yes"), asked);
    window->del();
    EXPECT_EQ(childTexts(item({"BlinkLib", "Blink", "Src"})), QStringList({"two.h"}));
    EXPECT_EQ(window->listView()->currentItem(), item({"BlinkLib", "Blink", "Src", "two.h"})) << "the next sibling";
    EXPECT_TRUE(QFile::exists(work.filePath(QStringLiteral("blinklib/blink/src/one.h")))) << "the file stays on disk";
    window->undo();
    ProjectElement *src = item({"BlinkLib", "Blink", "Src"})->element();
    EXPECT_EQ(elementNames(src), QStringList({"two.h", "one.h"})) << "back as its parent's last child";

    select({"BlinkLib", "Blink", "Docs"});
    answerNextBox(QStringLiteral("&Yes"), asked);
    window->del();
    EXPECT_EQ(item({"BlinkLib", "Blink", "Docs"}), nullptr);

    // Yes removes the active project; the other one becomes active.
    window->setActiveProjectByName(QStringLiteral("Delay"));
    select({"BlinkLib", "Delay"});
    answerNextBox(QStringLiteral("&Yes"), asked);
    window->del();
    EXPECT_EQ(item({"BlinkLib", "Delay"}), nullptr);
    EXPECT_EQ(system.findProject(system.root(), QStringLiteral("Delay")), nullptr);
    ASSERT_NE(window->activeProjectItem(), nullptr);
    EXPECT_EQ(window->activeProjectItem(), item({"BlinkLib", "Blink"}));
    window->undo();
    EXPECT_NE(item({"BlinkLib", "Delay"}), nullptr);
    EXPECT_NE(system.findProject(system.root(), QStringLiteral("Delay")), nullptr);

    // The top solution is never removed.
    select({"BlinkLib"});
    window->del();
    EXPECT_NE(item({"BlinkLib"}), nullptr);
}

TEST_F(ProjectWindowEditTest, UndoThenANewEditThenRedoRedoesNothingStale)
{
    select({"BlinkLib", "Blink", "Src", "one.h"});
    window->removeSelectedItem();
    window->undo();
    ASSERT_TRUE(window->canRedo());
    // A new edit: the undone removal can no longer be redone over the changed tree.
    select({"BlinkLib", "Blink", "Docs"});
    window->removeSelectedItem();
    EXPECT_FALSE(window->canRedo());
    window->redo();
    EXPECT_EQ(childTexts(item({"BlinkLib", "Blink", "Src"})).size(), 2);
}

TEST_F(ProjectWindowEditTest, AnAddedFileOrFolderIsUndoneAndRedoneAndANewAdditionDropsTheUndoneEdits)
{
    const QString notes = work.filePath(QStringLiteral("blinklib/blink/notes.txt"));
    QFile file(notes);
    ASSERT_TRUE(file.open(QIODevice::WriteOnly));
    file.close();
    ProjectItem *blink = item({"BlinkLib", "Blink"});
    ASSERT_NE(blink, nullptr);
    ASSERT_NE(window->addFileToProject(blink, notes, false), nullptr);
    window->createFolder(blink, QStringLiteral("Lib"), QString(), QString(), false, QString());
    EXPECT_EQ(blinkElements(), QStringList({"Src", "Docs", "main.s", "notes.txt", "Lib"}));
    ASSERT_EQ(window->editHistory().undoRecords().size(), 2u);
    EXPECT_TRUE(window->canUndo());
    // A folder that is there already is handed back, not added again.
    EXPECT_EQ(window->addFolderItem(blink, QStringLiteral("Src"), QString()), item({"BlinkLib", "Blink", "Src"}));
    EXPECT_EQ(window->editHistory().undoRecords().size(), 2u);

    window->undo();
    window->undo();
    EXPECT_EQ(blinkElements(), QStringList({"Src", "Docs", "main.s"}));
    EXPECT_EQ(item({"BlinkLib", "Blink", "notes.txt"}), nullptr);
    EXPECT_EQ(item({"BlinkLib", "Blink", "Lib"}), nullptr);
    EXPECT_EQ(window->removedRows().size(), 2u);
    window->redo();
    EXPECT_EQ(blinkElements(), QStringList({"Src", "Docs", "main.s", "notes.txt"}));
    EXPECT_NE(item({"BlinkLib", "Blink", "notes.txt"}), nullptr);
    ASSERT_TRUE(window->canRedo()) << "the folder waits for its redo";

    // Another addition is a new edit: the undone folder cannot be redone over it.
    window->createFolder(blink, QStringLiteral("Out"), QString(), QString(), false, QString());
    EXPECT_FALSE(window->canRedo());
    window->redo();
    EXPECT_EQ(blinkElements(), QStringList({"Src", "Docs", "main.s", "notes.txt", "Out"}));
    QStringList rows = blinkRows();
    rows.sort();
    QStringList elements = blinkElements();
    elements.sort();
    EXPECT_EQ(rows, elements);
    EXPECT_TRUE(QFileInfo::exists(notes)) << "undoing an addition leaves the file on disk";
}

TEST_F(ProjectWindowEditTest, CutThenPasteMovesAFolderAndBothStepsUndo)
{
    select({"BlinkLib", "Blink", "Docs"});
    ASSERT_TRUE(window->canCut());
    window->cut();
    EXPECT_EQ(item({"BlinkLib", "Blink", "Docs"}), nullptr);
    select({"BlinkLib", "Blink", "Src"});
    window->paste();
    EXPECT_NE(item({"BlinkLib", "Blink", "Src", "Docs"}), nullptr) << "no clash there: the name stays";
    window->undo();
    window->undo();
    EXPECT_NE(item({"BlinkLib", "Blink", "Docs"}), nullptr);
    EXPECT_EQ(item({"BlinkLib", "Blink", "Src", "Docs"}), nullptr);
    EXPECT_EQ(blinkElements(), QStringList({"Src", "main.s", "Docs"}));
}

TEST_F(ProjectWindowEditTest, PropertyRowsGoWithTheirValuesAndTakeEmptiedHeadingsWithThem)
{
    setting("Environment/Project Explorer/Properties Display", QStringLiteral("2"));
    setting("Environment/Project Explorer/Common Properties Display", QStringLiteral("true"));
    PropertyClass type(QStringLiteral("project_type"), PropertyClass::String, QString(), QString(),
                       QStringLiteral("Project Type"), QString());
    PropertyClass directory(QStringLiteral("project_directory"), PropertyClass::String, QString(), QString(),
                            QStringLiteral("Project Directory"), QString());
    system.registerPropertyClass(&type);
    system.registerPropertyClass(&directory);
    ProjectItem *delay = item({"BlinkLib", "Delay"});
    ProjectElement *node = delay->element();
    const auto stored = [node](const PropertyClass &property) {
        ProjectElement *common = node->findConfiguration(QStringLiteral("Common"));
        return common && common->hasAttribute(property.name());
    };
    const auto heading = [delay]() -> ProjectItem * {
        for (int i = 0; i < delay->childCount(); ++i)
            if (auto *row = static_cast<ProjectItem *>(delay->child(i)); row->kind() == ProjectItemKind::PropertyGroup)
                return row;
        return nullptr;
    };
    window->updateItemProperties(delay);
    ASSERT_NE(heading(), nullptr);
    auto *common = static_cast<ProjectItem *>(heading()->child(0));
    ASSERT_EQ(common->childCount(), 2);

    // Asked under its setting; No keeps everything.
    window->listView()->setCurrentItem(common);
    Asked asked;
    answerNextBox(QStringLiteral("&No"), asked);
    window->del();
    EXPECT_EQ(asked.title, QStringLiteral("Confirm multiple property removal"));
    EXPECT_TRUE(asked.text.contains(
        QStringLiteral("Are you sure you wish to remove all properties set in configuration 'Common'?")));
    EXPECT_EQ(common->childCount(), 2);

    // One row at a time: the last one takes the configuration heading and the properties
    // heading with it.
    window->removePropertyItem(static_cast<ProjectItem *>(common->child(0)));
    ASSERT_NE(heading(), nullptr);
    EXPECT_EQ(common->childCount(), 1);
    window->removePropertyItem(static_cast<ProjectItem *>(common->child(0)));
    EXPECT_EQ(heading(), nullptr);
    EXPECT_FALSE(stored(type));
    EXPECT_FALSE(stored(directory));

    // With the setting off the answer is Yes without a box.
    system.setPropertyValue(node, &type, QStringLiteral("Common"), QStringLiteral("Library"));
    system.setPropertyValue(node, &directory, QStringLiteral("Common"), QStringLiteral("delay"));
    window->updateItemProperties(delay);
    ASSERT_NE(heading(), nullptr);
    setting("Project Explorer/Confirm Configuration Folder Delete", QStringLiteral("No"));
    window->listView()->setCurrentItem(heading()->child(0));
    asked = {};
    answerNextBox(QStringLiteral("&No"), asked);
    window->del();
    QTest::qWait(400);  // no box came while the answer waited
    EXPECT_TRUE(asked.title.isEmpty());
    EXPECT_EQ(heading(), nullptr);
    EXPECT_FALSE(stored(type));
}

TEST_F(ProjectWindowEditTest, TheEditCommandsFollowTheCurrentRowWhileTheExplorerHasTheFocus)
{
    // The main window's command set, which this fixture does not load.
    for (const char *name : {"EditCut", "EditCopy", "EditPaste", "EditRename", "EditDelete", "EditRemove", "EditUndo",
                             "EditRedo"})
        new KestAction(window.get(), QLatin1String(name));
    window->show();
    QApplication::setActiveWindow(window.get());
    window->listView()->setFocus();
    ASSERT_TRUE(window->listView()->hasFocus());
    const auto on = [](const char *name) {
        KestAction *command = GUIBuilder::findCommand(QLatin1String(name));
        return command && command->isEnabled();
    };
    select({"BlinkLib", "Blink", "Src"});
    EXPECT_TRUE(on("EditCopy"));
    EXPECT_TRUE(on("EditCut"));
    EXPECT_TRUE(on("EditRename"));
    EXPECT_TRUE(on("EditRemove"));
    EXPECT_FALSE(on("EditPaste"));
    EXPECT_FALSE(on("EditUndo"));
    window->copy();
    select({"BlinkLib", "Blink"});
    EXPECT_TRUE(on("EditPaste"));
    window->paste();
    EXPECT_TRUE(on("EditUndo"));
    EXPECT_FALSE(on("EditRedo"));
    window->undo();
    EXPECT_FALSE(on("EditUndo"));
    EXPECT_TRUE(on("EditRedo"));
    select({"BlinkLib", "Blink", "main.s"});
    EXPECT_FALSE(on("EditRename")) << "a file is not renamed in the explorer";
    EXPECT_FALSE(on("EditPaste"));

    // The explorer's own Delete follows its row wherever the focus is, and removes that row.
    window->clearFocus();
    select({"BlinkLib"});
    EXPECT_FALSE(on("ProjectExplorerDelete")) << "the top solution is never removed";
    select({"BlinkLib", "Blink", "main.s"});
    ASSERT_TRUE(on("ProjectExplorerDelete"));
    Asked asked;
    answerNextBox(QStringLiteral("&Yes"), asked);
    explorerDelete->activate();
    EXPECT_EQ(asked.title, QStringLiteral("Confirm removal"));
    EXPECT_EQ(item({"BlinkLib", "Blink", "main.s"}), nullptr);
}

TEST_F(ProjectWindowEditTest, ClosingTheSolutionEmptiesTheListsTheClipboardAndTheRemovedRows)
{
    select({"BlinkLib", "Blink", "Src"});
    window->copy();
    select({"BlinkLib", "Blink", "Docs"});
    window->removeSelectedItem();
    select({"BlinkLib", "Blink", "main.s"});
    window->removeSelectedItem();
    window->undo();
    ASSERT_TRUE(window->canUndo());
    ASSERT_TRUE(window->canRedo());
    ASSERT_FALSE(window->clipboard().isEmpty());
    ASSERT_FALSE(window->removedRows().empty());
    window->closeSolutionView();
    EXPECT_FALSE(window->canUndo());
    EXPECT_FALSE(window->canRedo());
    EXPECT_TRUE(window->clipboard().isEmpty());
    EXPECT_TRUE(window->removedRows().empty());
    window->undo();
    window->redo();
    window->paste();
    EXPECT_EQ(window->listView()->topLevelItemCount(), 0);
}

TEST_F(ProjectWindowEditTest, TheWrittenSolutionHoldsWhatTheEditsLeft)
{
    select({"BlinkLib", "Blink", "Src"});
    window->copy();
    select({"BlinkLib", "Blink"});
    window->paste();
    select({"BlinkLib", "Blink", "Docs"});
    renameInPlace(QStringLiteral("Notes"));
    select({"BlinkLib", "Blink", "Src", "one.h"});
    window->removeSelectedItem();
    ASSERT_TRUE(window->saveSolutionFile());
    QProcess python;
    python.start(QStringLiteral("python3"),
                 {QStringLiteral("-c"),
                  QStringLiteral("import sys, xml.etree.ElementTree as E\n"
                                 "root = E.parse(sys.argv[1]).getroot()\n"
                                 "blink = [p for p in root.iter('project') if p.get('Name') == 'Blink'][0]\n"
                                 "for e in blink:\n"
                                 "    if e.tag == 'configuration': continue\n"
                                 "    files = [f.get('file_name') for f in e.iter('file')]\n"
                                 "    print(e.tag, e.get('Name') or e.get('file_name'), ','.join(files) if e.tag == 'folder' else '')\n"),
                  work.filePath(QStringLiteral("blinklib/blinklib.kxp"))});
    ASSERT_TRUE(python.waitForFinished(30000));
    EXPECT_EQ(QString::fromUtf8(python.readAllStandardOutput()).split(u'\n', Qt::SkipEmptyParts),
              QStringList({"folder Src src/two.h", "folder Notes ", "file main.s ", "folder Copy of Src src/one.h,src/two.h"}))
        << python.readAllStandardError().toStdString();
}

} // namespace
