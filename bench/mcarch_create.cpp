// Archiver benchmark: 1000 member files of 100 KiB each (100 MB) made into one archive by
// mcarch -c, then one member replaced; prints the time of each run.
#include "toolchain/utils/Mcarch.h"

#include <chrono>
#include <cstdio>
#include <fstream>
#include <string>
#include <unistd.h>
#include <vector>

namespace {

double runMcarch(std::vector<std::string> args, int &status)
{
    std::vector<char *> argv;
    for (std::string &a : args)
        argv.push_back(a.data());
    const auto t0 = std::chrono::steady_clock::now();
    status |= mcarchMain(int(argv.size()), argv.data());
    return std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - t0).count();
}

} // namespace

int main()
{
    char dir[] = "/tmp/bench_mcarchXXXXXX";
    if (!mkdtemp(dir))
        return 1;
    constexpr int members = 1000;
    constexpr size_t memberSize = 100 * 1024;
    std::vector<std::string> args = {"mcarch", "-c", std::string(dir) + "/lib.kxa"};
    const std::string content(memberSize, 'x');
    for (int i = 0; i < members; ++i) {
        args.push_back(std::string(dir) + "/member" + std::to_string(i) + ".kxo");
        std::ofstream(args.back(), std::ios::binary) << content;
    }
    int status = 0;
    const double create = runMcarch(args, status);
    const double replace = runMcarch({"mcarch", "-r", args[2], args[3]}, status);
    std::printf("mcarch %d members of %zu bytes: create %.1f ms (target 3000 ms), replace one %.1f ms, status %d\n",
                members, memberSize, create, replace, status);
    for (size_t i = 2; i < args.size(); ++i)
        std::remove(args[i].c_str());
    rmdir(dir);
    return status;
}
