// Cut, copy and paste through the system clipboard (clipboard mode) and a stand-in clipboard
// ring: the cut and copy actions without a selection, appending, the blank-line rule, marked
// lines, line-break conversion, repeat counts, pasting the ring whole and cycling through it,
// the status texts, and read-only documents.
#include "EditorTestApp.h"

#include "ide/editor/ClipboardRing.h"
#include "ide/editor/CodeEdit.h"
#include "properties/EnvironmentPropertyValue.h"
#include "properties/EnvironmentSettings.h"

#include <gtest/gtest.h>

#include <QClipboard>
#include <QSignalSpy>
#include <QTemporaryDir>

#include <memory>

namespace {

// The ring as the ring window keeps it: items in order, one of them current, texts the window
// would ignore (empty, only a line break, the current item again) left out.
class FakeRing : public ClipboardRing {
public:
    QStringList items;
    int current = -1;
    void add(const QString &text)
    {
        if (text.isEmpty() || text == QLatin1String("\n") || text == QLatin1String("\r")
            || (current >= 0 && items[current] == text))
            return;
        items << text;
        current = int(items.size()) - 1;
    }
    QString currentItemText() const override { return current >= 0 ? items[current] : QString(); }
    void selectPreviousItem() override
    {
        if (!items.isEmpty())
            current = (std::max(current, 0) + int(items.size()) - 1) % int(items.size());
    }
    QString allItemsText() const override { return items.join(QString()); }
};

QString clip() { return QApplication::clipboard()->text(QClipboard::Clipboard); }
void setClip(const QString &text) { QApplication::clipboard()->setText(text, QClipboard::Clipboard); }

class CodeEditClipboardTest : public testing::Test {
protected:
    void SetUp() override
    {
        editorTestApp();
        ASSERT_TRUE(home.isValid());
        setRootUserDirectory(home.path());
        settings = std::make_unique<EnvironmentSettings>();
        settings->setSaveEnabled(false);
        settings->defineSettings();
        CodeEdit::setClipboardRing(&ring);
        CodeEdit::setCutAction(1);
        CodeEdit::setCopyAction(1);
        editor = std::make_unique<CodeEdit>();
        QObject::connect(editor.get(), &CodeEdit::textCut, [this](const QString &t) { ring.add(t); });
        QObject::connect(editor.get(), &CodeEdit::textCopied, [this](const QString &t) { ring.add(t); });
        QObject::connect(editor.get(), &CodeEdit::message, [this](const QString &t) { messages << t; });
        editor->setText(QStringLiteral("alpha beta\n\n   \ngamma\ndelta\nepsilon\nzeta\neta"));
        setClip(QStringLiteral("before"));
    }
    void TearDown() override
    {
        CodeEdit::setClipboardRing(nullptr);
        CodeEdit::setCutAction(1);
        CodeEdit::setCopyAction(1);
        editor.reset();
        settings.reset();
        setRootUserDirectory(QString());
    }
    void setCutBlankLines(bool on)
    {
        settings->setting(EnvironmentSettings::TextEditorCutBlankLines)->setValue(on ? "Yes" : "No");
    }
    QString text() const { return editor->buffer().allText(); }
    void empty()
    {
        editor->clear();
        editor->moveCaret({0, 0});
    }

    QTemporaryDir home;
    std::unique_ptr<EnvironmentSettings> settings;
    FakeRing ring;
    std::unique_ptr<CodeEdit> editor;
    QStringList messages;
};

TEST_F(CodeEditClipboardTest, CopyWithoutASelectionFollowsTheCopyAction)
{
    editor->moveCaret({0, 7});
    editor->copy();
    EXPECT_EQ(clip(), QStringLiteral("alpha beta\n"));
    EXPECT_EQ(messages.takeLast(), QStringLiteral("Line copied to clipboard"));
    EXPECT_FALSE(editor->hasSelection());

    CodeEdit::setCopyAction(2);
    editor->copy();
    EXPECT_EQ(clip(), QStringLiteral("beta"));
    EXPECT_EQ(editor->selectedText(), QStringLiteral("beta"));
    EXPECT_EQ(messages.takeLast(), QStringLiteral("Selection copied to clipboard"));

    CodeEdit::setCopyAction(0);
    editor->clearSelectionRange();
    setClip(QStringLiteral("kept"));
    editor->copy();
    EXPECT_EQ(clip(), QStringLiteral("kept"));
    EXPECT_TRUE(messages.isEmpty());
    // Action 2 on a blank line selects nothing and copies nothing.
    CodeEdit::setCopyAction(2);
    editor->moveCaret({1, 0});
    editor->copy();
    EXPECT_EQ(clip(), QStringLiteral("kept"));
    EXPECT_EQ(text(), QStringLiteral("alpha beta\n\n   \ngamma\ndelta\nepsilon\nzeta\neta"));
}

TEST_F(CodeEditClipboardTest, AppendingCopiesAddToTheClipboardAndEachReachesTheRing)
{
    QSignalSpy copied(editor.get(), &CodeEdit::textCopied);
    editor->setSelection({3, 0}, {3, 5});
    editor->copyAppend();
    editor->copyAppend();
    EXPECT_EQ(clip(), QStringLiteral("beforegammagamma"));
    ASSERT_EQ(copied.count(), 2);
    EXPECT_EQ(copied[1][0].toString(), QStringLiteral("gamma"));
    EXPECT_EQ(messages.last(), QStringLiteral("Selection appended to clipboard"));
    editor->copyLinesAppend();
    EXPECT_EQ(clip(), QStringLiteral("beforegammagammagamma\n"));
    EXPECT_EQ(editor->selection().begin(), CodeBufferPosition(3, 0));
    EXPECT_EQ(editor->selection().finish(), CodeBufferPosition(4, 0));
}

TEST_F(CodeEditClipboardTest, BlankLinesStayOffTheClipboardUnlessAllowed)
{
    setCutBlankLines(false);
    editor->moveCaret({1, 0});
    editor->cutLines();
    EXPECT_EQ(clip(), QStringLiteral("before"));
    EXPECT_TRUE(ring.items.isEmpty());
    EXPECT_EQ(editor->buffer().lineText(1), QStringLiteral("   "));
    EXPECT_EQ(messages.takeLast(), QStringLiteral("Line cut to clipboard"));
    editor->cutLines(); // the line of blanks: the ring still hears of it
    EXPECT_EQ(clip(), QStringLiteral("before"));
    EXPECT_EQ(ring.items, QStringList{QStringLiteral("   \n")});
    EXPECT_EQ(editor->buffer().lineText(1), QStringLiteral("gamma"));

    setCutBlankLines(true);
    editor->setText(QStringLiteral("a\n\nb"));
    editor->moveCaret({1, 0});
    editor->cutLinesAppend();
    EXPECT_EQ(clip(), QStringLiteral("before\n"));
    EXPECT_EQ(messages.takeLast(), QStringLiteral("Line cut and appended to clipboard"));
    editor->cutLines();
    EXPECT_EQ(clip(), QStringLiteral("b\n"));
    EXPECT_EQ(text(), QStringLiteral("a\n"));
}

TEST_F(CodeEditClipboardTest, CuttingTheSelectionOrTheWord)
{
    editor->setSelection({0, 0}, {0, 6});
    editor->cut();
    EXPECT_EQ(clip(), QStringLiteral("alpha "));
    EXPECT_EQ(editor->buffer().lineText(0), QStringLiteral("beta"));
    EXPECT_FALSE(editor->hasSelection());
    EXPECT_EQ(messages.takeLast(), QStringLiteral("Selection cut to clipboard"));
    editor->setSelection({0, 0}, {0, 2});
    editor->cutAppend();
    EXPECT_EQ(clip(), QStringLiteral("alpha be"));
    EXPECT_EQ(messages.takeLast(), QStringLiteral("Selection cut to clipboard"));
    EXPECT_EQ(ring.items, QStringList({QStringLiteral("alpha "), QStringLiteral("be")}));
    editor->undo();
    editor->undo();
    EXPECT_EQ(editor->buffer().lineText(0), QStringLiteral("alpha beta"));

    CodeEdit::setCutAction(2);
    editor->moveCaret({3, 2});
    editor->cut();
    EXPECT_EQ(clip(), QStringLiteral("gamma"));
    EXPECT_EQ(editor->buffer().lineText(3), QString());
    CodeEdit::setCutAction(7);
    editor->moveCaret({4, 1});
    editor->cut();
    EXPECT_EQ(editor->buffer().lineText(4), QStringLiteral("delta"));
}

TEST_F(CodeEditClipboardTest, MarkedLinesAreCutInOneStep)
{
    for (int line : {2, 5, 6})
        editor->buffer().lineAt(line)->setBookmark(1);
    editor->copyMarked();
    EXPECT_EQ(clip(), QStringLiteral("   \nepsilon\nzeta\n"));
    EXPECT_EQ(messages.takeLast(), QStringLiteral("Marked lines copied to clipboard"));
    EXPECT_EQ(editor->findBookmark(0, 1), 2);
    const QString before = text();
    editor->cutMarked();
    EXPECT_EQ(text(), QStringLiteral("alpha beta\n\ngamma\ndelta\neta"));
    EXPECT_EQ(clip(), QStringLiteral("   \nepsilon\nzeta\n"));
    EXPECT_EQ(messages.takeLast(), QStringLiteral("Marked lines cut to clipboard"));
    EXPECT_EQ(editor->findBookmark(0, 1), -1);
    editor->undo();
    EXPECT_EQ(text(), before);
    EXPECT_FALSE(editor->canUndo());
    // Nothing marked: nothing cut, the clipboard is left as it was (an empty text is blank).
    editor->cutMarked();
    EXPECT_EQ(text(), before);
    EXPECT_EQ(clip(), QStringLiteral("   \nepsilon\nzeta\n"));
}

TEST_F(CodeEditClipboardTest, PastingConvertsLineBreaksAndRepeats)
{
    setClip(QStringLiteral("one\r\ntwo\rthree"));
    editor->setSelection({0, 0}, {0, 5});
    editor->paste();
    EXPECT_EQ(editor->buffer().lineText(0), QStringLiteral("one"));
    EXPECT_EQ(editor->buffer().lineText(2), QStringLiteral("three beta"));
    EXPECT_EQ(messages.takeLast(), QStringLiteral("Inserted from the clipboard"));
    editor->undo();
    EXPECT_EQ(editor->buffer().lineText(0), QStringLiteral("alpha beta"));

    empty();
    setClip(QStringLiteral("ab"));
    editor->setRepeatCount(3);
    editor->paste();
    EXPECT_EQ(text(), QStringLiteral("ababab"));
    EXPECT_EQ(editor->undoList().size(), 3u);

    // An empty clipboard deletes the selection and says nothing.
    editor->setSelection({0, 0}, {0, 2});
    setClip(QString());
    messages.clear();
    editor->paste();
    EXPECT_EQ(text(), QStringLiteral("abab"));
    EXPECT_TRUE(messages.isEmpty());
}

TEST_F(CodeEditClipboardTest, TheRingIsPastedWholeOrCycledInPlace)
{
    ring.add(QStringLiteral("first"));
    ring.add(QStringLiteral("second"));
    ring.add(QStringLiteral("third"));
    empty();
    editor->pasteAll();
    EXPECT_EQ(text(), QStringLiteral("firstsecondthird"));
    EXPECT_EQ(messages.takeLast(), QStringLiteral("Inserted from the clipboard ring"));

    empty();
    editor->cycleClipboardRing();
    EXPECT_EQ(text(), QStringLiteral("third"));
    EXPECT_EQ(editor->selectedText(), QStringLiteral("third"));
    EXPECT_EQ(clip(), QStringLiteral("third"));
    editor->cycleClipboardRing();
    EXPECT_EQ(text(), QStringLiteral("second"));
    EXPECT_EQ(editor->selectedText(), QStringLiteral("second"));
    editor->cycleClipboardRing();
    editor->cycleClipboardRing();
    EXPECT_EQ(text(), QStringLiteral("third"));
    // Another selection stays; the current item goes in at the caret.
    editor->setText(QStringLiteral("xy"));
    editor->setSelection({0, 0}, {0, 1});
    editor->moveCaret({0, 1});
    editor->cycleClipboardRing();
    EXPECT_EQ(text(), QStringLiteral("xthirdy"));
    // With one item the second step puts the same item back in its place.
    ring.items = {QStringLiteral("only")};
    ring.current = 0;
    empty();
    editor->cycleClipboardRing();
    editor->cycleClipboardRing();
    EXPECT_EQ(text(), QStringLiteral("only"));

    // An item pasted from the ring window goes in at the caret; the selection stays.
    editor->setText(QStringLiteral("ab"));
    editor->setSelection({0, 0}, {0, 1});
    editor->moveCaret({0, 1});
    editor->insertPastedText(QStringLiteral("1\r\n2"));
    EXPECT_EQ(text(), QStringLiteral("a1\n2b"));
}

TEST_F(CodeEditClipboardTest, ReadOnlyDocumentsCopyButNeverChange)
{
    editor->setReadOnlyMode(Edit::ReadOnlyDocument, true);
    const QString before = text();
    editor->moveCaret({0, 0});
    ring.add(QStringLiteral("ring"));
    for (auto command : {&CodeEdit::cut, &CodeEdit::cutLines, &CodeEdit::cutMarked, &CodeEdit::paste,
                         &CodeEdit::pasteAll, &CodeEdit::cycleClipboardRing}) {
        (editor.get()->*command)();
        EXPECT_EQ(text(), before);
    }
    editor->insertPastedText(QStringLiteral("x"));
    EXPECT_EQ(text(), before);
    EXPECT_EQ(clip(), QStringLiteral("before"));
    EXPECT_TRUE(messages.isEmpty());
    editor->copyLines();
    EXPECT_EQ(clip(), QStringLiteral("alpha beta\n"));
}

} // namespace
