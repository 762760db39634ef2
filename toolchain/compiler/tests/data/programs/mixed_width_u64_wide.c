/* Mixed-width operators and compound assignments: unsigned 64-bit left operands with 32- and 64-bit right operands. */
#include "mixed_width.h"

MIXED(u64_i32, u64, i32)
MIXED(u64_u32, u64, u32)
MIXED(u64_i64, u64, i64)
MIXED(u64_u64, u64, u64)

int main(void)
{
    u64_i32();
    u64_u32();
    u64_i64();
    u64_u64();
    return 0;
}
