// A benchmark's program run as a whole process: wall time, peak resident size and success,
// each run in a child of its own so its peak size is read alone; and where the benchmark's own
// build put a suite program.
#pragma once

#include <sys/resource.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <string>
#include <vector>

struct ProcessTiming {
    bool ok = false;
    double seconds = 0;
    long peakKb = 0;
};

// The program's output is thrown away when quiet (a failure still shows in the figure).
inline ProcessTiming timedProcess(const std::string &program, const std::vector<std::string> &arguments,
                                  bool quiet = false)
{
    ProcessTiming t;
    std::fflush(stdout);
    const auto start = std::chrono::steady_clock::now();
    const pid_t pid = fork();
    if (pid == 0) {
        if (quiet) {
            std::freopen("/dev/null", "w", stdout);
            std::freopen("/dev/null", "w", stderr);
        }
        std::vector<char *> argv;
        argv.push_back(const_cast<char *>(program.c_str()));
        for (const std::string &a : arguments)
            argv.push_back(const_cast<char *>(a.c_str()));
        argv.push_back(nullptr);
        execv(program.c_str(), argv.data());
        _exit(127);
    }
    int status = 0;
    struct rusage usage {};
    if (pid > 0 && wait4(pid, &status, 0, &usage) == pid) {
        t.ok = WIFEXITED(status) && WEXITSTATUS(status) == 0;
        t.peakKb = usage.ru_maxrss;
    }
    t.seconds = std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
    return t;
}

// A program of the build's bin/ directory, found from this benchmark's place in build/bench.
inline std::string suiteProgramPath(const char *name)
{
    char self[4096];
    const ssize_t n = readlink("/proc/self/exe", self, sizeof self - 1);
    std::string path = n > 0 ? std::string(self, size_t(n)) : std::string();
    path = path.substr(0, path.rfind('/'));
    return path.substr(0, path.rfind('/')) + "/bin/" + name;
}

// The best of the rounds: the shortest time, the largest peak; a failed run fails the figure.
inline ProcessTiming bestOf(const std::vector<ProcessTiming> &runs)
{
    ProcessTiming b = runs.front();
    for (const ProcessTiming &t : runs) {
        b.ok = b.ok && t.ok;
        b.seconds = t.seconds < b.seconds ? t.seconds : b.seconds;
        b.peakKb = t.peakKb > b.peakKb ? t.peakKb : b.peakKb;
    }
    return b;
}

// The median of the rounds' times (of an even count the one above the middle), the largest
// peak; a failed run fails the figure.
inline ProcessTiming medianOf(std::vector<ProcessTiming> runs)
{
    ProcessTiming m = bestOf(runs);
    std::sort(runs.begin(), runs.end(),
              [](const ProcessTiming &a, const ProcessTiming &b) { return a.seconds < b.seconds; });
    m.seconds = runs[runs.size() / 2].seconds;
    return m;
}
