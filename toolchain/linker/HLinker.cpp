// The linker's run and command line: options in their fixed rule order, the usage and
// version texts, and the checks made before the phases start.
#include "toolchain/linker/HLinker.h"

#include "toolchain/linker/HOptimizer.h"

#include "core/Banner.h"
#include "core/HException.h"
#include "core/ToolDiagnostics.h"

#include <cerrno>
#include <climits>
#include <cstdio>
#include <cstdlib>
#include <algorithm>
#include <iostream>

namespace {

const char *const usageLines[] = {
    "-Aname      define object file attribute 'name'",
    "-Aname=val  define object file attribute 'name' to be 'val'",
    "-Dsym=val   define symbol 'sym' to be 'n'",
    "-ename      set entry point to 'name'",
    "-Ffmt       write output in format 'fmt'",
    "-g          propagate debugging information",
    "-Gsect=RWXL set section flags for 'sect'",
    "-Ldir       set library directory to 'dir'",
    "-l-         disable automatic linking of standard libraries",
    "-lx         search library 'x' to resolve symbols",
    "-M[-]       print linkage map to standard output",
    "-Mfile      print linkage map to 'file'",
    "-o file     write output to 'file'",
    "-Olevel     run optimizer at optimization level",
    "-Rname=new  rename all input modules section 'name' to 'new'",
    "-Tname=addr place section 'name' at 'addr'",
    "-v          verbose mode",
    "-V          show version",
    "-w          suppress warning messages",
    "-we         treat warnings as errors",
};

bool startsWith(const std::string &text, const char *prefix)
{
    return text.rfind(prefix, 0) == 0;
}

bool isDigit(char c)
{
    return c >= '0' && c <= '9';
}

} // namespace

HLinker::HLinker() : m_out(&std::cout) {}

HLinker::~HLinker() = default;

ToolDiagnostics &HLinker::diag() const
{
    return *ToolDiagnostics::current();
}

int HLinker::errorCount() const
{
    return diag().errorCount() + m_placedErrors;
}

void HLinker::fatal(const std::string &message) const
{
    diag().fatal() << message << std::endl;
    stop(10);
}

std::ostream *HLinker::warnOrError(bool evenWhenSuppressed)
{
    if (warningsAsErrors)
        return &diag().error();
    if (suppressWarnings && !evenWhenSuppressed)
        return nullptr;
    return &diag().warning();
}

void HLinker::progress(const char *line)
{
    if (verbose)
        out() << line << '\n';
}

int HLinker::run(int argc, char **argv)
{
    programName = argc > 0 ? argv[0] : "mclink";
    try {
        if (argc <= 1) {
            printUsage();
            return 0;
        }
        m_outputModule = new VobjModule;
        m_outputModule->fileName = vobjIntern(outputFileName);
        beforeOptions();
        parseArguments(argc, argv);
        if (versionFlag) {
            printBanner("Linker");
            std::fprintf(stderr, "\nRelease build on %s at %s\n", __DATE__, __TIME__);
            std::fflush(stderr);
            if (objectPaths.empty())
                return 0;
        }
        if (objectPaths.empty()) {
            diag().error() << "no input files" << std::endl;
            return 10;
        }
        if (!outputFileSet) {
            diag().error() << "no output file" << std::endl;
            return 10;
        }
        runPhases();
        out().flush();
        return 0;
    } catch (const LinkStop &stopped) {
        out().flush();
        return stopped.status;
    } catch (const HException &e) {
        // Whatever escapes the link is a failure: no output file was written.
        diag().fatal() << e.message() << std::endl;
        return 10;
    } catch (const std::bad_alloc &) {
        diag().fatal() << "out of memory" << std::endl;
        return 10;
    } catch (const std::exception &e) {
        diag().fatal() << e.what() << std::endl;
        return 10;
    }
}

void HLinker::printUsage()
{
    printBanner("Linker");
    std::fprintf(stderr, "\nUsage: mclink [-options] <file>\n\n");
    for (const char *line : usageLines)
        std::fprintf(stderr, "%s\n", line);
    std::fflush(stderr);
}

void HLinker::defineSymbol(const std::string &value)
{
    const size_t equals = value.find('=');
    if (equals == std::string::npos) {
        diag().error() << "need value for -D" << std::endl;
        return;
    }
    const std::string name = value.substr(0, equals);
    const std::string text = value.substr(equals + 1);
    MemoryArena *previous = setCurrentArena(m_outputModule->arena());
    auto *symbol = new VobjSymbol(vobjIntern(name));
    if (!text.empty() && isDigit(text[0])) {
        errno = 0;
        long long number = std::strtoll(text.c_str(), nullptr, 0);
        // Read as a 32-bit signed number, clamped at its limits.
        if (number > INT32_MAX)
            number = INT32_MAX;
        if (number < INT32_MIN)
            number = INT32_MIN;
        symbol->value = new VobjConstExpr(int64_t(int32_t(number)));
        m_definedConstants[name] = int64_t(int32_t(number));
    } else {
        // Bound by name during marking like any other undefined symbol.
        m_definedConstants.erase(name);
        symbol->value = new VobjSymbolExpr(new VobjSymbol(vobjIntern(text)));
    }
    setCurrentArena(previous);
    publics[symbol->name()] = symbol;
    m_outputModule->addSymbol(symbol);
}

void HLinker::parseArguments(int argc, char **argv)
{
    for (int i = 1; i < argc; ++i) {
        const std::string arg = argv[i];
        if (arg.empty() || arg[0] != '-') {
            if (arg.size() > 4 && arg.compare(arg.size() - 4, 4, ".kxa") == 0)
                archivePaths.push_back(arg);
            else
                objectPaths.push_back(arg);
            continue;
        }
        if (startsWith(arg, "-A")) {
            const std::string value = arg.substr(2);
            const size_t equals = value.find('=');
            const std::string name = value.substr(0, equals);
            const std::string text = equals == std::string::npos ? std::string() : value.substr(equals + 1);
            attributes[vobjIntern(name)] = vobjIntern(text);
        } else if (arg == "-V") {
            versionFlag = true;
        } else if (arg == "-v") {
            verbose = true;
        } else if (arg == "-g") {
            debugFlag = true;
        } else if (startsWith(arg, "-G")) {
            const std::string value = arg.substr(2);
            const size_t equals = value.find('=');
            if (value.empty()) {
                diag().error() << "need section name with -G option" << std::endl;
            } else if (equals == std::string::npos) {
                diag().error() << "need flags with -G option" << std::endl;
            } else {
                uint32_t &bits = sectionFlags[vobjIntern(value.substr(0, equals))];
                for (size_t k = equals + 1; k < value.size(); ++k) {
                    switch (value[k]) {
                    case 'R': bits |= 0x10000; break;
                    case 'W': bits |= 0x20000; break;
                    case 'X': bits |= 0x40000; break;
                    case 'L': bits |= 0x80000; break;
                    default:
                        diag().error() << "unsupported section flag " << value.substr(k) << std::endl;
                    }
                }
            }
        } else if (startsWith(arg, "-M")) {
            mapFlag = true;
            const std::string value = arg.substr(2);
            mapFileName = value.empty() || value[0] == '-' ? std::string() : value;
        } else if (arg == "-w") {
            suppressWarnings = true;
        } else if (arg == "-we") {
            warningsAsErrors = true;
        } else if (startsWith(arg, "-e")) {
            if (arg.size() == 2)
                diag().error() << "need symbol name after -e" << std::endl;
            else
                entryName = arg.substr(2);
        } else if (startsWith(arg, "-O")) {
            const std::string value = arg.substr(2);
            if (value.empty())
                optimizationLevel = 9;
            else if (value[0] == '+' || value[0] == '-' || isDigit(value[0]))
                optimizationLevel = std::atoi(value.c_str());
            else {
                optimizerOptions.push_back(arg);
                if (m_optimizer)
                    m_optimizer->processOption(arg);
            }
        } else if (startsWith(arg, "-F")) {
            if (arg.size() == 2)
                diag().error() << "need output format after -F" << std::endl;
            else
                outputFormat = arg.substr(2);
        } else if (startsWith(arg, "-L")) {
            if (arg.size() == 2)
                diag().error() << "need library directory after -L" << std::endl;
            else
                libraryDirectory = arg.substr(2);
        } else if (startsWith(arg, "-K")) {
            if (arg.size() == 2) {
                diag().error() << "need symbol name after -K" << std::endl;
            } else {
                const VobjName name = vobjIntern(arg.substr(2));
                if (keptSymbols.insert(name).second)
                    keptSymbolOrder.push_back(name);
            }
        } else if (startsWith(arg, "-D")) {
            defineSymbol(arg.substr(2));
        } else if (startsWith(arg, "-l-")) {
            automaticLibraries = false;
        } else if (startsWith(arg, "-l") && arg.size() > 2) {
            const VobjName name = vobjIntern(arg.substr(2));
            if (std::find(libraryNames.begin(), libraryNames.end(), name) == libraryNames.end())
                libraryNames.push_back(name);
        } else if (startsWith(arg, "-R") && arg.size() > 2) {
            const std::string value = arg.substr(2);
            const size_t equals = value.find('=');
            if (equals == std::string::npos)
                diag().error() << "need value for -R" << std::endl;
            else
                renames.emplace_back(vobjIntern(value.substr(0, equals)), vobjIntern(value.substr(equals + 1)));
        } else if (startsWith(arg, "-T")) {
            parseAddressRanges(arg.substr(2));
        } else if (startsWith(arg, "-H")) {
            parseChecksumOption(arg.substr(2));
        } else if (arg == "-o") {
            if (i + 1 >= argc || argv[i + 1][0] == '-') {
                diag().error() << "-o requires a file name" << std::endl;
                stop(10);
            }
            if (outputFileSet) {
                diag().error() << "multiple output files not allowed" << std::endl;
                stop(10);
            }
            outputFileName = argv[++i];
            outputFileSet = true;
        } else if (startsWith(arg, "-o")) {
            if (outputFileSet) {
                diag().error() << "multiple output files not allowed" << std::endl;
                stop(10);
            }
            outputFileName = arg.substr(2);
            outputFileSet = true;
        } else if (!processOption(arg)) {
            diag().error() << "unknown option '" << arg << "'" << std::endl;
        }
    }
}
