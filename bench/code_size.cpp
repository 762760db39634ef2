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
// Keeping factoring out of loops shorter than 256 bytes, where the call and return would run on
// every pass, takes the -O -Oxx total from 310,190 to 314,062 bytes (43.6 % -> 44.1 % of clang
// -Os); leaving every loop alone would take it over 500,000, since most of these programs run
// their statements inside one long loop.
#include "BenchLink.h"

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

// This file lives in <source>/bench.
std::string sourceRoot()
{
    std::string path = __FILE__;
    path = path.substr(0, path.rfind('/'));
    return path.substr(0, path.rfind('/'));
}

// The .text size of clang's object for the same source, or -1 without clang or llvm-size.
long clangText(const QString &source, const QString &include, const QString &object, const char *level)
{
    static const QString clang = QStandardPaths::findExecutable(QStringLiteral("clang-14"));
    static const QString size = QStandardPaths::findExecutable(QStringLiteral("llvm-size"));
    if (clang.isEmpty() || size.isEmpty())
        return -1;
    std::string errors;
    if (!benchRunTool(clang, {"--target=msp430", QLatin1String(level), "-funsigned-char", "-ffreestanding", "-w",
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
    const QString mccomp = QString::fromStdString(benchBuildRoot() + "/bin/mccomp");
    // The run-time's own headers (stdarg.h), as the driver passes them; clang has its own built in.
    // Absolute: the compiler reads a relative directory from the source file's own place, and a
    // cached build can leave this file's own name relative.
    const QString runtimeInclude =
        "-I" + QDir(QString::fromStdString(sourceRoot() + "/toolchain/runtime/include")).absolutePath();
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
        if (!benchRunTool(mccomp, {"-w", "-I" + programs, runtimeInclude, source, "-o", QString::fromStdString(object)}, &errors)) {
            std::printf("%-22s mccomp failed: %s\n", qPrintable(name), errors.c_str());
            continue;
        }
        // The same source through the compiler's optimiser, linked plain: -O alone must never cost bytes.
        const std::string optimisedObject = dir.filePath(name + ".O.kxo").toStdString();
        if (!benchRunTool(mccomp, {"-w", "-O", "-I" + programs, runtimeInclude, source, "-o", QString::fromStdString(optimisedObject)},
                     &errors)) {
            std::printf("%-22s mccomp -O failed: %s\n", qPrintable(name), errors.c_str());
            continue;
        }
        const std::string output = dir.filePath("out.kxx").toStdString();
        const BenchCodeSize plain = benchLinkedCode(object, output, false, &errors);
        const BenchCodeSize compiled = benchLinkedCode(optimisedObject, output, false, &errors);
        const BenchCodeSize optimised = benchLinkedCode(object, output, true, &errors);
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
