// The runner behind every translator mcdriver starts: the suite's Process with the child's
// output taken as raw bytes and written straight on to our own streams.
#include "toolchain/drivers/McdriverToolRunner.h"

#include "core/Process.h"
#include "core/ToolDiagnostics.h"

#include <cerrno>
#include <cstdio>
#include <cstring>
#include <iostream>
#include <unistd.h>

namespace {

void writeAll(int fd, const char *data, size_t size)
{
    while (size > 0) {
        const ssize_t n = ::write(fd, data, size);
        if (n < 0) {
            if (errno == EINTR)
                continue;
            return;  // our own output is gone; keep draining the child regardless
        }
        data += n;
        size -= static_cast<size_t>(n);
    }
}

// Passes on what arrives as soon as it arrives, never held back for a line end, so a tool's
// progress shows while it runs.
class ToolRelay : public Process {
protected:
    void handleOutputLine(bool, const char *) override {}
    void handleOutputData(bool fromStdout, const char *data, std::size_t size) override
    {
        writeAll(fromStdout ? STDOUT_FILENO : STDERR_FILENO, data, size);
    }
};

const char *programName()
{
    ToolDiagnostics *diagnostics = ToolDiagnostics::current();
    return diagnostics ? diagnostics->programName().c_str() : "mcdriver";
}

} // namespace

std::string mcdriverCommandLine(const std::vector<std::string> &args)
{
    std::string line;
    for (const std::string &arg : args) {
        if (!line.empty())
            line += ' ';
        if (arg.find(' ') != std::string::npos)
            line += '"' + arg + '"';
        else
            line += arg;
    }
    return line;
}

void printSystemError(int errorNumber)
{
    std::cerr << programName() << ": " << std::strerror(errorNumber) << std::endl;
}

int runTool(const std::vector<std::string> &args, const McdriverRunFlags &flags)
{
    if (args.empty())
        return 0;
    if (flags.verbose)
        std::cerr << mcdriverCommandLine(args) << std::endl;
    if (flags.showOnly)
        return 0;
    std::cout.flush();
    std::fflush(stdout);

    ToolRelay relay;
    // The words come from the user's command line: none of them is a redirection.
    relay.setVerbatimArguments(true);
    relay.setEmptyInput(true);
    const int code = relay.start(args, true, std::string(), true, true);
    if (code < 0 && relay.startError() != 0)
        printSystemError(relay.startError());
    return code;
}
