// The new-file and new-folder dialogs on their own: what the new-file dialog lists and makes with
// and without a project item, what a declined add leaves behind, and the new-folder dialog's
// first values and answers.
#include "project/explorer/NewFileDialog.h"
#include "ExplorerTestApp.h"
#include "kit/KestLabel.h"
#include "kit/KestLineEdit.h"
#include "kit/KestListView.h"
#include "kit/PathField.h"
#include "kit/tests/KitSettings.h"
#include "project/explorer/NewFileTemplate.h"
#include "project/explorer/NewFolderDialog.h"
#include "project/model/ProjectElement.h"

#include <gtest/gtest.h>

#include <QApplication>
#include <QCheckBox>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QPushButton>
#include <QTemporaryDir>

#include <memory>

namespace {

class NewFileFolderDialogs : public ::testing::Test {
protected:
    void SetUp() override { explorerTestApp(); }
    NewFileTemplate *kind(NewFileDialog &dialog, const char *category, const char *name, const char *extension)
    {
        auto *fileTemplate = new NewFileTemplate(&dialog, QLatin1String(category), QLatin1String(name),
                                                 QStringLiteral("Creates a file."), QLatin1String(extension), QIcon());
        dialog.addTemplate(fileTemplate);
        return fileTemplate;
    }
    QTemporaryDir dir;
    KitSettings kit;
};

TEST_F(NewFileFolderDialogs, WithoutAnItemTheFileIsMadeWhereTheLocationSaysAndJoinsNoProject)
{
    NewFileDialog dialog(nullptr, nullptr);
    EXPECT_EQ(dialog.windowTitle(), QStringLiteral("New File"));
    EXPECT_EQ(dialog.titleLabel()->text(), QStringLiteral("New File"));
    kind(dialog, "", "Hidden", "x");  // no category: not offered
    kind(dialog, "Miscellaneous", "Text File", "txt");
    kind(dialog, "Board", "Makefile", "");
    dialog.populate();
    ASSERT_EQ(dialog.list()->topLevelItemCount(), 2);
    EXPECT_EQ(dialog.list()->topLevelItem(1)->text(0), QStringLiteral("Makefile"));
    // No C file among them: the first is chosen.
    EXPECT_EQ(dialog.list()->currentItem(), dialog.list()->topLevelItem(0));
    EXPECT_EQ(dialog.descriptionLabel()->text(), QStringLiteral("Creates a file."));

    dialog.setDirectory(dir.filePath(QStringLiteral("notes")));
    dialog.nameEdit()->setText(QStringLiteral("todo"));
    ASSERT_TRUE(dialog.button(KestDialog::Ok)->isEnabled());
    dialog.button(KestDialog::Ok)->click();
    EXPECT_EQ(dialog.result(), int(QDialog::Accepted));
    const QString made = dir.filePath(QStringLiteral("notes/todo.txt"));
    EXPECT_EQ(dialog.createdFile(), made);
    EXPECT_TRUE(QFileInfo(made).isFile()) << "its missing folder is made too";

    // A kind without an extension takes the name as typed.
    dialog.list()->setCurrentItem(dialog.list()->topLevelItem(1));
    EXPECT_EQ(dialog.fileName(), QStringLiteral("todo"));
}

TEST_F(NewFileFolderDialogs, WithAnItemTheFileJoinsThroughTheAddAndADeclinedAddLeavesNothing)
{
    ProjectElement folder(QStringLiteral("folder"));
    folder.setName(QStringLiteral("Sources"));
    QFile kept(dir.filePath(QStringLiteral("kept.c")));
    ASSERT_TRUE(kept.open(QIODevice::WriteOnly));
    kept.write("int kept;\n");
    kept.close();

    struct Case {
        const char *typed;
        bool joins;
        bool onDisk;   // afterwards
        bool created;  // handed back to be opened
    };
    const Case cases[] = {
        {"fresh", true, true, true},
        {"refused", false, false, false},
        {"kept.c", false, true, false},  // declined, yet what was there stays
        {"kept.c", true, true, true},
    };
    for (const Case &c : cases) {
        NewFileDialog dialog(nullptr, &folder);
        EXPECT_EQ(dialog.titleLabel()->text(), QStringLiteral("New File in Sources"));
        kind(dialog, "C", "C File", "c");
        QStringList asked;
        ProjectElement joined(QStringLiteral("file"));
        dialog.setFileAdder([&](ProjectElement *item, const QString &path) -> ProjectElement * {
            EXPECT_EQ(item, &folder);
            EXPECT_TRUE(QFileInfo(path).isFile()) << "made before it joins";
            asked << QFileInfo(path).fileName();
            return c.joins ? &joined : nullptr;
        });
        dialog.populate();
        dialog.setDirectory(dir.path());
        dialog.nameEdit()->setText(QLatin1String(c.typed));
        dialog.accept();
        const QString path = dir.filePath(QFileInfo(QLatin1String(c.typed)).suffix().isEmpty()
                                              ? QLatin1String(c.typed) + QStringLiteral(".c")
                                              : QLatin1String(c.typed));
        EXPECT_EQ(asked, QStringList(QFileInfo(path).fileName())) << c.typed;
        EXPECT_EQ(QFileInfo(path).isFile(), c.onDisk) << c.typed;
        EXPECT_EQ(dialog.createdFile().isEmpty(), !c.created) << c.typed;
    }
    ASSERT_TRUE(kept.open(QIODevice::ReadOnly));
    EXPECT_EQ(kept.readAll(), QByteArray("int kept;\n"));
}

TEST_F(NewFileFolderDialogs, TheNewFolderDialogStartsPlainAndAnswersAsClosed)
{
    for (const bool accepted : {true, false}) {
        NewFolderDialog dialog(nullptr);
        EXPECT_EQ(dialog.windowTitle(), QStringLiteral("New Folder"));
        EXPECT_EQ(dialog.titleLabel()->text(), QStringLiteral("Create new project folder"));
        EXPECT_EQ(dialog.nameField()->objectName(), QStringLiteral("NewFolderNameFilter:flat"));
        EXPECT_EQ(dialog.excludeField()->description(), QStringLiteral("Example: subdirectory;file*.c"));
        dialog.show();
        EXPECT_EQ(dialog.focusWidget(), dialog.nameField());
        dialog.button(accepted ? KestDialog::Ok : KestDialog::Cancel)->click();
        EXPECT_EQ(dialog.result(), accepted ? int(QDialog::Accepted) : int(QDialog::Rejected));
        EXPECT_EQ(dialog.folderName(), QStringLiteral("New Folder"));
        EXPECT_TRUE(dialog.sourceFolder().isEmpty());
        EXPECT_TRUE(dialog.filterSpecification().isEmpty());
        EXPECT_TRUE(dialog.excludeSpecification().isEmpty());
        EXPECT_FALSE(dialog.recurse());
        EXPECT_FALSE(dialog.recurseBox()->isChecked());
    }
}

}  // namespace
