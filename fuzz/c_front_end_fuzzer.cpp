// Fuzz target of mccomp's C front end: any text, valid C or not, must end in a parsed unit
// and counted diagnostics, with no crash, hang, stack overflow or sanitizer report.
#include "FuzzInput.h"
#include "core/HException.h"
#include "core/ToolDiagnostics.h"
#include "toolchain/compiler/CLexer.h"
#include "toolchain/compiler/CParser.h"
#include "toolchain/compiler/Compilation.h"
#include "toolchain/compiler/CompilerCommandLine.h"
#include "toolchain/compiler/CompilerDiagnostics.h"
#include "toolchain/compiler/FrontEndState.h"
#include "toolchain/compiler/TargetInterface.h"

#include <cstdint>
#include <memory>
#include <string>

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, size_t size)
{
    Compilation comp(quietDiagnostics("mccomp"));
    // The first byte picks the settings that change what the front end checks and emits.
    const unsigned options = takeOptionByte(data, size);
    CompilerSettings &settings = comp.settings;
    settings.ansiWarnings = options & 1;
    settings.writableConstants = (options & 2) != 0;
    settings.debugLevel = (options >> 2) & 3;
    settings.optimisationLevel = (options >> 4) & 1;
    comp.diagnosticSettings.warningsAsErrors = (options >> 5) & 1;
    comp.diagnosticSettings.suppressWarnings = (options >> 6) & 1;
    try {
        TranslationUnit unit(comp);
        const std::string text(reinterpret_cast<const char *>(data), size);
        auto lexer = std::make_unique<CLexer>(comp);
        lexer->initLexer(text.data(), text.size());
        CParser parser(comp, *lexer);
        installControlLines(comp, *lexer, parser);
        parser.parseTranslationUnit();
        parser.finishTranslationUnit();
    } catch (const HException &) {
        // Too many errors end the unit, as they end mccomp's run.
    }
    return 0;
}
