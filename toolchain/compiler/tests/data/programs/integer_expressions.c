/* Integer arithmetic of 8, 16 and 32 bits: the operators, mixed signedness, negatives. */
#include "testio.h"

short s16(short a, short b, int op)
{
    switch (op) {
    case 0: return a + b;
    case 1: return a - b;
    case 2: return a * b;
    case 3: return a / b;
    case 4: return a % b;
    case 5: return a & b;
    case 6: return a | b;
    case 7: return a ^ b;
    }
    return 0;
}

long s32(long a, long b, int op)
{
    switch (op) {
    case 0: return a + b;
    case 1: return a - b;
    case 2: return a * b;
    case 3: return a / b;
    case 4: return a % b;
    case 5: return a & b;
    case 6: return a | b;
    case 7: return a ^ b;
    }
    return 0;
}

unsigned char u8sum(unsigned char a, unsigned char b)
{
    return (unsigned char)(a + b);
}

int main(void)
{
    static const short pairs[5][2] = {{7, 3}, {-7, 3}, {100, -9}, {-1000, -33}, {255, 16}};
    static const long lpairs[5][2] = {{70000L, 3}, {-123456L, 789}, {200000000L, -7}, {65536L, 3}};
    int i, op;
    for (i = 0; i < 5; i++)
        for (op = 0; op < 8; op++) {
            print_int(s16(pairs[i][0], pairs[i][1], op));
            putchar(op == 7 ? '\n' : ' ');
        }
    for (i = 0; i < 4; i++)
        for (op = 0; op < 8; op++) {
            print_long(s32(lpairs[i][0], lpairs[i][1], op));
            putchar(op == 7 ? '\n' : ' ');
        }
    print_line("u8", u8sum(200, 100));
    print_line("neg", -(long)pairs[3][0]);
    print_line("not", (short)~pairs[0][0]);
    print_line("shl", (short)(pairs[0][0] << 4));
    print_line("shr", pairs[1][0] >> 1);
    print_line("lshl", lpairs[0][0] << 3);
    print_line("lshr", lpairs[1][0] >> 5);
    return 0;
}
