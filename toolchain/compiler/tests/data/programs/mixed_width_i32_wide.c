/* Mixed-width operators and compound assignments: signed 32-bit left operands with 32- and 64-bit right operands. */
#include "mixed_width.h"

MIXED(i32_i32, i32, i32)
MIXED(i32_u32, i32, u32)
MIXED(i32_i64, i32, i64)
MIXED(i32_u64, i32, u64)

int main(void)
{
    i32_i32();
    i32_u32();
    i32_i64();
    i32_u64();
    return 0;
}
