// Fuzz target of the assembler: any text goes through has's own road, the preprocessor in
// assembler mode and then the statement loop, and must end in a module or counted errors
// with no crash, hang, unbounded growth or sanitizer report.
#include "FuzzInput.h"
#include "FuzzLimits.h"
#include "core/HException.h"
#include "core/ToolDiagnostics.h"
#include "toolchain/assembler/Assembler.h"
#include "toolchain/preprocessor/Preprocessor.h"
#include "toolchain/preprocessor/ToolExit.h"

#include <QTemporaryDir>

#include <cstdint>
#include <sstream>

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, size_t size)
{
    static QTemporaryDir dir;
    ToolDiagnostics &diagnostics = quietDiagnostics("has");
    // The first byte picks the processor flavour, as -mcpux does.
    const bool cpux = (takeOptionByte(data, size) & 1) != 0;
    const QString path = dir.filePath(QStringLiteral("input.s"));
    if (!writeFuzzInput(path, data, size))
        return 0;
    try {
        std::ostringstream messages;
        Assembler as(&messages);
        as.buildDirectiveTable();
        as.buildMnemonicTable();
        as.cpuxEnabled = cpux;
        as.buildOperatorTable();
        // The bound itself is tested elsewhere; a smaller one keeps each input within the
        // fuzzer's time limit under instrumentation, so loops over many lines stay cheap.
        as.reader.expansionLineLimit = 50000;
        Preprocessor preprocessor(diagnostics);
        preprocessor.limits = fuzzPreprocessorLimits();
        const std::string input = path.toStdString();
        preprocessor.openInputFile(input, false);
        as.reader.pushText(preprocessor.output(), input, 0);
        as.assembleStatement();
    } catch (const ToolExit &) {
    } catch (const HException &) {
    }
    return 0;
}
