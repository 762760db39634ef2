// Fuzz target of the script engine as a whole: any text is compiled and, when it compiles,
// run with an instruction budget; it must end in a value, a script exception or the budget's
// fatal error, with no crash, hang or sanitizer report.
#include "script/engine/ESContext.h"

#include <cstdint>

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
    context.setInstructionBudget(200000);
    try {
        (void)context.evaluate(QStringLiteral("fuzz.js"), text);
    } catch (const ESFatalError &) {
    }
    return 0;
}
