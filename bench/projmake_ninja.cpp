// Wall time of projmake rebuilding a library of many small C files beside ninja running
// exactly the commands projmake runs (taken from its -show listing: the compiles and, after
// them, the archive), with the same number of jobs, the two alternated, the median and the best
// of the rounds; with how many processors each kept busy (the children's processor time over the
// wall time), and the ratio of the medians.
//
// "bench_projmake_ninja [rounds] [files] [jobs...]": 3 rounds, 199 files and 8, 2 and 1 jobs
// by default. Pin it to as many cores as the most jobs: taskset -c 0-7 bench_projmake_ninja.
//
// Recorded on the shared 15-core machine under load (load average 15-35), pinned to 8 cores,
// 199 files, seconds and processors kept busy, best of 3 to 5, ninja running the compiles only:
//          record rewritten, 1 ms ticks          record kept when unchanged, waits on the children
//   8 jobs projmake 2.028 2.11  ninja 0.836 4.69  0.41x    projmake 0.961 3.89  ninja 0.889 4.32  0.93x
//   2 jobs projmake 3.784 1.16  ninja 2.493 1.68  0.66x    projmake 2.368 1.62  ninja 2.369 1.74  1.00x
//   1 job  projmake 6.136 0.69  ninja 4.098 0.86  0.67x    projmake 4.221 0.85  ninja 4.341 0.88  1.03x
// Then each step's macro tables made once, the next step worked out while every builder runs,
// no tick, only the builders that woke polled; ninja running the archive too; load average
// 10-30, 8 jobs on cores 2-9, 2 on 10-11, best of 5 (8 jobs) and 3 (2 jobs), three runs each:
//   8 jobs projmake 0.890 4.64  ninja 0.810 4.99  0.91x; 1.080 3.91  1.044 4.35  0.97x; 0.767 5.17  0.741 5.64  0.97x
//   2 jobs projmake 2.575 1.20  ninja 2.961 1.01  1.15x; 3.492 1.08  3.302 1.16  0.95x
// the state before, run beside it: 8 jobs 0.88x 0.93x 0.99x, 2 jobs 1.00x 0.98x. The load swings
// more than the difference. A build of 199 steps spends about 25 ms before the first compile
// (loading the solution) and 10 ms working out the archive after the barrier, and a builder
// waits 2-4 ms between two compiles, mostly for a processor: the scheduler shares the eight
// with the eight compilers (and the machine's other work), about 1 ms of its own a step.
// Then a compile's command worked out once for its record and its run, no directory opened for
// a start without redirections, the record compared with plain reads (projmake's own processor
// time for 199 steps, median of 8: 225 ms before, 207 ms after); load average 14-22, medians:
//   this bench, 8 jobs on cores 6-13 (7 rounds), 2 on 12-13 (5 rounds), two runs each:
//     before  8 jobs 1.466 0.88x; 0.932 0.96x   2 jobs 3.312 0.94x; 2.458 1.05x
//     after   8 jobs 1.126 0.96x; 1.328 0.93x   2 jobs 2.706 0.91x; 2.327 1.10x
//   the two projmakes and ninja alternated in one run, 15 rounds (8 jobs), 9 rounds (2 jobs):
//     8 jobs before 1.004 after 0.961 ninja 0.911: 0.91x, 0.95x; after/before per round 1.02
//     2 jobs before 2.556 after 2.614 ninja 2.497: 0.98x, 0.96x; after/before per round 1.02
// The machine's load swings more than what is left between the two. Of projmake's own time a
// third is starting the tools (posix_spawn's fresh stack, pipes, pidfd), a third working out the
// steps (a file's macro table is the largest part); a started tool reaches exec 1.5-3 ms after
// the fork on this machine, for ninja's shell as for projmake's compiler, and the scheduler
// waits in vfork meanwhile.
// Then libcrypto loaded at the first digest instead of at every start, and each file's build
// kind and output path worked out once a run (the archive step listed all 199 again). From
// the scheduler's exec and exit events (perf sched tracepoints), 8 jobs on cores 6-13, the two
// projmakes alternated, 12 runs each, load average 10-12, median (best) milliseconds:
//   start to the first compiler's exec      before 18.9 (14.0)   after 15.8 (12.4)
//   last compiler's exit to the archive's   before 14.4 (10.9)   after  6.5 (4.7)
// and a start alone (projmake --help, processor time, median of 40 on one core) 10.3 -> 8.5.
// Of what is left before the first compile, our own code is about a sixth: the rest is the
// kernel mapping and the loader relocating Qt and the libraries it needs. This bench, two
// runs each, the two alternated:
//   8 jobs on 6-13 (7 rounds)   before 1.008 0.80x; 0.820 0.92x   after 0.927 0.90x; 0.712 0.97x
//   2 jobs on 12-13 (5 rounds)  before 1.657 0.89x; 1.719 0.94x   after 2.042 0.89x; 1.396 1.03x
// Then, with six builders or more, each builder's tool started by a thread of its own: a start
// holds its caller until the child reaches the program, which on this loaded machine took from
// 0.4 ms to 4 ms (the child waiting for a processor), and the scheduler reaped and replaced no
// other slot meanwhile. From the exec, exit and fork events, 8 jobs on cores 0-7, two runs
// each: a compiler's exit to the next compiler's fork 5.2-6.0 ms before, 3.0-3.4 ms after;
// compilers running on average 4.5-4.6 before, 5.4-5.6 after, of 8. The state before, the
// state after and ninja alternated in one run (11 rounds, 8 jobs on cores 0-7, load average
// 11-24), medians, before/after and ninja/after: 1.20x 1.16x; 1.14x 1.06x; 1.19x 1.06x (and
// 1.28x 1.23x; 1.14x 1.10x; 1.13x 0.91x; 1.13x 1.01x with a first form that also woke the
// scheduler at each start that succeeded). With two and four builders the hand-off
// cost more than it saved (before/after 0.91x-0.97x): they start their tools themselves, as
// before; with six on cores 0-5 it was about even (1.04x, 0.94x, 1.08x). The same program
// with and without the background starts, 8 jobs on 0-7, load average 13-14: 1.19x, 1.07x,
// 1.02x (ninja/after 1.12x, 1.05x, 1.03x). This bench after it, load average 15-19:
//   8 jobs on 0-7 (9 rounds)    0.667 1.20x; 0.491 1.03x; 0.543 1.06x
//   2 jobs on 0-1 (5 rounds)    1.058 1.03x; 1.175 0.94x
#include <QDir>
#include <QStandardPaths>
#include <QTemporaryDir>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <string>
#include <sys/resource.h>
#include <sys/wait.h>
#include <unistd.h>
#include <vector>

namespace {

struct Timing {
    bool ok = false;
    double seconds = 0;
    double busy = 0;  // processors kept busy
};

// Runs the program in its own child with its output thrown away, in directory.
Timing timed(const std::string &directory, const std::vector<std::string> &words)
{
    Timing t;
    std::fflush(stdout);
    const auto start = std::chrono::steady_clock::now();
    const pid_t pid = fork();
    if (pid == 0) {
        if (chdir(directory.c_str()) != 0)
            _exit(127);
        std::freopen("/dev/null", "w", stdout);
        std::freopen("/dev/null", "w", stderr);
        std::vector<char *> argv;
        for (const std::string &w : words)
            argv.push_back(const_cast<char *>(w.c_str()));
        argv.push_back(nullptr);
        execvp(argv[0], argv.data());
        _exit(127);
    }
    int status = 0;
    struct rusage usage {};
    if (pid > 0 && wait4(pid, &status, 0, &usage) == pid)
        t.ok = WIFEXITED(status) && WEXITSTATUS(status) == 0;
    t.seconds = std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
    // wait4 counts the child alone; its children are in RUSAGE_CHILDREN's growth.
    (void)usage;
    return t;
}

double childrenSeconds()
{
    struct rusage usage {};
    getrusage(RUSAGE_CHILDREN, &usage);
    return double(usage.ru_utime.tv_sec + usage.ru_stime.tv_sec) +
           double(usage.ru_utime.tv_usec + usage.ru_stime.tv_usec) / 1e6;
}

Timing measured(const std::string &directory, const std::vector<std::string> &words)
{
    const double before = childrenSeconds();
    Timing t = timed(directory, words);
    t.busy = (childrenSeconds() - before) / t.seconds;
    return t;
}

std::string binPath(const char *program)
{
    char self[4096];
    const ssize_t n = readlink("/proc/self/exe", self, sizeof self - 1);
    std::string path = n > 0 ? std::string(self, size_t(n)) : std::string();
    path = path.substr(0, path.rfind('/'));  // build/bench
    return path.substr(0, path.rfind('/')) + "/bin/" + program;
}

std::string capture(const std::string &directory, const std::string &command)
{
    std::string text;
    if (std::FILE *pipe = popen(("cd '" + directory + "' && " + command).c_str(), "r")) {
        char buffer[4096];
        size_t n;
        while ((n = std::fread(buffer, 1, sizeof buffer, pipe)) > 0)
            text.append(buffer, n);
        pclose(pipe);
    }
    return text;
}

void replaceAll(std::string &text, const std::string &from, const std::string &to)
{
    for (size_t at = text.find(from); at != std::string::npos; at = text.find(from, at + to.size()))
        text.replace(at, from.size(), to);
}

} // namespace

int main(int argc, char **argv)
{
    const int rounds = argc > 1 ? std::max(1, std::atoi(argv[1])) : 3;
    const int files = argc > 2 ? std::max(1, std::atoi(argv[2])) : 199;
    std::vector<int> jobs;
    for (int i = 3; i < argc; ++i)
        jobs.push_back(std::max(1, std::atoi(argv[i])));
    if (jobs.empty())
        jobs = {8, 2, 1};
    const std::string ninja = QStandardPaths::findExecutable(QStringLiteral("ninja")).toStdString();
    QTemporaryDir dir;
    const std::string base = dir.path().toStdString();
    const std::string userDir = base + "/user";
    QDir().mkpath(QString::fromStdString(userDir));

    std::string list;
    for (int i = 0; i < files; ++i) {
        list += "    <file file_name=\"f" + std::to_string(i) + ".c\" />\n";
        std::ofstream(base + "/f" + std::to_string(i) + ".c")
            << "int g" << i << ";\nstatic int t" << i << "[8];\nint f" << i << "(int x)\n{\n    int i, s = 0;\n"
            << "    for (i = 0; i < x; i++)\n        s += i * g" << i << " + t" << i << "[i & 7];\n"
            << "    return s;\n}\n";
    }
    std::ofstream(base + "/s.kxp") << "<!DOCTYPE Kestrum_Project_File>\n<solution Name=\"S\" target=\"9\" version=\"2\">\n"
                                      "  <configuration Name=\"Common\" />\n  <configuration Name=\"Debug\" />\n"
                                      "  <project Name=\"P\">\n    <configuration Name=\"Common\" "
                                      "msp430_identify_string=\"MSP430F149\" project_type=\"Library\" />\n"
                                   << list << "  </project>\n</solution>\n";
    const std::string projmake = binPath("projmake");
    const std::vector<std::string> common = {projmake, "-rootuserdir", userDir, "-config", "Debug"};
    auto withJobs = [&](int n) {
        std::vector<std::string> words = common;
        words.insert(words.end(), {"-rebuild", "-threadnum", std::to_string(n), "s.kxp"});
        return words;
    };
    if (access(projmake.c_str(), X_OK) != 0) {
        std::printf("%s is missing: build the suite first (tools/build)\n", projmake.c_str());
        return 1;
    }
    if (!measured(base, withJobs(1)).ok) {
        std::printf("projmake failed to build the library\n");
        return 1;
    }

    // The compile commands as projmake shows them; the two texts with blanks in them (the
    // user directory's package headers and the output directory) are quoted for the shell.
    const std::string shown = capture(base, "'" + projmake + "' -rootuserdir '" + userDir + "' -config Debug -show -rebuild s.kxp");
    const std::string packages = "-J" + userDir + "/Tarvex for MSP430/v3/packages/include";
    std::string rules = "rule cc\n  command = $cmd\n";
    int commands = 0;
    std::string objects;
    std::string archive;
    for (size_t at = 0; at < shown.size();) {
        size_t end = shown.find('\n', at);
        if (end == std::string::npos)
            end = shown.size();
        std::string line = shown.substr(at, end - at);
        at = end + 1;
        const size_t mark = line.find('>');
        if (mark == std::string::npos)
            continue;
        std::string command = line.substr(mark + 1);
        if (command.find("/mcarch ") != std::string::npos) {
            // The library after every object, as projmake archives it after its barrier.
            replaceAll(command, " P Debug/", " 'P Debug'/");
            replaceAll(command, "$", "$$");
            archive = "build P$ Debug/P.kxa: cc" + objects + "\n  cmd = " + command + "\n";
            continue;
        }
        if (command.find("/mccomp ") == std::string::npos)
            continue;
        replaceAll(command, packages, "'" + packages + "'");
        const size_t output = command.find(" -o P Debug/");
        if (output == std::string::npos)
            continue;
        const size_t outputEnd = command.find(' ', output + 12);
        const std::string object = command.substr(output + 12, outputEnd - output - 12);
        replaceAll(command, " -o P Debug/", " -o 'P Debug'/");
        replaceAll(command, "$", "$$");
        rules += "build P$ Debug/" + object + ": cc\n  cmd = " + command + "\n";
        objects += " P$ Debug/" + object;
        ++commands;
    }
    std::ofstream(base + "/build.ninja") << rules << archive;

    std::printf("%d compile commands%s, %d alternated runs, whole builds; median (best) seconds\n\n", commands,
                archive.empty() ? "" : " and the archive", rounds);
    std::printf("%5s  %17s %6s  %17s %6s  %8s\n", "jobs", "projmake s", "busy", "ninja s", "busy", "speed");
    for (int n : jobs) {
        std::vector<Timing> ours, theirs;
        for (int r = 0; r < rounds; ++r) {
            ours.push_back(measured(base, withJobs(n)));
            if (!ninja.empty()) {
                timed(base, {ninja, "-t", "clean"});
                theirs.push_back(measured(base, {ninja, "-j", std::to_string(n)}));
            }
        }
        // On a shared machine the load swings from round to round: the median is the figure
        // to compare, the best what each can do when left alone.
        struct Summary {
            Timing median;
            double best = 0;
            bool ok = true;
        };
        auto summary = [](std::vector<Timing> runs) {
            Summary s;
            for (const Timing &t : runs)
                s.ok = s.ok && t.ok;
            std::sort(runs.begin(), runs.end(), [](const Timing &a, const Timing &b) { return a.seconds < b.seconds; });
            s.best = runs.front().seconds;
            s.median = runs[runs.size() / 2];
            if (runs.size() % 2 == 0) {
                const Timing &lower = runs[runs.size() / 2 - 1];
                s.median.seconds = (s.median.seconds + lower.seconds) / 2;
                s.median.busy = (s.median.busy + lower.busy) / 2;
            }
            return s;
        };
        const Summary o = summary(ours);
        std::printf("%5d  %8.3f (%6.3f) %6.2f", n, o.median.seconds, o.best, o.median.busy);
        if (!theirs.empty()) {
            const Summary t = summary(theirs);
            std::printf("  %8.3f (%6.3f) %6.2f  %7.2fx%s", t.median.seconds, t.best, t.median.busy,
                        t.median.seconds / o.median.seconds, t.ok ? "" : " (ninja FAILED)");
        }
        std::printf("%s\n", o.ok ? "" : " (projmake FAILED)");
    }
    if (ninja.empty())
        std::printf("ninja is not installed: no comparison\n");
    return 0;
}
