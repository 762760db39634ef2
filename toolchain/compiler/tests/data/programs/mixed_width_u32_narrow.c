/* Mixed-width operators and compound assignments: unsigned 32-bit left operands with 8- and 16-bit right operands. */
#include "mixed_width.h"

MIXED(u32_i8, u32, i8)
MIXED(u32_u8, u32, u8)
MIXED(u32_i16, u32, i16)
MIXED(u32_u16, u32, u16)

int main(void)
{
    u32_i8();
    u32_u8();
    u32_i16();
    u32_u16();
    return 0;
}
