// The editor's Find command: with the host reporting Control held (the command's shortcut) it
// opens the incremental find bar, otherwise (its menu entry) the find dialog.
#include "EditorTestApp.h"

#include "ide/editor/CodeEdit.h"
#include "ide/editor/CodeEditFindDialogs.h"
#include "kit/KitHost.h"
#include "properties/EnvironmentSettings.h"

#include <gtest/gtest.h>

#include <QTemporaryDir>
#include <QTimer>
#include <QWidget>

namespace {

class ControlHost : public QWidget, public KitHost {
public:
    bool held = false;
    QString currentPerspective() const override { return QString(); }
    QIcon windowIcon() const override { return QIcon(); }
    bool externalBrowserShowURL(const QString &) override { return false; }
    bool controlKeyHeld() const override { return held; }
};

}  // namespace

TEST(CodeEditFindCommand, ControlChoosesTheIncrementalBarOverTheDialog)
{
    editorTestApp();
    QTemporaryDir home;
    setRootUserDirectory(home.path());
    EnvironmentSettings settings;
    settings.defineSettings();
    settings.setSaveEnabled(false);
    ControlHost host;
    auto *editor = new CodeEdit(&host);
    editor->resize(400, 200);
    editor->setText("alpha beta\nbeta");
    host.show();

    bool dialogSeen = false;
    QTimer::singleShot(50, [&] {
        if (CodeEditFindDialog *dialog = editor->openFindDialog()) {
            dialogSeen = true;
            dialog->reject();
        }
    });
    editor->find();
    EXPECT_TRUE(dialogSeen);
    EXPECT_EQ(editor->incrementalFindBox(), nullptr);

    host.held = true;
    editor->find();
    ASSERT_NE(editor->incrementalFindBox(), nullptr);
    EXPECT_EQ(editor->openFindDialog(), nullptr);
    editor->incrementalFindBox()->close();

    // The forwarded command reaches the editor by its slot's name.
    host.held = false;
    dialogSeen = false;
    QTimer::singleShot(50, [&] {
        if (CodeEditFindDialog *dialog = editor->openFindDialog()) {
            dialogSeen = true;
            dialog->reject();
        }
    });
    EXPECT_TRUE(QMetaObject::invokeMethod(editor, "find"));
    EXPECT_TRUE(dialogSeen);
}
