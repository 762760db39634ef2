// The link-time optimiser on programs linked with the run-time library against the same
// objects linked alone: the program's own code after mccomp -O and mclink -O -Oxx, once behind
// the start-up object with the libraries (crt0, reset, libc, libm, debug I/O, formatted I/O,
// as mcdriver links for a device) and once alone, the routines it takes from the libraries
// then being addresses of their own (-D). The library's code must come out as it went in, and
// both library links of each program must run alike on the simulator (tgtrun -serve).
//
// "bench_link_library [program.c ...]": the examples, the two large programs of bench/programs
// and the compiler's test programs by default.
//
// Figures (87 programs, pinned with taskset -c 3, load 6-11; sizes do not depend on the load):
//                          with run-time  alone   ratio   before (factoring stopped by the
//   aes_tables                  2874       2872   100.1%   3506, 122.1%  hand-written routine
//   core_like                   2074       2076    99.9%   2224, 107.1%  placed last)
//   routine_addresses          11072      11070   100.0%  20922, 189.0%
//   all 87                    305606     305666   100.0%  540366, 176.8%; 78 above 102 %
// Every program between 99.4 % and 100.3 % (before: 100.0 % to 377.1 %); library code and
// the simulator's output and exit status the same in every link.
#include "BenchLink.h"
#include "core/ToolDiagnostics.h"
#include "objfile/VobjModule.h"
#include "toolchain/linker/HMSP430Linker.h"

#include <QDir>
#include <QProcess>
#include <QTemporaryDir>

#include <cstdio>
#include <set>
#include <sstream>
#include <string>
#include <unistd.h>
#include <vector>

namespace {

// build/bench/bench_link_library -> build
std::string buildRoot()
{
    char self[4096];
    const ssize_t n = readlink("/proc/self/exe", self, sizeof self - 1);
    std::string path = n > 0 ? std::string(self, size_t(n)) : std::string();
    path = path.substr(0, path.rfind('/'));
    return path.substr(0, path.rfind('/'));
}

// This file lives in <source>/bench.
std::string sourceRoot()
{
    std::string path = __FILE__;
    path = path.substr(0, path.rfind('/'));
    return path.substr(0, path.rfind('/'));
}

struct ToolRun {
    bool ok = false;
    int status = -1;
    std::string output;
};

ToolRun runTool(const QString &program, const QStringList &arguments)
{
    ToolRun run;
    QProcess process;
    process.start(program, arguments);
    if (!process.waitForFinished(300000)) {
        process.kill();
        process.waitForFinished();
        return run;
    }
    run.ok = process.exitStatus() == QProcess::NormalExit;
    run.status = process.exitCode();
    run.output = (process.readAllStandardOutput() + process.readAllStandardError()).toStdString();
    return run;
}

struct Link {
    bool ok = false;
    long program = 0; // bytes of the program's own code, with what the optimiser made of it
    long library = 0; // bytes of start-up and library code
    std::string errors;
};

Link linkProgram(const std::string &object, std::vector<std::string> args, const std::string &output)
{
    args.insert(args.begin(), "mclink");
    args.push_back("-o");
    args.push_back(output);
    Link link;
    const BenchCodeSize size = benchSizeLink(object, std::move(args), &link.errors, true);
    link.ok = size.program >= 0;
    if (link.ok) {
        link.program = size.program;
        link.library = size.library;
    }
    return link;
}

// The memory of an MSP430F1611 (48 KiB of flash, 10 KiB of RAM), as mcdriver links for it.
const std::vector<std::string> deviceOptions = {
    "-D___VECTORS_Address=65504", "-D___VECTORS_Size=32", "-TINTVEC=ffe0-fffd", "-GINTVEC=L",
    "-TRESET=fffe-ffff", "-GRESET=L", "-D___FLASH_Address=16384", "-D___FLASH_Size=49120", "-GISR=L", "-GCODE=L",
    "-GCONST=L", "-TISR,CODE,CONST=4000-ffdf", "-D___INFO_Address=4096", "-D___INFO_Size=256",
    "-D___RAM_Address=4352", "-D___RAM_Size=10240", "-D__RAM_DATA=1", "-TUDATA0,IDATA0=1100-38ff",
    "-D___MPY_Address=304", "-D___MPY_Size=16"};

std::vector<std::string> withLibrary(const std::string &object, bool optimise)
{
    const std::string lib = buildRoot() + "/lib/";
    std::vector<std::string> args = {lib + "crt0.kxo", "-Fkxx", object, lib + "reset.kxo"};
    args.insert(args.end(), deviceOptions.begin(), deviceOptions.end());
    for (const char *part : {"libc_soft_double.kxa", "libm_soft_double.kxa", "libdebugio_soft_double.kxa",
                             "libvfprintf_soft_double.kxo", "libvfscanf_soft_double.kxo"})
        args.push_back(lib + part);
    args.push_back("-D___vfprintf=___vfprintf_float_long_long");
    args.push_back("-D___vfscanf=___vfscanf_float_long_long_cc");
    args.push_back(lib + "libc_user_libc_soft_double.kxa");
    if (optimise) {
        args.push_back("-O");
        args.push_back("-Oxx");
    }
    return args;
}

// The objects alone: main is the entry, and each routine or datum the program takes from the
// libraries gets an address of its own, far from the code as the library's would be.
std::vector<std::string> alone(const std::string &object, const std::string &output, bool optimise)
{
    std::vector<std::string> args = {"-l-", "-e_main", "-Fkxx", object};
    args.insert(args.end(), deviceOptions.begin(), deviceOptions.end());
    const Link probe = linkProgram(object, args, output);
    std::istringstream errors(probe.errors);
    std::string line;
    int n = 0;
    const std::string marker = "undefined symbol '";
    while (std::getline(errors, line)) {
        const size_t at = line.find(marker);
        if (at == std::string::npos)
            continue;
        const std::string name = line.substr(at + marker.size(), line.rfind('\'') - at - marker.size());
        args.push_back("-D" + name + "=" + std::to_string(0xF000 + 2 * n++));
    }
    if (optimise) {
        args.push_back("-O");
        args.push_back("-Oxx");
    }
    return args;
}

ToolRun runOnSimulator(const std::string &image)
{
    const QString tgtrun = QString::fromStdString(buildRoot() + "/bin/tgtrun");
    return runTool(tgtrun, {"-quiet", "-D", "Target=MSP430F1611", "-target", "sim", QString::fromStdString(image),
                            "-serve"});
}

} // namespace

int main(int argc, char **argv)
{
    QStringList sources;
    for (int i = 1; i < argc; ++i)
        sources << QString::fromLocal8Bit(argv[i]);
    if (sources.isEmpty()) {
        const QString root = QString::fromStdString(sourceRoot());
        sources << root + "/examples/helloc/main.c" << root + "/bench/programs/aes_tables.c"
                << root + "/bench/programs/core_like.c";
        const QString programs = root + "/toolchain/compiler/tests/data/programs";
        for (const QString &file : QDir(programs).entryList({"*.c"}, QDir::Files, QDir::Name))
            sources << programs + "/" + file;
    }
    const QString mccomp = QString::fromStdString(buildRoot() + "/bin/mccomp");
    const QString include = QString::fromStdString(buildRoot() + "/include");
    QTemporaryDir dir;
    if (!dir.isValid())
        return 1;
    std::printf("Program code in bytes (mccomp -O; CODE items of the program's object and the optimiser's\n"
                "subroutines): linked plain with the run-time, with it at -O -Oxx, alone at -O -Oxx;\n"
                "'ratio' is the program with the run-time against it alone. 'library' is the start-up and\n"
                "library code, plain and optimised (must be equal). 'run' compares the console output and\n"
                "exit status of both run-time links on the simulator.\n\n");
    std::printf("%-30s %8s %8s %8s %8s %8s %8s %s\n", "program", "plain", "-Oxx", "alone", "ratio", "library", "lib-Oxx",
                "run");
    long totals[3] = {};
    int programs = 0, worse = 0, differ = 0;
    for (const QString &source : sources) {
        const QString name = QFileInfo(source).completeBaseName();
        const QString label = QFileInfo(source).dir().dirName() == "helloc" ? "helloc" : name;
        const std::string object = dir.filePath(name + ".kxo").toStdString();
        const ToolRun compiled = runTool(mccomp, {"-w", "-O", "-J" + include, "-I" + QFileInfo(source).path(), source,
                                                  "-o", QString::fromStdString(object)});
        if (!compiled.ok || compiled.status != 0) {
            std::printf("%-30s mccomp failed: %s\n", qPrintable(label), compiled.output.c_str());
            continue;
        }
        const std::string plainImage = dir.filePath(name + ".plain.kxx").toStdString();
        const std::string optimisedImage = dir.filePath(name + ".oxx.kxx").toStdString();
        const std::string aloneImage = dir.filePath(name + ".alone.kxx").toStdString();
        const Link plain = linkProgram(object, withLibrary(object, false), plainImage);
        const Link optimised = linkProgram(object, withLibrary(object, true), optimisedImage);
        const Link single = linkProgram(object, alone(object, aloneImage, true), aloneImage);
        if (!plain.ok || !optimised.ok || !single.ok) {
            std::printf("%-30s link failed: %s%s%s\n", qPrintable(label), plain.errors.c_str(),
                        optimised.errors.c_str(), single.errors.c_str());
            continue;
        }
        const ToolRun before = runOnSimulator(plainImage);
        const ToolRun after = runOnSimulator(optimisedImage);
        const bool alike = before.ok && after.ok && before.status == after.status && before.output == after.output;
        const double ratio = single.program > 0 ? 100.0 * double(optimised.program) / double(single.program) : 0;
        std::printf("%-30s %8ld %8ld %8ld %7.1f%% %8ld %8ld %s (exit %d)\n", qPrintable(label), plain.program,
                    optimised.program, single.program, ratio, plain.library, optimised.library,
                    alike ? "alike" : "DIFFERENT", after.status);
        ++programs;
        worse += ratio > 102.0;
        differ += !alike || plain.library != optimised.library;
        totals[0] += plain.program;
        totals[1] += optimised.program;
        totals[2] += single.program;
    }
    std::printf("%-30s %8ld %8ld %8ld %7.1f%%\n", "total", totals[0], totals[1], totals[2],
                totals[2] > 0 ? 100.0 * double(totals[1]) / double(totals[2]) : 0.0);
    std::printf("\n%d programs; %d more than 2 %% above alone; %d that ran differently or changed library code.\n",
                programs, worse, differ);
    return differ != 0;
}
