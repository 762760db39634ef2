// Bookmarks in the line flags and the commands over them, the marked line, and the breakpoint
// toggles through the editor's hook.
#include "EditorTestApp.h"

#include "ide/editor/CodeEdit.h"
#include "kit/KestLinearGradient.h"

#include <QFile>
#include <QTemporaryDir>

#include <gtest/gtest.h>

#include <utility>
#include <vector>

namespace {

int fillIndex(const char *name)
{
    for (int i = 1; i <= 25; ++i)
        if (KestLinearGradient::fillName(i) == QLatin1String(name))
            return i;
    return -1;
}

// An editor whose breakpoint window is a table of states.
class BreakpointEdit : public CodeEdit {
public:
    int state = 1;
    std::vector<std::pair<int, int>> requests;
    int lineBreakpointState(int, const CodeTextLine *, bool *alternative) const override
    {
        if (alternative)
            *alternative = false;
        return state;
    }

protected:
    void requestBreakpointState(int line, int newState) override { requests.emplace_back(line, newState); }
};

class BookmarksTest : public testing::Test {
protected:
    void SetUp() override
    {
        editorTestApp();
        editor = std::make_unique<BreakpointEdit>();
        editor->resize(400, 200);
        QStringList lines;
        for (int i = 0; i < 100; ++i)
            lines << QStringLiteral("line %1").arg(i + 1);
        editor->setText(lines.join(QLatin1Char('\n')));
    }
    bool marked(int line) const { return editor->buffer().lineAt(line)->flags & CodeTextLine::Bookmark; }
    std::unique_ptr<BreakpointEdit> editor;
};

TEST_F(BookmarksTest, NextAndPreviousWrapAround)
{
    for (int line : {10, 40, 70})
        editor->setBookmark(line, 3);
    editor->moveCaret({40, 3});
    editor->setSelection({40, 0}, {40, 3});
    const int expectedNext[] = {70, 10, 40, 70};
    for (int line : expectedNext) {
        editor->bookmarkNext();
        EXPECT_EQ(editor->caret(), CodeBufferPosition(line, 0));
        EXPECT_FALSE(editor->hasSelection());
    }
    const int expectedPrev[] = {40, 10, 70};
    for (int line : expectedPrev) {
        editor->bookmarkPrev();
        EXPECT_EQ(editor->caret().line, line);
    }
    // Far jumps bring the line into view.
    EXPECT_LE(editor->topLine(), 70);
    EXPECT_GT(editor->topLine() + editor->visibleLines(), 70);
}

TEST_F(BookmarksTest, OneBookmarkStaysPutAndNoneDoesNothing)
{
    editor->moveCaret({5, 2});
    editor->bookmarkNext();
    EXPECT_EQ(editor->caret(), CodeBufferPosition(5, 2));
    editor->setBookmark(5, 1);
    editor->bookmarkNext();
    EXPECT_EQ(editor->caret(), CodeBufferPosition(5, 0));
    editor->bookmarkPrev();
    EXPECT_EQ(editor->caret(), CodeBufferPosition(5, 0));
}

TEST_F(BookmarksTest, FirstAndLastKeepTheSelection)
{
    for (int line : {20, 30})
        editor->setBookmark(line, 2);
    editor->setSelection({25, 0}, {25, 4});
    editor->bookmarkFirst();
    EXPECT_EQ(editor->caret(), CodeBufferPosition(20, 0));
    EXPECT_TRUE(editor->hasSelection());
    editor->bookmarkLast();
    EXPECT_EQ(editor->caret(), CodeBufferPosition(30, 0));
}

TEST_F(BookmarksTest, ToggleRemovesABookmarkOfAnyColour)
{
    editor->moveCaret({3, 0});
    editor->bookmarkToggle(fillIndex("Red"));
    ASSERT_TRUE(marked(3));
    EXPECT_EQ(editor->buffer().lineAt(3)->bookmarkColour(), fillIndex("Red"));
    editor->bookmarkToggle();
    EXPECT_FALSE(marked(3));
    editor->bookmarkToggle();
    EXPECT_TRUE(marked(3));
    EXPECT_EQ(editor->buffer().lineAt(3)->bookmarkColour(), fillIndex("Green"));
    EXPECT_EQ(CodeEdit::defaultBookmarkColour(), fillIndex("Green"));
}

TEST_F(BookmarksTest, ClearAllDropsTheBitsButNotTheColours)
{
    editor->setBookmark(1, 4);
    editor->setBookmark(2, 5);
    editor->setBookmark(500, 5); // outside: ignored
    editor->bookmarkClearAll();
    EXPECT_FALSE(marked(1));
    EXPECT_FALSE(marked(2));
    EXPECT_EQ(editor->buffer().lineAt(2)->bookmarkColour(), 5);
    EXPECT_EQ(editor->findBookmark(0, 1), -1);
}

TEST_F(BookmarksTest, MarkedLineIsOneBasedAndMovesTheCaretOnce)
{
    editor->setMarkedLine(60);
    EXPECT_EQ(editor->markedLine(), 59);
    EXPECT_EQ(editor->caret(), CodeBufferPosition(59, 0));
    EXPECT_LE(editor->topLine(), 59);
    EXPECT_GT(editor->topLine() + editor->visibleLines(), 59);
    editor->moveCaret({10, 1});
    editor->setMarkedLine(60);
    EXPECT_EQ(editor->caret(), CodeBufferPosition(10, 1));
    editor->setMarkedLine(0);
    EXPECT_EQ(editor->markedLine(), -1);
    EXPECT_EQ(editor->caret(), CodeBufferPosition(10, 1));
}

TEST_F(BookmarksTest, BreakpointTogglesRequestTheNextState)
{
    const struct {
        int state, toggle, enable;
    } cases[] = {{0, 2, 2}, {1, 2, 2}, {2, 1, 3}, {3, 1, 2}};
    editor->moveCaret({7, 0});
    for (const auto &c : cases) {
        editor->state = c.state;
        editor->requests.clear();
        editor->toggleBreakpoint();
        editor->toggleBreakpointEnable();
        ASSERT_EQ(editor->requests.size(), 2u);
        EXPECT_EQ(editor->requests[0], std::make_pair(7, c.toggle)) << c.state;
        EXPECT_EQ(editor->requests[1], std::make_pair(7, c.enable)) << c.state;
    }
    // The plain editor knows no breakpoints and ignores the toggles.
    CodeEdit plain;
    plain.toggleBreakpoint();
}

} // namespace

namespace {

// The editor's link, which the main window keeps as a favourite: the file at the caret's line
// (from 1) with that line's text trimmed; a window that does not say otherwise has none.
TEST(CodeEditLinkTest, TheCaretLineOfTheEditedFile)
{
    editorTestApp();
    QTemporaryDir scratch;
    const QString path = scratch.filePath(QStringLiteral("main.c"));
    QFile file(path);
    ASSERT_TRUE(file.open(QIODevice::WriteOnly));
    file.write("  \tint main(void)  \n{\n    return 0;\n}\n");
    file.close();
    CodeEdit editor;
    ASSERT_TRUE(editor.load(FilePath(path)));
    Bookmark link = editor.currentLink();
    EXPECT_EQ(link.location, path);
    EXPECT_EQ(link.line, 1);
    EXPECT_EQ(link.column, -1);
    EXPECT_EQ(link.text, QStringLiteral("int main(void)"));
    editor.gotoLine(3);
    link = editor.currentLink();
    EXPECT_EQ(link.line, 3);
    EXPECT_EQ(link.text, QStringLiteral("return 0;"));

    struct Plain : URLInterface {};
    EXPECT_TRUE(Plain().currentLink().isEmpty());
}

} // namespace
