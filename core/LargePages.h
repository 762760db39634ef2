// Memory for the process-lifetime pools (arena blocks, interned names, the name buckets) in
// 2 MiB-aligned chunks that the kernel may back with huge pages: far fewer page faults and TLB
// misses when a large link fills hundreds of megabytes of them.
#pragma once

#include <cstddef>

// At least bytes of uninitialised memory, 2 MiB-aligned when bytes is 2 MiB or more. With
// `huge` false the same memory is left to small pages: a huge page is cleared whole when it is
// first touched, which a pool that may stay mostly empty need not pay for.
void *allocateLargePages(std::size_t bytes, bool huge = true);
void releaseLargePages(void *memory);
