// The calculator pad as a user works it: lines typed into its console, the stack display in
// each mode, errors printed under the line, the display hidden and shown by its words.
#include "ide/windows/CalcpadWindow.h"

#include "ide/help/gui/ConsoleWidget.h"
#include "ide/windows/tests/ToolWindowsTestApp.h"
#include "properties/PropertyClass.h"
#include "properties/PropertyValue.h"

#include <QPushButton>
#include <QTest>

#include <gtest/gtest.h>

namespace {

struct CalcpadFixture : ::testing::Test {
    QApplication &app = toolWindowsTestApp();
    PropertyClass historyClass{QStringLiteral("Environment/Calcpad/Console History"), PropertyClass::StringList,
                               QStringLiteral("(Internal)"), QStringLiteral("(Internal)"), QStringLiteral("(Internal)"),
                               QStringLiteral("(Internal)")};
    SimplePropertyValue history{&historyClass, QString()};
    CalcpadWindow window{QStringLiteral("Calcpad"), QPixmap(), QStringLiteral("CalcpadWindow"), nullptr,
                         QStringLiteral("CalcpadWindow"), &history};

    void SetUp() override
    {
        window.resize(300, 400);
        window.show();
    }
    void type(const QString &line)
    {
        QTest::keyClicks(window.console(), line);
        QTest::keyClick(window.console(), Qt::Key_Return);
    }
    QString consoleText() const
    {
        QStringList lines;
        for (int line = 0; line < window.console()->lineCount(); ++line)
            lines << window.console()->lineText(line);
        return lines.join(QLatin1Char('\n'));
    }
};

TEST_F(CalcpadFixture, ATypedLineComputesAndTheDisplayShowsTheStack)
{
    EXPECT_EQ(window.display()->height(), 100);
    EXPECT_EQ(window.focusProxy(), window.console());
    EXPECT_EQ(window.console()->prompt(), QStringLiteral("> "));
    type(QStringLiteral("1 2 +"));
    EXPECT_EQ(window.state().stack, QList<quint64>{3});
    EXPECT_EQ(window.display()->lines(), QStringList{"3"});
    EXPECT_EQ(window.console()->prompt(), QStringLiteral("> "));
    EXPECT_TRUE(window.console()->isInputActive());
    EXPECT_EQ(history.toStringList(), QStringList{"1 2 +"});
    type(QStringLiteral("drop #255 dup"));
    EXPECT_EQ(window.display()->lines(), (QStringList{"ff", "ff"}));
    type(QStringLiteral(":bin"));
    EXPECT_EQ(window.display()->lines(), (QStringList{"11111111", "11111111"}));
    type(QStringLiteral(":dec"));
    EXPECT_EQ(window.display()->lines(), (QStringList{"255", "255"}));
    EXPECT_EQ(window.state().stack, (QList<quint64>{255, 255}));
}

TEST_F(CalcpadFixture, AFailedLineIsPrintedAndTakenBack)
{
    type(QStringLiteral(":dec 7"));
    type(QStringLiteral("5 0 /"));
    EXPECT_TRUE(consoleText().contains(QStringLiteral("> 5 0 /\nDivision by zero\n> ")))
        << consoleText().toStdString();
    EXPECT_EQ(window.state().stack, QList<quint64>{7});
    EXPECT_EQ(window.display()->lines(), QStringList{"7"});
    type(QStringLiteral("cls"));
    EXPECT_EQ(consoleText(), QStringLiteral("> "));
}

TEST_F(CalcpadFixture, ADeepStackShowsItsTopItemsWithTheDeepestShownOnTop)
{
    for (int i = 1; i <= 20; ++i)
        type(QString::number(i, 16));
    const QStringList lines = window.display()->lines();
    ASSERT_FALSE(lines.isEmpty());
    ASSERT_LT(lines.size(), 20);
    EXPECT_EQ(lines.last(), QStringLiteral("14"));
    EXPECT_EQ(lines.first(), QString::number(21 - lines.size(), 16));
}

TEST_F(CalcpadFixture, DisplayWordsAndButtons)
{
    type(QStringLiteral(":nodisp"));
    EXPECT_FALSE(window.display()->isVisible());
    type(QStringLiteral(":disp"));
    EXPECT_TRUE(window.display()->isVisible());
    // A button's word is not rolled back: what it popped before failing stays popped.
    QPushButton plus(QStringLiteral("+"));
    QObject::connect(&plus, &QPushButton::clicked, &window, &CalcpadWindow::buttonClicked);
    type(QStringLiteral(":flt :16 1 2"));
    plus.click();
    EXPECT_TRUE(window.state().stack.isEmpty());
    EXPECT_TRUE(consoleText().endsWith(QStringLiteral("Bad mode\n"))) << consoleText().toStdString();
}

TEST(CalcpadDisplay, LabelsTheModes)
{
    EXPECT_EQ(CalcpadDisplay::modeLabel(1), QStringLiteral("FLT"));
    EXPECT_EQ(CalcpadDisplay::modeLabel(16), QStringLiteral("HEX"));
    EXPECT_EQ(CalcpadDisplay::modeLabel(2), QStringLiteral("BIN"));
    EXPECT_EQ(CalcpadDisplay::modeLabel(10), QStringLiteral("DEC"));
}

} // namespace
