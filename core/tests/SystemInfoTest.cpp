// System names and facts: the Windows name table as a pure function, the processor names,
// drive kinds and the proxy text read from the environment.
#include "core/SystemInfo.h"

#include <gtest/gtest.h>

#include <QFileInfo>

#include <cstdlib>

namespace {

struct VersionCase {
    unsigned platform, major, minor;
    int productType;
    const char *expected;
    unsigned suiteMask = 0;
    int architecture = 0;
    bool serverR2 = false;
    bool confirmsMinor3 = false;
};

TEST(SystemInfo, WindowsVersionNameTable)
{
    const VersionCase cases[] = {
        {2, 3, 51, 1, "Windows NT 3.51"},
        {2, 4, 0, 1, "Windows NT 4.0"},
        {2, 5, 0, 1, "Windows 2000"},
        {2, 5, 1, 1, "Windows XP"},
        {2, 5, 2, 1, "Windows XP Professional x64 Edition", 0, 9},
        {2, 5, 2, 1, "Windows Server 2003", 0, 0},
        {2, 5, 2, 3, "Windows Home Server", 0x8000, 9},
        {2, 5, 2, 3, "Windows Server 2003 R2", 0, 0, true},
        {2, 5, 2, 3, "Windows Server 2003"},
        {2, 6, 0, 1, "Windows Vista"},
        {2, 6, 0, 3, "Windows Server 2008"},
        {2, 6, 1, 1, "Windows 7"},
        {2, 6, 1, 2, "Windows Server 2008 R2"},
        {2, 6, 2, 1, "Windows 8.1", 0, 0, false, true},
        {2, 6, 2, 3, "Windows Server 2012 R2", 0, 0, false, true},
        {2, 6, 2, 1, "Windows 8"},
        {2, 6, 2, 3, "Windows Server 2012"},
        {2, 6, 3, 1, "Windows 8.1"},
        {2, 6, 3, 3, "Windows Server 2012 R2"},
        {2, 10, 0, 1, "Windows 10"},
        {2, 10, 0, 3, "Windows Server 2016"},
        {2, 5, 3, 1, "Windows 5.3"},
        {2, 6, 4, 3, "Windows Server 6.4"},
        {2, 10, 1, 1, "Windows 10.1"},
        {2, 11, 0, 3, "Windows Server 11.0"},
        {2, 2, 0, 1, "Windows 2.0"},
        {1, 4, 0, 0, "Windows 95"},
        {1, 4, 10, 0, "Windows 98"},
        {1, 4, 90, 0, "Windows 9x 4.90"},
        {1, 5, 0, 0, "Windows 5.0"},
        {0, 3, 1, 0, "Windows 3.1"},
    };
    for (const VersionCase &c : cases) {
        WindowsVersion v;
        v.valid = true;
        v.platform = c.platform;
        v.major = c.major;
        v.minor = c.minor;
        v.productType = c.productType;
        v.suiteMask = c.suiteMask;
        v.nativeArchitecture = c.architecture;
        v.serverR2 = c.serverR2;
        v.confirmsMinorAtLeast3 = c.confirmsMinor3;
        EXPECT_EQ(windowsVersionName(v), c.expected) << c.platform << ' ' << c.major << '.' << c.minor;
    }
    EXPECT_EQ(windowsVersionName(WindowsVersion{}), "Unknown");
}

TEST(SystemInfo, RunningSystemHasANameAndProcessors)
{
    EXPECT_FALSE(windowsVersionName().isEmpty());
    EXPECT_GE(processorCount(), 1);
    SystemInfo info;
    nativeSystemInfo(info);
    EXPECT_EQ(info.numberOfProcessors, processorCount());
    EXPECT_GT(info.pageSize, 0);
    EXPECT_EQ(processorArchitectureName(), processorArchitectureName(info.processorArchitecture));
}

TEST(SystemInfo, ProcessorArchitectureNames)
{
    const std::pair<int, const char *> cases[] = {
        {0, "x86"}, {5, "arm"}, {6, "ia64"}, {9, "x64"}, {12, "unknown"}, {0xFFFF, "unknown"}, {-1, "unknown"},
    };
    for (auto [code, name] : cases)
        EXPECT_EQ(processorArchitectureName(code), name) << code;
}

TEST(SystemInfo, ProxyServerText)
{
    struct Case {
        const char *text;
        bool ok;
        const char *host;
        int port;
    };
    const Case cases[] = {
        {"host:8080", true, "host", 8080},
        {"host", true, "host", 80},
        {"http://proxy.example:3128/", true, "proxy.example", 3128},
        {"http://user:secret@proxy.example:3128", true, "proxy.example", 3128},
        {"", false, "before", 1},
        {":", false, "before", 1},
    };
    for (const Case &c : cases) {
        QString host = "before";
        int port = 1;
        EXPECT_EQ(parseProxyServer(c.text, host, port), c.ok) << c.text;
        EXPECT_EQ(host, c.host) << c.text;
        EXPECT_EQ(port, c.port) << c.text;
    }
}

TEST(SystemInfo, ProxyFromEnvironment)
{
    const char *names[] = {"https_proxy", "HTTPS_PROXY", "http_proxy", "HTTP_PROXY"};
    for (const char *name : names)
        ::unsetenv(name);
    QString host = "unchanged";
    int port = 0;
    EXPECT_FALSE(readInternetProxy(host, port));
    EXPECT_EQ(host, "unchanged");
    ::setenv("http_proxy", "http://cache.local:8080", 1);
    EXPECT_TRUE(readInternetProxy(host, port));
    EXPECT_EQ(host, "cache.local");
    EXPECT_EQ(port, 8080);
    ::unsetenv("http_proxy");
}

TEST(SystemInfo, DriveInfo)
{
    QString label = "stale";
    int type = 99;
    driveInfo("/no/such/root", label, type);
    EXPECT_EQ(type, DriveUnknown);
    EXPECT_TRUE(label.isEmpty());

    driveInfo("/", label, type);
    EXPECT_GE(type, DriveUnknown);
    EXPECT_LE(type, DriveRamDisk);
    if (QFileInfo("/proc/self/mountinfo").exists()) {
        driveInfo("/proc", label, type);
        EXPECT_EQ(type, DriveUnknown) << "a pseudo file system is no drive";
    }
}

} // namespace
