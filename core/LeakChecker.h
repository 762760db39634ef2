// Memory a program keeps on purpose until it ends (a link's modules, the text of its response
// files): marked for LeakSanitizer, which would otherwise report it whenever the last pointer
// to it goes before the process does (a test that makes and drops many linkers). Outside the
// sanitizer builds the mark costs nothing.
#pragma once

#if defined(__SANITIZE_ADDRESS__)
#define TARVEX_LEAK_CHECKER 1
#elif defined(__has_feature)
#if __has_feature(address_sanitizer) || __has_feature(leak_sanitizer)
#define TARVEX_LEAK_CHECKER 1
#endif
#endif

#ifdef TARVEX_LEAK_CHECKER
#include <sanitizer/lsan_interface.h>
#endif

template <class T>
T *keptUntilExit(T *memory)
{
#ifdef TARVEX_LEAK_CHECKER
    __lsan_ignore_object(memory);
#endif
    return memory;
}
