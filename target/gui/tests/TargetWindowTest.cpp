// The Targets window on real widgets, offscreen: the list and its storage across a restart, the
// default set merged once, the context menu driven by keys, copy and paste, the connection
// chooser, decorations and the presence scan, the enabling table, the save failure box and the
// memory commands on a connected target.
#include "core/HException.h"
#include "debugger/gui/VerifyDiffDialog.h"
#include "ide/windows/SimpleTextDiffWidget.h"
#include "objfile/CodeBuffer.h"
#include "kit/KestLabel.h"
#include "kit/KestLineEdit.h"
#include "kit/KestListBox.h"
#include "kit/KestListView.h"
#include "kit/KestMessageBox.h"
#include "kit/KestPopupMenu.h"
#include "properties/EnvironmentPropertyValue.h"
#include "properties/PropertyClass.h"
#include "properties/PropertyValueList.h"
#include "target/TargetJTAGInterface.h"
#include "target/KestrumEnvironmentSettings.h"
#include "target/gui/ConnectionSelector.h"
#include "target/gui/ProgramTargetDialog.h"
#include "target/gui/RangeDialog.h"
#include "target/gui/UploadTargetDialog.h"
#include "target/gui/TargetInterfaceListViewItem.h"
#include "target/gui/TargetWindow.h"
#include "target/gui/tests/TargetGuiTestApp.h"
#include "target/testsupport/RecordingHelperFunctions.h"
#include "objfile/LoadFile.h"
#include "target/simulator/monitor/MSP430Monitor.h"

#include <QApplication>
#include <QComboBox>
#include <QDir>
#include <QDialogButtonBox>
#include <QDomDocument>
#include <QElapsedTimer>
#include <QFileDialog>
#include <QFile>
#include <QFileSystemModel>
#include <QLineEdit>
#include <QMenu>
#include <QPointer>
#include <QProcess>
#include <QPushButton>
#include <QTemporaryDir>
#include <QTest>
#include <QTimer>
#include <gtest/gtest.h>

#include <functional>

#include <unistd.h>

namespace {

// Three classes: a fake with two connection choices, a watched fake with the range and blank
// operations, and the factory's own simulator target.
class ThreeClassFactory : public TargetInterfaceFactory {
public:
    ThreeClassFactory() : TargetInterfaceFactory(nullptr)
    {
        m_entries.push_back({QStringLiteral("FakeTarget"), QStringLiteral("fake"), QStringLiteral("Fake Target")});
        m_entries.push_back({QStringLiteral("WatchedTarget"), QStringLiteral("watched"), QStringLiteral("Watched Target")});
        m_entries.push_back({QStringLiteral("MSP430Monitor"), QStringLiteral("sim"), QStringLiteral("MSP430 Core Simulator")});
    }
    TargetInterface *createTarget(const QString &className) override
    {
        if (className == QLatin1String("FakeTarget")) {
            auto *target = new FakeTarget(nullptr);
            target->choices = {QStringLiteral("first"), QStringLiteral("second")};
            return target;
        }
        if (className == QLatin1String("WatchedTarget"))
            return new WatchedTarget(capabilities, presenceLog);
        if (className == QLatin1String("MSP430Monitor"))
            return new MSP430Monitor(nullptr);
        return nullptr;
    }
    unsigned capabilities = 0x2BF;
    std::vector<std::string> *presenceLog = nullptr;
};

// Runs `answer` on the next modal box or popup that opens, from its own event loop.
void whenShown(std::function<void(QWidget *)> answer, int triesLeft = 200)
{
    QTimer::singleShot(10, [answer = std::move(answer), triesLeft] {
        QWidget *shown = QApplication::activePopupWidget();
        if (!shown)
            shown = QApplication::activeModalWidget();
        if (shown)
            answer(shown);
        else if (triesLeft > 0)
            whenShown(answer, triesLeft - 1);
    });
}

QStringList menuTexts(QWidget *menu)
{
    QStringList texts;
    for (QAction *action : menu->actions())
        if (!action->isSeparator())
            texts << action->text();
    return texts;
}

class TargetWindowTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        targetGuiTestApp();
        ASSERT_TRUE(home.isValid());
        setRootUserDirectory(home.path());
        settings = std::make_unique<KestrumEnvironmentSettings>();
        settings->setSaveEnabled(false);
        settings->defineSettings();
        installation = home.filePath(QStringLiteral("installation"));
        QDir().mkpath(installation + QStringLiteral("/targets"));
        writeDefaults("<FakeTarget name=\"Board A\"/><WatchedTarget/>");
        open();
    }
    void TearDown() override { window.reset(); }

    void writeDefaults(const QByteArray &elements)
    {
        QFile file(installation + QStringLiteral("/targets/targets.xml"));
        ASSERT_TRUE(file.open(QIODevice::WriteOnly));
        file.write("<!DOCTYPE Kestrum_Target_Definition_File>\n<objects>" + elements + "</objects>\n");
    }
    // A new window over the same settings, as after a restart.
    void open(bool load = true)
    {
        window.reset();
        auto made = std::make_unique<DirectTargetHost>();
        host = made.get();
        TargetWindowSetup setup;
        setup.factory = &factory;
        setup.settings = settings.get();
        setup.installationDirectory = installation;
        setup.storeList = storeList;
        setup.loadFiles = &loadFiles;
        setup.showProperties = showProperties;
        window = std::make_unique<TargetWindow>(QStringLiteral("&Targets"), QPixmap(), QStringLiteral("TargetsWindow"),
                                                nullptr, QStringLiteral("TargetsWindow"), std::move(setup), std::move(made));
        window->resize(320, 400);
        window->show();
        if (load)
            window->load();
    }
    QString stored() const { return settings->readValue(settings->targets()); }
    TargetInterfaceListViewItem *item(int index) const
    {
        return dynamic_cast<TargetInterfaceListViewItem *>(window->listView()->topLevelItem(index));
    }
    void select(int index)
    {
        window->listView()->setCurrentItem(window->listView()->topLevelItem(index));
        window->listView()->topLevelItem(index)->setSelected(true);
    }
    // Opens the context menu over the row (or empty space for -1) and hands it to `inside`.
    void contextMenu(int row, std::function<void(QWidget *)> inside)
    {
        whenShown(std::move(inside));
        QTreeWidgetItem *at = row >= 0 ? window->listView()->topLevelItem(row) : nullptr;
        const QPoint point = window->listView()->viewport()->mapToGlobal(QPoint(5, 390));
        QMetaObject::invokeMethod(window.get(), "contextMenuRequested", Q_ARG(QTreeWidgetItem *, at),
                                  Q_ARG(QPoint, point), Q_ARG(int, 0));
    }

    QTemporaryDir home;
    std::unique_ptr<KestrumEnvironmentSettings> settings;
    QString installation;
    ThreeClassFactory factory;
    LoadFileFactory loadFiles;
    std::function<void(const QString &)> storeList;
    std::function<void(const QString &, const QString &, PropertyValueList *, PropertyOperations *)> showProperties;
    DirectTargetHost *host = nullptr;
    std::unique_ptr<TargetWindow> window;
};

// The defaults are merged once, remembered by name (or tag); a deleted default stays deleted
// across a restart, and restoring the defaults brings the set back.
TEST_F(TargetWindowTest, DefaultsAreMergedOnceAndRestoredOnRequest)
{
    EXPECT_EQ(window->listing(), QStringLiteral("Board A\nFake Target"));
    EXPECT_EQ(settings->readValue(settings->initialisedTargets()), QStringLiteral("Board A;WatchedTarget"));
    select(0);
    whenShown([](QWidget *box) { QTest::keyClick(box, Qt::Key_Return); });
    QMetaObject::invokeMethod(window.get(), "del");
    EXPECT_EQ(window->listing(), QStringLiteral("Fake Target"));
    open();
    EXPECT_EQ(window->listing(), QStringLiteral("Fake Target"));

    whenShown([](QWidget *box) { QTest::keyClick(box, Qt::Key_Return); });
    QMetaObject::invokeMethod(window.get(), "restoreDefaultTargets");
    EXPECT_EQ(window->listing(), QStringLiteral("Board A\nFake Target"));
}

TEST_F(TargetWindowTest, UnreadableListsAndDefaultsSayWhy)
{
    const struct {
        const char *name;
        const char *stored;
        bool removeDefaults;
        const char *message;
    } cases[] = {
        {"malformed list", "<objects><FakeTarget>", false, " line: 1 column: "},
        {"missing defaults", "", true, "Cannot open "},
    };
    for (const auto &entry : cases) {
        SCOPED_TRACE(entry.name);
        settings->storeValue(settings->targets(), QString::fromLatin1(entry.stored));
        settings->storeValue(settings->initialisedTargets(), QString());
        if (entry.removeDefaults)
            QFile::remove(installation + QStringLiteral("/targets/targets.xml"));
        open(false);
        try {
            window->load();
            ADD_FAILURE() << "load read it";
        } catch (const HException &error) {
            EXPECT_TRUE(QString::fromStdString(error.message()).contains(QLatin1String(entry.message)))
                << error.message();
        }
        EXPECT_EQ(window->listView()->topLevelItemCount(), 0);
    }
}

// A target made from the context menu with keys, renamed in place, made a favourite and given
// another connection is all back after a restart, the favourite first.
TEST_F(TargetWindowTest, ANewTargetIsKeptWithItsNameFavouriteAndConnection)
{
    contextMenu(-1, [](QWidget *menu) {
        EXPECT_EQ(menuTexts(menu), QStringList({QStringLiteral("&New Target Interface"), QStringLiteral("&Paste"),
                                                QStringLiteral("&Admin")}));
        // Into the submenu, down to the third class, take it.
        QTest::keyClick(menu, Qt::Key_Down);
        QTest::keyClick(menu, Qt::Key_Right);
        whenShown([](QWidget *classes) {
            QTest::keyClick(classes, Qt::Key_Down);
            QTest::keyClick(classes, Qt::Key_Down);
            QTest::keyClick(classes, Qt::Key_Return);
        });
    });
    ASSERT_EQ(window->listView()->topLevelItemCount(), 3);
    TargetInterfaceListViewItem *made = window->selectedItem();
    ASSERT_NE(made, nullptr);
    EXPECT_EQ(made->className(), QStringLiteral("MSP430Monitor"));

    QMetaObject::invokeMethod(window.get(), "rename");
    auto *editor = window->listView()->viewport()->findChild<QLineEdit *>();
    ASSERT_NE(editor, nullptr);
    QTest::keyClick(editor, Qt::Key_A, Qt::ControlModifier);
    QTest::keyClicks(editor, QStringLiteral("Bench Simulator"));
    QTest::keyClick(editor, Qt::Key_Return);
    QApplication::processEvents();
    EXPECT_TRUE(stored().contains(QStringLiteral("name=\"Bench Simulator\""))) << stored().toStdString();
    // A name cleared in place keeps the old one.
    made->setText(0, QString());
    EXPECT_EQ(made->text(0), QStringLiteral("Bench Simulator"));

    QMetaObject::invokeMethod(window.get(), "toggleFavorite");
    select(1);
    const int fake = item(1)->className() == QLatin1String("FakeTarget") ? 1 : 2;
    select(fake);
    contextMenu(fake, [](QWidget *menu) {
        QTest::keyClick(menu, Qt::Key_Down);
        QTest::keyClick(menu, Qt::Key_Right);
        whenShown([](QWidget *choices) {
            QTest::keyClick(choices, Qt::Key_Down);
            QTest::keyClick(choices, Qt::Key_Return);
        });
    });

    open();
    EXPECT_EQ(window->listing(), QStringLiteral("Bench Simulator|favorite\nBoard A\nFake Target"));
    EXPECT_EQ(item(1)->target()->connection(), QStringLiteral("second"));
    EXPECT_TRUE(stored().startsWith(QStringLiteral("<?xml version=\"1.0\" encoding=\"UTF-8\"?>"))) << stored().toStdString();
}

// The selected target goes to the Properties window, whose edits save the list; a selection
// without a target, and the window's end, take it away again.
TEST_F(TargetWindowTest, TheSelectedTargetsPropertiesGoToThePropertiesWindow)
{
    struct Shown {
        QString name, title;
        std::unique_ptr<PropertyValueList> values;
        PropertyOperations *operations = nullptr;
        int drops = 0;
    };
    auto shown = std::make_shared<Shown>();
    showProperties = [shown](const QString &name, const QString &title, PropertyValueList *values,
                             PropertyOperations *operations) {
        shown->name = name;
        if (!values) {
            ++shown->drops;
            shown->values.reset();
            return;
        }
        shown->title = title;
        shown->values.reset(values);
        shown->operations = operations;
    };
    int saves = 0;
    storeList = [&saves](const QString &) { ++saves; };
    open();
    // A target with values to show (a connection to choose).
    int row = 0;
    for (; row < window->listView()->topLevelItemCount(); ++row) {
        select(row);
        if (shown->values && !shown->values->isEmpty())
            break;
    }
    ASSERT_NE(shown->values, nullptr);
    EXPECT_EQ(shown->name, QStringLiteral("target-properties"));
    EXPECT_EQ(shown->title, QStringLiteral("Target Properties"));
    EXPECT_TRUE(shown->values->deleteWhenDone());
    // The fake target's values are the target's own: what the window shows is what it saves.
    ASSERT_FALSE(shown->values->isEmpty());
    {
        // Gone before the target: a list looks at each of its values when it goes.
        PropertyValueList own(false);
        window->selectedTarget()->propertyValues(own);
        EXPECT_EQ(QList<PropertyValue *>(*shown->values), QList<PropertyValue *>(own));
    }
    ASSERT_NE(shown->operations, nullptr);
    const int before = saves;
    shown->operations->valueChanged(shown->values->first());
    EXPECT_EQ(saves, before + 1);

    window->listView()->clearSelection();
    EXPECT_EQ(shown->values, nullptr);
    const int drops = shown->drops;
    window.reset();
    EXPECT_EQ(shown->drops, drops + 1);
}

// The device a target was connected to through the chain's exploration is a row under the
// target's; selected, the Properties window shows its nine read-only report values, and the row
// goes when the target is disconnected.
TEST_F(TargetWindowTest, AConnectedDeviceRowShowsItsReportAndGoesWithTheConnection)
{
    auto shown = std::make_shared<std::unique_ptr<PropertyValueList>>();
    showProperties = [shown](const QString &, const QString &, PropertyValueList *values, PropertyOperations *) {
        shown->reset(values);
    };
    open();
    TargetInterface *target = item(0)->target();
    JtagDeviceRecord device;
    device.idcode = 0x3f0f0f0f;
    device.name = QStringLiteral("XC9572XL");
    device.manufacturer = QStringLiteral("Drevik");
    device.irLength = 8;
    device.irCapture = 0x1;
    device.irBefore = 4;
    device.drBefore = 1;
    window->addDeviceItem(target, device, true);
    ASSERT_EQ(item(0)->childCount(), 1);
    QTreeWidgetItem *row = item(0)->child(0);
    EXPECT_EQ(row->text(0), QStringLiteral("XC9572XL (0x3F0F0F0F)"));
    // A second exploration replaces the row.
    window->addDeviceItem(target, device, true);
    ASSERT_EQ(item(0)->childCount(), 1);
    row = item(0)->child(0);

    window->listView()->setCurrentItem(row);
    row->setSelected(true);
    ASSERT_TRUE(*shown);
    QMap<QString, QString> report;
    for (PropertyValue *value : **shown) {
        EXPECT_TRUE(value->propertyClass()->readOnly()) << value->propertyClass()->name().toStdString();
        report.insert(value->propertyClass()->name(), value->value());
    }
    EXPECT_EQ(report.size(), 9);
    EXPECT_EQ(report.value(QStringLiteral("idcode")), QStringLiteral("0x3F0F0F0F"));
    EXPECT_EQ(report.value(QStringLiteral("device_name")), QStringLiteral("XC9572XL"));
    EXPECT_EQ(report.value(QStringLiteral("ir_length")), QStringLiteral("8"));
    EXPECT_EQ(report.value(QStringLiteral("ir_pre")), QStringLiteral("4"));
    // The device row is no target: the target commands stay off.
    EXPECT_EQ(window->selectedTarget(), nullptr);

    host->connectTargetInterface(target, nullptr, QString());
    ASSERT_TRUE(target->isConnected());
    QMetaObject::invokeMethod(window.get(), "disconnectConnectedTargetInterface");
    EXPECT_FALSE(target->isConnected());
    EXPECT_EQ(item(0)->childCount(), 0);
    // What the Properties window shows is no longer the report of a row that is gone.
    if (*shown)
        for (PropertyValue *value : **shown)
            EXPECT_NE(value->propertyClass()->name(), QStringLiteral("idcode"));
    // Nothing under the target: removing is harmless.
    window->removeDeviceItem(target);
    window->removeDeviceItem(nullptr);
}

// The buffer is a snapshot of texts: deleting the copied target leaves the paste intact.
TEST_F(TargetWindowTest, PasteMakesACopyOfTheSnapshot)
{
    item(0)->target()->setConnection(QStringLiteral("second"));
    select(0);
    QMetaObject::invokeMethod(window.get(), "copy");
    whenShown([](QWidget *box) { QTest::keyClick(box, Qt::Key_Return); });
    QMetaObject::invokeMethod(window.get(), "del");
    EXPECT_EQ(window->copiedClassName(), QStringLiteral("FakeTarget"));
    QMetaObject::invokeMethod(window.get(), "paste");
    EXPECT_EQ(window->listing(), QStringLiteral("Copy Of Board A\nFake Target"));
    EXPECT_EQ(item(0)->target()->connection(), QStringLiteral("second"));
    // Pasted onto a class without a Connection property, only what it has is copied.
    select(1);
    QMetaObject::invokeMethod(window.get(), "copy");
    QMetaObject::invokeMethod(window.get(), "paste");
    EXPECT_EQ(window->listView()->topLevelItemCount(), 3);
}

TEST_F(TargetWindowTest, TheChooserFindsTargetsByPartOfTheirNameAndConnectsThem)
{
    item(0)->target()->setName(QStringLiteral("MSP430 USB Adapter"));
    item(1)->target()->setName(QStringLiteral("MSP430 Core Simulator"));
    ConnectionIterator matches(window->listView());
    const QList<MatchData> usb = matches.matches(QStringLiteral("usb"));
    ASSERT_EQ(usb.size(), 1);
    EXPECT_EQ(usb[0].start, 7);
    EXPECT_EQ(usb[0].length, 3);
    const QList<MatchData> sim = matches.matches(QStringLiteral("sim"));
    ASSERT_EQ(sim.size(), 1);
    EXPECT_EQ(sim[0].text, QStringLiteral("MSP430 Core Simulator"));
    EXPECT_EQ(sim[0].start, 12);

    ConnectionSelector selector(window.get(), nullptr);
    selector.show();
    EXPECT_EQ(selector.count(), 2);
    QTest::keyClicks(selector.searchField(), QStringLiteral("sim"));
    ASSERT_EQ(selector.count(), 1);
    QTest::keyClick(selector.searchField(), Qt::Key_Return);
    ASSERT_EQ(host->current, item(1)->target());
    EXPECT_TRUE(item(1)->target()->isConnected());
    EXPECT_EQ(item(1)->decorationText(), QStringLiteral("Connected"));
    EXPECT_EQ(ConnectionIterator(window->listView()).matches(QStringLiteral("sim"))[0].badge, QStringLiteral("Connected"));
    EXPECT_FALSE(item(1)->decorationPixmap(0, 0).isNull());
    EXPECT_TRUE(item(1)->decorationPixmap(1, 0).isNull());
    // Past the end: nothing.
    host->connectTargetInterface(nullptr, nullptr, QString());
    window->connectTargetInterfaceByIndex(2);
    EXPECT_EQ(host->current, nullptr);
}

// One target per tick, the index moved before use; counts show only with the scan setting on.
TEST_F(TargetWindowTest, PresenceIsPolledRoundRobinAndShownOnlyWithTheScanOn)
{
    std::vector<std::string> polled;
    factory.presenceLog = &polled;
    writeDefaults("<WatchedTarget name=\"t0\"/><WatchedTarget name=\"t1\"/><WatchedTarget name=\"t2\"/>");
    settings->storeValue(settings->initialisedTargets(), QString());
    settings->storeValue(settings->targets(), QString());
    settings->storeValue(settings->backgroundTargetScan(), QStringLiteral("Yes"));
    open();
    for (int i = 0; i < 3; ++i)
        static_cast<WatchedTarget *>(item(i)->target())->present = i;
    polled.clear();
    for (int tick = 0; tick < 4; ++tick)
        QMetaObject::invokeMethod(window.get(), "pollPresence");
    EXPECT_EQ(polled, (std::vector<std::string>{"t1", "t2", "t0", "t1"}));
    EXPECT_EQ(item(0)->decorationText(), QString());
    EXPECT_EQ(item(1)->decorationText(), QStringLiteral("Present"));
    EXPECT_EQ(item(2)->decorationText(), QStringLiteral("2 Present"));

    settings->storeValue(settings->backgroundTargetScan(), QStringLiteral("No"));
    window->refresh();
    EXPECT_EQ(item(2)->decorationText(), QString());
}

// The enabling follows the capability bits of the selected, connected target; a host that
// connects nothing leaves the connection commands disabled.
TEST_F(TargetWindowTest, ActionsFollowTheCapabilityBits)
{
    const struct {
        const char *action;
        unsigned bit;
    } rows[] = {{"EraseAllConnected", 11},     {"EraseMemoryRangeConnected", 8}, {"BlankCheckAllConnected", 19},
                {"LockAllConnected", 14},      {"LockMemoryRangeConnected", 13}, {"UnlockAllConnected", 16},
                {"UnlockMemoryRangeConnected", 15}, {"TargetResetSelected", 4}};
    select(1);
    auto *target = static_cast<WatchedTarget *>(item(1)->target());
    EXPECT_TRUE(window->action(QStringLiteral("TargetConnectSelected"))->isEnabled());
    EXPECT_FALSE(window->action(QStringLiteral("EraseAllConnected"))->isEnabled());
    host->connectTargetInterface(target, nullptr, QString());
    for (const auto &row : rows) {
        SCOPED_TRACE(row.action);
        for (bool on : {false, true}) {
            target->setCapability(1u << row.bit, on);
            window->updateActions();
            EXPECT_EQ(window->action(QLatin1String(row.action))->isEnabled(), on);
        }
    }
    EXPECT_FALSE(window->action(QStringLiteral("TargetConnectSelected"))->isEnabled());
    EXPECT_TRUE(window->action(QStringLiteral("TargetDisconnectSelected"))->isEnabled());
    // A debugging main window takes the memory commands away.
    host->debugging = true;
    window->updateActions();
    EXPECT_FALSE(window->action(QStringLiteral("EraseAllConnected"))->isEnabled());
}

TEST_F(TargetWindowTest, AFailedSaveAsksToRetry)
{
    int attempts = 0;
    storeList = [&](const QString &) {
        if (++attempts == 1)
            throw HException("disk full");
    };
    open(false);
    QString text;
    whenShown([&](QWidget *box) {
        text = static_cast<KestMessageBox *>(box)->textLabel()->text();
        QTest::keyClick(box, Qt::Key_Return);
    });
    window->save();
    EXPECT_EQ(attempts, 2);
    EXPECT_EQ(text, QStringLiteral("Cannot write the target definition file:\n\ndisk full"));
}

// The range fields take expressions; bad texts are reported, and the blank check says what it
// found.
TEST_F(TargetWindowTest, MemoryCommandsOnTheConnectedTarget)
{
    factory.capabilities = 0x2BF | 0x100 | 0x80000;
    settings->storeValue(settings->targets(), QString());
    settings->storeValue(settings->initialisedTargets(), QString());
    open();
    select(1);
    auto *target = static_cast<WatchedTarget *>(item(1)->target());
    host->connectTargetInterface(target, nullptr, QString());
    window->updateActions();
    const auto range = [&](const QString &start, const QString &length) {
        whenShown([=](QWidget *dialog) {
            auto *range = static_cast<RangeDialog *>(dialog);
            QTest::keyClicks(range->startField(), start);
            QTest::keyClicks(range->lengthField(), length);
            QTest::keyClick(range, Qt::Key_Return);
        });
        window->action(QStringLiteral("EraseMemoryRangeConnected"))->trigger();
    };
    range(QStringLiteral("0x1000+0x20"), QStringLiteral("64"));
    ASSERT_EQ(target->erased.size(), 1u);
    EXPECT_EQ(target->erased[0], (std::pair<uint32_t, uint32_t>{0x1020, 64}));
    range(QStringLiteral("zz"), QStringLiteral("64"));
    range(QStringLiteral("0x1000"), QStringLiteral("?"));
    EXPECT_EQ(host->errors, QStringList({QStringLiteral("invalid start address"), QStringLiteral("invalid length")}));
    EXPECT_EQ(target->erased.size(), 1u);

    for (bool blank : {true, false}) {
        target->blank = blank;
        QString text;
        whenShown([&](QWidget *box) {
            text = static_cast<KestMessageBox *>(box)->textLabel()->text();
            QTest::keyClick(box, Qt::Key_Return);
        });
        window->action(QStringLiteral("BlankCheckAllConnected"))->trigger();
        EXPECT_EQ(text, blank ? QStringLiteral("The target device is blank.") : QStringLiteral("The target device is not blank!"));
    }
}

// Export and import go through the definition files; the session keeps the dialogs' inputs.
TEST_F(TargetWindowTest, ExportThenImportRoundTrips)
{
    select(1);
    QMetaObject::invokeMethod(window.get(), "toggleFavorite");
    const QString before = window->listing();
    const QString path = home.filePath(QStringLiteral("exported.xml"));
    window->writeTargetDefinitionFile(path);
    // Reading appends: the same file twice lists its targets twice.
    window->readTargetDefinitionFile(path);
    EXPECT_EQ(window->listView()->topLevelItemCount(), 4);
    open(false);
    window->readTargetDefinitionFile(path);
    EXPECT_EQ(window->listing(), before);

    QDomDocument document;
    QDomElement element = document.createElement(QStringLiteral("TargetWindow"));
    element.setAttribute(QStringLiteral("uploadSize"), QStringLiteral("0x100"));
    window->restoreSessionState(document, element, QString());
    QDomElement saved = document.createElement(QStringLiteral("TargetWindow"));
    window->saveSessionState(document, saved, QString());
    EXPECT_EQ(saved.attributes().count(), 11);
    EXPECT_EQ(saved.attribute(QStringLiteral("uploadSize")), QStringLiteral("0x100"));
}

// With the installation's file gone, restoring leaves the list and both settings empty, says
// why, and saves nothing.
TEST_F(TargetWindowTest, RestoringWithoutTheDefaultSetSavesNothing)
{
    int saves = 0;
    storeList = [&](const QString &) { ++saves; };
    open(false);
    QFile::remove(installation + QStringLiteral("/targets/targets.xml"));
    contextMenu(-1, [](QWidget *menu) {
        QTest::keyClick(menu, Qt::Key_Up);
        QTest::keyClick(menu, Qt::Key_Right);
        whenShown([](QWidget *admin) {
            // "Re&store Default Targets", then the question.
            whenShown([](QWidget *box) { QTest::keyClick(box, Qt::Key_Return); });
            QTest::keyClick(admin, Qt::Key_Return);
        });
    });
    EXPECT_EQ(saves, 0);
    EXPECT_EQ(window->listView()->topLevelItemCount(), 0);
    EXPECT_TRUE(settings->readValue(settings->targets()).isEmpty());
    EXPECT_TRUE(settings->readValue(settings->initialisedTargets()).isEmpty());
    ASSERT_EQ(host->errors.size(), 1);
    EXPECT_TRUE(host->errors[0].startsWith(QStringLiteral("Cannot open "))) << host->errors[0].toStdString();
    EXPECT_TRUE(host->errors[0].endsWith(QStringLiteral("targets.xml for reading"))) << host->errors[0].toStdString();
}

} // namespace

namespace {

// The load-file menus name each type of the factory while a target is connected.
TEST_F(TargetWindowTest, LoadFileMenusFollowTheConnection)
{
    const auto shown = [](QMenu *menu) {
        QMetaObject::invokeMethod(menu, "aboutToShow");
        return menuTexts(menu);
    };
    EXPECT_EQ(shown(window->downloadMenu()), QStringList({QStringLiteral("(Not connected)")}));
    auto *target = static_cast<WatchedTarget *>(item(1)->target());
    host->connectTargetInterface(target, nullptr, QString());
    const QStringList downloads = shown(window->downloadMenu());
    ASSERT_EQ(downloads.size(), int(loadFiles.formats().size()));
    EXPECT_EQ(downloads.first(), QStringLiteral("Download ") + QLatin1String(loadFiles.formats().front().type)
                                     + QStringLiteral(" File..."));
    EXPECT_TRUE(shown(window->verifyMenu()).first().startsWith(QStringLiteral("Verify ")));
    target->setCapability(TargetInterface::CanVerifyAfterDownload, false);
    EXPECT_EQ(shown(window->verifyMenu()), QStringList({QStringLiteral("(Target can't verify)")}));
}

} // namespace

namespace {

// The programming dialog offers what the region's memory can do, remembers its inputs for the
// session, and its range action takes expressions; a bad size leaves no operation open.
TEST_F(TargetWindowTest, ProgrammingRunsTheChosenActionOnTheConnectedTarget)
{
    select(1);
    auto *target = static_cast<WatchedTarget *>(item(1)->target());
    target->regions = {QStringLiteral("Flash")};
    host->connectTargetInterface(target, nullptr, QString());
    window->updateActions();
    QAction *program = window->action(QStringLiteral("ProgramConnectedTarget"));
    ASSERT_TRUE(program->isEnabled());
    host->outputFile = QStringLiteral("/work/HelloC/Debug/HelloC.kxx");
    QStringList actions;
    QString offeredFile;
    whenShown([&](QWidget *shown) {
        auto *dialog = qobject_cast<ProgramTargetDialog *>(shown);
        ASSERT_NE(dialog, nullptr);
        offeredFile = dialog->fileNameField()->text();
        for (int i = 0; i < dialog->actionBox()->count(); ++i)
            actions << dialog->actionBox()->itemText(i);
        dialog->actionBox()->setCurrentText(QStringLiteral("Erase Range"));
        QTest::keyClicks(dialog->addressField(), QStringLiteral("0x1000+0x20"));
        QTest::keyClicks(dialog->sizeField(), QStringLiteral("64"));
        QTest::mouseClick(dialog->button(KestDialog::Ok), Qt::LeftButton);
    });
    program->trigger();
    EXPECT_EQ(offeredFile, host->outputFile);  // no file chosen yet: the project's output
    EXPECT_EQ(actions.size(), 13) << actions.join(QLatin1Char(',')).toStdString();
    EXPECT_EQ(actions.first(), QStringLiteral("Erase, Program and Verify"));
    ASSERT_EQ(target->erased.size(), 1u);
    EXPECT_EQ(target->erased[0], (std::pair<uint32_t, uint32_t>{0x1020, 64}));
    EXPECT_EQ(window->sessionValue(QStringLiteral("programAction")), QStringLiteral("Erase Range"));
    EXPECT_EQ(window->sessionValue(QStringLiteral("programMemoryInterface")), QStringLiteral("Flash"));
    EXPECT_GE(host->invalidations, 1);

    try {
        window->performProgramAction(QStringLiteral("Flash"), QString(), QString(), QStringLiteral("0"),
                                     QStringLiteral("zz"), QStringLiteral("Lock Range"));
        ADD_FAILURE() << "a bad size was taken";
    } catch (const HException &error) {
        EXPECT_EQ(error.message(), "invalid size");
    }
    EXPECT_EQ(target->operationDepth(), 0);
}

} // namespace

namespace {

// Upload reads the region's memory into a file of the chosen format; OK waits for the three
// fields, and the inputs are remembered for the session.
TEST_F(TargetWindowTest, UploadWritesTheMemoryInTheChosenFormat)
{
    select(1);
    auto *target = static_cast<WatchedTarget *>(item(1)->target());
    target->regions = {QStringLiteral("Flash")};
    const uint8_t bytes[] = {0x12, 0x34, 0x56, 0x78};
    target->code->writeBytes(0x1100, 4, bytes);
    host->connectTargetInterface(target, nullptr, QString());
    window->updateActions();
    QAction *upload = window->action(QStringLiteral("UploadConnectedTarget"));
    ASSERT_TRUE(upload->isEnabled());
    const QString path = home.filePath(QStringLiteral("upload.hex"));
    bool enabledEarly = true;
    whenShown([&](QWidget *shown) {
        auto *dialog = qobject_cast<UploadTargetDialog *>(shown);
        ASSERT_NE(dialog, nullptr);
        dialog->fileTypeBox()->setCurrentText(QStringLiteral("Intel Hex"));
        QTest::keyClicks(dialog->fileNameField(), path);
        QTest::keyClicks(dialog->addressField(), QStringLiteral("0x1100"));
        enabledEarly = dialog->button(KestDialog::Ok)->isEnabled();
        QTest::keyClicks(dialog->sizeField(), QStringLiteral("4"));
        QTest::mouseClick(dialog->button(KestDialog::Ok), Qt::LeftButton);
    });
    upload->trigger();
    EXPECT_FALSE(enabledEarly);
    QFile file(path);
    ASSERT_TRUE(file.open(QIODevice::ReadOnly)) << host->errors.join(QLatin1Char('\n')).toStdString();
    EXPECT_TRUE(file.readAll().startsWith(":0411000012345678")) ;
    EXPECT_EQ(window->sessionValue(QStringLiteral("uploadFileType")), QStringLiteral("Intel Hex"));
    EXPECT_EQ(target->operationDepth(), 0);
}

} // namespace

namespace {

// A memory that can neither erase nor lock nor unlock.
class ReadWriteOnlyMemory : public FakeTargetMemory {
public:
    bool canEraseAll() override { return false; }
    bool canErase() override { return false; }
    bool canLockAll() override { return false; }
    bool canLock() override { return false; }
    bool canUnlockAll() override { return false; }
    bool canUnlock() override { return false; }
};

// "Flash" is the full code memory, "RAM" the one above.
class TwoRegionTarget : public WatchedTarget {
public:
    TwoRegionTarget() { regions = {QStringLiteral("Flash"), QStringLiteral("RAM")}; }
    void selectMemoryRegion(const QString &name) override { selected = name; }
    TargetMemoryInterface *currentMemoryInterface() override
    {
        return selected == QLatin1String("RAM") ? &ram : codeMemoryInterface();
    }
    QString selected;
    ReadWriteOnlyMemory ram;
};

QStringList comboTexts(QComboBox *box)
{
    QStringList texts;
    for (int i = 0; i < box->count(); ++i)
        texts << box->itemText(i);
    return texts;
}

// The action list follows what the chosen region's memory can do, and a choice the next
// region offers too survives the change.
TEST(ProgrammingDialogs, TheActionsFollowTheRegionAndKeepTheChoiceWhenOffered)
{
    targetGuiTestApp();
    TwoRegionTarget target;
    LoadFileFactory loadFiles;
    ProgramTargetDialog dialog(nullptr, &target, &loadFiles);
    dialog.show();
    EXPECT_EQ(dialog.windowTitle(), QStringLiteral("Program"));
    EXPECT_EQ(comboTexts(dialog.fileTypeBox()).size(), int(loadFiles.formats().size()));
    EXPECT_EQ(comboTexts(dialog.actionBox()).size(), 13);

    dialog.actionBox()->setCurrentText(QStringLiteral("Verify Only"));
    dialog.regionBox()->setFocus();
    QTest::keyClick(dialog.regionBox(), Qt::Key_Down);
    EXPECT_EQ(target.selected, QStringLiteral("RAM"));
    EXPECT_EQ(comboTexts(dialog.actionBox()), QStringList({QStringLiteral("Program Only"), QStringLiteral("Verify Only")}));
    EXPECT_EQ(dialog.actionBox()->currentText(), QStringLiteral("Verify Only"));

    QTest::keyClick(dialog.regionBox(), Qt::Key_Up);
    EXPECT_EQ(comboTexts(dialog.actionBox()).size(), 13);
    EXPECT_EQ(dialog.actionBox()->currentText(), QStringLiteral("Verify Only"));
    dialog.actionBox()->setCurrentText(QStringLiteral("Lock Range"));
    QTest::keyClick(dialog.regionBox(), Qt::Key_Down);
    EXPECT_EQ(dialog.actionBox()->currentText(), QStringLiteral("Program Only"));
}

TEST(ProgrammingDialogs, UploadWaitsForNameAddressAndSizeAndTheRangeHeaderNamesTheOperation)
{
    targetGuiTestApp();
    WatchedTarget target;
    UploadTargetDialog upload(nullptr, &target);
    upload.show();
    EXPECT_EQ(comboTexts(upload.fileTypeBox()),
              QStringList({QStringLiteral("Binary"), QStringLiteral("Intel Hex"), QStringLiteral("Hex"),
                           QStringLiteral("TI Hex"), QStringLiteral("Motorola S-Record")}));
    QPushButton *ok = upload.button(KestDialog::Ok);
    ASSERT_NE(ok, nullptr);
    EXPECT_FALSE(ok->isEnabled());
    QTest::keyClicks(upload.fileNameField(), QStringLiteral("/tmp/out.bin"));
    QTest::keyClicks(upload.addressField(), QStringLiteral("0x200"));
    EXPECT_FALSE(ok->isEnabled());
    QTest::keyClicks(upload.sizeField(), QStringLiteral("16"));
    EXPECT_TRUE(ok->isEnabled());
    for (QLineEdit *field : {upload.fileNameField(), upload.addressField(), upload.sizeField()}) {
        const QString kept = field->text();
        field->setFocus();
        field->selectAll();
        QTest::keyClick(field, Qt::Key_Backspace);
        EXPECT_FALSE(ok->isEnabled());
        QTest::keyClicks(field, kept);
        EXPECT_TRUE(ok->isEnabled());
    }

    RangeDialog range(nullptr, QStringLiteral("Lock"));
    range.show();
    EXPECT_EQ(range.windowTitle(), QStringLiteral("Lock"));
    EXPECT_EQ(range.titleLabel()->text(), QStringLiteral("Lock Target Memory"));
}

// Browse opens the toolkit's file dialog (an open dialog for Program, a save dialog that leaves
// the overwrite question to the upload for Upload); the file chosen there lands in the field as
// a "/" path, and a cancelled dialog leaves the field as it was.
TEST(ProgrammingDialogs, BrowseFillsTheFieldWithTheChosenFile)
{
    targetGuiTestApp();
    QTemporaryDir dir;
    ASSERT_TRUE(dir.isValid());
    ASSERT_TRUE(QDir(dir.path()).mkpath(QStringLiteral("out dir")));
    const QString program = dir.filePath(QStringLiteral("out dir/demo.hex"));
    QFile file(program);
    ASSERT_TRUE(file.open(QIODevice::WriteOnly));
    file.write(":00000001FF\n");
    file.close();
    const QString upload = dir.filePath(QStringLiteral("out dir/flash.s19"));

    // The poll answers each file dialog as a user would: it waits until the dialog lists the
    // chosen file's folder, types the name into the dialog's own file name field and presses its
    // accept button, and presses again if the dialog is still open. selectFile() is no substitute:
    // it leaves the field alone whenever the field has focus, which depends on when the window
    // manager activates the dialog. Anything else that turns modal, or a dialog still open after
    // a generous bound, fails the test and is closed, so a browse can never wait forever.
    QString choose; // empty: cancel
    QStringList modes;
    QPointer<QWidget> answering;
    QElapsedTimer openFor;
    int presses = 0;
    bool failed = false;
    bool listed = true;
    QTimer poll;
    QObject::connect(&poll, &QTimer::timeout, [&] {
        QWidget *modal = QApplication::activeModalWidget();
        if (!modal)
            return;
        if (failed) {
            QMetaObject::invokeMethod(modal, "reject");
            return;
        }
        if (modal != answering) {
            answering = modal;
            openFor.start();
            presses = 0;
            listed = true;
            if (auto *dialog = qobject_cast<QFileDialog *>(modal))
                modes << (dialog->acceptMode() == QFileDialog::AcceptSave ? QStringLiteral("save") : QStringLiteral("open"))
                             + (dialog->testOption(QFileDialog::DontConfirmOverwrite) ? QStringLiteral(" no-confirm") : QString());
        }
        auto *dialog = qobject_cast<QFileDialog *>(modal);
        auto *field = dialog ? dialog->findChild<QLineEdit *>(QStringLiteral("fileNameEdit")) : nullptr;
        auto *buttons = dialog ? dialog->findChild<QDialogButtonBox *>(QStringLiteral("buttonBox")) : nullptr;
        if (!dialog || !field || !buttons) {
            ADD_FAILURE() << "unexpected modal window " << modal->metaObject()->className() << " \""
                          << modal->windowTitle().toStdString() << "\" while browsing";
            failed = true;
            QMetaObject::invokeMethod(modal, "reject");
            return;
        }
        if (openFor.elapsed() > 30000) {
            ADD_FAILURE() << "file dialog still open after " << presses << " presses; folder \""
                          << dialog->directory().path().toStdString() << "\", field \"" << field->text().toStdString()
                          << "\", choosing \"" << choose.toStdString() << '"';
            failed = true;
            dialog->reject();
            return;
        }
        if (choose.isEmpty()) {
            QTest::mouseClick(buttons->button(QDialogButtonBox::Cancel), Qt::LeftButton);
            return;
        }
        // A dialog that opens elsewhere is moved to the chosen file's folder, and typing waits until
        // it has listed that folder, so a late listing cannot change the field under the press.
        const QFileInfo chosen(choose);
        if (QDir(dialog->directory()).canonicalPath() != QDir(chosen.path()).canonicalPath()) {
            auto *model = dialog->findChild<QFileSystemModel *>();
            if (!model) {
                ADD_FAILURE() << "file dialog without a file system model";
                failed = true;
                dialog->reject();
                return;
            }
            listed = false;
            QObject::connect(model, &QFileSystemModel::directoryLoaded, dialog, [&listed, chosen](const QString &path) {
                if (QDir(path).canonicalPath() == QDir(chosen.path()).canonicalPath())
                    listed = true;
            });
            dialog->setDirectory(chosen.path());
            return;
        }
        if (!listed)
            return;
        // As a user would, pick the file type that lists the file: the open button stays disabled
        // for a name the current filter hides.
        auto lists = [&](const QString &nameFilter) {
            const QString patterns = nameFilter.section(QLatin1Char('('), 1).section(QLatin1Char(')'), 0, 0);
            return QDir::match(patterns.isEmpty() ? nameFilter : patterns.simplified().replace(QLatin1Char(' '), QLatin1Char(';')),
                               chosen.fileName());
        };
        if (!dialog->nameFilters().isEmpty() && !lists(dialog->selectedNameFilter()))
            for (const QString &nameFilter : dialog->nameFilters())
                if (lists(nameFilter)) {
                    dialog->selectNameFilter(nameFilter);
                    break;
                }
        QPushButton *accept = buttons->button(dialog->acceptMode() == QFileDialog::AcceptSave ? QDialogButtonBox::Save
                                                                                              : QDialogButtonBox::Open);
        if (field->text() != chosen.fileName())
            field->setText(chosen.fileName());
        if (!accept || !accept->isEnabled()) {
            // The dialog judges the name only as it is typed: type it again on the next tick, when
            // a changed filter or a late listing has settled.
            field->clear();
            return;
        }
        ++presses;
        QTest::mouseClick(accept, Qt::LeftButton);
    });
    poll.start(20);
    auto browse = [](QWidget *dialog) {
        for (auto *button : dialog->findChildren<QPushButton *>())
            if (button->text() == QStringLiteral("Browse"))
                return button;
        return static_cast<QPushButton *>(nullptr);
    };

    WatchedTarget target;
    LoadFileFactory loadFiles;
    ProgramTargetDialog programDialog(nullptr, &target, &loadFiles);
    programDialog.show();
    QPushButton *programBrowse = browse(&programDialog);
    ASSERT_NE(programBrowse, nullptr);
    programDialog.fileNameField()->setText(QStringLiteral("/kept/before.hex"));
    QTest::mouseClick(programBrowse, Qt::LeftButton);
    EXPECT_EQ(programDialog.fileNameField()->text(), QStringLiteral("/kept/before.hex"));
    choose = program;
    QTest::mouseClick(programBrowse, Qt::LeftButton);
    EXPECT_EQ(programDialog.fileNameField()->text(), QDir::cleanPath(program));
    EXPECT_FALSE(programDialog.fileNameField()->text().contains(QLatin1Char('\\')));

    UploadTargetDialog uploadDialog(nullptr, &target);
    uploadDialog.show();
    QPushButton *uploadBrowse = browse(&uploadDialog);
    ASSERT_NE(uploadBrowse, nullptr);
    choose = upload;
    QTest::mouseClick(uploadBrowse, Qt::LeftButton);
    EXPECT_EQ(uploadDialog.fileNameField()->text(), QDir::cleanPath(upload));
    poll.stop();
    EXPECT_EQ(modes, (QStringList{"open", "open", "save no-confirm"}));
}

} // namespace

namespace {

QByteArray objcopyToBinary(const QString &format, const QString &path)
{
    const QString out = path + QStringLiteral(".bin");
    QProcess objcopy;
    objcopy.start(QStringLiteral("objcopy"), {QStringLiteral("-I"), format, QStringLiteral("-O"), QStringLiteral("binary"),
                                             QStringLiteral("--"), path, out});
    if (!objcopy.waitForFinished() || objcopy.exitCode() != 0)
        return QByteArray("objcopy failed: ") + objcopy.readAllStandardError();
    QFile file(out);
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray("no output");
}

QByteArray fileBytes(const QString &path)
{
    QFile file(path);
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray("missing");
}

// The formats as objcopy reads them back, a binary image from offset 0, an empty upload, and
// the sizes and files the upload refuses before it reads anything.
TEST_F(TargetWindowTest, UploadFormatsReadBackAndBadInputIsRefused)
{
    select(1);
    auto *target = static_cast<WatchedTarget *>(item(1)->target());
    target->regions = {QStringLiteral("Flash")};
    QByteArray bytes;
    for (int i = 0; i < 40; ++i)
        bytes.append(char(0xA0 + i));
    target->code->writeBytes(0x8000, uint32_t(bytes.size()), reinterpret_cast<const uint8_t *>(bytes.constData()));
    host->connectTargetInterface(target, nullptr, QString());
    window->updateActions();
    const auto upload = [&](const QString &type, const QString &path, const QString &address, const QString &size) {
        whenShown([=](QWidget *shown) {
            auto *dialog = qobject_cast<UploadTargetDialog *>(shown);
            ASSERT_NE(dialog, nullptr);
            dialog->fileTypeBox()->setCurrentText(type);
            dialog->fileNameField()->clear();
            dialog->addressField()->clear();
            dialog->sizeField()->clear();
            QTest::keyClicks(dialog->fileNameField(), path);
            QTest::keyClicks(dialog->addressField(), address);
            QTest::keyClicks(dialog->sizeField(), size);
            QTest::mouseClick(dialog->button(KestDialog::Ok), Qt::LeftButton);
        });
        window->action(QStringLiteral("UploadConnectedTarget"))->trigger();
    };
    const QString hex = home.filePath(QStringLiteral("range.hex"));
    upload(QStringLiteral("Intel Hex"), hex, QStringLiteral("0x8000"), QStringLiteral("40"));
    EXPECT_TRUE(fileBytes(hex).startsWith(":10800000A0A1A2A3")) << fileBytes(hex).left(40).toStdString();
    EXPECT_EQ(objcopyToBinary(QStringLiteral("ihex"), hex), bytes);
    const QString srec = home.filePath(QStringLiteral("range.s19"));
    upload(QStringLiteral("Motorola S-Record"), srec, QStringLiteral("0x8000"), QStringLiteral("40"));
    EXPECT_EQ(objcopyToBinary(QStringLiteral("srec"), srec), bytes);
    const QString bin = home.filePath(QStringLiteral("range.bin"));
    upload(QStringLiteral("Binary"), bin, QStringLiteral("0x8000"), QStringLiteral("40"));
    EXPECT_EQ(fileBytes(bin), bytes);
    // Nothing read: an Intel-hex file with only its end record.
    const QString empty = home.filePath(QStringLiteral("empty.hex"));
    upload(QStringLiteral("Intel Hex"), empty, QStringLiteral("0x8000"), QStringLiteral("0"));
    EXPECT_EQ(fileBytes(empty), QByteArray(":00000001FF\n"));
    EXPECT_TRUE(host->errors.isEmpty()) << host->errors.join(QLatin1Char('\n')).toStdString();

    // A size past what the memory holds is refused before anything is allocated or read.
    const QString huge = home.filePath(QStringLiteral("huge.bin"));
    upload(QStringLiteral("Binary"), huge, QStringLiteral("0x8000"), QStringLiteral("0xFFFFFFFF"));
    target->code->addMemoryDescription(0x200, 0x9FF);
    target->code->addMemoryDescription(0x8000, 0xFFFF);
    upload(QStringLiteral("Binary"), huge, QStringLiteral("0x8000"), QStringLiteral("0x8001"));
    upload(QStringLiteral("Binary"), huge, QStringLiteral("0x100"), QStringLiteral("0x10"));
    upload(QStringLiteral("Binary"), huge, QStringLiteral("0x8000"), QStringLiteral("0x100000000"));
    EXPECT_EQ(host->errors, QStringList(4, QStringLiteral("invalid length")));
    EXPECT_FALSE(QFile::exists(huge));
    upload(QStringLiteral("Binary"), huge, QStringLiteral("0x8000"), QStringLiteral("0x8000"));
    EXPECT_EQ(fileBytes(huge).size(), 0x8000);

    host->errors.clear();
    {
        QFile locked(home.filePath(QStringLiteral("locked.hex")));
        ASSERT_TRUE(locked.open(QIODevice::WriteOnly));
        locked.write("old");
    }
    QFile::setPermissions(home.filePath(QStringLiteral("locked.hex")), QFileDevice::ReadOwner);
    upload(QStringLiteral("Intel Hex"), home.filePath(QStringLiteral("locked.hex")), QStringLiteral("0x8000"),
           QStringLiteral("4"));
    upload(QStringLiteral("Intel Hex"), home.filePath(QStringLiteral("other.hex")), QStringLiteral("zz"),
           QStringLiteral("4"));
    // The superuser may write any file: the box is only there for others.
    if (::geteuid() != 0) {
        EXPECT_EQ(host->errors, QStringList({QStringLiteral("locked.hex read-only"), QStringLiteral("invalid start address")}));
        EXPECT_EQ(fileBytes(home.filePath(QStringLiteral("locked.hex"))), QByteArray("old"));
    } else {
        EXPECT_EQ(host->errors, QStringList({QStringLiteral("invalid start address")}));
    }
    EXPECT_EQ(target->operationDepth(), 0);
}

// A verify that finds a changed byte offers the differences and shows them side by side; a
// clean one says so.
TEST_F(TargetWindowTest, AFailedVerifyOpensTheDifferencesAndACleanOneSaysSo)
{
    RecordingHelperFunctions helpers;
    FakeTarget verifying(&helpers);
    FakeTarget *target = &verifying;
    std::vector<uint8_t> image(20);
    for (size_t i = 0; i < image.size(); ++i)
        image[i] = uint8_t(i * 3);
    const QString path = home.filePath(QStringLiteral("image.hex"));
    {
        std::unique_ptr<CodeBuffer> writer = createCodeBuffer(QStringLiteral("hex"), path);
        writer->setAddress(0x4400);
        for (uint8_t byte : image)
            writer->putByte(byte);
        writer->finish(0x4400);
    }
    target->code->setBytes(0x4400, image);
    target->code->pokeByte(0x4411, 0x77);
    host->connectTargetInterface(target, nullptr, QString());

    QString question;
    std::vector<int> differing;
    QString dialogTitle;
    whenShown([&](QWidget *box) {
        question = static_cast<KestMessageBox *>(box)->textLabel()->text();
        whenShown([&](QWidget *shown) {
            auto *dialog = qobject_cast<VerifyDiffDialog *>(shown);
            if (!dialog) {
                ADD_FAILURE() << "not the difference view: " << shown->metaObject()->className();
                static_cast<QDialog *>(shown)->reject();
                return;
            }
            dialogTitle = dialog->windowTitle();
            differing = dialog->diffWidget()->differingLines();
            dialog->reject();
        });
        QTest::keyClick(box, Qt::Key_Return);
    });
    window->performProgramAction(QStringLiteral("Flash"), path, QStringLiteral("ihex"), QString(), QString(),
                                 QStringLiteral("Verify Only"));
    EXPECT_EQ(question, QStringLiteral("Do you want to compare the differences?"));
    EXPECT_EQ(dialogTitle, target->deviceType() + QStringLiteral(" - ") + target->name());
    // An Intel-hex section has no name, so no header: 4400, then 4410, which differs.
    EXPECT_EQ(differing, std::vector<int>({1}));

    target->code->pokeByte(0x4411, image[0x11]);
    QString heading;
    whenShown([&](QWidget *box) {
        heading = static_cast<KestMessageBox *>(box)->textLabel()->text();
        QTest::keyClick(box, Qt::Key_Return);
    });
    window->performProgramAction(QStringLiteral("Flash"), path, QStringLiteral("ihex"), QString(), QString(),
                                 QStringLiteral("Verify Only"));
    EXPECT_EQ(heading, QStringLiteral("Verifier has found no errors."));
    EXPECT_EQ(target->operationDepth(), 0);
    host->connectTargetInterface(nullptr, nullptr, QString());
}

// The eleven inputs of the two dialogs go into the session and come back from it.
TEST_F(TargetWindowTest, TheDialogInputsRoundTripThroughTheSession)
{
    const QStringList names = {"programMemoryInterface", "programFileName", "programFileType", "programLoadAddress",
                               "programSize", "programAction", "uploadMemoryInterface", "uploadFileName",
                               "uploadFileType", "uploadStartAddress", "uploadSize"};
    QDomDocument document;
    QDomElement element = document.createElement(QStringLiteral("TargetWindow"));
    for (const QString &name : names)
        element.setAttribute(name, name + QStringLiteral(" value"));
    window->restoreSessionState(document, element, QString());
    open(false);
    window->restoreSessionState(document, element, QString());
    QDomElement saved = document.createElement(QStringLiteral("TargetWindow"));
    window->saveSessionState(document, saved, QString());
    QStringList order;
    for (int i = 0; i < saved.attributes().count(); ++i)
        order << saved.attributes().item(i).nodeName();
    EXPECT_EQ(saved.attributes().count(), 11);
    for (const QString &name : names)
        EXPECT_EQ(saved.attribute(name), name + QStringLiteral(" value")) << name.toStdString();
}

} // namespace

namespace {

// Every text the Program dialog hands on is checked before the target is touched, and the
// operation is closed again whatever was refused.
TEST_F(TargetWindowTest, TheProgramInputsThatCannotBeUsedAreNamed)
{
    select(1);
    auto *target = static_cast<WatchedTarget *>(item(1)->target());
    target->regions = {QStringLiteral("Flash")};
    host->connectTargetInterface(target, nullptr, QString());
    const QString image = home.filePath(QStringLiteral("one.hex"));
    {
        std::unique_ptr<CodeBuffer> writer = createCodeBuffer(QStringLiteral("hex"), image);
        writer->setAddress(0x4400);
        writer->putByte(0x12);
        writer->finish(0x4400);
    }
    const struct {
        const char *action, *file, *type, *address, *size, *error;
    } cases[] = {
        {"Erase Range", "", "", "zz", "4", "invalid start address"},
        {"Unlock Range", "", "", "0x4400", "", "invalid size"},
        {"Program Only", "", "none", "", "", "invalid file"},
        {"Verify Only", "IMAGE", "ihex", "?", "", "invalid load address"},
    };
    for (const auto &entry : cases) {
        const QString file = QLatin1String(entry.file) == QLatin1String("IMAGE") ? image : QLatin1String(entry.file);
        try {
            window->performProgramAction(QStringLiteral("Flash"), file, QLatin1String(entry.type),
                                         QLatin1String(entry.address), QLatin1String(entry.size),
                                         QLatin1String(entry.action));
            ADD_FAILURE() << entry.action << " was carried out";
        } catch (const HException &error) {
            EXPECT_EQ(error.message(), entry.error) << entry.action;
        }
        EXPECT_EQ(target->operationDepth(), 0) << entry.action;
    }
    EXPECT_TRUE(target->erased.empty());
}

} // namespace
