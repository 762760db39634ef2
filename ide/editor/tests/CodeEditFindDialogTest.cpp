// The editor's find and replace dialog driven as a user does: captions and the selection box,
// which buttons are enabled when, the options header, the text recorded before each search,
// and a replace confined to a selection that one undo takes back.
#include "EditorTestApp.h"

#include "ide/editor/CodeEdit.h"
#include "ide/editor/CodeEditFindDialogs.h"
#include "ide/search/gui/FindComboBox.h"
#include "kit/DisclosurePanel.h"
#include "kit/KestLineEdit.h"
#include "properties/EnvironmentSettings.h"
#include "properties/PropertyValue.h"

#include <gtest/gtest.h>

#include <QCheckBox>
#include <QPushButton>
#include <QTemporaryDir>
#include <QTest>
#include <QTimer>
#include <QToolButton>

namespace {

class FindDialogTest : public testing::Test {
protected:
    void SetUp() override
    {
        editorTestApp();
        setRootUserDirectory(home.path());
        settings = std::make_unique<EnvironmentSettings>();
        settings->defineSettings();
        settings->setSaveEnabled(false);
        editor = std::make_unique<CodeEdit>();
        editor->resize(500, 300);
        editor->setText("alpha beta\ngamma beta\nbeta delta\nend beta");
    }
    void TearDown() override
    {
        editor.reset();
        settings.reset();
        setRootUserDirectory(QString());
    }
    std::unique_ptr<CodeEditFindDialog> dialog(bool replaceMode)
    {
        return std::make_unique<CodeEditFindDialog>(editor.get(), replaceMode, settings.get(), nullptr);
    }
    QPushButton *button(CodeEditFindDialog &d, const char *name) { return d.findChild<QPushButton *>(name); }
    QLineEdit *findEdit(CodeEditFindDialog &d) { return d.findField()->comboBox()->lineEdit(); }
    QStringList history(const char *key) { return settings->findSetting(QLatin1String(key))->toStringList(true); }

    QTemporaryDir home;
    std::unique_ptr<EnvironmentSettings> settings;
    std::unique_ptr<CodeEdit> editor;
};

TEST_F(FindDialogTest, CaptionsAndTheSelectionBox)
{
    editor->moveCaret({0, 7});
    auto find = dialog(false);
    EXPECT_EQ(find->windowTitle(), "Find");
    EXPECT_EQ(find->findField()->currentText(), "beta"); // the word at the caret
    EXPECT_EQ(find->selectionBox(), nullptr);
    EXPECT_EQ(find->replaceField(), nullptr);

    editor->setSelection({0, 0}, {0, 5});
    auto oneLine = dialog(true);
    EXPECT_EQ(oneLine->windowTitle(), "Replace");
    EXPECT_EQ(oneLine->selectionBox(), nullptr);
    EXPECT_EQ(oneLine->findField()->currentText(), "alpha");

    editor->setSelection({0, 0}, {2, 4});
    settings->findSetting("Text Editor/Find/History")->setValue(QStringList{"older"});
    auto lines = dialog(true);
    EXPECT_EQ(lines->windowTitle(), "Replace in Selection");
    ASSERT_NE(lines->selectionBox(), nullptr);
    EXPECT_TRUE(lines->replaceInSelection());
    EXPECT_EQ(lines->findField()->currentText(), "older"); // the selection is not the text to find
    for (const char *name : {"find-dialog-find", "find-dialog-prev", "find-dialog-replace"})
        EXPECT_FALSE(button(*lines, name)->isEnabled()) << name;
    EXPECT_TRUE(button(*lines, "find-dialog-replace-all")->isEnabled());
    QTest::keyClick(findEdit(*lines), Qt::Key_X);
    EXPECT_TRUE(button(*lines, "find-dialog-replace-all")->isDefault());
    EXPECT_FALSE(button(*lines, "find-dialog-find")->isDefault());
    lines->selectionBox()->click();
    EXPECT_FALSE(lines->replaceInSelection());
    for (const char *name : {"find-dialog-find", "find-dialog-prev", "find-dialog-replace"})
        EXPECT_TRUE(button(*lines, name)->isEnabled()) << name;
}

TEST_F(FindDialogTest, ButtonsFollowTheTextAndTheEditor)
{
    editor->moveCaret({3, 3});
    editor->setSelection({3, 3}, {3, 3});
    auto find = dialog(false);
    findEdit(*find)->clear();
    for (const char *name : {"Mark All", "find-dialog-prev", "find-dialog-find"})
        EXPECT_FALSE(button(*find, name)->isEnabled()) << name;
    QTest::keyClicks(findEdit(*find), "b");
    for (const char *name : {"Mark All", "find-dialog-prev", "find-dialog-find"})
        EXPECT_TRUE(button(*find, name)->isEnabled()) << name;

    editor->setReadOnlyMode(Edit::ReadOnlyDocument, true);
    auto replace = dialog(true);
    QTest::keyClicks(findEdit(*replace), "beta");
    EXPECT_TRUE(button(*replace, "find-dialog-find")->isEnabled());
    EXPECT_TRUE(button(*replace, "find-dialog-prev")->isEnabled());
    EXPECT_FALSE(button(*replace, "find-dialog-replace")->isEnabled());
    EXPECT_FALSE(button(*replace, "find-dialog-replace-all")->isEnabled());
}

TEST_F(FindDialogTest, OptionsHeaderAndBoxesAreTheSettings)
{
    settings->findSetting("Text Editor/Find/Match Case")->setValue(true);
    settings->findSetting("Text Editor/Find/Use RegExp")->setValue(true);
    auto find = dialog(false);
    DisclosureWidget *header = find->extensionPanel()->disclosureWidget();
    ASSERT_TRUE(header->isConcealed());
    EXPECT_EQ(header->text(), "Fin&d options: match case, regexp");
    header->reveal();
    EXPECT_EQ(header->text(), "Fin&d options:");
    find->findChild<QCheckBox *>("Text Editor/Find/Match Case")->click();
    find->findChild<QCheckBox *>("Text Editor/Find/Use RegExp")->click();
    EXPECT_FALSE(settings->findSetting("Text Editor/Find/Match Case")->toBool());
    header->conceal();
    EXPECT_EQ(header->text(), "Fin&d options: ");
    EXPECT_FALSE(find->findField()->fragmentButton()->isVisibleTo(find.get()));
}

TEST_F(FindDialogTest, TheClosedHeaderFollowsOptionsChangedElsewhere)
{
    auto replace = dialog(true);
    DisclosureWidget *header = replace->extensionPanel()->disclosureWidget();
    ASSERT_TRUE(header->isConcealed());
    EXPECT_EQ(header->text(), "Fin&d options: ");
    // The incremental bar or another dialog changes the options while this panel is closed.
    settings->findSetting("Text Editor/Find/Match Whole Word")->setValue(true);
    EXPECT_EQ(header->text(), "Fin&d options: whole word");
    settings->findSetting("Text Editor/Find/Match Whole Word")->setValue(false);
    EXPECT_EQ(header->text(), "Fin&d options: ");
}

TEST_F(FindDialogTest, TabGoesFromTheFindTextToTheReplacement)
{
    settings->findSetting("Text Editor/Find/Use RegExp")->setValue(true);
    auto replace = dialog(true);
    replace->show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(replace.get()));
    ASSERT_TRUE(replace->findField()->fragmentButton()->isVisible());
    replace->activateWindow();
    findEdit(*replace)->setFocus();
    ASSERT_TRUE(findEdit(*replace)->hasFocus());
    QTest::keyClick(QApplication::focusWidget(), Qt::Key_Tab);
    QWidget *focused = QApplication::focusWidget();
    ASSERT_NE(focused, nullptr);
    EXPECT_TRUE(focused == replace->replaceField()->comboBox() ||
                replace->replaceField()->comboBox()->isAncestorOf(focused))
        << focused->objectName().toStdString();
    // The fragment buttons are still reached, after both fields.
    QTest::keyClick(QApplication::focusWidget(), Qt::Key_Tab);
    EXPECT_EQ(QApplication::focusWidget(), replace->findField()->fragmentButton());
}

TEST_F(FindDialogTest, EachButtonRecordsTheTextBeforeItsSignal)
{
    settings->findSetting("Text Editor/Find/History")->setValue(QStringList{"one", "two", "beta"});
    editor->setSelection({1, 0}, {1, 0});
    auto replace = dialog(true);
    QStringList seen;
    for (auto signal : {&CodeEditFindDialog::findNext, &CodeEditFindDialog::findPrev, &CodeEditFindDialog::replace,
                        &CodeEditFindDialog::replaceAll})
        QObject::connect(replace.get(), signal, [&] { seen << history("Text Editor/Find/History").value(0)
                                                           + '/' + history("Text Editor/Replace/History").value(0); });
    replace->findField()->setCurrentText(QStringLiteral("beta"));
    replace->replaceField()->setCurrentText(QString());
    button(*replace, "find-dialog-find")->click();
    EXPECT_EQ(history("Text Editor/Find/History"), (QStringList{"beta", "one", "two"}));
    replace->replaceField()->setCurrentText(QStringLiteral("B"));
    button(*replace, "find-dialog-replace")->click();
    EXPECT_EQ(seen, (QStringList{"beta/", "beta/B"}));
    EXPECT_EQ(history("Text Editor/Replace/History"), (QStringList{"B"})); // the empty entry went

    auto find = dialog(false);
    QObject::connect(find.get(), &CodeEditFindDialog::markAll,
                     [&] { seen << history("Text Editor/Find/History").value(0); });
    find->findField()->setCurrentText(QStringLiteral("delta"));
    button(*find, "Mark All")->click();
    EXPECT_EQ(seen.last(), "delta");
}

// Through the editor's own command: a modal run over three selected lines, Replace All, one undo.
TEST_F(FindDialogTest, ReplaceInSelectionIsUndoneInOneStep)
{
    const QString before = editor->buffer().allText();
    editor->setSelection({1, 0}, {3, 3});
    QTimer::singleShot(50, [this] {
        CodeEditFindDialog *d = editor->openFindDialog();
        ASSERT_NE(d, nullptr);
        EXPECT_EQ(d->windowTitle(), "Replace in Selection");
        QTest::keyClicks(findEdit(*d), "beta");
        QTest::keyClicks(d->replaceField()->comboBox()->lineEdit(), "BETA");
        QTest::keyClick(findEdit(*d), Qt::Key_Return); // Replace All is the default button now
        d->reject();
    });
    editor->replace();
    EXPECT_EQ(editor->buffer().allText(), "alpha beta\ngamma BETA\nBETA delta\nend beta");
    editor->undo();
    EXPECT_EQ(editor->buffer().allText(), before);
}

} // namespace
