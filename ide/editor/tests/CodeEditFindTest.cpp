// Find, replace and mark in one editor, with the environment's find options as the find
// dialog leaves them: repeated finds, wrapping and its notes, whole words, replace all without
// looping, selection-only ranges, marking lines once, back references, the incremental count,
// and the history.
#include "EditorTestApp.h"

#include "ide/editor/CodeEdit.h"
#include "ide/editor/CodeEditFindDialogs.h"
#include "kit/KestLineEdit.h"
#include "ide/editor/core/KeystrokeMacro.h"
#include "properties/EnvironmentSettings.h"
#include "properties/PropertyValue.h"

#include <gtest/gtest.h>

#include <QAbstractButton>
#include <QCheckBox>
#include <QLabel>
#include <QLineEdit>
#include <QRegularExpression>
#include <QSignalSpy>
#include <QTemporaryDir>
#include <QTimer>

namespace {

class FindTest : public testing::Test {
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
    }
    void TearDown() override
    {
        editor.reset();
        settings.reset();
        setRootUserDirectory(QString());
    }
    // The options the find dialog would have stored.
    void options(const QString &find, const QString &replacement = QString(), bool matchCase = false,
                 bool wholeWord = false, bool regExp = false)
    {
        settings->findSetting("Text Editor/Find/History")->setValue(QStringList{find});
        settings->findSetting("Text Editor/Replace/History")->setValue(QStringList{replacement});
        settings->findSetting("Text Editor/Find/Match Case")->setValue(matchCase);
        settings->findSetting("Text Editor/Find/Match Whole Word")->setValue(wholeWord);
        settings->findSetting("Text Editor/Find/Use RegExp")->setValue(regExp);
    }
    QString text() const { return editor->buffer().allText(); }
    QString selected() const { return editor->buffer().orderedText(editor->selection().anchor, editor->selection().end); }
    bool marked(int line) const { return editor->buffer().lineAt(line)->flags & CodeTextLine::Bookmark; }

    QTemporaryDir home;
    std::unique_ptr<EnvironmentSettings> settings;
    std::unique_ptr<CodeEdit> editor;
};

TEST_F(FindTest, FindNextWalksTheMatchesAndWrapsWithANote)
{
    editor->setText("one foo two foo\nnothing\nfoo end");
    options("foo");
    QSignalSpy notes(editor.get(), &CodeEdit::note);
    QSignalSpy messages(editor.get(), &CodeEdit::message);
    editor->findNext();
    EXPECT_EQ(editor->selection().begin(), CodeBufferPosition(0, 4));
    editor->findNext();
    EXPECT_EQ(editor->selection().begin(), CodeBufferPosition(0, 12));
    EXPECT_EQ(editor->caret(), CodeBufferPosition(0, 15));
    editor->findNext();
    EXPECT_EQ(editor->selection().begin(), CodeBufferPosition(2, 0));
    EXPECT_TRUE(notes.isEmpty());
    editor->findNext();
    EXPECT_EQ(editor->selection().begin(), CodeBufferPosition(0, 4));
    ASSERT_EQ(notes.size(), 1);
    EXPECT_EQ(notes[0][0].toString(), QStringLiteral("Passed the end of file"));
    EXPECT_EQ(messages.value(0).value(0).toString(), QStringLiteral("Ready"));

    editor->findPrev();
    EXPECT_EQ(editor->selection().begin(), CodeBufferPosition(2, 0));
    EXPECT_EQ(notes.last()[0].toString(), QStringLiteral("Passed the start of file"));
    editor->findPrev();
    EXPECT_EQ(editor->selection().begin(), CodeBufferPosition(0, 12));
}

TEST_F(FindTest, MissingTextIsReportedAndChangesNothing)
{
    editor->setText("alpha\nbeta");
    editor->moveCaret({1, 2});
    QSignalSpy errors(editor.get(), &CodeEdit::error);
    FindParameters p;
    p.flags = FindParameters::ReportStatus | FindParameters::WrapAround;
    EXPECT_FALSE(editor->find(editor->caret(), "x", p));
    ASSERT_EQ(errors.size(), 1);
    EXPECT_EQ(errors[0][0].toString(), QStringLiteral("Can't find 'x'"));
    EXPECT_EQ(editor->caret(), CodeBufferPosition(1, 2));
    EXPECT_FALSE(editor->hasSelection());
    // Without wrapping the end of the document just ends the search.
    p.flags = FindParameters::ReportStatus;
    EXPECT_FALSE(editor->find(editor->caret(), "alpha", p));
    EXPECT_EQ(errors.size(), 1);
    // A broken expression is reported the same way.
    p.flags = FindParameters::ReportStatus | FindParameters::Regexp;
    EXPECT_FALSE(editor->find({0, 0}, "(", p));
    EXPECT_EQ(errors.last()[0].toString(), QStringLiteral("Can't find '('"));
}

TEST_F(FindTest, WholeWordsSkipPartsOfWords)
{
    editor->setText("print in\nin");
    FindParameters p;
    p.flags = FindParameters::WholeWord | FindParameters::FromPosition;
    ASSERT_TRUE(editor->find({0, 0}, "in", p));
    EXPECT_EQ(editor->selection().begin(), CodeBufferPosition(0, 6));
    ASSERT_TRUE(editor->find(editor->caret(), "in", p));
    EXPECT_EQ(editor->selection().begin(), CodeBufferPosition(1, 0));
}

TEST_F(FindTest, ReplaceAllContinuesAfterEachReplacement)
{
    editor->setText("aaa\nbab");
    QSignalSpy messages(editor.get(), &CodeEdit::message);
    FindParameters p;
    p.findText = "a";
    p.replaceText = "aa";
    editor->replaceAll(p);
    EXPECT_EQ(text(), QStringLiteral("aaaaaa\nbaab"));
    EXPECT_EQ(messages.last()[0].toString(), QStringLiteral("4 occurrences have been replaced."));
    editor->undo();
    EXPECT_EQ(text(), QStringLiteral("aaa\nbab"));
    editor->setText("aaa");
    editor->replaceAll(p);
    EXPECT_EQ(messages.last()[0].toString(), QStringLiteral("3 occurrences have been replaced."));
    p.findText = "zzz";
    editor->replaceAll(p);
    EXPECT_EQ(messages.last()[0].toString(), QStringLiteral("0 occurrences have been replaced."));
    p.findText = "aaaaaa";
    editor->replaceAll(p);
    EXPECT_EQ(messages.last()[0].toString(), QStringLiteral("1 occurrence has been replaced."));
    // An empty pattern does nothing and says nothing.
    const int count = int(messages.size());
    p.findText.clear();
    editor->replaceAll(p);
    editor->markAll(p);
    EXPECT_EQ(messages.size(), count);
}

TEST_F(FindTest, BackReferencesTakeTheCaptures)
{
    const struct {
        const char *pattern, *replacement, *before, *after;
    } cases[] = {
        {"(ab)c", "x\\1", "abc abc", "xab xab"},
        {"(\\w+)=(\\w+);", "\\2=\\1;", "a=b; cd=ef;", "b=a; ef=cd;"},
        // Quantifiers are minimal, as replace-all asks.
        {"a+", "<\\0>", "caaat", "c<a><a><a>t"},
        {"x(y)?", "[\\1]", "xy x", "[]y []"},
    };
    for (const auto &c : cases) {
        editor->setText(c.before);
        FindParameters p;
        p.flags = FindParameters::Regexp | FindParameters::MatchCase;
        p.findText = c.pattern;
        p.replaceText = c.replacement;
        editor->replaceAll(p);
        EXPECT_EQ(text(), QString::fromUtf8(c.after)) << c.pattern;
    }
}

TEST_F(FindTest, ReplaceNextReplacesOnlyAMatchingSelection)
{
    editor->setText("abc xyz abc");
    options("(ab)c", "x\\1", true, false, true);
    editor->setSelection({0, 4}, {0, 7});
    editor->moveCaret({0, 7});
    editor->replaceNext();
    EXPECT_EQ(text(), QStringLiteral("abc xyz abc"));
    EXPECT_EQ(editor->selection().begin(), CodeBufferPosition(0, 8));
    editor->replaceNext();
    EXPECT_EQ(text(), QStringLiteral("abc xyz xab"));
    EXPECT_EQ(editor->selection().begin(), CodeBufferPosition(0, 0));
    editor->replaceNext();
    EXPECT_EQ(text(), QStringLiteral("xab xyz xab"));
}

TEST_F(FindTest, SelectionOnlyLeavesAMatchCrossingTheEnd)
{
    editor->setText("foo foo foo\nfoo");
    options("foo", "X");
    editor->setSelection({0, 4}, {1, 2});
    QTimer::singleShot(50, [this] {
        CodeEditFindDialog *dialog = editor->openFindDialog();
        ASSERT_NE(dialog, nullptr);
        EXPECT_EQ(dialog->objectName(), QStringLiteral("find-dialog"));
        EXPECT_TRUE(dialog->replaceInSelection());
        dialog->findChild<QAbstractButton *>("find-dialog-replace-all")->click();
        dialog->reject();
    });
    editor->replace();
    EXPECT_EQ(text(), QStringLiteral("foo X X\nfoo"));
    EXPECT_EQ(editor->openFindDialog(), nullptr);
}

TEST_F(FindTest, MarkAllMarksEachLineOnce)
{
    editor->setText("a a a\nb\nxa");
    QSignalSpy messages(editor.get(), &CodeEdit::message);
    FindParameters p;
    p.findText = "a";
    editor->markAll(p);
    EXPECT_TRUE(marked(0));
    EXPECT_FALSE(marked(1));
    EXPECT_TRUE(marked(2));
    // What a step file reads of the marks.
    EXPECT_EQ(editor->property("bookmarkedLines").toString(), QStringLiteral("1, 3"));
    EXPECT_EQ(messages.last()[0].toString(), QStringLiteral("2 occurrences have been marked."));
    editor->setText("a a a");
    editor->markAll(p);
    EXPECT_EQ(messages.last()[0].toString(), QStringLiteral("1 occurrence has been marked."));
}

TEST_F(FindTest, MarkAllSelectedUsesTheWholeWordInItsCase)
{
    editor->setText("int count;\ncounter++;\nCount = 1;\ncount = 2;");
    editor->moveCaret({0, 6});
    editor->markAllSelected();
    EXPECT_TRUE(marked(0));
    EXPECT_FALSE(marked(1));
    EXPECT_FALSE(marked(2));
    EXPECT_TRUE(marked(3));
}

TEST_F(FindTest, FindSelectedSearchesTheWordAndRemembersIt)
{
    editor->setText("value = value + other;");
    editor->moveCaret({0, 2});
    editor->findNextSelected();
    EXPECT_EQ(editor->selection().begin(), CodeBufferPosition(0, 8));
    EXPECT_EQ(CodeEdit::lastSearch().findText, QStringLiteral("value"));
    EXPECT_EQ(settings->findSetting("Text Editor/Find/History")->toStringList().value(0), QStringLiteral("value"));
    editor->findPrevSelected();
    EXPECT_EQ(editor->selection().begin(), CodeBufferPosition(0, 0));
}

TEST_F(FindTest, HistoryKeepsTenNewestFirst)
{
    for (int i = 0; i < 12; ++i)
        CodeEdit::addFindHistory(QStringLiteral("t%1").arg(i));
    CodeEdit::addFindHistory(QStringLiteral("t5"));
    CodeEdit::addFindHistory(QString());
    const QStringList history = settings->findSetting("Text Editor/Find/History")->toStringList();
    ASSERT_EQ(history.size(), 10);
    EXPECT_EQ(history.first(), QStringLiteral("t5"));
    EXPECT_EQ(history.count(QStringLiteral("t5")), 1);
    EXPECT_EQ(history[1], QStringLiteral("t11"));
}

TEST_F(FindTest, IncrementalBoxCountsOccurrences)
{
    editor->setText("Foo foo\nbar FOO\nfoo");
    editor->show();
    editor->moveCaret({1, 0});
    editor->findIncremental();
    CodeEditFindIncrementalDialog *box = editor->incrementalFindBox();
    ASSERT_NE(box, nullptr);
    EXPECT_EQ(box->width(), 350);
    EXPECT_EQ(box->geometry().right() + 1, editor->mapToGlobal(QPoint(editor->width() - 30, 0)).x());
    EXPECT_EQ(box->lineEdit()->text(), QStringLiteral("bar"));
    EXPECT_EQ(box->lineEdit()->badge(), QStringLiteral("1 of 1"));
    box->lineEdit()->setText("foo");
    EXPECT_EQ(box->lineEdit()->badge(), QStringLiteral("3 of 4"));
    EXPECT_EQ(CodeEdit::lastSearch().flags, quint32(FindParameters::WrapAround));
    box->lineEdit()->setText("zzz");
    EXPECT_EQ(box->lineEdit()->badge(), QStringLiteral("No match"));
    box->lineEdit()->setText(QString());
    EXPECT_EQ(box->lineEdit()->badge(), QString());
    box->close();
}

// The chooser and help commands hand the word at the caret or the editor's place on; while a
// macro records, the find boxes and the chooser stay shut.
TEST_F(FindTest, ChooserHelpAndRecordingMacros)
{
    static std::vector<std::pair<int, QRect>> opened;
    opened.clear();
    CodeEdit::setGoToChooserOpener([](CodeEdit *, CodeEdit::GoToChooserMode mode, const QRect &place) {
        opened.emplace_back(int(mode), place);
    });
    editor->setText("int counter = 0;");
    editor->moveCaret({0, 6});
    QSignalSpy help(editor.get(), qOverload<const QString &>(&CodeEdit::help));
    editor->help();
    ASSERT_EQ(help.count(), 1);
    EXPECT_EQ(help.at(0).at(0).toString(), QStringLiteral("counter"));

    editor->findMethod();
    editor->findInclude();
    ASSERT_EQ(opened.size(), 2u);
    EXPECT_EQ(opened[0].first, int(CodeEdit::GoToFunction));
    EXPECT_EQ(opened[1].first, int(CodeEdit::GoToIncludeFile));
    EXPECT_EQ(opened[0].second.right() + 1, editor->width() - 30);

    KeystrokeMacro::setState(KeystrokeMacro::Recording);
    editor->findMethod();
    editor->findIncremental();
    KeystrokeMacro::setState(KeystrokeMacro::Off);
    KeystrokeMacro::clear();
    EXPECT_EQ(opened.size(), 2u);
    EXPECT_EQ(editor->incrementalFindBox(), nullptr);
    CodeEdit::setGoToChooserOpener(nullptr);
}

// Going to a line with a text paints that text as the search highlight in every editor.
TEST_F(FindTest, GoToLineWithTextSetsTheSearchHighlight)
{
    editor->setText("alpha\nbeta Gamma\ngamma");
    editor->gotoLine(2, QStringLiteral("Gamma"));
    EXPECT_EQ(editor->caret().line, 1);
    EXPECT_TRUE(CodeEdit::searchHighlight().match(QStringLiteral("x Gamma")).hasMatch());
    EXPECT_FALSE(CodeEdit::searchHighlight().match(QStringLiteral("gamma")).hasMatch());
    CodeEdit::setSearchHighlight(QString(), false, false);
}

} // namespace
