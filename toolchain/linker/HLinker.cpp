// The linker's run: the command line, the version text and the checks made before the
// phases start.
#include "toolchain/linker/HLinker.h"

#include "toolchain/linker/HOptimizer.h"
#include "toolchain/linker/LinkCommandLine.h"

#include "core/Banner.h"
#include "core/HException.h"
#include "core/ToolDiagnostics.h"

#include <cstdio>
#include <ostream>

HLinker::HLinker()
    : modules(m_inputs.modules), archiveModules(m_inputs.archiveModules), publics(m_symbols.publics)
{
}

HLinker::~HLinker() = default;

int HLinker::run(int argc, char **argv)
{
    LinkOptions &options = m_context.options;
    options.programName = argc > 0 ? argv[0] : "mclink";
    try {
        if (argc <= 1) {
            LinkCommandLine::printUsage();
            return 0;
        }
        m_context.outputModule = new VobjModule;
        m_context.outputModule->fileName = vobjIntern(options.outputFileName);
        beforeOptions();
        parseArguments(argc, argv);
        m_symbols.defineSymbols();
        if (options.versionFlag) {
            printBanner("Linker");
            std::fprintf(stderr, "\nRelease build on %s at %s\n", __DATE__, __TIME__);
            std::fflush(stderr);
            if (options.objectPaths.empty())
                return 0;
        }
        if (options.objectPaths.empty()) {
            diag().error() << "no input files" << std::endl;
            return 10;
        }
        if (!options.outputFileSet) {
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
    LinkCommandLine commandLine(m_context.options, diag());
    commandLine.processorOption = [this](const std::string &arg) { return processOption(arg); };
    commandLine.parse(argc, argv);
    // The optimiser takes its pass options in command-line order once they are all known.
    if (m_optimizer)
        for (const std::string &option : m_context.options.optimizerOptions)
            m_optimizer->processOption(option);
}

void HLinker::parseAddressRanges(const std::string &text)
{
    LinkCommandLine(m_context.options, diag()).parseAddressRanges(text);
}

void HLinker::parseChecksumOption(const std::string &text)
{
    LinkCommandLine(m_context.options, diag()).parseChecksumOption(text);
}
