// Memory for the process-lifetime pools (arena blocks, interned names, the name buckets) in
// 2 MiB-aligned chunks that the kernel may back with huge pages: far fewer page faults and TLB
// misses when a large link fills hundreds of megabytes of them.
#pragma once

#include <cstddef>

// At least bytes of uninitialised memory, 2 MiB-aligned when bytes is 2 MiB or more.
void *allocateLargePages(std::size_t bytes);
void releaseLargePages(void *memory);
