/* Mixed-width operators and compound assignments: signed 8-bit left operands with 32- and 64-bit right operands. */
#include "mixed_width.h"

MIXED(i8_i32, i8, i32)
MIXED(i8_u32, i8, u32)
MIXED(i8_i64, i8, i64)
MIXED(i8_u64, i8, u64)

int main(void)
{
    i8_i32();
    i8_u32();
    i8_i64();
    i8_u64();
    return 0;
}
