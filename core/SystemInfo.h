// What the programs report about the machine they run on: system and processor names,
// processor count, drive kinds and labels, and the user's proxy server.
#pragma once

#include <QString>

int processorCount();

// The version record that the marketing name of a Windows system is chosen from. Kept as a
// pure function so that the table stays exact and tested; the running system is Linux.
struct WindowsVersion {
    bool valid = false;          // false when the version could not be queried
    unsigned major = 0;
    unsigned minor = 0;
    unsigned platform = 0;       // 1 Windows 9x, 2 NT
    unsigned suiteMask = 0;
    int productType = 0;         // 1 workstation, anything else a server
    int nativeArchitecture = 0;  // processor architecture code, see below
    bool serverR2 = false;       // the system metric of Server 2003 R2
    bool confirmsMinorAtLeast3 = false; // a 6.2 system that admits to being 6.3 or later
};
QString windowsVersionName(const WindowsVersion &version);
// The running system's name: the pretty name of /etc/os-release, else the kernel's name
// and release; "Unknown" when neither can be read.
QString windowsVersionName();

// Codes: 0 x86, 5 arm, 6 ia64, 9 x64; anything else is "unknown".
QString processorArchitectureName(int architecture);
int nativeProcessorArchitecture();
QString processorArchitectureName();

struct SystemInfo {
    int processorArchitecture = 0;
    int numberOfProcessors = 0;
    int pageSize = 0;
};
void nativeSystemInfo(SystemInfo &info);

enum DriveType {
    DriveUnknown = 0,
    DriveRemovable = 1,
    DriveFixed = 2,
    DriveRemote = 3,
    DriveCdRom = 4,
    DriveRamDisk = 5,
};
// The kind of the file system holding `rootPath` and its volume label (empty when it has none).
void driveInfo(const QString &rootPath, QString &label, int &type);

// Host and port of a proxy server text: "host:8080" or "host" (port 80); a scheme,
// credentials and a trailing path are ignored. False, outputs unchanged, for an empty text.
bool parseProxyServer(const QString &server, QString &host, int &port);
// The user's proxy from https_proxy / http_proxy (either case); false when none is set.
bool readInternetProxy(QString &host, int &port);
