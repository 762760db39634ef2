/* Mixed-width operators and compound assignments: unsigned 32-bit left operands with 32- and 64-bit right operands. */
#include "mixed_width.h"

MIXED(u32_i32, u32, i32)
MIXED(u32_u32, u32, u32)
MIXED(u32_i64, u32, i64)
MIXED(u32_u64, u32, u64)

int main(void)
{
    u32_i32();
    u32_u32();
    u32_i64();
    u32_u64();
    return 0;
}
