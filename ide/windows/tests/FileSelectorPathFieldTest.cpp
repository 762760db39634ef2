// The IDE's path field as a dialog below the tool windows sees it: the text set without a
// change signal, the user's typing seen as an edit, and a host's maker giving it to a dialog.
#include "ide/windows/FileSelectorPathField.h"

#include "ide/windows/FileSelectorComboBox.h"
#include "ide/windows/tests/ToolWindowsTestApp.h"
#include "kit/KestLineEdit.h"
#include "kit/KitHost.h"
#include "kit/SearchBox.h"

#include <gtest/gtest.h>

#include <QLineEdit>
#include <QSignalSpy>
#include <QTest>
#include <QWidget>

namespace {

class PathFieldHost : public QWidget, public KitHost {
public:
    QString currentPerspective() const override { return QString(); }
    QIcon windowIcon() const override { return QIcon(); }
    bool externalBrowserShowURL(const QString &) override { return false; }
};

}  // namespace

TEST(FileSelectorPathFieldTest, SetsQuietlyAndTellsTheUsersEdits)
{
    toolWindowsTestApp();
    QWidget parent;
    FileSelectorPathField field(true, &parent, QStringLiteral("location:flat"));
    ASSERT_NE(field.selector(), nullptr);
    EXPECT_EQ(field.widget(), field.selector());
    EXPECT_TRUE(field.selector()->directoryMode());
    QSignalSpy changed(field.lineEdit(), &QLineEdit::textChanged);
    field.setPath(QStringLiteral("/tmp/a"));
    EXPECT_EQ(field.path(), QStringLiteral("/tmp/a"));
    EXPECT_EQ(changed.count(), 0);
    EXPECT_FALSE(field.isEdited());
    parent.show();
    field.lineEdit()->setFocus();
    QTest::keyClicks(field.lineEdit(), QStringLiteral("b"));
    EXPECT_TRUE(field.isEdited());
    EXPECT_GE(changed.count(), 1);
}

TEST(FileSelectorPathFieldTest, AHostsMakerGivesDialogsTheIdesField)
{
    toolWindowsTestApp();
    PathFieldHost host;
    auto *page = new QWidget(&host);
    // Without a maker a dialog gets a plain line edit.
    std::unique_ptr<PathField> plain = makePathField(true, page, QStringLiteral("plain:flat"));
    EXPECT_NE(qobject_cast<QLineEdit *>(plain->widget()), nullptr);
    host.setPathFieldFactory([](bool directoryMode, QWidget *parent, const QString &name) -> std::unique_ptr<PathField> {
        return std::make_unique<FileSelectorPathField>(directoryMode, parent, name);
    });
    std::unique_ptr<PathField> field = makePathField(true, page, QStringLiteral("made:flat"));
    EXPECT_NE(qobject_cast<FileSelectorComboBox *>(field->widget()), nullptr);
    EXPECT_EQ(field->widget()->parent(), page);
    EXPECT_EQ(field->widget()->objectName(), QStringLiteral("made:flat"));
}
