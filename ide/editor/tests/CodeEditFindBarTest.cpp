// The incremental find bar typed into as a user does: the count, overlapping occurrences, the
// start point, the keys that step, close and switch to the find dialog, and the find options
// it turns off.
#include "EditorTestApp.h"

#include "ide/editor/CodeEdit.h"
#include "ide/editor/CodeEditFindDialogs.h"
#include "ide/search/gui/FindComboBox.h"
#include "kit/KestLineEdit.h"
#include "kit/SearchBox.h"
#include "properties/EnvironmentSettings.h"
#include "properties/PropertyValue.h"

#include <gtest/gtest.h>

#include <QPointer>
#include <QTemporaryDir>
#include <QTest>
#include <QTimer>

namespace {

class FindBarTest : public testing::Test {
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
        editor->setText("tick = 0;\nvoid tick(void)\n{\n    tick++; // tick\n}\nticks");
        editor->show();
    }
    void TearDown() override
    {
        if (bar)
            bar->close();
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
        editor.reset();
        settings.reset();
        setRootUserDirectory(QString());
    }
    CodeEditFindIncrementalDialog *open(CodeBufferPosition caret)
    {
        editor->setSelection({}, {});
        editor->moveCaret(caret);
        editor->findIncremental();
        bar = editor->incrementalFindBox();
        return bar;
    }
    QString badge() const { return bar->lineEdit()->badge(); }
    QStringList history() const { return settings->findSetting("Text Editor/Find/History")->toStringList(); }

    QTemporaryDir home;
    std::unique_ptr<EnvironmentSettings> settings;
    std::unique_ptr<CodeEdit> editor;
    QPointer<CodeEditFindIncrementalDialog> bar;
};

TEST_F(FindBarTest, TypingCountsAndStepsThroughTheMatches)
{
    ASSERT_NE(open({1, 0}), nullptr); // on "void", which fills the field selected
    EXPECT_EQ(bar->lineEdit()->text(), "void");
    EXPECT_EQ(bar->searchBox()->buttonMode(), SearchBox::CloseButton);
    QTest::keyClicks(bar->lineEdit(), "tick");
    EXPECT_EQ(badge(), "2 of 5");
    EXPECT_EQ(editor->selection().begin(), CodeBufferPosition(1, 5));
    QTest::keyClick(bar->lineEdit(), Qt::Key_Tab);
    EXPECT_EQ(badge(), "3 of 5");
    EXPECT_EQ(editor->selection().begin(), CodeBufferPosition(3, 4));
    EXPECT_EQ(history().value(0), "tick");
    QTest::keyClick(bar->lineEdit(), Qt::Key_F3);
    EXPECT_EQ(badge(), "4 of 5");
    QTest::keyClick(bar->lineEdit(), Qt::Key_F3, Qt::ShiftModifier);
    EXPECT_EQ(badge(), "3 of 5");
    QTest::keyClicks(bar->lineEdit(), "zz");
    EXPECT_EQ(badge(), "No match");
    EXPECT_FALSE(editor->hasSelection());
    EXPECT_TRUE(CodeEdit::searchHighlight().pattern().isEmpty());
    const CodeBufferPosition before = editor->caret();
    QTest::keyClick(bar->lineEdit(), Qt::Key_F3); // nothing to step to: the start stays
    EXPECT_EQ(editor->caret(), before);
    QTest::keyClick(bar->lineEdit(), Qt::Key_A, Qt::ControlModifier);
    QTest::keyClick(bar->lineEdit(), Qt::Key_Delete);
    EXPECT_EQ(badge(), QString());
    EXPECT_FALSE(editor->hasSelection());
}

TEST_F(FindBarTest, OpensOnTheWordAndCountsOverlaps)
{
    open({1, 6});
    EXPECT_EQ(bar->lineEdit()->text(), "tick");
    EXPECT_EQ(bar->lineEdit()->selectedText(), "tick");
    EXPECT_EQ(badge(), "2 of 5");
    bar->close();
    editor->setText("x aaaa");
    open({0, 0});
    QTest::keyClicks(bar->lineEdit(), "aaa");
    EXPECT_EQ(bar->matchCount(), 2);
    EXPECT_EQ(badge(), "1 of 2");
    bar->close();
    editor->setText("one\ntwo\nthree");
    editor->setSelection({0, 1}, {1, 2});
    editor->findIncremental();
    bar = editor->incrementalFindBox();
    EXPECT_EQ(bar->lineEdit()->text(), QString());
}

TEST_F(FindBarTest, TurnsTheFindOptionsOff)
{
    for (const char *key : {"Text Editor/Find/Match Case", "Text Editor/Find/Use RegExp", "Text Editor/Find/Match Whole Word"})
        settings->findSetting(key)->setValue(true);
    open({0, 0});
    QTest::keyClicks(bar->lineEdit(), "T");
    for (const char *key : {"Text Editor/Find/Match Case", "Text Editor/Find/Use RegExp", "Text Editor/Find/Match Whole Word"})
        EXPECT_FALSE(settings->findSetting(key)->toBool()) << key;
}

TEST_F(FindBarTest, KeysThatClose)
{
    const struct {
        Qt::Key key;
        Qt::KeyboardModifiers modifiers;
        bool closes;
    } cases[] = {{Qt::Key_Return, Qt::NoModifier, true},   {Qt::Key_PageDown, Qt::NoModifier, true},
                 {Qt::Key_Escape, Qt::NoModifier, true},   {Qt::Key_Down, Qt::NoModifier, true},
                 {Qt::Key_Left, Qt::NoModifier, false},    {Qt::Key_X, Qt::AltModifier, false}};
    for (const auto &c : cases) {
        settings->findSetting("Text Editor/Find/History")->setValue(QStringList());
        open({0, 0});
        QTest::keyClicks(bar->lineEdit(), "void");
        QTest::keyClick(bar->lineEdit(), c.key, c.modifiers);
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
        EXPECT_EQ(bar.isNull(), c.closes) << c.key;
        if (c.closes)
            EXPECT_EQ(history().value(0), "void") << c.key;
        if (bar)
            bar->close();
    }
}

TEST_F(FindBarTest, AltAloneClosesAndAltLetterDoesNot)
{
    open({0, 0});
    QTest::keyClicks(bar->lineEdit(), "tick");
    QTest::keyPress(bar->lineEdit(), Qt::Key_Alt, Qt::AltModifier);
    QTest::keyClick(bar->lineEdit(), Qt::Key_K, Qt::AltModifier);
    QTest::keyRelease(bar->lineEdit(), Qt::Key_Alt);
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    ASSERT_FALSE(bar.isNull());
    QTest::keyPress(bar->lineEdit(), Qt::Key_Alt, Qt::AltModifier);
    QTest::keyRelease(bar->lineEdit(), Qt::Key_Alt);
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    EXPECT_TRUE(bar.isNull());
    EXPECT_TRUE(history().value(0).startsWith("tick"));
}

TEST_F(FindBarTest, ControlFOpensTheFindDialogWithTheWord)
{
    open({1, 6});
    QString found;
    QTimer::singleShot(100, [&] {
        if (CodeEditFindDialog *dialog = editor->openFindDialog()) {
            found = dialog->windowTitle() + '/' + dialog->findField()->currentText();
            dialog->reject();
        }
    });
    QTest::keyClick(bar->lineEdit(), Qt::Key_F, Qt::ControlModifier);
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    EXPECT_TRUE(bar.isNull());
    QTest::qWait(300);
    EXPECT_EQ(found, "Find/tick");
}

} // namespace
