// The intermediate files of one mcdriver run: made exclusively, so no other user can plant or
// redirect them, and removed at the end of the run or when the user breaks it off.
#pragma once

#include <string>

// TMP, TEMP or TMPDIR, whichever is set first, else /tmp; without trailing '/'.
std::string mcdriverTempDirectory();

// How removal reports and whether it deletes; the break handler reads the same settings.
void setTempFileReporting(bool verbose, bool showOnly);

// "<directory>/mcdriver<pid><n><suffix>", n counting up in base 36 from 0 over the run. With
// `create` the file is made new and empty (mode 0600), a name already taken is passed over,
// and an empty name comes back (errno set) when none can be made. Every name is recorded.
std::string makeTempFileName(const std::string &directory, const char *suffix, bool create);

// For each recorded name: "del <name>" on standard error when verbose, then the file is
// deleted unless show only is set. The record is emptied.
void removeTempFiles();

// SIGINT and SIGTERM, unless the process ignores them, write "USER BREAK", remove the
// temporary files and end the run with status 1.
void installUserBreakHandlers();
void onUserBreak(int signalNumber);
