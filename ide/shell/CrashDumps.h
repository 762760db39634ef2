// Where the crash handler writes its dumps, and the pruning every start of the IDE runs first:
// no dump older than 14 days, and the rest at most 16 MiB together, the newest kept.
#pragma once

#include <QString>

// The per-version user settings directory followed by "/dumps"; not created here.
QString crashDumpDirectory();
inline QString dumpDirectory() { return crashDumpDirectory(); }
// Removes old "*.dmp" files of the directory; other files are neither counted nor touched.
void pruneCrashDumps();
