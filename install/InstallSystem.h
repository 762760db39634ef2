// The three questions the installer asks the operating system.
#pragma once

#include <QString>

// "x64", "x86" or "unknown", from uname's machine.
QString osArchitecture();
// The text for a uname machine name: x86_64 "x64", i386 to i686 "x86", anything else "unknown".
QString architectureForMachine(const QString &machine);
// Never true here; kept for the callers that distinguish it.
bool isWindows9x();
// Whether the process runs as root.
bool isAdministrator();
