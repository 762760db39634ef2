// Code size of the compiler's test programs: mccomp linked plain and through the link-time
// optimiser at its highest level, beside clang's MSP430 compiler at -Os and -Oz on the same sources.
//
// What each side counts: ours, the items of the program's object in the linked CODE section (the
// optimised image's CODE shrinks by exactly what this column saves: mixed_width_u64_narrow 23,036
// -> 10,636 bytes in all, the library's 2,052 unchanged, and the simulator prints the same in both
// links); clang's, the .text of its object, which links to the same bytes with --gc-sections
// (695,054 against 694,514 over all programs), so neither side counts code the other leaves out.
// Helper routines are outside both columns. The -O -Oxx total fell from 76.8 % of clang -Os to
// 43.2 % once factoring acted in links with the run-time library: these test programs repeat long
// runs of like statements, which factoring turns into shared subroutines and clang -Os keeps
// (541,522 bytes plain, 300,496 at -O -Oxx, against 695,054 at clang -Os and 677,116 at -Oz).
#include "core/ToolDiagnostics.h"
#include "objfile/VobjModule.h"
#include "toolchain/linker/HMSP430Linker.h"

#include <QDir>
#include <QProcess>
#include <QStandardPaths>
#include <QTemporaryDir>

#include <cstdio>
#include <set>
#include <sstream>
#include <string>
#include <unistd.h>
#include <vector>

namespace {

// build/bench/bench_code_size -> build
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

bool runTool(const QString &program, const QStringList &arguments, std::string *errors)
{
    QProcess process;
    process.start(program, arguments);
    if (!process.waitForFinished(120000)) {
        *errors = program.toStdString() + " did not run";
        return false;
    }
    *errors = (process.readAllStandardError() + process.readAllStandardOutput()).toStdString();
    return process.exitStatus() == QProcess::NormalExit && process.exitCode() == 0;
}

// The link a test run makes, in this process, so that the items of the program's own object
// can be told from those of the start-up object and the run-time libraries.
class SizeLinker : public HMSP430Linker {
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

struct CodeSize {
    long program = -1; // the program's own code, with what the optimiser made for it
    long library = 0;  // start-up and run-time code linked in
};

CodeSize linkedCode(const std::string &object, const std::string &output, bool optimise, std::string *errors)
{
    const std::string lib = buildRoot() + "/lib/";
    std::vector<std::string> args = {"mclink", "-l-", lib + "crt0.kxo", object};
    for (const char *part : {"libc", "libm", "libdebugio", "libc_user_libc"})
        args.push_back(lib + part + "_soft_double.kxa");
    for (const char *option : {"-TCODE=0x8000-0xDFFF", "-TCONST,ISR=0xE000-0xFFBF",
                               "-TIDATA0,UDATA0=0x1100-0x28FF", "-TINTVEC=0xFFE0-0xFFFF", "-D___RAM_Address=4352",
                               "-D___RAM_Size=8192"})
        args.push_back(option);
    if (optimise) {
        args.push_back("-O");
        args.push_back("-Oxx");
    }
    args.push_back("-o");
    args.push_back(output);
    std::vector<char *> argv;
    for (std::string &a : args)
        argv.push_back(a.data());

    std::ostringstream sink;
    ToolDiagnostics diagnostics("mclink", sink);
    SizeLinker linker;
    linker.setOutputStream(&sink);
    linker.programPath = object;
    CodeSize size;
    if (linker.run(int(argv.size()), argv.data()) != 0) {
        *errors = sink.str();
        return size;
    }
    VobjSection *code = linker.outputModule()->findSectionInfo(vobjIntern("CODE"));
    if (!code)
        return size;
    size.program = 0;
    for (VobjFragment *fragment : code->fragments)
        for (VobjInsn *item : fragment->items) {
            const int32_t n = item->size();
            if (n <= 0)
                continue;
            if (linker.library.count(item))
                size.library += n;
            else
                size.program += n;
        }
    return size;
}

// The .text size of clang's object for the same source, or -1 without clang or llvm-size.
long clangText(const QString &source, const QString &include, const QString &object, const char *level)
{
    static const QString clang = QStandardPaths::findExecutable(QStringLiteral("clang-14"));
    static const QString size = QStandardPaths::findExecutable(QStringLiteral("llvm-size"));
    if (clang.isEmpty() || size.isEmpty())
        return -1;
    std::string errors;
    if (!runTool(clang, {"--target=msp430", QLatin1String(level), "-funsigned-char", "-ffreestanding", "-w",
                         "-I" + include, "-c", source, "-o", object},
                 &errors))
        return -1;
    QProcess sizes;
    sizes.start(size, {"-A", object});
    sizes.waitForFinished(60000);
    long text = 0;
    for (const QByteArray &line : sizes.readAllStandardOutput().split('\n')) {
        const QList<QByteArray> fields = line.simplified().split(' ');
        if (fields.size() >= 2 && fields[0].startsWith(".text"))
            text += fields[1].toLong();
    }
    return text;
}

std::string cell(long value)
{
    return value < 0 ? std::string("-") : std::to_string(value);
}

} // namespace

int main()
{
    const QString programs = QString::fromStdString(sourceRoot() + "/toolchain/compiler/tests/data/programs");
    const QString mccomp = QString::fromStdString(buildRoot() + "/bin/mccomp");
    // The run-time's own headers (stdarg.h), as the driver passes them; clang has its own built in.
    const QString runtimeInclude = QString::fromStdString("-I" + sourceRoot() + "/toolchain/runtime/include");
    QTemporaryDir dir;
    if (!dir.isValid())
        return 1;
    std::printf("Code size in bytes of each program's own code: the items of its object in the linked CODE\n"
                "section (with the jumps, calls and subroutines the optimiser makes), without the start-up\n"
                "object and the run-time library (the 'library' column, unoptimised link); -O: compiled with\n"
                "mccomp -O and linked plain. clang: .text of\n"
                "clang-14 --target=msp430 object files of the same source (its jump tables and helper\n"
                "routines are outside .text; mccomp's switch tables are in CODE).\n\n");
    std::printf("%-22s %8s %8s %8s %7s %8s %8s %8s\n", "program", "mccomp", "-O", "-O -Oxx", "saved", "clang-Os",
                "clang-Oz", "library");
    long totals[5] = {};
    for (const QString &file : QDir(programs).entryList({"*.c"}, QDir::Files, QDir::Name)) {
        const QString name = file.chopped(2);
        const QString source = programs + "/" + file;
        const std::string object = dir.filePath(name + ".kxo").toStdString();
        std::string errors;
        if (!runTool(mccomp, {"-w", "-I" + programs, runtimeInclude, source, "-o", QString::fromStdString(object)}, &errors)) {
            std::printf("%-22s mccomp failed: %s\n", qPrintable(name), errors.c_str());
            continue;
        }
        // The same source through the compiler's optimiser, linked plain: -O alone must never cost bytes.
        const std::string optimisedObject = dir.filePath(name + ".O.kxo").toStdString();
        if (!runTool(mccomp, {"-w", "-O", "-I" + programs, runtimeInclude, source, "-o", QString::fromStdString(optimisedObject)},
                     &errors)) {
            std::printf("%-22s mccomp -O failed: %s\n", qPrintable(name), errors.c_str());
            continue;
        }
        const std::string output = dir.filePath("out.kxx").toStdString();
        const CodeSize plain = linkedCode(object, output, false, &errors);
        const CodeSize compiled = linkedCode(optimisedObject, output, false, &errors);
        const CodeSize optimised = linkedCode(object, output, true, &errors);
        const long os = clangText(source, programs, dir.filePath(name + ".os.o"), "-Os");
        const long oz = clangText(source, programs, dir.filePath(name + ".oz.o"), "-Oz");
        const long saved = plain.program >= 0 && optimised.program >= 0 ? plain.program - optimised.program : -1;
        std::printf("%-22s %8s %8s %8s %7s %8s %8s %8s%s\n", qPrintable(name), cell(plain.program).c_str(),
                    cell(compiled.program).c_str(), cell(optimised.program).c_str(), cell(saved).c_str(), cell(os).c_str(), cell(oz).c_str(),
                    cell(plain.library).c_str(), compiled.program > plain.program ? "  -O bigger" : "");
        if (plain.library != optimised.library)
            std::printf("%-22s run-time code changed by the optimiser: %ld -> %ld bytes\n", "", plain.library,
                        optimised.library);
        const long values[5] = {plain.program, compiled.program, optimised.program, os, oz};
        for (int i = 0; i < 5; ++i)
            totals[i] += values[i] > 0 ? values[i] : 0;
    }
    std::printf("%-22s %8ld %8ld %8ld %7ld %8ld %8ld\n", "total", totals[0], totals[1], totals[2], totals[0] - totals[2],
                totals[3], totals[4]);
    if (totals[3] > 0)
        std::printf("\n-O -Oxx is %.1f%% of clang -Os and %.1f%% of clang -Oz in total.\n",
                    100.0 * double(totals[2]) / double(totals[3]), 100.0 * double(totals[2]) / double(totals[4]));
    return 0;
}
