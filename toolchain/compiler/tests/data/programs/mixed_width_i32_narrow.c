/* Mixed-width operators and compound assignments: signed 32-bit left operands with 8- and 16-bit right operands. */
#include "mixed_width.h"

MIXED(i32_i8, i32, i8)
MIXED(i32_u8, i32, u8)
MIXED(i32_i16, i32, i16)
MIXED(i32_u16, i32, u16)

int main(void)
{
    i32_i8();
    i32_u8();
    i32_i16();
    i32_u16();
    return 0;
}
