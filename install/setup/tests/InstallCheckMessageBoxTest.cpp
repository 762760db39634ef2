// The installer's message box: buttons in code order with their texts, the default button, the
// result of each way out, and the error box the application shows through it.

#include "core/RegistryStore.h"
#include "install/InstallApplication.h"
#include "install/InstallPrompts.h"
#include "install/setup/InstallCheckMessageBox.h"
#include "install/setup/InstallWidgetPrompter.h"
#include "install/setup/SetupMain.h"
#include "install/setup/tests/SetupTestSupport.h"
#include "testing/QtPrinters.h"

#include <QLabel>
#include <QPushButton>
#include <QTemporaryDir>
#include <QTest>

#include <gtest/gtest.h>

#include <algorithm>

namespace {

// The visible buttons, left to right.
QList<QPushButton *> buttonsInOrder(QWidget *box)
{
    QList<QPushButton *> buttons = box->findChildren<QPushButton *>();
    std::sort(buttons.begin(), buttons.end(),
              [](QPushButton *a, QPushButton *b) { return a->mapToGlobal(QPoint()).x() < b->mapToGlobal(QPoint()).x(); });
    return buttons;
}

QStringList texts(const QList<QPushButton *> &buttons)
{
    QStringList list;
    for (QPushButton *button : buttons)
        list.append(button->text());
    return list;
}

// askUser as the installer's objects call it, through the prompter of the running setup.
int askUserThroughBox(int buttons)
{
    InstallWidgetPrompter prompter;
    setInstallPrompter(&prompter);
    const int answer = askUser(QStringLiteral("Question"), QStringLiteral("Text"), buttons, 0);
    setInstallPrompter(nullptr);
    return answer;
}

} // namespace

TEST(InstallCheckMessageBox, AllNineButtonsStandInCodeOrder)
{
    setupTestApp();
    InstallCheckMessageBox box(QStringLiteral("Heading"), QStringLiteral("Text"), 0x1FF, 0);
    box.show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&box));
    EXPECT_EQ(texts(buttonsInOrder(&box)),
              (QStringList{"&Yes", "Yes to &All", "&OK", "&Retry", "&No", "No to A&ll", "&Ignore", "I&gnore All",
                           "&Cancel"}));
    EXPECT_EQ(box.objectName(), QStringLiteral("install-check-message-box"));
    EXPECT_EQ(box.windowTitle(), QStringLiteral("Tarvex for MSP430 3.1 Setup"));
    EXPECT_GE(box.width(), 600);
    EXPECT_TRUE(box.isModal());
    for (QPushButton *button : box.findChildren<QPushButton *>())
        EXPECT_FALSE(button->isDefault()) << button->text().toStdString();
}

TEST(InstallCheckMessageBox, YesAndNoWithNoAsTheDefault)
{
    setupTestApp();
    InstallCheckMessageBox box(QStringLiteral("Remove $(Product)?"), QStringLiteral("<b>All</b> of it"), 0x11, 0x10);
    box.show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&box));
    box.activateWindow();
    const QList<QPushButton *> buttons = buttonsInOrder(&box);
    ASSERT_EQ(texts(buttons), (QStringList{"&Yes", "&No"}));
    EXPECT_FALSE(buttons.at(0)->isDefault());
    EXPECT_TRUE(buttons.at(1)->isDefault());
    EXPECT_EQ(box.focusWidget(), buttons.at(1));
    EXPECT_EQ(box.findChild<QLabel *>(QStringLiteral("heading"))->text(), QStringLiteral("Remove Tarvex for MSP430?"));
    EXPECT_TRUE(box.findChild<QLabel *>(QStringLiteral("heading"))->font().bold());
    EXPECT_EQ(box.findChild<QLabel *>(QStringLiteral("text"))->textFormat(), Qt::RichText);
    // Return presses the default.
    QTest::keyClick(&box, Qt::Key_Return);
    EXPECT_EQ(box.result(), InstallButton::No);
}

TEST(InstallCheckMessageBox, EachWayOutGivesItsCode)
{
    setupTestApp();
    const struct {
        int buttons;
        int press; // 0: Escape
        int result;
    } cases[] = {
        {0x148, 0x8, 0x8},    // Retry, Ignore, Cancel: Retry
        {0x148, 0x100, 0x100},
        {0x133, 0x20, 0x20},  // No to All
        {0x4, 0, 0},          // Escape on an OK box
        {0, 0, 0},            // no buttons at all: only Escape ends it
    };
    for (const auto &c : cases) {
        whenModal([&](QWidget *modal) {
            auto *box = qobject_cast<InstallCheckMessageBox *>(modal);
            ASSERT_TRUE(box);
            if (c.press == 0)
                QTest::keyClick(box, Qt::Key_Escape);
            else
                QTest::mouseClick(box->button(c.press), Qt::LeftButton);
        });
        EXPECT_EQ(askUserThroughBox(c.buttons), c.result) << c.buttons;
    }
}

TEST(InstallCheckMessageBox, TheErrorBoxSaysHowTheInstallationEnds)
{
    setupTestApp();
    QTemporaryDir dir;
    RegistryStore registry(dir.filePath(QStringLiteral("registry.xml")));
    InstallWidgetPrompter prompter;
    struct Application : InstallApplication {
        using InstallApplication::InstallApplication;
        int cancelState() const override { return 0; }
    } application(InstallMacros::instance(), prompter, registry);
    QString shown;
    QStringList buttons;
    whenModal([&](QWidget *modal) {
        shown = modal->findChild<QLabel *>(QStringLiteral("text"))->text();
        buttons = texts(buttonsInOrder(modal));
        QTest::keyClick(modal, Qt::Key_Return);
    });
    EXPECT_EQ(application.initialise({QStringLiteral("setup"), QStringLiteral("-frobnicate")}, false), 1);
    EXPECT_EQ(shown, QStringLiteral("Unknown command line option: '-frobnicate'.<p>Click OK to terminate installation"));
    EXPECT_EQ(buttons, QStringList{QStringLiteral("&OK")});
}

TEST(SetupMain, TheInstanceIdNamesTheIdeAndItsVersion)
{
    EXPECT_EQ(setupInstanceId(), QStringLiteral("Drevik Limited Kestrum for MSP430 3.1 Setup"));
}
