/* Mixed-width operators and compound assignments: signed 64-bit left operands with 8- and 16-bit right operands. */
#include "mixed_width.h"

MIXED(i64_i8, i64, i8)
MIXED(i64_u8, i64, u8)
MIXED(i64_i16, i64, i16)
MIXED(i64_u16, i64, u16)

int main(void)
{
    i64_i8();
    i64_u8();
    i64_i16();
    i64_u16();
    return 0;
}
