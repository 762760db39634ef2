/* Mixed-width operators and compound assignments: unsigned 64-bit left operands with 8- and 16-bit right operands. */
#include "mixed_width.h"

MIXED(u64_i8, u64, i8)
MIXED(u64_u8, u64, u8)
MIXED(u64_i16, u64, i16)
MIXED(u64_u16, u64, u16)

int main(void)
{
    u64_i8();
    u64_u8();
    u64_i16();
    u64_u16();
    return 0;
}
