/* Mixed-width operators and compound assignments: unsigned 8-bit left operands with 32- and 64-bit right operands. */
#include "mixed_width.h"

MIXED(u8_i32, u8, i32)
MIXED(u8_u32, u8, u32)
MIXED(u8_i64, u8, i64)
MIXED(u8_u64, u8, u64)

int main(void)
{
    u8_i32();
    u8_u32();
    u8_i64();
    u8_u64();
    return 0;
}
