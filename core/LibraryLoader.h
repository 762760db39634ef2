// Loading the suite's plug-in libraries from beside the executable, and the texts that say
// why a load failed.
#pragma once

#include <QtGlobal>

#include <cstddef>

// A relative path is taken from the executable's directory; null on failure, when
// lastLoadError() says why.
void *loadLibrary(const char *path);
void *resolveSymbol(void *module, const char *name);
bool freeLibrary(void *module);
// "Can't load DLL (error %d): %s" for the last failure of the calling thread, or null when
// the last call succeeded. The text stays valid until the thread's next call.
const char *lastLoadError();

// Result codes of formatSystemString.
constexpr quint32 FormatOk = 0;
constexpr quint32 FormatBufferTooSmall = 0x8007007A;
constexpr quint32 FormatInvalidArgument = 0x80070057;
// snprintf that always terminates and says whether the text was cut.
quint32 formatSystemString(char *buffer, std::size_t size, const char *format, ...)
    __attribute__((format(printf, 3, 4)));
