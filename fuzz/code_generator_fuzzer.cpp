// Fuzz target of the whole compiler: any text is preprocessed and parsed, and every function
// the front end accepts goes through the code generator, as mccomp does; the object is written
// to /dev/null. No crash, hang, unbounded growth or sanitizer report.
#include "FuzzInput.h"
#include "core/HException.h"
#include "core/ToolDiagnostics.h"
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
        targetInterface().reset();
        CompilerSettings &settings = compilerSettings();
        settings.debugLevel = options & 3;
        settings.optimisationLevel = (options >> 2) & 1;
        settings.writableConstants = (options & 8) != 0;
        compilerDiagnosticSettings().suppressWarnings = true;
        Preprocessor preprocessor(diagnostics);
        MSP430BackEnd backEnd;
        if (options & 16)
            backEnd.handleOption("-mcpux");
        targetInterface().setPreprocessor(&preprocessor);
        struct Unset {
            ~Unset() { targetInterface().setPreprocessor(nullptr); }
        } unset;
        preprocessor.openInputFile(path.toStdString(), true);
        if (diagnostics.errorCount() == 0)
            backEnd.compile(preprocessor, "/dev/null");
    } catch (const ToolExit &) {
    } catch (const HException &) {
    }
    return 0;
}
