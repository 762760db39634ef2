/* Mixed-width operators and compound assignments: signed 64-bit left operands with 32- and 64-bit right operands. */
#include "mixed_width.h"

MIXED(i64_i32, i64, i32)
MIXED(i64_u32, i64, u32)
MIXED(i64_i64, i64, i64)
MIXED(i64_u64, i64, u64)

int main(void)
{
    i64_i32();
    i64_u32();
    i64_i64();
    i64_u64();
    return 0;
}
