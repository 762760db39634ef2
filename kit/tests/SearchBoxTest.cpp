// The search box's button modes, its Escape rules and the keys it passes to a target list.
#include "KitTestApp.h"

#include "kit/KestLineEdit.h"
#include "kit/SearchBox.h"

#include <QListWidget>
#include <QSignalSpy>
#include <QTest>
#include <QToolButton>

#include <gtest/gtest.h>

namespace {

TEST(SearchBoxModes, ButtonShowsAndSignalsByMode)
{
    kitTestApp();
    const struct {
        int mode;
        bool shownEmpty, shownWithText;
        int closes, cancels;
        bool clears;
    } cases[] = {
        {SearchBox::NoButton, false, false, 0, 0, false},
        {SearchBox::CloseButton, true, true, 1, 0, false},
        {SearchBox::ClearButton, false, true, 0, 0, true},
        {SearchBox::CancelButton, true, true, 0, 1, false},
    };
    for (const auto &c : cases) {
        SearchBox box(nullptr, QString(), c.mode);
        box.show();
        QSignalSpy closed(&box, &SearchBox::closeClicked), cancelled(&box, &SearchBox::cancelClicked);
        EXPECT_EQ(box.clearButton()->isVisible(), c.shownEmpty) << c.mode;
        QTest::keyClicks(box.lineEdit(), "ab");
        EXPECT_EQ(box.clearButton()->isVisible(), c.shownWithText) << c.mode;
        if (c.shownWithText)
            QTest::mouseClick(box.clearButton(), Qt::LeftButton);
        EXPECT_EQ(closed.size(), c.closes) << c.mode;
        EXPECT_EQ(cancelled.size(), c.cancels) << c.mode;
        EXPECT_EQ(box.lineEdit()->text().isEmpty(), c.clears) << c.mode;
    }
}

TEST(SearchBoxModes, EscapeRules)
{
    kitTestApp();
    const struct {
        int escapeMode;
        const char *text;
        const char *after;
        int closes;
    } cases[] = {
        {SearchBox::EscapeClears, "abc", "", 0},
        {SearchBox::EscapeCloses, "abc", "abc", 1},
        {SearchBox::EscapeClearsThenCloses, "abc", "", 0},
        {SearchBox::EscapeClearsThenCloses, "   ", "   ", 1},
        {SearchBox::EscapeIgnored, "abc", "abc", 0},
    };
    for (const auto &c : cases) {
        SearchBox box(nullptr, QString(), SearchBox::ClearButton);
        box.setMode(c.escapeMode);
        box.lineEdit()->setText(QString::fromLatin1(c.text));
        QSignalSpy closed(&box, &SearchBox::closeClicked);
        QTest::keyClick(box.lineEdit(), Qt::Key_Escape);
        EXPECT_EQ(box.lineEdit()->text(), QString::fromLatin1(c.after)) << c.escapeMode << c.text;
        EXPECT_EQ(closed.size(), c.closes) << c.escapeMode << c.text;
    }
}

TEST(SearchBoxModes, NavigationKeysGoToTheTargetList)
{
    kitTestApp();
    QWidget window;
    SearchBox box(&window, QString(), SearchBox::ClearButton);
    QListWidget list(&window);
    for (int i = 0; i < 50; ++i)
        list.addItem(QStringLiteral("row %1").arg(i));
    list.setCurrentRow(0);
    list.setGeometry(0, 30, 200, 100);
    box.setTargetList(&list, false);
    window.show();
    box.lineEdit()->setFocus();
    QTest::keyClicks(box.lineEdit(), "ro");
    QTest::keyClick(box.lineEdit(), Qt::Key_Down);
    EXPECT_EQ(list.currentRow(), 1);
    EXPECT_EQ(box.lineEdit()->text(), "ro");
    QSignalSpy activated(&list, &QListWidget::itemActivated);
    QTest::keyClick(box.lineEdit(), Qt::Key_Return);
    EXPECT_EQ(activated.size(), 0);
    QTest::keyClick(box.lineEdit(), Qt::Key_PageDown);
    EXPECT_GT(list.currentRow(), 2);
    QTest::keyClick(box.lineEdit(), Qt::Key_Home, Qt::ControlModifier);
    EXPECT_EQ(list.currentRow(), 0);
    QTest::keyClick(box.lineEdit(), Qt::Key_End);
    EXPECT_EQ(box.lineEdit()->cursorPosition(), 2);
    box.setTargetList(&list, true);
    QTest::keyClick(box.lineEdit(), Qt::Key_Return);
    EXPECT_EQ(list.currentRow(), 0);
}

} // namespace
