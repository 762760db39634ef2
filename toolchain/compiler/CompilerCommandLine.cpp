// The options of mccomp, tested in a fixed order where the first match decides, and the
// phases of one run: options, preprocessing, then output or compilation.
#include "toolchain/compiler/CompilerCommandLine.h"
#include "toolchain/compiler/Compilation.h"

#include "core/Banner.h"
#include "core/HException.h"
#include "core/ToolDiagnostics.h"
#include "toolchain/compiler/CompilerBackEnd.h"
#include "toolchain/compiler/CompilerDiagnostics.h"
#include "toolchain/preprocessor/Preprocessor.h"
#include "toolchain/compiler/TargetInterface.h"
#include "toolchain/preprocessor/ToolExit.h"

#include "core/OutputFailure.h"
#include "core/OutputFile.h"
#include "core/SaveFile.h"

#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <iostream>
#include <new>

namespace {

const char *const usageLines[] = {
    "Usage: mccomp [-options] <file>",
    "",
    "-ansi       warn about potential ANSI problems",
    "-Dname      define the preprocessor symbol 'name'",
    "-Dname=val  define the preprocessor symbol 'name' as 'val'",
    "-e          preprocess file and write to standard output",
    "-E          preprocess file and write output to file specified by -o",
    "-Idir       add 'dir' to the end of the user include search list",
    "-Jdir       add 'dir' to the end of the system include search list",
    "-mx         select processor-specific code generation feature 'x'",
    "-o file     leave output in 'file'",
    "-O          optimize output",
    "-Uname      undefine the macro 'name'",
    "-V          show version",
    "-w          suppress warnings",
    "-we         treat warnings as errors",
};

bool sectionOption(const char *arg, CompilerSettings &settings)
{
    static const struct {
        char letter;
        CompilerSettings::Section section;
    } sections[] = {
        {'c', CompilerSettings::CodeSection},  {'d', CompilerSettings::IdataSection},
        {'k', CompilerSettings::ConstSection}, {'v', CompilerSettings::VectorSection},
        {'i', CompilerSettings::IsrSection},   {'z', CompilerSettings::UdataSection},
    };
    if (std::strncmp(arg, "-R", 2) != 0 || arg[2] == '\0' || arg[3] != ',' || arg[4] == '\0')
        return false;
    for (const auto &s : sections)
        if (arg[2] == s.letter) {
            settings.sectionNames[s.section] = arg + 4;
            return true;
        }
    return false;
}

} // namespace

void printCompilerUsage()
{
    showCompilerBanner();
    for (const char *line : usageLines)
        std::fprintf(stderr, "%s\n", line);
    std::fflush(stderr);
}

void showCompilerBanner()
{
    printBanner("C Compiler");
    std::fputc('\n', stderr);
    std::fflush(stderr);
}

void parseCompilerOptions(Compilation &comp, int argc, const char *const *argv, Preprocessor &preprocessor,
                          CompilerBackEnd &backEnd)
{
    CompilerSettings &settings = comp.settings;
    if (settings.parsed)
        return;
    settings.parsed = true;
    if (argc <= 1) {
        printCompilerUsage();
        throw ToolExit(0);
    }
    CompilerDiagnosticSettings &diagnostics = comp.diagnosticSettings;
    for (int i = 1; i < argc; ++i) {
        const char *arg = argv[i];
        const std::string_view word(arg);
        if (word == "-g")
            settings.debugLevel = 2;
        else if (word == "-g0" || word == "-g1" || word == "-g2")
            settings.debugLevel = arg[2] - '0';
        else if (word == "-ansi")
            ++settings.ansiWarnings;
        else if (word == "-w")
            ++diagnostics.suppressWarnings;
        else if (word == "-e")
            ++settings.preprocessToStdout;
        else if (word == "-E")
            ++settings.preprocessToFile;
        else if (word == "-we")
            ++diagnostics.warningsAsErrors;
        else if (word == "-fna")
            ;
        else if (word == "-fwc")
            settings.writableConstants = true;
        else if (sectionOption(arg, settings))
            ;
        else if (word == "-V")
            settings.showVersion = true;
        else if (word.starts_with("-O")) {
            const char c = arg[2];
            if (c == '+' || c == '-' || (c >= '0' && c <= '9'))
                settings.optimisationLevel = std::atoi(arg + 2);
            else if (c == '\0')
                settings.optimisationLevel = 9;
            else
                backEnd.handleOption(arg);
        } else if (word.starts_with("-I"))
            preprocessor.addUserIncludeDirectory(arg + 2);
        else if (word.starts_with("-J"))
            preprocessor.addSystemIncludeDirectory(arg + 2);
        else if (word.starts_with("-D") || word.starts_with("-U"))
            preprocessor.defineFromCommandLine(arg);
        else if (word == "-o" && i + 1 < argc)
            settings.outputFile = argv[++i];
        else if (arg[0] == '-') {
            if (!backEnd.handleOption(arg))
                comp.diagnostics.error() << "unknown option: " << arg << '\n';
        } else
            settings.inputFile = arg;
    }

    if (settings.showVersion) {
        showCompilerBanner();
        if (settings.inputFile.empty()) {
            std::fprintf(stderr, "Release build on %s at %s\n", __DATE__, __TIME__);
            throw ToolExit(0);
        }
    }
    if (settings.inputFile.empty()) {
        comp.diagnostics.error() << "no input file" << '\n';
        throw ToolExit(1);
    }
    if (settings.outputFile.empty()) {
        comp.diagnostics.error() << "no output file" << '\n';
        throw ToolExit(1);
    }
}

namespace {

int runCompiler(Compilation &comp, int argc, const char *const *argv)
{
    ToolDiagnostics &diagnostics = comp.diagnostics;
    Preprocessor preprocessor(diagnostics);
    MSP430BackEnd backEnd(comp);
    // The target's options define the CPU macros in this run's preprocessor.
    struct TargetPreprocessor {
        MSP430Interface &target;
        ~TargetPreprocessor() { target.setPreprocessor(nullptr); }
    } targetPreprocessor{comp.target};
    comp.target.setPreprocessor(&preprocessor);
    parseCompilerOptions(comp, argc, argv, preprocessor, backEnd);
    const CompilerSettings &settings = comp.settings;

    preprocessor.openInputFile(settings.inputFile, true);
    if (diagnostics.errorCount() > 0)
        return 1;
    if (settings.preprocessToStdout <= 0) {
        // The output replaces its file whole, so an output named like the source or one of
        // its headers would destroy what was just read.
        std::vector<std::string> inputs = preprocessor.dependencies();
        inputs.push_back(settings.inputFile);
        const std::string clash = inputOverwrittenBy(settings.outputFile, inputs);
        if (!clash.empty()) {
            diagnostics.error() << "output file " << settings.outputFile << " would overwrite input file " << clash
                                << '\n';
            return 1;
        }
    }

    const std::string &text = preprocessor.output();
    if (settings.preprocessToFile > 0) {
        // Written aside and renamed, so a failed run never leaves half a file.
        OutputSaveFile file(settings.outputFile);
        if (!file.open()) {
            std::cerr << startingCapital(outputOpenFailure(settings.outputFile, file.errorText())) << std::endl;
            return 1;
        }
        file.write(text.data(), static_cast<int64_t>(text.size()));
        if (!file.commit()) {
            diagnostics.error() << outputWriteFailure(settings.outputFile, file.errorText()) << '\n';
            return 1;
        }
        return 0;
    }
    if (settings.preprocessToStdout > 0) {
        std::fwrite(text.data(), 1, text.size(), stdout);
        if (std::fflush(stdout) != 0) {
            diagnostics.error() << "can't write the standard output" << '\n';
            return 1;
        }
        return 0;
    }
    const bool written = backEnd.compile(preprocessor, settings.outputFile);
    return written && diagnostics.errorCount() == 0 ? 0 : 1;
}

} // namespace

int compilerMain(int argc, const char *const *argv)
{
    ToolDiagnostics diagnostics(argc > 0 ? argv[0] : "mccomp");
    // Every fatal ending is reported as a failure, whatever was counted before it.
    try {
        Compilation compilation(diagnostics);
        return runCompiler(compilation, argc, argv);
    } catch (const ToolExit &exit) {
        return exit.status();
    } catch (const HException &e) {
        diagnostics.fatal() << e.message() << std::endl;
    } catch (const std::bad_alloc &) {
        diagnostics.fatal() << "fatal error: out of memory" << std::endl;
    } catch (...) {
        diagnostics.fatal() << "unknown exception" << std::endl;
    }
    return 10;
}
