// Fuzz target of the whole compiler: any text is preprocessed and parsed, and every function
// the front end accepts goes through the code generator, as mccomp does; the object is written
// to /dev/null. No crash, hang, unbounded growth or sanitizer report.
#include "FuzzInput.h"
#include "FuzzLimits.h"
#include "core/HException.h"
#include "core/ToolDiagnostics.h"
#include "toolchain/compiler/Compilation.h"
#include "toolchain/compiler/CompilerBackEnd.h"
#include "toolchain/compiler/CompilerCommandLine.h"
#include "toolchain/compiler/CompilerDiagnostics.h"
#include "toolchain/preprocessor/Preprocessor.h"
#include "toolchain/compiler/TargetInterface.h"
#include "toolchain/preprocessor/ToolExit.h"

#include <QTemporaryDir>

#include <cstdint>

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, size_t size)
{
    static QTemporaryDir dir;
    ToolDiagnostics &diagnostics = quietDiagnostics("mccomp");
    // The first byte picks the settings that change what the code generator does.
    const unsigned options = takeOptionByte(data, size);
    const QString path = dir.filePath(QStringLiteral("input.c"));
    if (!writeFuzzInput(path, data, size))
        return 0;
    try {
        // A compilation of its own per input, as each mccomp run has.
        Compilation comp(diagnostics);
        CompilerSettings &settings = comp.settings;
        settings.debugLevel = options & 3;
        settings.optimisationLevel = (options >> 2) & 1;
        settings.writableConstants = (options & 8) != 0;
        comp.diagnosticSettings.suppressWarnings = true;
        Preprocessor preprocessor(diagnostics);
        preprocessor.limits = fuzzPreprocessorLimits();
        MSP430BackEnd backEnd(comp);
        if (options & 16)
            backEnd.handleOption("-mcpux");
        comp.target.setPreprocessor(&preprocessor);
        struct Unset {
            MSP430Interface &target;
            ~Unset() { target.setPreprocessor(nullptr); }
        } unset{comp.target};
        preprocessor.openInputFile(path.toStdString(), true);
        if (diagnostics.errorCount() == 0)
            backEnd.compile(preprocessor, "/dev/null");
    } catch (const ToolExit &) {
    } catch (const HException &) {
    }
    return 0;
}
