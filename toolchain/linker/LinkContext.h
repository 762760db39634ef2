// What every part of one link shares: the options, the output module being built, the
// stream for progress lines and the map, and the way errors and warnings are reported.
#pragma once

#include "toolchain/linker/LinkOptions.h"

#include <iosfwd>
#include <string>

class LinkTarget;
class ToolDiagnostics;
class VobjModule;

class LinkContext {
public:
    LinkContext();

    // Reports a warning, or an error under -we; silent under -w unless forced.
    std::ostream *warnOrError(bool evenWhenSuppressed) const;
    ToolDiagnostics &diag() const;
    // The sink's errors and those written with a source place in front of them.
    int errorCount() const;
    std::ostream &out() const { return *outStream; }
    void progress(const char *line) const;
    [[noreturn]] void stop(int status) const { throw LinkStop{status}; }
    [[noreturn]] void fatal(const std::string &message) const;

    LinkOptions options;
    VobjModule *outputModule = nullptr;
    // The processor's rules; set by the processor's linker before the link runs.
    LinkTarget *target = nullptr;
    std::ostream *outStream;
    int placedErrors = 0; // errors written with a source place instead of the program name
};
