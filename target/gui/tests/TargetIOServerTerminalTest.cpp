// The debug terminal as the debug I/O service and the user meet it: keys typed into the widget
// become pending lines the service reads line by line or character by character, program output
// lands before the echo of what is being typed, and Backspace stays inside the line being typed.
#include "kit/KestPopupMenu.h"
#include "properties/EnvironmentPropertyValue.h"
#include "target/gui/KestProjectTargetInterfaceHelperFunctions.h"
#include "target/gui/TargetIOServerTerminal.h"
#include "target/gui/tests/TargetGuiTestApp.h"

#include <QApplication>
#include <QInputDialog>
#include <QLineEdit>
#include <QTest>
#include <QTimer>
#include <gtest/gtest.h>

namespace {

QString displayOf(const TargetIOServerTerminal &terminal)
{
    QStringList lines;
    for (int line = 0; line < terminal.lineCount(); ++line)
        lines << terminal.lineText(line);
    return lines.join(u'\n');
}

struct TerminalFixture : ::testing::Test {
    TerminalFixture() { terminal.resize(400, 200); }
    QApplication &app = targetGuiTestApp();
    TargetIOServerTerminal terminal;
};

} // namespace

TEST_F(TerminalFixture, TypedLinesAreReadWholeAndTheLineBeingTypedCharacterByCharacter)
{
    QTest::keyClicks(&terminal, QStringLiteral("ab"));
    QTest::keyClick(&terminal, Qt::Key_Return);
    QTest::keyClicks(&terminal, QStringLiteral("c"));
    EXPECT_EQ(terminal.completedLineCount(), 1);
    EXPECT_TRUE(terminal.hasInput());
    EXPECT_EQ(terminal.readLine(), QStringLiteral("ab"));
    EXPECT_EQ(terminal.pendingInput(), QStringList{QStringLiteral("c")});
    EXPECT_TRUE(terminal.readLine().isNull()) << "c is still being typed";
    EXPECT_EQ(terminal.takeCharacter(), int('c'));
    EXPECT_EQ(terminal.pendingInput(), QStringList{QString()});
    EXPECT_FALSE(terminal.hasInput());
    EXPECT_EQ(terminal.takeCharacter(), 0) << "nothing pending";
    EXPECT_EQ(displayOf(terminal), QStringLiteral("ab\nc")) << "the echo stays as program history";
}

TEST_F(TerminalFixture, AnEmptyLineIsEmptyNotNullAndALineEndReadsAsTen)
{
    EXPECT_TRUE(terminal.readLine().isNull());
    QTest::keyClick(&terminal, Qt::Key_Enter);
    const QString empty = terminal.readLine();
    EXPECT_TRUE(empty.isEmpty() && !empty.isNull());
    terminal.typeText(QStringLiteral("\nx"));
    EXPECT_EQ(terminal.takeCharacter(), 10);
    EXPECT_EQ(terminal.takeCharacter(), int('x'));
    EXPECT_EQ(terminal.completedLineCount(), 0);
}

TEST_F(TerminalFixture, OutputArrivingWhileTextIsTypedAppearsBeforeIt)
{
    terminal.writeText(QStringLiteral("Name? "));
    QTest::keyClicks(&terminal, QStringLiteral("xy"));
    terminal.writeText(QStringLiteral("tick\n"));
    EXPECT_EQ(displayOf(terminal), QStringLiteral("Name? tick\nxy"));
    // With a completed line pending as well, both pending lines stay at the end.
    QTest::keyClick(&terminal, Qt::Key_Return);
    QTest::keyClicks(&terminal, QStringLiteral("z"));
    terminal.writeText(QStringLiteral("\x1b[31mred\x1b[0m\n"));
    EXPECT_EQ(displayOf(terminal), QStringLiteral("Name? tick\n\x1b[31mred\x1b[0m\nxy\nz"));
    EXPECT_EQ(terminal.pendingInput(), (QStringList{QStringLiteral("xy"), QStringLiteral("z")}));
    terminal.writeText(QString());
    EXPECT_EQ(displayOf(terminal), QStringLiteral("Name? tick\n\x1b[31mred\x1b[0m\nxy\nz")) << "empty output: nothing";
}

TEST_F(TerminalFixture, BackspaceNeverReachesIntoCompletedLinesOrProgramOutput)
{
    terminal.writeText(QStringLiteral("prog> "));
    QTest::keyClick(&terminal, Qt::Key_Backspace);
    EXPECT_EQ(displayOf(terminal), QStringLiteral("prog> ")) << "nothing typed: unchanged";
    QTest::keyClicks(&terminal, QStringLiteral("ok"));
    QTest::keyClick(&terminal, Qt::Key_Return);
    QTest::keyClicks(&terminal, QStringLiteral("n"));
    for (int i = 0; i < 4; ++i)
        QTest::keyClick(&terminal, Qt::Key_Backspace);
    EXPECT_EQ(displayOf(terminal), QStringLiteral("prog> ok\n"));
    EXPECT_EQ(terminal.pendingInput(), (QStringList{QStringLiteral("ok"), QString()}));
}

TEST_F(TerminalFixture, KeysOutsideThePrintableRangeAreIgnored)
{
    const struct {
        Qt::Key key;
        Qt::KeyboardModifiers modifiers;
    } ignored[] = {
        {Qt::Key_Escape, Qt::NoModifier}, {Qt::Key_Tab, Qt::NoModifier},    {Qt::Key_F1, Qt::NoModifier},
        {Qt::Key_Delete, Qt::NoModifier}, {Qt::Key_Shift, Qt::ShiftModifier}, {Qt::Key_C, Qt::ControlModifier},
        {Qt::Key_Left, Qt::NoModifier},   {Qt::Key_CapsLock, Qt::NoModifier},
    };
    for (const auto &key : ignored)
        QTest::keyClick(&terminal, key.key, key.modifiers);
    EXPECT_FALSE(terminal.hasInput());
    EXPECT_EQ(displayOf(terminal), QString());
    QTest::keyClicks(&terminal, QStringLiteral("A~ "));
    EXPECT_EQ(terminal.pendingInput(), QStringList{QStringLiteral("A~ ")});
}

TEST_F(TerminalFixture, PastedTextCompletesALinePerLineFeedAndKeepsTheRestPending)
{
    terminal.pasteText(QStringLiteral("one\ntwo\nthr"));
    EXPECT_EQ(terminal.completedLineCount(), 2);
    EXPECT_EQ(terminal.readLine(), QStringLiteral("one"));
    EXPECT_EQ(terminal.readLine(), QStringLiteral("two"));
    EXPECT_EQ(terminal.pendingInput(), QStringList{QStringLiteral("thr")});
    // Text copied with carriage returns: they end lines, and never erase the display.
    terminal.clear();
    terminal.writeText(QStringLiteral("out "));
    terminal.pasteText(QStringLiteral("a\r\nb\rc\x1b"));
    EXPECT_EQ(terminal.pendingInput(), (QStringList{QStringLiteral("a"), QStringLiteral("b"), QStringLiteral("c")}));
    EXPECT_EQ(displayOf(terminal), QStringLiteral("out a\nb\nc"));
}

TEST_F(TerminalFixture, ClearingEmptiesThePendingInputAndTheDisplay)
{
    terminal.writeText(QStringLiteral("hello\n"));
    terminal.typeText(QStringLiteral("half"));
    terminal.clear();
    EXPECT_EQ(terminal.pendingInput(), QStringList{QString()});
    EXPECT_EQ(displayOf(terminal), QString());
    terminal.writeText(QStringLiteral("again"));
    EXPECT_EQ(displayOf(terminal), QStringLiteral("again")) << "no stale echo is taken off";
}

TEST_F(TerminalFixture, WindowSystemColorsStandInForAnsiWhiteAndBlackOnlyWhileTheSettingIsOn)
{
    EnvironmentPropertyValue *setting = terminal.windowSystemColorsSetting();
    ASSERT_NE(setting, nullptr);
    EXPECT_EQ(setting->propertyClass()->name(), QStringLiteral("Debug Terminal/Use Window System Colors"));
    EXPECT_TRUE(setting->toBool()) << "on by default";
    QPalette palette = terminal.palette();
    palette.setColor(QPalette::Base, QColor(30, 30, 40));
    palette.setColor(QPalette::Text, QColor(220, 210, 200));
    terminal.setPalette(palette);
    terminal.applyTerminalColors();
    for (bool bright : {false, true}) {
        EXPECT_EQ(terminal.paletteColor(7, bright), QColor(30, 30, 40));
        EXPECT_EQ(terminal.paletteColor(0, bright), QColor(220, 210, 200));
    }
    // Through the context menu's check item, as a user turns it off.
    KestPopupMenu menu;
    terminal.populateContextMenu(&menu);
    QAction *item = nullptr;
    for (QAction *action : menu.actions())
        if (action->text() == QLatin1String("Use Window System Colors"))
            item = action;
    ASSERT_NE(item, nullptr);
    EXPECT_TRUE(item->isChecked());
    item->trigger();
    EXPECT_FALSE(setting->toBool());
    for (bool bright : {false, true}) {
        EXPECT_EQ(terminal.paletteColor(7, bright), QColor(Qt::white));
        EXPECT_EQ(terminal.paletteColor(0, bright), QColor(Qt::black));
    }
    EXPECT_EQ(terminal.paletteColor(1, false), QColor(205, 0, 0)) << "other colours are left alone";
    setting->setValue(QStringLiteral("Yes"));
}

TEST_F(TerminalFixture, ATargetsTerminalExchangeShowsItsTextAndTakesNoMoreInputThanItsBufferHolds)
{
    KestProjectTargetInterfaceHelperFunctions helpers(nullptr, [] { return nullptr; });
    char empty[8] = "prompt";
    EXPECT_EQ(helpers.terminalText(empty, sizeof empty), empty) << "no terminal: nothing comes back";
    EXPECT_EQ(empty[0], '\0');

    int reveals = 0;
    helpers.setDebugTerminal(&terminal, [&reveals] { ++reveals; });
    terminal.typeText(QStringLiteral("abcdef"));
    char buffer[4] = {'>', ' ', '\0', 'x'};
    char *end = helpers.terminalText(buffer, sizeof buffer);
    EXPECT_EQ(end, buffer + 3);
    EXPECT_STREQ(buffer, "abc");
    EXPECT_EQ(reveals, 1);
    EXPECT_EQ(displayOf(terminal), QStringLiteral("> abcdef")) << "shown before the echo of what was typed";
    EXPECT_EQ(terminal.pendingInput(), QStringList{QStringLiteral("def")});
}

// A '$' progress (the trace windows' mark) reaches the window's progress display with the
// reports that continue it, until it ends; any other progress only pumps the event loop.
TEST(TargetHelperProgress, OnlyAMarkedProgressReachesTheDisplay)
{
    targetGuiTestApp();
    KestProjectTargetInterfaceHelperFunctions helpers(nullptr, [] { return nullptr; });
    QStringList shown;
    helpers.setProgressDisplay([&shown](int done, int total, const QString &caption, const QString &unit, bool) {
        shown << QStringLiteral("%1/%2 %3 %4").arg(done).arg(total).arg(caption.isNull() ? "-" : caption,
                                                                           unit.isNull() ? "-" : unit);
    });
    helpers.progress(0, 100, QStringLiteral("Downloading"), QStringLiteral("bytes"), true);
    helpers.progress(50, -1, QString(), QString(), true);
    helpers.progress(0, 8192, QStringLiteral("$Reading trace"), QStringLiteral("entries"), true);
    helpers.progress(4096, -1, QString(), QString(), true);
    helpers.progress(8192, -1, QString(), QString(), true);
    helpers.progress(100, -1, QString(), QString(), true);
    // One that another progress cut short: that one's reports are its own.
    helpers.progress(0, 10, QStringLiteral("$Reading trace"), QStringLiteral("entries"), true);
    helpers.progress(0, 100, QStringLiteral("Downloading"), QStringLiteral("bytes"), true);
    helpers.progress(50, -1, QString(), QString(), true);
    EXPECT_EQ(shown.size(), 4);
    shown.removeLast();
    EXPECT_EQ(shown, (QStringList{QStringLiteral("0/8192 $Reading trace entries"), QStringLiteral("4096/-1 - -"),
                                  QStringLiteral("8192/-1 - -")}));
}

// A target asks the user for a line: the dialog shows the caption, label and initial text; what
// is typed comes back on Enter, and Escape answers an empty text.
TEST(TargetHelperDialogs, AskTextAnswersTheTypedLineAndNothingWhenCancelled)
{
    targetGuiTestApp();
    QWidget window;
    window.show();
    KestProjectTargetInterfaceHelperFunctions helpers(&window, [] { return nullptr; });
    const auto answer = [&](const std::function<void(QInputDialog *)> &user) {
        QTimer::singleShot(0, [&user] {
            auto *dialog = qobject_cast<QInputDialog *>(QApplication::activeModalWidget());
            ASSERT_NE(dialog, nullptr);
            user(dialog);
        });
        return helpers.askText(QStringLiteral("Target System"), QStringLiteral("Serial number:"),
                               QStringLiteral("0000"));
    };
    QString seen;
    EXPECT_EQ(answer([&seen](QInputDialog *dialog) {
                  auto *field = dialog->findChild<QLineEdit *>();
                  seen = dialog->windowTitle() + QLatin1Char('|') + dialog->labelText() + QLatin1Char('|')
                         + field->text();
                  field->selectAll();
                  QTest::keyClicks(field, QStringLiteral("F4A7"));
                  QTest::keyClick(field, Qt::Key_Return);
              }),
              QStringLiteral("F4A7"));
    EXPECT_EQ(seen, QStringLiteral("Target System|Serial number:|0000"));
    const QString cancelled =
        answer([](QInputDialog *dialog) { QTest::keyClick(dialog->findChild<QLineEdit *>(), Qt::Key_Escape); });
    EXPECT_TRUE(cancelled.isEmpty());
}
