// The JTAG exploration from the Targets window over a software chain: the dialog's rows, "Connect"
// only for a supported device while a project is active, and the chosen device's position
// handed to the host as the project's padding.
#include "kit/KestListView.h"
#include "project/model/ProjectElement.h"
#include "properties/EnvironmentSettings.h"
#include "target/gui/ExploreTargetDialog.h"
#include "target/gui/TargetWindow.h"
#include "target/gui/tests/TargetGuiTestApp.h"
#include "target/testsupport/jtag/SoftwareJtagChain.h"

#include <QFile>
#include <QPushButton>
#include <QTemporaryDir>
#include <QTest>
#include <QTimer>
#include <gtest/gtest.h>

namespace {

// Makes the one JTAG target over the chain it is given.
class ChainFactory : public TargetInterfaceFactory {
public:
    explicit ChainFactory(SoftwareJtagChain &chain) : TargetInterfaceFactory(nullptr), m_chain(chain)
    {
        m_entries.push_back({QStringLiteral("SoftwareJtagTarget"), QStringLiteral("jtag"), QStringLiteral("JTAG Chain")});
    }
    TargetInterface *createTarget(const QString &className) override
    {
        if (className != QLatin1String("SoftwareJtagTarget"))
            return nullptr;
        auto *target = new SoftwareJtagTarget(m_chain, nullptr);
        target->tablePath = tablePath;
        return target;
    }
    QString tablePath;

private:
    SoftwareJtagChain &m_chain;
};

class ExploreTargetTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        targetGuiTestApp();
        ASSERT_TRUE(dir.isValid());
        setRootUserDirectory(dir.path());
        // Device 0 (nearest TDO): a 4-bit ARM7 the table knows; device 1: a 5-bit part it does not.
        chain.addDevice(4, 0x3F0F0F0F);
        chain.addDevice(5, 0x1234567F);
        factory.tablePath = dir.filePath(QStringLiteral("devices.xml"));
        QFile table(factory.tablePath);
        ASSERT_TRUE(table.open(QIODevice::WriteOnly));
        table.write("<devices><device idcode=\"0x3F0F0F0F\" type=\"ARM7\">ARM7TDMI</device></devices>");
        table.close();
        auto made = std::make_unique<DirectTargetHost>();
        host = made.get();
        TargetWindowSetup setup;
        setup.factory = &factory;
        window = std::make_unique<TargetWindow>(QStringLiteral("&Targets"), QPixmap(), QStringLiteral("TargetsWindow"),
                                                nullptr, QStringLiteral("TargetsWindow"), std::move(setup), std::move(made));
        QMetaObject::invokeMethod(window.get(), "newTarget", Q_ARG(int, 0));
        window->show();
    }

    QTemporaryDir dir;
    SoftwareJtagChain chain;
    ChainFactory factory{chain};
    DirectTargetHost *host = nullptr;
    std::unique_ptr<TargetWindow> window;
};

TEST_F(ExploreTargetTest, RowsFollowTheChainAndConnectNeedsASupportedDeviceAndAProject)
{
    auto *target = dynamic_cast<SoftwareJtagTarget *>(window->selectedTarget());
    ASSERT_NE(target, nullptr);
    bool projectOpen = false;
    ExploreTargetDialog dialog(window.get(), target, [&] { return projectOpen; });
    EXPECT_EQ(dialog.deviceCount(), 2);
    EXPECT_EQ(dialog.totalIRLength(), 9);
    KestListView *list = dialog.deviceList();
    ASSERT_EQ(list->topLevelItemCount(), 2);
    const QTreeWidgetItem *first = list->topLevelItem(0);
    EXPECT_EQ(first->text(0), QStringLiteral("#0"));
    EXPECT_EQ(first->text(1), QStringLiteral("0x3F0F0F0F"));
    EXPECT_EQ(first->text(2), QStringLiteral("ARM7TDMI"));
    EXPECT_EQ(first->text(6), QStringLiteral("DR=1/0   IR=5/0"));
    EXPECT_EQ(list->topLevelItem(1)->text(6), QStringLiteral("DR=0/1   IR=0/4"));

    QPushButton *connectButton = dialog.button(KestDialog::Ok);
    ASSERT_NE(connectButton, nullptr);
    EXPECT_EQ(connectButton->text(), QStringLiteral("Connect"));
    const struct {
        int row;
        bool project;
        bool enabled;
    } cases[] = {{0, false, false}, {0, true, true}, {1, true, false}};
    for (const auto &entry : cases) {
        projectOpen = entry.project;
        list->clearSelection();
        list->topLevelItem(entry.row)->setSelected(true);
        EXPECT_EQ(connectButton->isEnabled(), entry.enabled) << entry.row << entry.project;
    }
}

// Accepting with the first device writes its position through the host, and the target is
// disconnected again after the dialog whatever the answer.
TEST_F(ExploreTargetTest, ConnectHandsThePositionToTheHost)
{
    ProjectElement project(QStringLiteral("project"));
    host->project = &project;
    window->updateActions();
    QAction *explore = window->action(QStringLiteral("ExploreSelectedTarget"));
    ASSERT_TRUE(explore->isEnabled());
    QTimer::singleShot(50, [] {
        auto *dialog = qobject_cast<ExploreTargetDialog *>(QApplication::activeModalWidget());
        ASSERT_NE(dialog, nullptr);
        dialog->deviceList()->topLevelItem(0)->setSelected(true);
        QTest::mouseClick(dialog->button(KestDialog::Ok), Qt::LeftButton);
    });
    explore->trigger();
    EXPECT_EQ(host->padding, (std::vector<int>{5, 0, 1, 0}));
    EXPECT_TRUE(window->selectedTarget()->isConnected());
    EXPECT_TRUE(host->errors.isEmpty()) << host->errors.join(QLatin1Char('\n')).toStdString();
}

} // namespace
