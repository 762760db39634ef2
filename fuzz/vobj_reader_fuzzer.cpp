// Fuzz target of the object reader: any bytes must end in a module or an HException,
// with no crash, hang or sanitizer report, and with the caller's arena current again.
#include "core/HException.h"
#include "objfile/VobjReader.h"

#include <cstdlib>
#include <sstream>

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, size_t size)
{
    static MemoryArena callers;
    MemoryArena *previous = setCurrentArena(&callers);
    for (int pass = 0; pass < 2; ++pass) {
        const bool headerOnly = pass == 1;
        try {
            VobjReader reader(data, data + size, !headerOnly);
            std::ostringstream trace;
            reader.setTraceStream(&trace);
            // Tracing prints every stack entry; do it on the short header pass only.
            VobjModule *module = headerOnly ? reader.readHeader(size < 512) : reader.read();
            VobjModule::releaseData(module);
        } catch (const HException &) {
        }
        if (vobjCurrentArena() != &callers)
            std::abort();
    }
    callers.releaseAll();
    setCurrentArena(previous);
    return 0;
}
