// Fuzz target of the C preprocessor in both of its modes: any text must end in preprocessed
// output or counted diagnostics (a fatal one ends the run with ToolExit), with no crash, hang,
// unbounded growth or sanitizer report.
#include "core/HException.h"
#include "core/ToolDiagnostics.h"
#include "toolchain/compiler/Preprocessor.h"
#include "toolchain/compiler/ToolExit.h"

#include <QFile>
#include <QTemporaryDir>

#include <cstdint>
#include <sstream>

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, size_t size)
{
    static QTemporaryDir dir;
    static std::ostringstream out;
    static ToolDiagnostics diagnostics("mccomp", out);
    out.str("");
    diagnostics.resetCounts();
    // The first byte picks C or assembler mode.
    const bool cMode = !(size > 0 && (data[0] & 1));
    if (size > 0) {
        ++data;
        --size;
    }
    // The input can include itself by name, and a header beside it.
    const QString path = dir.filePath(QStringLiteral("input.c"));
    {
        QFile file(path);
        if (!file.open(QIODevice::WriteOnly))
            return 0;
        file.write(reinterpret_cast<const char *>(data), qint64(size));
    }
    try {
        Preprocessor preprocessor;
        preprocessor.addUserIncludeDirectory(dir.path().toStdString() + "/");
        preprocessor.openInputFile(path.toStdString(), cMode);
    } catch (const ToolExit &) {
    } catch (const HException &) {
    }
    return 0;
}
