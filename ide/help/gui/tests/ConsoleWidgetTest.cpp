// The console driven with keys as a user types: input line, history, paste, overwrite,
// completion with a fake source, clear.
#include "ide/help/gui/ConsoleWidget.h"

#include "kit/KestListBox.h"
#include "properties/PropertyClass.h"
#include "properties/PropertyValue.h"

#include <QSignalSpy>
#include <QTest>

#include "ide/help/gui/tests/HelpGuiTestApp.h"

#include <gtest/gtest.h>

namespace {

class Words : public ConsoleCompletionSource {
public:
    explicit Words(QStringList words) : m_words(std::move(words)) {}
    QStringList candidates(const QString &word) override
    {
        QStringList found;
        for (const QString &w : m_words)
            if (w.startsWith(word))
                found << w;
        return found;
    }

private:
    QStringList m_words;
};

QString lastLine(const ConsoleWidget &console)
{
    return console.lineText(console.lineCount() - 1);
}

TEST(ConsoleWidget, StartsItsInputOnAFreshLineAndEditsAtTheCursor)
{
    helpGuiTestApp();
    ConsoleWidget console;
    console.appendText(QStringLiteral("earlier"));
    console.startInput(QStringLiteral(">"));
    EXPECT_EQ(console.lineCount(), 2);
    EXPECT_EQ(lastLine(console), QStringLiteral(">"));
    QTest::keyClicks(&console, QStringLiteral("abc"));
    QTest::keyClick(&console, Qt::Key_Left);
    QTest::keyClick(&console, Qt::Key_Left);
    QTest::keyClick(&console, Qt::Key_X);
    EXPECT_EQ(console.input(), QStringLiteral("axbc"));
    EXPECT_EQ(console.inputCursor(), 2);
    EXPECT_EQ(lastLine(console), QStringLiteral(">axbc"));
    console.lineStart();
    QTest::keyClick(&console, Qt::Key_Backspace);
    EXPECT_EQ(console.input(), QStringLiteral("axbc"));
}

TEST(ConsoleWidget, KeepsItsHistoryInTheSetting)
{
    helpGuiTestApp();
    PropertyClass historyClass(QStringLiteral("Environment/Test/Console History"), PropertyClass::StringList,
                               QStringLiteral("(Internal)"), QStringLiteral("(Internal)"), QStringLiteral("(Internal)"),
                               QStringLiteral("(Internal)"), QString(), 0);
    SimplePropertyValue setting(&historyClass, QString());
    ConsoleWidget console(nullptr, &setting);
    QSignalSpy ready(&console, &ConsoleWidget::inputReady);
    for (const char *line : {"", "a", "a", "b"}) {
        console.startInput(QStringLiteral(">"));
        QTest::keyClicks(&console, QString::fromLatin1(line));
        QTest::keyClick(&console, Qt::Key_Return);
    }
    ASSERT_EQ(ready.size(), 4);
    EXPECT_EQ(ready.at(0).at(0).toString(), QString());
    EXPECT_EQ(console.history(), (QStringList{"a", "b"}));
    EXPECT_EQ(setting.toStringList(), (QStringList{"a", "b"}));
    console.startInput(QStringLiteral(">"));
    QTest::keyClick(&console, Qt::Key_Up);
    EXPECT_EQ(console.input(), QStringLiteral("b"));
    QTest::keyClick(&console, Qt::Key_Up);
    QTest::keyClick(&console, Qt::Key_Up);
    EXPECT_EQ(console.input(), QStringLiteral("a"));
    QTest::keyClick(&console, Qt::Key_Down);
    EXPECT_EQ(console.input(), QStringLiteral("b"));
    QTest::keyClick(&console, Qt::Key_Down);
    EXPECT_EQ(console.input(), QString());
    ConsoleWidget again(nullptr, &setting);
    again.startInput(QStringLiteral(">"));
    QTest::keyClick(&again, Qt::Key_Up);
    EXPECT_EQ(again.input(), QStringLiteral("b"));
}

TEST(ConsoleWidget, PastedCarriageReturnSubmitsAndLineFeedsAreDropped)
{
    helpGuiTestApp();
    ConsoleWidget console;
    QSignalSpy ready(&console, &ConsoleWidget::inputReady);
    console.startInput(QStringLiteral(">"));
    console.pasteText(QStringLiteral("pr\nint\rrest\x01"));
    ASSERT_EQ(ready.size(), 1);
    EXPECT_EQ(ready.at(0).at(0).toString(), QStringLiteral("print"));
    EXPECT_FALSE(console.isInputActive());
}

TEST(ConsoleWidget, InsertSwitchesToOverwriteWithABlockCursor)
{
    helpGuiTestApp();
    ConsoleWidget console;
    console.startInput(QString());
    QTest::keyClicks(&console, QStringLiteral("abcd"));
    QTest::keyClick(&console, Qt::Key_Insert);
    EXPECT_TRUE(console.isOverwrite());
    EXPECT_EQ(console.cursorStyle(), 1);
    console.lineStart();
    QTest::keyClicks(&console, QStringLiteral("XY"));
    console.lineEnd();
    QTest::keyClicks(&console, QStringLiteral("Z"));
    EXPECT_EQ(console.input(), QStringLiteral("XYcdZ"));
    QTest::keyClick(&console, Qt::Key_Insert);
    EXPECT_EQ(console.cursorStyle(), 3);
}

TEST(ConsoleWidget, TabCompletesThenOffersThePopup)
{
    helpGuiTestApp();
    Words words({"print", "printf"});
    ConsoleWidget console(nullptr, nullptr, &words);
    console.show();
    console.startInput(QStringLiteral(">"));
    QTest::keyClicks(&console, QStringLiteral("x pr"));
    QTest::keyClick(&console, Qt::Key_Tab);
    EXPECT_EQ(console.input(), QStringLiteral("x print"));
    EXPECT_EQ(console.completionPopup(), nullptr);
    QTest::keyClick(&console, Qt::Key_Tab);
    ASSERT_NE(console.completionPopup(), nullptr);
    EXPECT_TRUE(console.completionPopup()->isVisible());
    EXPECT_EQ(console.completionPopup()->count(), 2);
    QTest::keyClick(console.completionPopup(), Qt::Key_Down);
    QTest::keyClick(console.completionPopup(), Qt::Key_Return);
    EXPECT_EQ(console.input(), QStringLiteral("x printf "));
    EXPECT_FALSE(console.completionPopup()->isVisible());

    Words single({"println"});
    ConsoleWidget other(nullptr, nullptr, &single);
    other.startInput(QString());
    QTest::keyClicks(&other, QStringLiteral("pr"));
    QTest::keyClick(&other, Qt::Key_Tab);
    EXPECT_EQ(other.input(), QStringLiteral("println "));
}

TEST(ConsoleWidget, ClearShowsThePromptAgain)
{
    helpGuiTestApp();
    ConsoleWidget console;
    console.startInput(QStringLiteral("$ "));
    QTest::keyClicks(&console, QStringLiteral("ls"));
    QTest::keyClick(&console, Qt::Key_Return);
    console.appendText(QStringLiteral("out"));
    console.clear();
    EXPECT_EQ(console.lineCount(), 1);
    EXPECT_EQ(lastLine(console), QStringLiteral("$ "));
    EXPECT_TRUE(console.isInputActive());
    EXPECT_EQ(console.input(), QString());
}

} // namespace
