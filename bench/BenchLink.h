// Links a compiled program the way a test run does, in this process, so that the code items of
// the program's own object can be told from those of the start-up object and the run-time
// libraries: the code-size benchmarks count the program's part.
#pragma once

#include "core/ToolDiagnostics.h"
#include "objfile/VobjModule.h"
#include "toolchain/linker/HMSP430Linker.h"

#include <QProcess>

#include <set>
#include <sstream>
#include <string>
#include <unistd.h>
#include <vector>

// build/bench/bench_x -> build
inline std::string benchBuildRoot()
{
    char self[4096];
    const ssize_t n = readlink("/proc/self/exe", self, sizeof self - 1);
    std::string path = n > 0 ? std::string(self, size_t(n)) : std::string();
    path = path.substr(0, path.rfind('/'));
    return path.substr(0, path.rfind('/'));
}

// Runs a tool to its end; its output and errors in *errors; true when it ran and exited with 0.
inline bool benchRunTool(const QString &program, const QStringList &arguments, std::string *errors,
                         int timeoutMs = 120000)
{
    QProcess process;
    process.start(program, arguments);
    if (!process.waitForFinished(timeoutMs)) {
        process.kill();
        process.waitForFinished(5000);
        *errors = program.toStdString() + " did not run";
        return false;
    }
    *errors = (process.readAllStandardError() + process.readAllStandardOutput()).toStdString();
    return process.exitStatus() == QProcess::NormalExit && process.exitCode() == 0;
}

class BenchSizeLinker : public HMSP430Linker {
public:
    void afterMarking() override
    {
        HMSP430Linker::afterMarking();
        for (const std::vector<VobjModule *> *list : {&modules, &archiveModules})
            for (VobjModule *module : *list) {
                if (module->fileName && vobjNameText(module->fileName) == programPath)
                    continue;
                for (VobjSection *section : module->sections)
                    for (VobjFragment *fragment : section->fragments)
                        for (VobjInsn *item : fragment->items)
                            library.insert(item);
            }
    }

    std::string programPath;
    std::set<VobjInsn *> library;
};

struct BenchCodeSize {
    long program = -1; // the program's own code, with what the optimiser made for it
    long library = 0;  // start-up and run-time code linked in
};

// Links in this process with args (the program's name first) and counts, in the output, the
// code of object's modules apart from the rest: in the section named CODE, or with
// everyCodeSection in every section of code. program stays -1 when the link fails.
inline BenchCodeSize benchSizeLink(const std::string &object, std::vector<std::string> args, std::string *errors,
                                   bool everyCodeSection = false)
{
    std::vector<char *> argv;
    for (std::string &a : args)
        argv.push_back(a.data());
    std::ostringstream sink;
    ToolDiagnostics diagnostics("mclink", sink);
    BenchSizeLinker linker;
    linker.setOutputStream(&sink);
    linker.programPath = object;
    BenchCodeSize size;
    if (linker.run(int(argv.size()), argv.data()) != 0) {
        *errors = sink.str();
        return size;
    }
    std::vector<VobjSection *> counted;
    if (!everyCodeSection) {
        if (VobjSection *code = linker.outputModule()->findSectionInfo(vobjIntern("CODE")))
            counted.push_back(code);
    } else {
        for (VobjSection *section : linker.outputModule()->sections)
            if (section->sectionKind() == VobjSectionKindCode)
                counted.push_back(section);
    }
    if (!everyCodeSection && counted.empty())
        return size; // no CODE section: nothing to count
    size.program = 0;
    for (VobjSection *section : counted) {
        for (VobjFragment *fragment : section->fragments)
            for (VobjInsn *item : fragment->items) {
                const int32_t n = item->size();
                if (n <= 0)
                    continue;
                (linker.library.count(item) ? size.library : size.program) += n;
            }
    }
    return size;
}

// Links object with the start-up and the run-time (software multiplication unless variant
// says otherwise) for a device with 8 KiB of RAM at 0x1100 and code from 0x8000; optimise adds
// -O -Oxx; extra options (an output format, a map) go last. variant names the run-time's
// libraries ("_hw16_double": those of the 16-bit hardware multiplier).
inline BenchCodeSize benchLinkedCode(const std::string &object, const std::string &output, bool optimise,
                                     std::string *errors, const std::vector<std::string> &extra = {},
                                     const std::string &variant = "_soft_double")
{
    const std::string lib = benchBuildRoot() + "/lib/";
    std::vector<std::string> args = {"mclink", "-l-", lib + "crt0.kxo", object};
    for (const char *part : {"libc", "libm", "libdebugio", "libc_user_libc"})
        args.push_back(lib + part + variant + ".kxa");
    for (const char *option : {"-TCODE=0x8000-0xDFFF", "-TCONST,ISR=0xE000-0xFFBF",
                               "-TIDATA0,UDATA0=0x1100-0x28FF", "-TINTVEC=0xFFE0-0xFFFF", "-D___RAM_Address=4352",
                               "-D___RAM_Size=8192"})
        args.push_back(option);
    if (optimise) {
        args.push_back("-O");
        args.push_back("-Oxx");
    }
    args.insert(args.end(), extra.begin(), extra.end());
    args.push_back("-o");
    args.push_back(output);
    return benchSizeLink(object, std::move(args), errors);
}
