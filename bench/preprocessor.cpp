// Preprocessing speed of mccomp next to GNU cpp on the same generated sources: a large unit
// with deep includes and macro use, a device-header-heavy unit and a macro-heavy one.
// Run by hand after a build; reports input lines per CPU second for each program.
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <fcntl.h>
#include <filesystem>
#include <fstream>
#include <spawn.h>
#include <string>
#include <sys/resource.h>
#include <sys/wait.h>
#include <unistd.h>
#include <vector>

extern char **environ;

namespace {

namespace fs = std::filesystem;

long countLines(const fs::path &dir)
{
    long lines = 0;
    for (const auto &entry : fs::directory_iterator(dir)) {
        std::ifstream in(entry.path());
        for (std::string line; std::getline(in, line);)
            ++lines;
    }
    return lines;
}

struct Timing {
    double wall = -1;  // seconds, -1 when the run failed
    double cpu = 0;    // user and system time: steadier than wall time on a loaded machine
};

// Runs a program with its output discarded.
Timing timeRun(const std::vector<std::string> &args, const fs::path &dir)
{
    std::vector<char *> argv;
    for (const std::string &a : args)
        argv.push_back(const_cast<char *>(a.c_str()));
    argv.push_back(nullptr);
    posix_spawn_file_actions_t actions;
    posix_spawn_file_actions_init(&actions);
    posix_spawn_file_actions_addopen(&actions, 1, "/dev/null", O_WRONLY, 0);
    posix_spawn_file_actions_addopen(&actions, 2, "/dev/null", O_WRONLY, 0);
    const fs::path old = fs::current_path();
    fs::current_path(dir);
    const auto start = std::chrono::steady_clock::now();
    pid_t pid;
    const int spawned = posix_spawnp(&pid, argv[0], &actions, nullptr, argv.data(), environ);
    int status = -1;
    struct rusage usage {};
    if (spawned == 0)
        wait4(pid, &status, 0, &usage);
    const std::chrono::duration<double> elapsed = std::chrono::steady_clock::now() - start;
    fs::current_path(old);
    posix_spawn_file_actions_destroy(&actions);
    Timing t;
    if (spawned != 0 || !WIFEXITED(status) || WEXITSTATUS(status) != 0)
        return t;
    t.wall = elapsed.count();
    t.cpu = double(usage.ru_utime.tv_sec + usage.ru_stime.tv_sec)
        + double(usage.ru_utime.tv_usec + usage.ru_stime.tv_usec) / 1e6;
    return t;
}

void write(const fs::path &path, const std::string &text)
{
    std::ofstream(path) << text;
}

// Eight headers included in a chain, each with register-style and function-like macros,
// and a main file of `lines` lines that uses them, a few of them nested.
void makeLargeUnit(const fs::path &dir, int lines)
{
    for (int h = 0; h < 8; ++h) {
        std::string text = "#ifndef H" + std::to_string(h) + "\n#define H" + std::to_string(h) + "\n";
        if (h + 1 < 8)
            text += "#include \"h" + std::to_string(h + 1) + ".h\"\n";
        for (int r = 0; r < 200; ++r) {
            const std::string n = std::to_string(h * 1000 + r);
            text += "#define REG" + n + " (*(volatile unsigned int *)(0x0100 + " + n + "))\n";
            text += "#define BIT" + n + " (1u << (" + n + " % 16))\n";
        }
        text += "#define SET" + std::to_string(h) + "(r, b) ((r) |= (b))\n";
        text += "#define MASK" + std::to_string(h) + "(r, b) SET" + std::to_string(h) + "(r, (b) & 0xFF)\n";
        text += "#endif\n";
        write(dir / ("h" + std::to_string(h) + ".h"), text);
    }
    std::string main = "#include \"h0.h\"\n";
    for (int i = 0; i < lines; ++i) {
        const std::string n = std::to_string((i % 8) * 1000 + i % 200);
        const std::string h = std::to_string(i % 8);
        switch (i % 4) {
        case 0: main += "int v" + std::to_string(i) + " = " + std::to_string(i) + ";\n"; break;
        case 1: main += "  REG" + n + " = BIT" + n + ";\n"; break;
        case 2: main += "  MASK" + h + "(REG" + n + ", BIT" + n + ");\n"; break;
        default: main += "  if (x > 3) { y = y * 2 + 1; } /* plain code */\n"; break;
        }
    }
    write(dir / "main.c", main);
}

// A chain of macros each expanding through the next: depth x invocations expansions.
void makeMacroUnit(const fs::path &dir, int depth, int invocations)
{
    std::string text;
    for (int i = 0; i < depth; ++i)
        text += "#define F" + std::to_string(i) + "(x) F" + std::to_string(i + 1) + "((x) + 1)\n";
    text += "#define F" + std::to_string(depth) + "(x) (x)\n";
    for (int i = 0; i < invocations; ++i)
        text += "int m" + std::to_string(i) + " = F0(" + std::to_string(i) + ");\n";
    write(dir / "main.c", text);
}

void compare(const char *title, const fs::path &dir, const std::string &mccomp)
{
    const long lines = countLines(dir);
    const Timing ours = timeRun({mccomp, "-I", "-E", "main.c", "-o", "out.i"}, dir);
    const Timing theirs = timeRun({"cpp", "-P", "-I.", "main.c", "-o", "cpp.i"}, dir);
    std::printf("%-26s %8ld lines | mccomp %6.3f s wall %6.3f s cpu %9.0f lines/s", title, lines,
                ours.wall, ours.cpu, ours.cpu > 0 ? lines / ours.cpu : 0.0);
    if (theirs.wall > 0)
        std::printf(" | cpp %6.3f s wall %6.3f s cpu %9.0f lines/s", theirs.wall, theirs.cpu,
                    theirs.cpu > 0 ? lines / theirs.cpu : 0.0);
    else
        std::printf(" | cpp not available");
    std::printf("\n");
}

} // namespace

int main(int, char **argv)
{
    const fs::path self = fs::canonical(fs::path(argv[0]));
    const std::string mccomp = (self.parent_path().parent_path() / "bin" / "mccomp").string();
    char pattern[] = "/tmp/tarvex-bench-pp-XXXXXX";
    const char *root = mkdtemp(pattern);
    if (root == nullptr)
        return 1;

    const fs::path large = fs::path(root) / "large";
    fs::create_directories(large);
    makeLargeUnit(large, 1000000);
    compare("1M lines, 8-deep includes", large, mccomp);

    const fs::path device = fs::path(root) / "device";
    fs::create_directories(device);
    makeLargeUnit(device, 2000);
    compare("device-header-heavy unit", device, mccomp);

    const fs::path macros = fs::path(root) / "macros";
    fs::create_directories(macros);
    makeMacroUnit(macros, 10, 10000);
    compare("100k nested expansions", macros, mccomp);

    fs::remove_all(root);
    return 0;
}
