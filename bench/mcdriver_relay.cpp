// How fast mcdriver's tool runner passes a tool's output through, and how soon it notices the
// tool's end; the relayed bytes go to /dev/null so only the runner itself is measured.
#include "core/ToolDiagnostics.h"
#include "toolchain/drivers/McdriverToolRunner.h"

#include <chrono>
#include <cstdio>
#include <fcntl.h>
#include <string>
#include <unistd.h>

namespace {

double secondsSince(std::chrono::steady_clock::time_point start)
{
    return std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
}

double timed(const std::vector<std::string> &args, int &code)
{
    const auto start = std::chrono::steady_clock::now();
    code = runTool(args, McdriverRunFlags{});
    return secondsSince(start);
}

} // namespace

int main()
{
    ToolDiagnostics diagnostics("bench_mcdriver_relay");
    // Relayed output would flood the terminal: both streams go to /dev/null while measuring.
    const int savedOut = ::dup(STDOUT_FILENO), savedErr = ::dup(STDERR_FILENO);
    const int null = ::open("/dev/null", O_WRONLY);
    ::dup2(null, STDOUT_FILENO);
    ::dup2(null, STDERR_FILENO);

    constexpr long long kBytes = 500LL * 1000 * 1000;
    int code = 0, codeBoth = 0, codeEnd = 0;
    const double oneStream = timed({"head", "-c", std::to_string(kBytes), "/dev/zero"}, code);
    const std::string both = "head -c " + std::to_string(kBytes / 2) + " /dev/zero & head -c "
        + std::to_string(kBytes / 2) + " /dev/zero >&2; wait";
    const double twoStreams = timed({"/bin/sh", "-c", both}, codeBoth);
    // A tool that stays silent: the time beyond its own 200 ms is the runner's end latency.
    const double ending = timed({"sleep", "0.2"}, codeEnd) - 0.2;

    ::dup2(savedOut, STDOUT_FILENO);
    ::dup2(savedErr, STDERR_FILENO);
    std::printf("relay, one stream:   %.0f MB/s (%lld bytes, exit %d)\n", kBytes / oneStream / 1e6, kBytes, code);
    std::printf("relay, both streams: %.0f MB/s (exit %d)\n", kBytes / twoStreams / 1e6, codeBoth);
    std::printf("end noticed after:   %.1f ms\n", ending * 1000);
    return code != 0 || codeBoth != 0 || codeEnd != 0;
}
