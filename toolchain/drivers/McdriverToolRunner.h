// Runs one translator for mcdriver and passes everything it writes straight through, byte for
// byte and as it arrives, so the user sees the tool's own diagnostics in real time.
#pragma once

#include <string>
#include <vector>

struct McdriverRunFlags {
    bool verbose = false;   // show the command line first
    bool showOnly = false;  // show, but run nothing
};

// The command line as shown to the user: words joined by blanks, a word with a blank quoted.
std::string mcdriverCommandLine(const std::vector<std::string> &args);

// Starts args[0] (a path, or a bare name looked up on PATH) with an open, empty standard input
// and relays its output streams to ours until it ends. Returns its exit code (128 plus the
// signal number when a signal ended it), 0 when nothing was run, -1 when it could not start.
int runTool(const std::vector<std::string> &args, const McdriverRunFlags &flags);

// "<program>: <system text of errorNumber>" on standard error.
void printSystemError(int errorNumber);
