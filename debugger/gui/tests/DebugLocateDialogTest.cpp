// The debug locate dialog: the registers of the innermost frame in hexadecimal, a value typed
// in the value column in hexadecimal or decimal handed to the debugger on OK, nothing on
// Cancel, and an empty list for a debugger without registers.
#include "debugger/gui/DebugLocateDialog.h"

#include "core/ExpressionValue.h"
#include "debugger/DebuggerTypes.h"
#include "ide/shell/DockHost.h"
#include "kit/KestListView.h"
#include "kit/tests/KitTestApp.h"
#include "testing/FakeDebugger.h"

#include <QApplication>
#include <QHeaderView>
#include <QLineEdit>
#include <QPushButton>
#include <QTest>
#include <QTimer>
#include <QTreeWidgetItem>

#include <gtest/gtest.h>

#include <memory>

namespace {

class RegisterDebugger : public FakeDebugger {
public:
    QMap<QString, unsigned> values{{"@PC", 0x4400}, {"@SP", 0x0A00}, {"@SR", 0x0003}};
    QStringList asked;
    std::vector<std::vector<std::uint64_t>> unwound;

    bool evaluate(const EvaluationContext &context, const QString &text, ExpressionValue &value) override
    {
        asked << text + (context.frame == frame(0) ? QString() : QStringLiteral(" (not the innermost frame)"));
        if (!values.contains(text))
            return false;
        value = ExpressionValue::fromUnsigned(values.value(text), 2);
        return true;
    }
    void callStackFromRegisters(const std::vector<std::uint64_t> &registers) override { unwound.push_back(registers); }
};

class LocateHost : public QWidget, public DockHost {
public:
    SymbolicDebuggerInterface *session = nullptr;
    SymbolicDebuggerInterface *currentDebugger() override { return session; }
};

class DebugLocateDialogTest : public ::testing::Test {
protected:
    DebugLocateDialogTest()
    {
        kitTestApp();
        debugger.frames.push_back(std::make_unique<Frame>());
        debugger.registers = {QStringLiteral("PC"), QStringLiteral("SP"), QStringLiteral("SR")};
        host = std::make_unique<LocateHost>();
        host->session = &debugger;
        host->show();
    }
    // Runs the dialog the main window's command opens, typing into the value column of the rows
    // and then pressing the button.
    bool locateTyping(const QMap<int, QString> &typed, bool pressOk)
    {
        QTimer::singleShot(50, [&] {
            auto *dialog = qobject_cast<DebugLocateDialog *>(QApplication::activeModalWidget());
            if (!dialog)
                return;
            seen.clear();
            for (int i = 0; i < dialog->listView()->topLevelItemCount(); ++i)
                seen << dialog->listView()->topLevelItem(i)->text(0) + QLatin1Char('=') +
                            dialog->listView()->topLevelItem(i)->text(1);
            caption = dialog->windowTitle();
            // Without a window manager only the program activates a window; clicks and keys
            // edit only in the active one.
            QApplication::setActiveWindow(dialog);
            for (auto it = typed.begin(); it != typed.end(); ++it) {
                QTreeWidgetItem *row = dialog->listView()->topLevelItem(it.key());
                // The value cell made current (as a click on it does), then F2.
                dialog->listView()->setCurrentItem(row, 1);
                QTest::keyClick(dialog->listView(), Qt::Key_F2);
                // The open editor (closed ones wait for their deletion, hidden).
                QLineEdit *editor = nullptr;
                for (QLineEdit *candidate : dialog->listView()->viewport()->findChildren<QLineEdit *>())
                    if (candidate->isVisible())
                        editor = candidate;
                if (!editor) {
                    ADD_FAILURE() << "no editor on row " << it.key();
                    dialog->reject();
                    return;
                }
                editor->selectAll();
                QTest::keyClicks(editor, it.value());
                QTest::keyClick(editor, Qt::Key_Return);
            }
            QTest::mouseClick(pressOk ? dialog->okButton() : dialog->cancelButton(), Qt::LeftButton);
        });
        return dialogs.locate(host.get());
    }

    RegisterDebugger debugger;
    std::unique_ptr<LocateHost> host;
    DebugDialogs dialogs;
    QStringList seen;
    QString caption;
};

TEST_F(DebugLocateDialogTest, TheRegistersOfTheInnermostFrameAreListedInHexadecimal)
{
    EXPECT_TRUE(locateTyping({}, true));
    EXPECT_EQ(caption, QStringLiteral("Debug Locate"));
    EXPECT_EQ(seen, (QStringList{"PC=0x4400", "SP=0x0a00", "SR=0x0003"}));
    EXPECT_EQ(debugger.asked, (QStringList{"@PC", "@SP", "@SR"}));
    ASSERT_EQ(debugger.unwound.size(), 1u);
    EXPECT_EQ(debugger.unwound[0], (std::vector<std::uint64_t>{0x4400, 0x0A00, 0x0003}));
}

TEST_F(DebugLocateDialogTest, TypedValuesInHexadecimalOrDecimalReachTheDebuggerOnOkAndNothingOnCancel)
{
    EXPECT_TRUE(locateTyping({{0, QStringLiteral("0x4410")}, {1, QStringLiteral("17424")}, {2, QStringLiteral("junk")}},
                             true));
    ASSERT_EQ(debugger.unwound.size(), 1u);
    EXPECT_EQ(debugger.unwound[0], (std::vector<std::uint64_t>{0x4410, 17424, 0}));
    EXPECT_FALSE(locateTyping({{0, QStringLiteral("0x1234")}}, false));
    EXPECT_EQ(debugger.unwound.size(), 1u) << "Cancel touches nothing";
}

TEST_F(DebugLocateDialogTest, ADebuggerWithoutRegistersGetsAnEmptyArray)
{
    debugger.registers.clear();
    EXPECT_TRUE(locateTyping({}, true));
    EXPECT_TRUE(seen.isEmpty());
    ASSERT_EQ(debugger.unwound.size(), 1u);
    EXPECT_TRUE(debugger.unwound[0].empty());
}

} // namespace
