// Fuzz target of the script compiler: any text compiles to a code block or raises a
// SyntaxError, with no crash, hang or sanitizer report, and leaves the context usable.
#include "script/engine/ESCodeBlock.h"
#include "script/engine/ESCompiler.h"
#include "script/engine/ESContext.h"

#include <cstdint>
#include <memory>

namespace {
class FuzzContext : public ESContext {
public:
    FuzzContext() { createESContext(this); }
};
} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, size_t size)
{
    const QString text = QString::fromUtf8(reinterpret_cast<const char *>(data), qsizetype(size));
    FuzzContext context;
    for (int round = 0; round < 2; ++round) {
        try {
            ESCompiler compiler(&context);
            compiler.setSource(text);
            std::unique_ptr<ESCodeBlock> block(compiler.compile());
        } catch (const ESException &) {
        } catch (const ESCompileError &) {
        }
    }
    return 0;
}
