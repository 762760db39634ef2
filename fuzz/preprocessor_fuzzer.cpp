// Fuzz target of the C preprocessor in both of its modes: any text must end in preprocessed
// output or counted diagnostics (a fatal one ends the run with ToolExit), with no crash, hang,
// unbounded growth or sanitizer report.
#include "FuzzInput.h"
#include "FuzzLimits.h"
#include "core/HException.h"
#include "core/ToolDiagnostics.h"
#include "toolchain/preprocessor/Preprocessor.h"
#include "toolchain/preprocessor/ToolExit.h"

#include <QTemporaryDir>

#include <cstdint>

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, size_t size)
{
    static QTemporaryDir dir;
    ToolDiagnostics &diagnostics = quietDiagnostics("mccomp");
    // The first byte picks C or assembler mode.
    const bool cMode = !(takeOptionByte(data, size) & 1);
    // The input can include itself by name, and a header beside it.
    const QString path = dir.filePath(QStringLiteral("input.c"));
    if (!writeFuzzInput(path, data, size))
        return 0;
    try {
        Preprocessor preprocessor(diagnostics);
        preprocessor.limits = fuzzPreprocessorLimits();
        preprocessor.addUserIncludeDirectory(dir.path().toStdString() + "/");
        preprocessor.openInputFile(path.toStdString(), cMode);
    } catch (const ToolExit &) {
    } catch (const HException &) {
    }
    return 0;
}
