// A failure that ends one of the small utilities: its message has been written to standard
// error already, and the program returns status 1 at once (nothing is rolled back).
#pragma once

#include <cstdarg>

struct UtilityFailure {};

// Writes the message (printf form) to standard error and throws UtilityFailure.
[[noreturn]] void failWith(const char *format, ...) __attribute__((format(printf, 1, 2)));
