// has's command line and run: options into the assembler and preprocessor settings, the
// per-file loop, the dependency record and the checked write of the object file.
#include "toolchain/assembler/AsmCommandLine.h"

#include "core/Banner.h"
#include "core/HException.h"
#include "core/OutputFile.h"
#include "core/ToolDiagnostics.h"
#include "objfile/VobjMSP430Insn.h"
#include "toolchain/assembler/Assembler.h"
#include "toolchain/assembler/ObjectOutput.h"
#include "toolchain/preprocessor/Preprocessor.h"
#include "toolchain/preprocessor/ToolExit.h"

#include <cstdio>
#include <cstdlib>
#include <iostream>

namespace {

const char *const usageLines[] = {
    "Usage: has [option | file]...",
    "",
    "-Dname      define the preprocessor symbol 'name'",
    "-Dname=val  define the preprocessor symbol 'name' to be 'val'",
    "-g          enable source-level debug",
    "-Idir       add 'dir' to end of user search path",
    "-Jdir       add 'dir' to end of system search path",
    "-o file     write output to 'file'",
    "-R[cdkvz],x set code, data, constant, vector, or zeroed section name to 'x'",
    "-Sname      define the symbol 'name' to be -1",
    "-Sname=val  define the symbol 'name' to be 'val'",
    "-Uname      undefine the preprocessor symbol 'name'",
    "-V          show version",
    "-w          suppress warnings",
    "-we         treat warnings as errors",
};

} // namespace

void printHasVersion()
{
    printBanner("Assembler");
    std::fprintf(stderr, "\nRelease build on %s at %s\n", __DATE__, __TIME__);
    std::fflush(stderr);
}

void printHasUsage()
{
    printBanner("Assembler");
    std::fprintf(stderr, "\nRelease build on %s at %s\n", __DATE__, __TIME__);
    for (const char *line : usageLines)
        std::fprintf(stderr, "%s\n", line);
    std::fflush(stderr);
}

HasArgParse::HasArgParse(Assembler &as, Preprocessor &preprocessor) : m_as(as), m_pp(preprocessor)
{
    const auto define = [this](const char *option, const char *value) {
        m_pp.defineFromCommandLine((std::string(option) + value).c_str());
    };
    addOption("-D", ArgParseOption::Joined, define);
    addOption("-U", ArgParseOption::Joined, define);
    addOption("-g", ArgParseOption::Switch, [this](const char *, const char *) {
        m_as.debugInfo = true;
        m_as.reader.fileTracking = true;
    });
    addOption("-I", ArgParseOption::Joined, [this](const char *, const char *value) {
        m_as.reader.userIncludes.addDirectory(value);
        m_pp.addUserIncludeDirectory(value);
    });
    addOption("-J", ArgParseOption::Joined, [this](const char *, const char *value) {
        m_as.reader.systemIncludes.addDirectory(value);
        m_pp.addSystemIncludeDirectory(value);
    });
    addOption("-o", ArgParseOption::NextWord, [this](const char *, const char *value) {
        outputFile = value ? value : "";
        ++outputCount;
    });
    for (const char *r : {"-Rc,", "-Rd,", "-Ri,", "-Rk,", "-Rv,", "-Rz,"})
        addOption(r, ArgParseOption::Joined, &HasArgParse::sectionOption);
    addOption("-S", ArgParseOption::Joined, &HasArgParse::defineSymbol);
    addOption("-m", ArgParseOption::Joined, &HasArgParse::processorOption);
    addOption("-V", ArgParseOption::Switch, [this](const char *, const char *) {
        printHasVersion();
        versionRequested = true;
    });
    addOption("-w", ArgParseOption::Switch, [this](const char *, const char *) { m_as.reader.warningsShown = false; });
    addOption("-we", ArgParseOption::Switch,
              [this](const char *, const char *) { m_as.reader.warningsAreErrors = true; });
}

void HasArgParse::plainArgument(const char *word)
{
    if (word && *word)
        inputFiles.push_back(word);
}

void HasArgParse::sectionOption(const char *option, const char *value)
{
    const char letter = option[2];
    const int which = letter == 'c' ? HasCodeSection : letter == 'd' ? HasDataSection : letter == 'i' ? HasIsrSection
                      : letter == 'k' ? HasConstSection : letter == 'v' ? HasVectorSection : HasZeroedSection;
    m_as.sectionNames[which] = value ? value : "";
}

void HasArgParse::defineSymbol(const char *, const char *value)
{
    const std::string text = value ? value : "";
    const size_t equals = text.find('=');
    const std::string name = text.substr(0, equals);
    int64_t number = -1;
    if (equals != std::string::npos)
        number = int64_t(int32_t(std::strtol(text.c_str() + equals + 1, nullptr, 0)));
    const VobjName interned = vobjIntern(name);
    VobjSymbol *symbol = m_as.currentModule->findSymbol(interned);
    if (!symbol)
        symbol = m_as.enterNewSymbol(interned);
    symbol->value = m_as.newConstant(number);
    if (!symbol->type)
        symbol->type = symbol->value->type;
}

void HasArgParse::processorOption(const char *, const char *value)
{
    const std::string v = value ? value : "";
    if (v == "cpux") {
        m_as.cpuxEnabled = true;
    } else if (v == "64k") {
        m_as.codeAddressSpace = 64;
    } else if (v == "1m") {
        m_as.codeAddressSpace = 1024;
        m_as.cpuxEnabled = true;
    } else {
        return;
    }
    m_pp.defineFromCommandLine("-U__MSP430_CODE_ADDRESS_BITS");
    m_pp.defineFromCommandLine("-U__MSP430_CPUX");
    m_pp.defineFromCommandLine(m_as.uses20BitCodeAddresses() ? "-D__MSP430_CODE_ADDRESS_BITS=20"
                                                             : "-D__MSP430_CODE_ADDRESS_BITS=16");
    if (m_as.cpuxEnabled)
        m_pp.defineFromCommandLine("-D__MSP430_CPUX");
}

std::string hasDependencyText(const std::vector<std::string> &preprocessed, const std::vector<std::string> &included)
{
    std::string text;
    for (const auto *list : {&preprocessed, &included}) {
        for (const std::string &name : *list) {
            if (!text.empty())
                text += ';';
            text += name;
        }
    }
    return text;
}

namespace {

int runHas(int argc, const char *const *argv, ToolDiagnostics &diagnostics)
{
    Assembler as(&diagnostics.stream());
    as.buildDirectiveTable();
    as.buildMnemonicTable();
    Preprocessor preprocessor(diagnostics);
    HasArgParse args(as, preprocessor);
    if (argc <= 1) {
        printHasUsage();
        return 0;
    }
    args.parse(argc - 1, argv + 1, 1);
    if (diagnostics.errorCount())
        return 1;
    diagnostics.resetCounts();
    if (args.versionRequested && args.inputFiles.empty())
        return 0;
    if (args.inputFiles.empty()) {
        diagnostics.error() << "no input file.\n";
        return 1;
    }
    if (args.outputFile.empty()) {
        diagnostics.error() << "no output file.\n";
        return 1;
    }
    if (args.outputCount > 1) {
        diagnostics.error() << "more than one output file supplied.\n";
        return 1;
    }

    as.buildOperatorTable();
    for (const std::string &input : args.inputFiles) {
        if (as.endSeen || as.reader.stopped())
            break;
        preprocessor.openInputFile(input, false);
        as.reader.pushText(preprocessor.takeOutput(), input, 0);
        as.assembleStatement();
    }
    if (diagnostics.errorCount() || as.errorCount())
        return 1;

    const std::vector<std::string> included(as.reader.includedFiles().begin(), as.reader.includedFiles().end());
    // The object replaces its file whole: an output named like a source or an included file
    // would destroy what was just read.
    std::vector<std::string> inputs = args.inputFiles;
    inputs.insert(inputs.end(), included.begin(), included.end());
    inputs.insert(inputs.end(), preprocessor.dependencies().begin(), preprocessor.dependencies().end());
    const std::string clash = inputOverwrittenBy(args.outputFile, inputs);
    if (!clash.empty()) {
        diagnostics.error() << "output file " << args.outputFile << " would overwrite input file " << clash << '\n';
        return 1;
    }
    const std::string dependencies = hasDependencyText(preprocessor.dependencies(), included);
    as.currentModule->setAttribute(vobjIntern("dependencies"), vobjIntern(dependencies));
    std::string message;
    if (!writeModuleFile(as.currentModule, args.outputFile, message)) {
        diagnostics.error() << message << '\n';
        return 1;
    }
    return 0;
}

} // namespace

int hasMain(int argc, const char *const *argv)
{
    ToolDiagnostics diagnostics(argc > 0 && argv[0] ? argv[0] : "has");
    try {
        return runHas(argc, argv, diagnostics);
    } catch (const ToolExit &exit) {
        return exit.status();
    } catch (const HException &e) {
        diagnostics.fatal() << e.message() << '\n';
        return 10;
    } catch (const std::bad_alloc &) {
        diagnostics.fatal() << "fatal error: out of memory\n";
        return 10;
    }
}
