// The IDE editor's own behaviour: settings applied at construction and on change, the font
// setting, save-time clean-ups, dropped files, bookmarks kept in step with the bookmarks window,
// cached breakpoint states, line addresses and the disassembly views' moves past their ends.

#include "KestEditTestSupport.h"

#include "ide/editor/CodeEditScheme.h"
#include "testing/FakeDebugger.h"

#include <QApplication>
#include <QDropEvent>
#include <QFile>
#include <QMimeData>
#include <QSlider>
#include <QTest>
#include <QUrl>
#include <QWheelEvent>

namespace {

// The breakpoints and bookmarks windows as the editor sees them: scripted answers, recorded calls.
struct RecordingBreakpoints : BreakpointWindowInterface {
    int answer = 1;
    bool extra = false;
    int asked = 0;
    QStringList calls;
    int breakpointState(const FilePath &, int, bool *flag) override
    {
        ++asked;
        *flag = extra;
        return answer;
    }
    void setBreakpointState(const FilePath &file, int line, int state) override
    {
        calls << QStringLiteral("set %1:%2 %3").arg(file.fileName()).arg(line).arg(state);
    }
    void addExpressionBreakpoint(const FilePath &file, int line, const QString &expression) override
    {
        calls << QStringLiteral("expression %1:%2 %3").arg(file.fileName()).arg(line).arg(expression);
    }
    void editBreakpoint(const FilePath &file, int line) override
    {
        calls << QStringLiteral("edit %1:%2").arg(file.fileName()).arg(line);
    }
};

struct RecordingBookmarks : BookmarksWindowInterface {
    QList<QPair<int, int>> held;
    QStringList calls;
    void addBookmark(const FilePath &file, int line, int column, int fill) override
    {
        calls << QStringLiteral("add %1:%2:%3 %4").arg(file.fileName()).arg(line).arg(column).arg(fill);
    }
    void removeBookmark(const FilePath &file, int line) override
    {
        calls << QStringLiteral("remove %1:%2").arg(file.fileName()).arg(line);
    }
    QList<QPair<int, int>> bookmarksOf(const FilePath &) override { return held; }
};

// A debugger whose lines have code and maybe a breakpoint.
struct CodeLineDebugger : FakeDebugger {
    bool hasCode = true;
    std::unique_ptr<DebuggerBreakpoint> breakpoint;
    bool hasCodeAtLine(const QString &, const FilePath &, int, DebuggerBreakpoint *&existing) override
    {
        existing = breakpoint.get();
        return hasCode;
    }
};

// A disassembly view over the debugger's current range.
class TestDisassemblyView : public KestCodeEdit {
public:
    TestDisassemblyView(QWidget *parent, SymbolicDebuggerInterface *debugger)
        : KestCodeEdit(parent, QStringLiteral("disassembly"), {}, DisassemblyDocument), session_(debugger)
    {
        reloadDisassembly();
    }
    int reloads = 0;

protected:
    void reloadDisassembly() override
    {
        ++reloads;
        QStringList lines;
        session_->disassemblyLines(lines);
        setLines(lines);
    }

private:
    SymbolicDebuggerInterface *session_;
};

void writeFile(const QString &path, const QByteArray &bytes)
{
    QFile file(path);
    ASSERT_TRUE(file.open(QIODevice::WriteOnly));
    file.write(bytes);
}

QByteArray readFile(const QString &path)
{
    QFile file(path);
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
}

} // namespace

TEST(KestCodeEditCaretStyle, ChoiceTextsGiveShapeAndBlinking)
{
    const struct {
        const char *text;
        int style;
    } cases[] = {{"Blinking Vertical Bar", 6}, {"Blinking Block", 5}, {"Blinking Underline", 4},
                 {"Steady Vertical Bar", 2},   {"Steady Block", 1},   {"Steady Underline", 0}};
    for (const auto &c : cases)
        EXPECT_EQ(KestCodeEdit::caretStyleFromText(QString::fromLatin1(c.text)), c.style) << c.text;
}

TEST_F(KestEditTest, SettingsApplyAtConstructionAndOnEveryChange)
{
    setSetting("Text Editor/Insert Caret Style", "Blinking Block");
    setSetting("Text Editor/Icon Gutter", "No");
    setSetting("Text Editor/Line Number Mode", "All Lines");
    KestCodeEdit *editor = makeEditor();
    EXPECT_EQ(editor->options().insertCaretStyle, 5);
    EXPECT_EQ(editor->iconMarginWidth(), 0);
    EXPECT_EQ(editor->lineNumberMode(), 2);

    window->show();
    editor->setParent(window.get());
    editor->show();
    editor->setFocus();
    QApplication::processEvents();
    const bool caretEnabled = editor->caretEnabled();

    setSetting("Text Editor/Overwrite Caret Style", "Steady Underline");
    setSetting("Text Editor/Icon Gutter", "Yes");
    setSetting("Text Editor/Highlight Cursor Line", "Yes");
    setSetting("Text Editor/Ibeam cursor", "No");
    EXPECT_EQ(editor->options().overwriteCaretStyle, 0);
    EXPECT_EQ(editor->iconMarginWidth(), 30);
    EXPECT_TRUE(editor->highlightCursorLine());
    EXPECT_EQ(editor->cursor().shape(), Qt::ArrowCursor);
    EXPECT_EQ(editor->caretEnabled(), caretEnabled);

    // The language settings are the last step of every application.
    editor->setFileName(FilePath(files.filePath("main.c")), true);
    setSetting("Text Editor/Indent/C and C++/Tab Size", "3");
    EXPECT_EQ(editor->options().tabSize, 3);
    delete editor;
}

TEST_F(KestEditTest, StoredColourSchemeBecomesTheSchemeOfEveryEditor)
{
    KestCodeEdit *editor = makeEditor();
    setSetting("Text Editor/Color Scheme V4", "Mine;1,#ff0000,#000000");
    EXPECT_EQ(currentScheme().name, "Mine");
    EXPECT_EQ(currentScheme().styles[0].foreground, QColor(Qt::red));
    // Styles the value lacks come from the built-in scheme.
    EXPECT_EQ(currentScheme().styles[3], builtInSchemes().front().styles[3]);
    setSetting("Text Editor/Color Scheme V4", "");
    EXPECT_EQ(currentScheme(), builtInSchemes().front());
    delete editor;
}

TEST_F(KestEditTest, SetFontWritesTheSettingUnlessTheTextSizePopupIsOpen)
{
    setSetting("Text Editor/Mouse Wheel Adjusts Font Size", "Yes");
    KestCodeEdit *editor = makeEditor();
    QFont font = editor->baseFont();
    font.setPointSize(14);
    editor->setFont(font);
    QFont stored;
    ASSERT_TRUE(stored.fromString(env->settings->findSetting("Text Editor/Font")->value()));
    EXPECT_EQ(stored.pointSize(), 14);

    window->show();
    editor->setParent(window.get());
    editor->show();
    QWheelEvent wheel(QPointF(50, 50), editor->mapToGlobal(QPointF(50, 50)), QPoint(), QPoint(0, 120),
                      Qt::NoButton, Qt::ControlModifier, Qt::NoScrollPhase, false);
    KestCodeEdit *other = makeEditor();
    QApplication::sendEvent(editor, &wheel);
    ASSERT_NE(editor->textSizePopup(), nullptr);
    // The wheel's step is for this editor and the moment: the stored font and the others keep 14.
    EXPECT_EQ(editor->baseFont().pointSize(), 15);
    const QString before = env->settings->findSetting("Text Editor/Font")->value();
    ASSERT_TRUE(stored.fromString(before));
    EXPECT_EQ(stored.pointSize(), 14);
    EXPECT_EQ(other->baseFont().pointSize(), 14);
    font.setPointSize(20);
    editor->setFont(font);
    EXPECT_EQ(env->settings->findSetting("Text Editor/Font")->value(), before);
    EXPECT_EQ(editor->textSizePopup()->findChild<QSlider *>()->value(), 20);
    // "Make text size change permanent" stores it, and the other editor follows.
    editor->saveTextSize();
    ASSERT_TRUE(stored.fromString(env->settings->findSetting("Text Editor/Font")->value()));
    EXPECT_EQ(stored.pointSize(), 20);
    EXPECT_EQ(other->baseFont().pointSize(), 20);
    // A step from the keyboard is for the moment too.
    editor->decreaseTextSize();
    EXPECT_EQ(editor->baseFont().pointSize(), 19);
    EXPECT_EQ(other->baseFont().pointSize(), 20);
    delete other;
    delete editor;
}

namespace {

struct CleanupCase {
    const char *name;
    const char *deleteTrailing;
    const char *cleanup;
    QByteArray saved;
};

class KestCodeEditSaveTest : public KestEditTest, public ::testing::WithParamInterface<CleanupCase> {};

const CleanupCase cleanupCases[] = {
    {"Tabify", "No", "Tabify", "a\n\tb  \n\t\tc\nd\n"},
    {"Untabify", "No", "Untabify", "a\n        b  \n                c\nd\n"},
    {"TrailingSpace", "Yes", "None", "a\n        b\n\t\tc\nd\n"},
    {"Nothing", "No", "None", "a\n        b  \n\t\tc\nd\n"},
};

} // namespace

TEST_P(KestCodeEditSaveTest, CleanUpsKeepCaretAndTopLine)
{
    const CleanupCase &c = GetParam();
    setSetting("Text Editor/Delete Trailing Space On Save", c.deleteTrailing);
    setSetting("Text Editor/Cleanup Tabs On Save", c.cleanup);
    const QString path = files.filePath("notes.txt");
    writeFile(path, "a\n        b  \n\t\tc\nd\n");
    window->show();
    KestCodeEdit *editor = makeEditor();
    editor->setParent(window.get());
    editor->show();
    editor->setLineEndingLF();
    ASSERT_TRUE(editor->load(FilePath(path)));
    editor->moveCaretTo({2, 1});
    editor->setTopLine(1);
    const int top = editor->topLine();
    editor->setForcedModified(true);
    ASSERT_TRUE(editor->save());
    EXPECT_EQ(readFile(path), c.saved);
    EXPECT_EQ(editor->topLine(), top);
    EXPECT_EQ(editor->caret(), CodeBufferPosition(2, 1));
    delete editor;
}

INSTANTIATE_TEST_SUITE_P(Saving, KestCodeEditSaveTest, ::testing::ValuesIn(cleanupCases),
                         [](const ::testing::TestParamInfo<CleanupCase> &info) { return std::string(info.param.name); });

TEST_F(KestEditTest, DroppingFilesOpensEachAndInsertsNoText)
{
    QList<QUrl> urls;
    for (const char *name : {"one.c", "two.h", "three.txt"}) {
        writeFile(files.filePath(name), QByteArray("// ") + name + "\n");
        urls << QUrl::fromLocalFile(files.filePath(name));
    }
    KestCodeEdit *editor = makeEditor();
    editor->setText(QStringLiteral("keep"));
    window->editorController().addEditor(editor, nullptr);
    const int before = int(window->editorController().openEditors().size());

    QMimeData data;
    data.setUrls(urls);
    QDragEnterEvent enter(QPoint(40, 40), Qt::CopyAction, &data, Qt::LeftButton, Qt::NoModifier);
    QApplication::sendEvent(editor, &enter);
    EXPECT_TRUE(enter.isAccepted());
    QDropEvent drop(QPointF(40, 40), Qt::CopyAction, &data, Qt::LeftButton, Qt::NoModifier);
    QApplication::sendEvent(editor, &drop);

    EXPECT_EQ(int(window->editorController().openEditors().size()), before + 3);
    for (const char *name : {"one.c", "two.h", "three.txt"})
        EXPECT_NE(window->editorController().findOpenEditor(FilePath(files.filePath(name))), nullptr) << name;
    EXPECT_EQ(editor->buffer().lineText(0), "keep");
    EXPECT_EQ(editor->lineCount(), 1);
}

TEST_F(KestEditTest, TextDragsAreNotTakenForFileDrops)
{
    KestCodeEdit *editor = makeEditor();
    QMimeData data;
    data.setText(QStringLiteral("text"));
    QDragEnterEvent enter(QPoint(40, 40), Qt::CopyAction, &data, Qt::LeftButton, Qt::NoModifier);
    enter.setAccepted(false);
    QApplication::sendEvent(editor, &enter);
    EXPECT_FALSE(enter.isAccepted());
    delete editor;
}

TEST_F(KestEditTest, BreakpointStatesFollowTheDebuggerAndTheWindow)
{
    RecordingBreakpoints breakpoints;
    window->windows.breakpoints = &breakpoints;
    CodeLineDebugger debugger;
    window->session = &debugger;
    KestCodeEdit *editor = makeEditor();
    editor->setFileName(FilePath(files.filePath("main.c")), true);
    editor->setText(QStringLiteral("a\nb\nc"));

    const struct {
        int ideState;
        bool hasCode;
        int breakpoint; // 0 none, 1 enabled, 2 disabled, 3 invalid
        int windowAnswer;
        int state;
    } cases[] = {
        {0, true, 1, 3, 3},   // not debugging: the window's answer as it is
        {2, true, 1, 1, 2},   // running, code and an enabled breakpoint
        {3, true, 2, 1, 4},   // stopped, code and a disabled breakpoint
        {3, true, 0, 1, 0},   // code without a breakpoint: the window's 1 counts as 0
        {3, true, 0, 3, 3},
        {2, false, 0, -1, -1}, // no code: the window's answer
        {2, true, 3, 2, 2},   // an invalid breakpoint: the window's answer
    };
    for (const auto &c : cases) {
        window->statusControl->recordState(c.ideState);
        debugger.hasCode = c.hasCode;
        debugger.breakpoint.reset(c.breakpoint ? new DebuggerBreakpoint(0x4400, 2) : nullptr);
        if (c.breakpoint == 2)
            debugger.breakpoint->setSetFlag(false);
        if (c.breakpoint == 3)
            debugger.breakpoint->setValid(false);
        breakpoints.answer = c.windowAnswer;
        editor->linesChanged();
        EXPECT_EQ(editor->lineBreakpointState(1, nullptr, nullptr), c.state)
            << c.ideState << " " << c.hasCode << " " << c.breakpoint;
    }
    window->session = nullptr;
    delete editor;
}

TEST_F(KestEditTest, LinesChangedClearsTheCachedBreakpointStates)
{
    RecordingBreakpoints breakpoints;
    breakpoints.answer = 2;
    breakpoints.extra = true;
    window->windows.breakpoints = &breakpoints;
    KestCodeEdit *editor = makeEditor();
    editor->setText(QStringLiteral("a\nb\nc"));
    bool extra = false;
    EXPECT_EQ(editor->lineBreakpointState(0, nullptr, &extra), 2);
    EXPECT_TRUE(extra);
    const quint32 flags = editor->buffer().lineAt(0)->flags;
    EXPECT_EQ(flags & KestCodeEdit::BreakpointCacheBits, 0x80u | (2u << 8) | 0x8000u);

    // A cached answer is not asked again.
    breakpoints.answer = 3;
    const int asked = breakpoints.asked;
    EXPECT_EQ(editor->lineBreakpointState(0, nullptr, nullptr), 2);
    EXPECT_EQ(breakpoints.asked, asked);

    editor->buffer().lineAt(2)->flags |= KestCodeEdit::BreakpointCacheBits | CodeTextLine::Bookmark;
    editor->moveCaretTo({1, 0});
    editor->insertAtCaret(QStringLiteral("new\n"));
    for (int line = 0; line < editor->lineCount(); ++line)
        EXPECT_EQ(editor->buffer().lineAt(line)->flags & KestCodeEdit::BreakpointCacheBits, 0u) << line;
    EXPECT_TRUE(editor->buffer().lineAt(3)->flags & CodeTextLine::Bookmark);
    EXPECT_EQ(editor->lineBreakpointState(0, nullptr, nullptr), 3);
    delete editor;
}

TEST_F(KestEditTest, BreakpointTogglesGoToTheBreakpointsWindow)
{
    RecordingBreakpoints breakpoints;
    window->windows.breakpoints = &breakpoints;
    KestCodeEdit *editor = makeEditor();
    editor->setFileName(FilePath(files.filePath("main.c")), true);
    editor->setText(QStringLiteral("a\nb\nc"));
    editor->moveCaretTo({2, 0});
    editor->toggleBreakpoint();
    breakpoints.answer = 2;
    editor->toggleBreakpointEnable();
    EXPECT_EQ(breakpoints.calls, QStringList({"set main.c:3 2", "set main.c:3 3"}));
    EXPECT_TRUE(editor->commandEnabled(28));
    EXPECT_TRUE(editor->commandEnabled(29));
    delete editor;
}

TEST_F(KestEditTest, BookmarksAreToldToTheBookmarksWindowAndRestoredAfterLoad)
{
    RecordingBookmarks bookmarks;
    window->windows.bookmarks = &bookmarks;
    const QString path = files.filePath("list.c");
    writeFile(path, "one\ntwo\nthree\nfour\n");
    KestCodeEdit *editor = makeEditor();
    bookmarks.held = {{2, 5}, {4, 9}};
    ASSERT_TRUE(editor->load(FilePath(path)));
    EXPECT_TRUE(bookmarks.calls.isEmpty());
    EXPECT_EQ(editor->buffer().lineAt(1)->bookmarkColour(), 5);
    EXPECT_EQ(editor->buffer().lineAt(3)->bookmarkColour(), 9);
    EXPECT_FALSE(editor->buffer().lineAt(0)->flags & CodeTextLine::Bookmark);

    editor->moveCaretTo({0, 2});
    editor->bookmarkToggle(7);
    editor->moveCaretTo({1, 0});
    editor->bookmarkToggle(7);
    EXPECT_EQ(bookmarks.calls, QStringList({"add list.c:1:2 7", "remove list.c:2"}));
    delete editor;
}

TEST_F(KestEditTest, LineAddressesComeFromTheDebugger)
{
    FakeDebugger debugger;
    const QString path = files.filePath("main.c");
    debugger.sourceLines[0xC010] = {path, 3};
    window->session = &debugger;
    KestCodeEdit *editor = makeEditor();
    editor->setFileName(FilePath(path), true);
    editor->setText(QStringLiteral("a\nb\nc\nd"));
    EXPECT_EQ(editor->lineAddressOf(2), 0xC010);
    EXPECT_EQ(editor->lineAddressOf(1), -1);
    EXPECT_EQ(editor->addressDigits(), 5);
    window->session = nullptr;
    EXPECT_EQ(editor->lineAddressOf(2), -1);
    delete editor;
}

TEST_F(KestEditTest, DisassemblyViewGrowsBy256BytesPastEitherEnd)
{
    FakeDebugger debugger;
    debugger.centerDisassemblyAt(0x8000);
    window->session = &debugger;
    auto *view = new TestDisassemblyView(window.get(), &debugger);
    view->resize(600, 200);
    const int lines = view->lineCount();
    ASSERT_GT(lines, 0);
    const QString first = view->buffer().lineText(0);

    // Not at the top: nothing happens.
    view->moveCaretTo({1, 0});
    view->prevLine();
    EXPECT_EQ(view->reloads, 1);

    view->moveCaretTo({0, 0});
    view->prevLine();
    EXPECT_EQ(view->reloads, 2);
    // 256 bytes of two-byte instructions, one line each.
    EXPECT_EQ(view->lineCount(), lines + 128);
    EXPECT_EQ(view->buffer().lineText(128), first);

    const int grown = view->lineCount();
    view->setTopLine(0);
    view->nextLine();
    EXPECT_EQ(view->lineCount(), grown);
    view->setTopLine(grown - view->visibleLines() - 1);
    view->nextLine();
    EXPECT_EQ(view->lineCount(), grown + 128);
    window->session = nullptr;
    delete view;
}
