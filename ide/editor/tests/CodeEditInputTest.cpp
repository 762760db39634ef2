// Keyboard and mouse on the widget through QTest events: every entry of the standard key map,
// typing with overwrite and the middle dot, keys passed on, Tab kept, double-click selection by
// word, character and line, shift+click, the drag-scroll tick, the wheel remainder, text drag,
// input methods and keystroke macros.
#include "EditorTestApp.h"

#include "ide/editor/CodeEdit.h"
#include "ide/editor/KeystrokeMacroCommands.h"
#include "ide/editor/core/CodeEditCommandId.h"
#include "ide/editor/core/KeystrokeMacro.h"
#include "kit/KestScrollBar.h"
#include "properties/EnvironmentSettings.h"
#include "testing/QtPrinters.h"

#include <gtest/gtest.h>

#include <QClipboard>
#include <QInputMethodEvent>
#include <QTemporaryDir>
#include <QLineEdit>
#include <QMimeData>
#include <QSlider>
#include <QTest>
#include <QTimer>
#include <QVBoxLayout>
#include <QWheelEvent>

#include <memory>

void PrintTo(const CodeBufferPosition &p, std::ostream *os) { *os << '(' << p.line << ", " << p.column << ')'; }

namespace {

using P = CodeBufferPosition;

// Remembers the commands the keys run; the go-to-line question is not asked.
class SpyEdit : public CodeEdit {
public:
    QList<QByteArray> commands;
    int dropAction = Qt::IgnoreAction;
    int drags = 0;

protected:
    bool runKeyCommand(const QByteArray &signature) override
    {
        commands << signature;
        if (signature == "gotoLine()")
            return true;
        return CodeEdit::runKeyCommand(signature);
    }
    int execTextDrag(QMimeData *data) override
    {
        ++drags;
        delete data;
        return dropAction;
    }

public:
    void swapCommentSelection() override { commands << "swapCommentSelection()"; }
    void surround(const QString &open, const QString &close) override { commands << (open + close).toUtf8(); }
};

class InputFixture : public testing::Test {
protected:
    void SetUp() override
    {
        editorTestApp();
        editor = std::make_unique<SpyEdit>();
        editor->resize(500, 12 * editor->lineHeight() + 30);
        editor->show();
        CodeEdit::setDragDropEditing(true);
    }
    void TearDown() override
    {
        editor->setOverwriteMode(false);
        editor.reset();
        KeystrokeMacro::setState(KeystrokeMacro::Off);
        KeystrokeMacro::clear();
    }
    void lines(const QString &text) { editor->setText(text); }
    QString text() const { return editor->buffer().allText(); }
    // The widget point in the middle of a character cell.
    QPoint at(int line, int column) const
    {
        return QPoint(editor->textLeft() + column * editor->charWidth() + editor->charWidth() / 2 - editor->leftColumn() * editor->charWidth(),
                      (line - editor->topLine()) * editor->lineHeight() + editor->lineHeight() / 2);
    }
    bool sendKey(int key, Qt::KeyboardModifiers mods, const QString &text)
    {
        QKeyEvent event(QEvent::KeyPress, key, mods, text);
        QApplication::sendEvent(editor.get(), &event);
        return event.isAccepted();
    }

    std::unique_ptr<SpyEdit> editor;
};

struct KeyEntry {
    Qt::Key key;
    Qt::KeyboardModifiers modifiers;
    const char *slot;
};

const KeyEntry kStandardMap[] = {
    {Qt::Key_Left, Qt::NoModifier, "charLeft()"},
    {Qt::Key_Left, Qt::ShiftModifier, "charLeftExtend()"},
    {Qt::Key_Left, Qt::ControlModifier, "wordLeft()"},
    {Qt::Key_Left, Qt::KeyboardModifiers(Qt::ShiftModifier | Qt::ControlModifier), "wordLeftExtend()"},
    {Qt::Key_Right, Qt::NoModifier, "charRight()"},
    {Qt::Key_Right, Qt::ShiftModifier, "charRightExtend()"},
    {Qt::Key_Right, Qt::ControlModifier, "wordRight()"},
    {Qt::Key_Right, Qt::KeyboardModifiers(Qt::ShiftModifier | Qt::ControlModifier), "wordRightExtend()"},
    {Qt::Key_Up, Qt::NoModifier, "lineUp()"},
    {Qt::Key_Up, Qt::ShiftModifier, "lineUpExtend()"},
    {Qt::Key_Up, Qt::ControlModifier, "scrollDown()"},
    {Qt::Key_Up, Qt::AltModifier, "lineUpChunk()"},
    {Qt::Key_Down, Qt::NoModifier, "lineDown()"},
    {Qt::Key_Down, Qt::ShiftModifier, "lineDownExtend()"},
    {Qt::Key_Down, Qt::ControlModifier, "scrollUp()"},
    {Qt::Key_Down, Qt::AltModifier, "lineDownChunk()"},
    {Qt::Key_Home, Qt::NoModifier, "lineStartToggle()"},
    {Qt::Key_Home, Qt::ShiftModifier, "lineStartToggleExtend()"},
    {Qt::Key_Home, Qt::ControlModifier, "documentStart()"},
    {Qt::Key_Home, Qt::KeyboardModifiers(Qt::ShiftModifier | Qt::ControlModifier), "documentStartExtend()"},
    {Qt::Key_End, Qt::NoModifier, "lineEnd()"},
    {Qt::Key_End, Qt::ShiftModifier, "lineEndExtend()"},
    {Qt::Key_End, Qt::ControlModifier, "documentEnd()"},
    {Qt::Key_End, Qt::KeyboardModifiers(Qt::ShiftModifier | Qt::ControlModifier), "documentEndExtend()"},
    {Qt::Key_PageUp, Qt::NoModifier, "pageUp()"},
    {Qt::Key_PageUp, Qt::ShiftModifier, "pageUpExtend()"},
    {Qt::Key_Home, Qt::AltModifier, "topOfWindow()"},
    {Qt::Key_Home, Qt::KeyboardModifiers(Qt::ShiftModifier | Qt::AltModifier), "topOfWindowExtend()"},
    {Qt::Key_PageDown, Qt::NoModifier, "pageDown()"},
    {Qt::Key_PageDown, Qt::ShiftModifier, "pageDownExtend()"},
    {Qt::Key_End, Qt::AltModifier, "bottomOfWindow()"},
    {Qt::Key_End, Qt::KeyboardModifiers(Qt::ShiftModifier | Qt::AltModifier), "bottomOfWindowExtend()"},
    {Qt::Key_Return, Qt::NoModifier, "enter()"},
    {Qt::Key_Enter, Qt::NoModifier, "enter()"},
    {Qt::Key_Return, Qt::ControlModifier, "breakLine()"},
    {Qt::Key_Enter, Qt::ControlModifier, "breakLine()"},
    {Qt::Key_Return, Qt::KeyboardModifiers(Qt::ShiftModifier | Qt::ControlModifier), "insertLineAbove()"},
    {Qt::Key_Enter, Qt::KeyboardModifiers(Qt::ShiftModifier | Qt::ControlModifier), "insertLineAbove()"},
    {Qt::Key_Return, Qt::ShiftModifier, "insertLineBelow()"},
    {Qt::Key_Enter, Qt::ShiftModifier, "insertLineBelow()"},
    {Qt::Key_A, Qt::ControlModifier, "selectAll()"},
    {Qt::Key_E, Qt::ControlModifier, "viMode()"},
    {Qt::Key_F8, Qt::ControlModifier, "selectLine()"},
    {Qt::Key_Insert, Qt::NoModifier, "overwriteToggle()"},
    {Qt::Key_Backspace, Qt::NoModifier, "deleteBack()"},
    {Qt::Key_Backspace, Qt::ShiftModifier, "deleteBack()"},
    {Qt::Key_Delete, Qt::NoModifier, "deleteForward()"},
    {Qt::Key_Backspace, Qt::ControlModifier, "deleteWordLeft()"},
    {Qt::Key_Delete, Qt::ControlModifier, "deleteWordRight()"},
    {Qt::Key_Right, Qt::KeyboardModifiers(Qt::ShiftModifier | Qt::AltModifier), "lineIndent()"},
    {Qt::Key_Left, Qt::KeyboardModifiers(Qt::ShiftModifier | Qt::AltModifier), "lineOutdent()"},
    {Qt::Key_Tab, Qt::NoModifier, "tab()"},
    {Qt::Key_Backtab, Qt::NoModifier, "backtab()"},
    {Qt::Key_Tab, Qt::ShiftModifier, "backtab()"},
    {Qt::Key_Backtab, Qt::ShiftModifier, "backtab()"},
    {Qt::Key_F3, Qt::NoModifier, "findNext()"},
    {Qt::Key_F3, Qt::ShiftModifier, "findPrev()"},
    {Qt::Key_F3, Qt::ControlModifier, "findNextSelected()"},
    {Qt::Key_F3, Qt::KeyboardModifiers(Qt::ShiftModifier | Qt::ControlModifier), "findPrevSelected()"},
    {Qt::Key_G, Qt::ControlModifier, "gotoLine()"},
    {Qt::Key_I, Qt::ControlModifier, "findIncremental()"},
    {Qt::Key_PageDown, Qt::ControlModifier, "findNextFunction()"},
    {Qt::Key_PageUp, Qt::ControlModifier, "findPrevFunction()"},
    {Qt::Key_BracketRight, Qt::ControlModifier, "matchDelimiter()"},
    {Qt::Key(0x1D), Qt::ControlModifier, "matchDelimiter()"},
    {Qt::Key_BracketRight, Qt::KeyboardModifiers(Qt::ShiftModifier | Qt::ControlModifier), "matchDelimiterExtend()"},
    {Qt::Key_Insert, Qt::ControlModifier, "copy()"},
    {Qt::Key_C, Qt::ControlModifier, "copy()"},
    {Qt::Key_Delete, Qt::ShiftModifier, "cut()"},
    {Qt::Key_X, Qt::ControlModifier, "cut()"},
    {Qt::Key_Insert, Qt::ShiftModifier, "paste()"},
    {Qt::Key_V, Qt::ControlModifier, "paste()"},
    {Qt::Key_X, Qt::KeyboardModifiers(Qt::ShiftModifier | Qt::ControlModifier), "cutAppend()"},
    {Qt::Key_Z, Qt::ControlModifier, "undo()"},
    {Qt::Key_Y, Qt::ControlModifier, "redo()"},
    {Qt::Key_Delete, Qt::KeyboardModifiers(Qt::ShiftModifier | Qt::ControlModifier), "cutMarked()"},
    {Qt::Key_Semicolon, Qt::KeyboardModifiers(Qt::ShiftModifier | Qt::ControlModifier), "columnize()"},
};

TEST_F(InputFixture, EveryStandardMapEntryRunsItsSlot)
{
    EXPECT_EQ(std::size(kStandardMap), 77u);
    EXPECT_EQ(editor->standardKeyMap().size(), 77);
    lines(QStringLiteral("int main(void)\n{\n    return 0;\n}"));
    for (const KeyEntry &entry : kStandardMap) {
        editor->commands.clear();
        if (entry.key == 0x1D) // a control character the test library cannot type
            sendKey(entry.key, entry.modifiers, QString());
        else
            QTest::keyClick(editor.get(), entry.key, entry.modifiers);
        EXPECT_EQ(editor->commands, QList<QByteArray>{QByteArray(entry.slot)})
            << entry.slot << " from key " << std::hex << entry.key << " modifiers " << entry.modifiers.toInt();
    }
}

TEST_F(InputFixture, MappedKeysMoveTheCaret)
{
    lines(QStringLiteral("alpha beta\ngamma"));
    QTest::keyClick(editor.get(), Qt::Key_Right, Qt::ControlModifier);
    EXPECT_EQ(editor->caret(), P(0, 6));
    QTest::keyClick(editor.get(), Qt::Key_End, Qt::ShiftModifier);
    EXPECT_EQ(editor->selection().anchor, P(0, 6));
    EXPECT_EQ(editor->selection().end, P(0, 10));
    QTest::keyClick(editor.get(), Qt::Key_End, Qt::ControlModifier);
    EXPECT_EQ(editor->caret(), P(1, 5));
    EXPECT_FALSE(editor->hasSelection());
}

TEST_F(InputFixture, TypingInsertsAndOverwriteReplaces)
{
    lines(QStringLiteral("abc"));
    QTest::keyClicks(editor.get(), QStringLiteral("xy"));
    EXPECT_EQ(text(), QStringLiteral("xyabc"));
    editor->setOverwriteMode(true);
    QTest::keyClick(editor.get(), Qt::Key_Z);
    EXPECT_EQ(text(), QStringLiteral("xyzbc"));
    EXPECT_EQ(editor->caret(), P(0, 3));
    QTest::keyClick(editor.get(), Qt::Key_End);
    QTest::keyClick(editor.get(), Qt::Key_Q);
    EXPECT_EQ(text(), QStringLiteral("xyzbcq")); // nothing under the caret: inserted
}

TEST_F(InputFixture, TypingReplacesTheSelection)
{
    lines(QStringLiteral("hello world"));
    QTest::keyClick(editor.get(), Qt::Key_Right, Qt::ShiftModifier | Qt::ControlModifier);
    QTest::keyClick(editor.get(), Qt::Key_J);
    EXPECT_EQ(text(), QStringLiteral("jworld"));
}

TEST_F(InputFixture, CtrlShiftSpaceTypesAMiddleDot)
{
    lines(QString());
    QTest::keyClick(editor.get(), Qt::Key_Space, Qt::ControlModifier | Qt::ShiftModifier);
    EXPECT_EQ(text(), QString(QChar(0x00B7)));
}

TEST_F(InputFixture, ReadOnlyEditorTypesNothing)
{
    lines(QStringLiteral("abc"));
    QStringList messages;
    QObject::connect(editor.get(), &CodeEdit::message, [&](const QString &m) { messages << m; });
    QObject::connect(editor.get(), &CodeEdit::error, [&](const QString &m) { messages << m; });
    editor->setReadOnlyMode(Edit::ReadOnlyDocument);
    QTest::keyClicks(editor.get(), QStringLiteral("xyz"));
    QTest::keyClick(editor.get(), Qt::Key_Space, Qt::ControlModifier | Qt::ShiftModifier);
    EXPECT_EQ(text(), QStringLiteral("abc"));
    EXPECT_TRUE(messages.isEmpty());
    QTest::keyClick(editor.get(), Qt::Key_Right);
    EXPECT_EQ(editor->caret(), P(0, 1)); // moving still works
}

TEST_F(InputFixture, KeysThatAreNotTypedPassOn)
{
    lines(QStringLiteral("abc"));
    EXPECT_FALSE(sendKey(Qt::Key_K, Qt::ControlModifier, QStringLiteral("\x0b")));
    EXPECT_FALSE(sendKey(Qt::Key_K, Qt::AltModifier, QString()));
    EXPECT_FALSE(sendKey(Qt::Key_F5, Qt::NoModifier, QString()));
    // A special key with a control character as its text: code 0x1000 in the old numbering.
    EXPECT_FALSE(sendKey(Qt::Key_Escape, Qt::NoModifier, QStringLiteral("\x1b")));
    EXPECT_FALSE(sendKey(Qt::Key_Delete, Qt::AltModifier, QStringLiteral("\x7f")));
    EXPECT_EQ(CodeEdit::legacyKeyCode(Qt::Key_Escape), 0x1000);
    EXPECT_EQ(CodeEdit::legacyKeyCode(Qt::Key_A), 0x41);
    EXPECT_TRUE(sendKey(Qt::Key_A, Qt::NoModifier, QStringLiteral("a")));
    EXPECT_EQ(text(), QStringLiteral("aabc"));
}

TEST_F(InputFixture, ChordsNothingTakesNeverTypeAControlCharacter)
{
    lines(QStringLiteral("abc"));
    const Qt::KeyboardModifiers ctrlAlt = Qt::ControlModifier | Qt::AltModifier;
    // The key text of Ctrl+Alt+D is EOT, that of Ctrl+Alt+J a line feed.
    EXPECT_FALSE(sendKey(Qt::Key_D, ctrlAlt, QStringLiteral("\x04")));
    EXPECT_FALSE(sendKey(Qt::Key_J, ctrlAlt, QStringLiteral("\n")));
    EXPECT_FALSE(sendKey(Qt::Key_M, ctrlAlt, QStringLiteral("\r")));
    EXPECT_EQ(text(), QStringLiteral("abc"));
    // Where Ctrl+Alt is AltGr, the character it gives is typed.
    EXPECT_TRUE(sendKey(Qt::Key_Q, ctrlAlt, QStringLiteral("@")));
    EXPECT_EQ(text(), QStringLiteral("@abc"));
}

TEST_F(InputFixture, TabAndBacktabKeepTheFocus)
{
    QWidget window;
    auto *layout = new QVBoxLayout(&window);
    auto *edit = new SpyEdit;
    auto *other = new QLineEdit;
    layout->addWidget(edit);
    layout->addWidget(other);
    window.show();
    window.activateWindow();
    ASSERT_TRUE(QTest::qWaitForWindowActive(&window));
    edit->setFocus();
    ASSERT_TRUE(edit->hasFocus());
    QTest::keyClick(edit, Qt::Key_Tab);
    EXPECT_TRUE(edit->hasFocus());
    QTest::keyClick(edit, Qt::Key_Backtab, Qt::ShiftModifier);
    EXPECT_TRUE(edit->hasFocus());
    EXPECT_EQ(edit->commands, (QList<QByteArray>{"tab()", "backtab()"}));
    EXPECT_EQ(CodeEdit::lastActiveEditor(), edit);
}

TEST_F(InputFixture, RepeatCountFromDigits)
{
    lines(QStringLiteral("abcdefghijklmnop"));
    editor->setRepeatCount(1);
    QTest::keyClick(editor.get(), Qt::Key_2);
    EXPECT_EQ(editor->repeatCount(), 12);
    QTest::keyClick(editor.get(), Qt::Key_Right);
    EXPECT_EQ(editor->caret(), P(0, 12));
    EXPECT_EQ(editor->repeatCount(), 0);
    QTest::keyClick(editor.get(), Qt::Key_2);
    EXPECT_EQ(text().left(13), QStringLiteral("abcdefghijkl2")); // no count pending: typed
}

struct DoubleClickCase {
    const char *name;
    int column;
    P anchor;
    P end;
};

class DoubleClick : public InputFixture, public testing::WithParamInterface<DoubleClickCase> {};

TEST_P(DoubleClick, Selects)
{
    lines(QStringLiteral("int foo_2 + x;  \nnext"));
    const DoubleClickCase &c = GetParam();
    QTest::mouseDClick(editor.get(), Qt::LeftButton, Qt::NoModifier, at(0, c.column));
    EXPECT_EQ(editor->selection().anchor, c.anchor);
    EXPECT_EQ(editor->selection().end, c.end);
}

INSTANTIATE_TEST_SUITE_P(Cases, DoubleClick,
                         testing::Values(DoubleClickCase{"identifier", 6, {0, 4}, {0, 9}},
                                         DoubleClickCase{"plus", 10, {0, 10}, {0, 11}},
                                         DoubleClickCase{"blank", 3, {0, 0}, {1, 0}},
                                         DoubleClickCase{"pastTheEnd", 30, {0, 0}, {1, 0}}),
                         [](const testing::TestParamInfo<DoubleClickCase> &info) { return info.param.name; });

TEST_F(InputFixture, DragAfterDoubleClickExtendsByWords)
{
    lines(QStringLiteral("one two three four"));
    QTest::mouseDClick(editor.get(), Qt::LeftButton, Qt::NoModifier, at(0, 9));
    EXPECT_EQ(editor->selection().begin(), P(0, 8));
    QMouseEvent move(QEvent::MouseMove, at(0, 5), editor->mapToGlobal(at(0, 5)), Qt::NoButton, Qt::LeftButton,
                     Qt::NoModifier);
    QApplication::sendEvent(editor.get(), &move);
    // Back to the start of "two"; "three" stays selected.
    EXPECT_EQ(editor->selection().anchor, P(0, 4));
    EXPECT_EQ(editor->selection().end, P(0, 13));
}

TEST_F(InputFixture, ShiftClickExtendsFromTheOldCaret)
{
    lines(QStringLiteral("abcdefgh\nijklmnop"));
    QTest::mouseClick(editor.get(), Qt::LeftButton, Qt::NoModifier, at(0, 2));
    EXPECT_EQ(editor->caret(), P(0, 2));
    EXPECT_FALSE(editor->hasSelection());
    QTest::mouseClick(editor.get(), Qt::LeftButton, Qt::ShiftModifier, at(1, 4));
    EXPECT_EQ(editor->selection().anchor, P(0, 2));
    EXPECT_EQ(editor->selection().end, P(1, 4));
    EXPECT_EQ(editor->caret(), P(1, 4));
}

TEST_F(InputFixture, ClickInSelectionWithoutDragEditingStartsANewSelection)
{
    lines(QStringLiteral("abcdefgh"));
    CodeEdit::setDragDropEditing(false);
    editor->selectAll();
    QTest::mouseClick(editor.get(), Qt::LeftButton, Qt::NoModifier, at(0, 3));
    EXPECT_FALSE(editor->hasSelection());
    EXPECT_EQ(editor->caret(), P(0, 3));
    EXPECT_EQ(editor->drags, 0);
}

TEST_F(InputFixture, DraggingSelectedTextAway)
{
    lines(QStringLiteral("keep move keep"));
    editor->putCursorOn(5, 0);
    editor->wordRightExtend();
    ASSERT_EQ(editor->selection().end, P(0, 10));
    editor->dropAction = Qt::MoveAction;
    QTest::mousePress(editor.get(), Qt::LeftButton, Qt::NoModifier, at(0, 6));
    EXPECT_EQ(editor->drags, 1);
    EXPECT_EQ(text(), QStringLiteral("keep keep"));
    EXPECT_EQ(editor->undoNames().value(0), QStringLiteral("Delete"));
    QTest::mouseRelease(editor.get(), Qt::LeftButton, Qt::NoModifier, at(0, 6));
    editor->undo();
    EXPECT_EQ(text(), QStringLiteral("keep move keep"));

    editor->selectAll();
    editor->dropAction = Qt::IgnoreAction;
    QTest::mousePress(editor.get(), Qt::LeftButton, Qt::NoModifier, at(0, 2));
    EXPECT_EQ(text(), QStringLiteral("keep move keep"));
    EXPECT_FALSE(editor->hasSelection()); // nothing dropped: the selection goes
    QTest::mouseRelease(editor.get(), Qt::LeftButton, Qt::NoModifier, at(0, 2));
}

QTimer *mouseTimer(CodeEdit *editor)
{
    for (QTimer *timer : editor->findChildren<QTimer *>())
        if (timer->interval() == 50)
            return timer;
    return nullptr;
}

TEST_F(InputFixture, DraggingBelowTheWindowScrollsOneStepATick)
{
    QStringList many;
    for (int i = 0; i < 300; ++i)
        many << QStringLiteral("line %1").arg(i);
    lines(many.join(QLatin1Char('\n')));
    QTest::mousePress(editor.get(), Qt::LeftButton, Qt::NoModifier, at(1, 1));
    QTimer *timer = mouseTimer(editor.get());
    ASSERT_NE(timer, nullptr);
    EXPECT_TRUE(timer->isActive());
    EXPECT_FALSE(timer->isSingleShot());
    const QPoint below(at(0, 2).x(), editor->visibleLines() * editor->lineHeight() + 2);
    QMouseEvent move(QEvent::MouseMove, below, editor->mapToGlobal(below), Qt::NoButton, Qt::LeftButton,
                     Qt::NoModifier);
    QApplication::sendEvent(editor.get(), &move);
    // Outside the visible lines the move leaves the work to the timer.
    EXPECT_EQ(editor->topLine(), 0);
    editor->mouseTick();
    const int step = editor->topLine();
    EXPECT_GE(step, 1);
    editor->mouseTick();
    EXPECT_EQ(editor->topLine(), 2 * step);
    // And the timer ticks by itself while the button is held.
    QTRY_VERIFY_WITH_TIMEOUT(editor->topLine() > 2 * step, 5000);
    QTest::mouseRelease(editor.get(), Qt::LeftButton, Qt::NoModifier, below);
    EXPECT_FALSE(timer->isActive());
    const int top = editor->topLine();
    EXPECT_EQ(editor->selection().anchor, P(1, 1));
    EXPECT_GT(editor->selection().end.line, 10);
    QTest::qWait(120);
    EXPECT_EQ(editor->topLine(), top);
}

TEST_F(InputFixture, WheelKeepsTheRemainder)
{
    QStringList many;
    for (int i = 0; i < 100; ++i)
        many << QStringLiteral("x");
    lines(many.join(QLatin1Char('\n')));
    QApplication::setWheelScrollLines(3);
    auto wheel = [&](int dy, Qt::KeyboardModifiers mods = Qt::NoModifier) {
        QWheelEvent event(QPointF(50, 50), editor->mapToGlobal(QPointF(50, 50)), QPoint(), QPoint(0, dy),
                          Qt::NoButton, mods, Qt::NoScrollPhase, false);
        QApplication::sendEvent(editor.get(), &event);
    };
    wheel(-60);
    EXPECT_EQ(editor->topLine(), 1);
    EXPECT_EQ(editor->wheelRemainder(), -20);
    wheel(-20);
    EXPECT_EQ(editor->topLine(), 2);
    EXPECT_EQ(editor->wheelRemainder(), 0);
    wheel(-120);
    EXPECT_EQ(editor->topLine(), 5);
    wheel(120, Qt::AltModifier);
    EXPECT_EQ(editor->topLine(), 0); // a page up
}

TEST_F(InputFixture, InputMethodCommitIsTyped)
{
    lines(QStringLiteral("ab"));
    QInputMethodEvent start;
    EXPECT_TRUE(QApplication::sendEvent(editor.get(), &start));
    QInputMethodEvent commit;
    commit.setCommitString(QStringLiteral("é"));
    QApplication::sendEvent(editor.get(), &commit);
    EXPECT_EQ(text(), QStringLiteral("éab"));
}

TEST_F(InputFixture, KeystrokeMacroRecordsAndReplays)
{
    lines(QStringLiteral("one\ntwo\nthree"));
    KeystrokeMacroCommands &commands = KeystrokeMacroCommands::instance();
    commands.startRecording();
    QTest::keyClick(editor.get(), Qt::Key_End);
    QTest::keyClicks(editor.get(), QStringLiteral(";"));
    QTest::keyClick(editor.get(), Qt::Key_Down);
    QTest::keyClick(editor.get(), Qt::Key_Home);
    commands.stopRecording();
    EXPECT_EQ(KeystrokeMacro::entries(),
              (QList<KeystrokeMacroEntry>{{CmdLineEnd, {}}, {CmdInsertText, QStringLiteral(";")}, {CmdLineDown, {}},
                                          {CmdLineStartToggle, {}}}));
    EXPECT_EQ(text(), QStringLiteral("one;\ntwo\nthree"));
    // The main window plays it on its current editor.
    struct MainWindowCommands : KeystrokeMacroCommands {
        CodeEdit *editor = nullptr;
        CodeEdit *currentEditor() const override { return editor; }
    } window;
    window.editor = editor.get();
    KeystrokeMacroCommands::setInstance(&window);
    KeystrokeMacroCommands::instance().playKeystrokeMacro();
    KeystrokeMacroCommands::setInstance(nullptr);
    editor->playKeystrokeMacro();
    EXPECT_EQ(text(), QStringLiteral("one;\ntwo;\nthree;"));
}

TEST_F(InputFixture, PlaybackWhileRecordingDoesNothing)
{
    lines(QStringLiteral("abc"));
    KeystrokeMacroCommands &commands = KeystrokeMacroCommands::instance();
    commands.startRecording();
    QTest::keyClicks(editor.get(), QStringLiteral("x"));
    editor->playKeystrokeMacro();
    EXPECT_EQ(text(), QStringLiteral("xabc"));
    commands.pauseRecording();
    EXPECT_EQ(KeystrokeMacro::state(), KeystrokeMacro::Paused);
    QTest::keyClicks(editor.get(), QStringLiteral("y"));
    commands.resumeRecording();
    commands.startRecording(); // already on: the list stays
    commands.stopRecording();
    EXPECT_EQ(KeystrokeMacro::entries(), (QList<KeystrokeMacroEntry>{{CmdInsertText, QStringLiteral("x")}}));
}

// The settings the key and mouse handlers read, switched on.
class WithSettings : public InputFixture {
protected:
    void SetUp() override
    {
        InputFixture::SetUp();
        setRootUserDirectory(dir.path());
        settings = std::make_unique<EnvironmentSettings>();
        settings->defineSettings();
        settings->setSaveEnabled(false);
        for (const char *key : {"Text Editor/Mouse Wheel Adjusts Font Size", "Text Editor/Copy On Mouse Select",
                                "Text Editor/Auto Surround", "Text Editor/Auto Comment"})
            settings->writeSetting(QString::fromLatin1(key), QStringLiteral("Yes"));
    }
    void TearDown() override
    {
        settings.reset();
        setRootUserDirectory(QString());
        InputFixture::TearDown();
    }
    QTemporaryDir dir;
    std::unique_ptr<EnvironmentSettings> settings;
};

TEST_F(WithSettings, CtrlWheelChangesTheTextSizeWithItsPopup)
{
    lines(QStringLiteral("x"));
    const int points = editor->baseFont().pointSize();
    QWheelEvent up(QPointF(50, 50), editor->mapToGlobal(QPointF(50, 50)), QPoint(), QPoint(0, 120), Qt::NoButton,
                   Qt::ControlModifier, Qt::NoScrollPhase, false);
    QApplication::sendEvent(editor.get(), &up);
    EXPECT_EQ(editor->baseFont().pointSize(), points + 1);
    EXPECT_TRUE(editor->textSizeTemporary());
    auto *popup = editor->findChild<KestSlider *>(QStringLiteral("TextSizePopup"));
    ASSERT_NE(popup, nullptr);
    EXPECT_EQ(popup->slider()->value(), points + 1);
    popup->slider()->setValue(20);
    EXPECT_EQ(editor->baseFont().pointSize(), 20);
    editor->saveTextSize();
    QApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    EXPECT_EQ(editor->findChild<KestSlider *>(QStringLiteral("TextSizePopup")), nullptr);
}

TEST_F(WithSettings, MouseSelectionIsCopied)
{
    lines(QStringLiteral("copy me"));
    QGuiApplication::clipboard()->setText(QStringLiteral("old"));
    QTest::mousePress(editor.get(), Qt::LeftButton, Qt::NoModifier, at(0, 0));
    QMouseEvent move(QEvent::MouseMove, at(0, 4), editor->mapToGlobal(at(0, 4)), Qt::NoButton, Qt::LeftButton,
                     Qt::NoModifier);
    QApplication::sendEvent(editor.get(), &move);
    QTest::mouseRelease(editor.get(), Qt::LeftButton, Qt::NoModifier, at(0, 4));
    EXPECT_EQ(editor->selection().end, P(0, 4));
    EXPECT_EQ(QGuiApplication::clipboard()->text(), QStringLiteral("copy"));
}

TEST_F(WithSettings, SelectionKeysSurroundOrComment)
{
    lines(QStringLiteral("value"));
    editor->selectAll();
    for (const char *key : {"(", ")", "\"", "<", "{", "/"})
        QTest::keyClicks(editor.get(), QString::fromLatin1(key));
    EXPECT_EQ(editor->commands,
              (QList<QByteArray>{"()", "()", "\"\"", "<>", "{}", "swapCommentSelection()"}));
    EXPECT_EQ(text(), QStringLiteral("value"));
    editor->documentEnd();
    QTest::keyClicks(editor.get(), QStringLiteral("("));
    EXPECT_EQ(text(), QStringLiteral("value(")); // no selection: typed
}

}  // namespace
