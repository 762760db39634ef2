// The linker's run: the command line, the version text and the checks made before the
// phases start.
#include "toolchain/linker/HLinker.h"

#include "toolchain/linker/HOptimizer.h"
#include "toolchain/linker/LinkCommandLine.h"

#include "core/Banner.h"
#include "core/HException.h"
#include "core/ToolDiagnostics.h"

#include <cstdio>
#include <iostream>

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
    if (m_options.warningsAsErrors)
        return &diag().error();
    if (m_options.suppressWarnings && !evenWhenSuppressed)
        return nullptr;
    return &diag().warning();
}

void HLinker::progress(const char *line)
{
    if (m_options.verbose)
        out() << line << '\n';
}

int HLinker::run(int argc, char **argv)
{
    m_options.programName = argc > 0 ? argv[0] : "mclink";
    try {
        if (argc <= 1) {
            LinkCommandLine::printUsage();
            return 0;
        }
        m_outputModule = new VobjModule;
        m_outputModule->fileName = vobjIntern(m_options.outputFileName);
        beforeOptions();
        parseArguments(argc, argv);
        defineSymbols();
        if (m_options.versionFlag) {
            printBanner("Linker");
            std::fprintf(stderr, "\nRelease build on %s at %s\n", __DATE__, __TIME__);
            std::fflush(stderr);
            if (m_options.objectPaths.empty())
                return 0;
        }
        if (m_options.objectPaths.empty()) {
            diag().error() << "no input files" << std::endl;
            return 10;
        }
        if (!m_options.outputFileSet) {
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

void HLinker::parseArguments(int argc, char **argv)
{
    LinkCommandLine commandLine(m_options, diag());
    commandLine.processorOption = [this](const std::string &arg) { return processOption(arg); };
    commandLine.parse(argc, argv);
    // The optimiser takes its pass options in command-line order once they are all known.
    if (m_optimizer)
        for (const std::string &option : m_options.optimizerOptions)
            m_optimizer->processOption(option);
}

void HLinker::parseAddressRanges(const std::string &text)
{
    LinkCommandLine(m_options, diag()).parseAddressRanges(text);
}

void HLinker::parseChecksumOption(const std::string &text)
{
    LinkCommandLine(m_options, diag()).parseChecksumOption(text);
}

void HLinker::defineSymbols()
{
    MemoryArena *previous = setCurrentArena(m_outputModule->arena());
    for (const SymbolDefinition &definition : m_options.definitions) {
        auto *symbol = new VobjSymbol(definition.name);
        if (definition.constant)
            symbol->value = new VobjConstExpr(definition.number);
        else
            symbol->value = new VobjSymbolExpr(new VobjSymbol(definition.target));
        publics[symbol->name()] = symbol;
        m_outputModule->addSymbol(symbol);
    }
    setCurrentArena(previous);
}
