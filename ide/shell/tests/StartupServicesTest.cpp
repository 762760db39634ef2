// The services start-up sets up before the main window besides the single instance (tested
// with its own layer in core/instance): USB device notifications and the one extension rule.

#include "ide/shell/DeviceMonitor.h"
#include "ide/shell/LastExtension.h"
#include "ide/shell/testing/PipeDeviceSource.h"
#include "ide/shell/tests/ShellTestSupport.h"
#include "testing/QtPrinters.h"

#include <QFileInfo>
#include <QSignalSpy>
#include <QTemporaryDir>

#include <fcntl.h>
#include <unistd.h>

TEST(DeviceMonitor, ArrivalsAndRemovalsBecomeDeviceChanges)
{
    ShellApp app;
    int fds[2];
    ASSERT_EQ(::pipe2(fds, O_NONBLOCK), 0);
    DeviceMonitor monitor(std::make_unique<PipeDeviceSource>(fds[0]));
    QSignalSpy changes(&monitor, &DeviceMonitor::deviceChange);
    ASSERT_EQ(::write(fds[1], "+x-", 3), 3);
    for (int i = 0; i < 100 && changes.count() < 2; ++i)
        changes.wait(100);
    ::close(fds[1]);
    ASSERT_EQ(changes.count(), 2);
    EXPECT_EQ(changes.at(0), (QList<QVariant>{0, 0}));
    EXPECT_EQ(changes.at(1), (QList<QVariant>{0, 1}));
}

TEST(DeviceMonitor, TheUdevSourceWatchesUsbDevices)
{
    // Containers may have no netlink access; then there is simply no source.
    std::unique_ptr<DeviceEventSource> source = createUsbDeviceSource();
    if (!source)
        GTEST_SKIP() << "no udev monitor here";
    EXPECT_GE(source->fileDescriptor(), 0);
}

TEST(LastExtension, TheLastDotOfTheFileNameDecides)
{
    const struct {
        const char *path;
        const char *extension;
    } cases[] = {
        {"app.kxp", "kxp"},   {"my.app.kxp", "kxp"}, {"/a.b/solution", ""}, {"/x/y/Blink.KXP", "KXP"},
        {"a.b.htm", "htm"},   {"noext", ""},         {"trailing.", ""},     {"/dir.d/pkg.v2.kxq", "kxq"},
    };
    for (const auto &c : cases)
        EXPECT_EQ(lastExtension(QString::fromUtf8(c.path)), QString::fromUtf8(c.extension)) << c.path;
}
