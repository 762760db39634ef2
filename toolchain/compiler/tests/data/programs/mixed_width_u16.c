/* Mixed-width operators and compound assignments: unsigned 16-bit left operands with 32- and 64-bit right operands. */
#include "mixed_width.h"

MIXED(u16_i32, u16, i32)
MIXED(u16_u32, u16, u32)
MIXED(u16_i64, u16, i64)
MIXED(u16_u64, u16, u64)

int main(void)
{
    u16_i32();
    u16_u32();
    u16_i64();
    u16_u64();
    return 0;
}
