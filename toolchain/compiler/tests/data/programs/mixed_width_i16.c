/* Mixed-width operators and compound assignments: signed 16-bit left operands with 32- and 64-bit right operands. */
#include "mixed_width.h"

MIXED(i16_i32, i16, i32)
MIXED(i16_u32, i16, u32)
MIXED(i16_i64, i16, i64)
MIXED(i16_u64, i16, u64)

int main(void)
{
    i16_i32();
    i16_u32();
    i16_i64();
    i16_u64();
    return 0;
}
