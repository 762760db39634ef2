// Memory for the process-lifetime pools (arena blocks, interned names, the name buckets) in
// 2 MiB-aligned chunks: a large link fills hundreds of megabytes of them with few calls.
#pragma once

#include <cstddef>

// At least bytes of uninitialised memory, 2 MiB-aligned when bytes is 2 MiB or more.
void *allocateLargePages(std::size_t bytes);
void releaseLargePages(void *memory);
