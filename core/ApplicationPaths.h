// Where the running program and its installation lie, and the user's standard folders:
// every program asks here instead of working it out from argv[0] or the environment itself.
#pragma once

#include <QString>

// The running executable, resolved through /proc so that links and relative starts do not matter.
QString moduleFilePath();

// Called once by start-up: the application directory is the canonical directory of the
// executable, the installation directory lies `levels` directories above it.
void setApplicationPaths(const char *executablePath, int levels);
QString applicationDirectory();
QString installationDirectory();

bool setCurrentDirectory(const QString &path);

// The folder identifiers the callers were written against; each maps to an XDG location.
enum ShellFolder {
    CSIDL_PERSONAL = 0x05,
    CSIDL_DESKTOPDIRECTORY = 0x10,
    CSIDL_LOCAL_APPDATA = 0x1C,
    CSIDL_PROFILE = 0x28,
};

// A null string for a folder that is not known or has no location on this system.
QString shellFolderPath(int csidl);
QString desktopDirectory();
QString documentsDirectory();
QString userProfileDirectory();
QString localAppDataPath(const QString &name);

// TMP, TEMP or TMPDIR, whichever is set first, else "/tmp".
QString tempDirectory();

// Creates a new empty file (mode 0600) in `directory` under an unpredictable name and
// returns that name; empty when no file could be created.
QString makeTempFileName(const QString &directory);
