/* Switches on the variable of a counting loop around them: tables that cover the loop's whole
   range, tables that do not (the default taken), the variable changed in the body, a loop
   entered through a label, <= limits, unsigned counters, an outer loop's variable switched on
   inside an inner loop, and a loop that never runs. */
#include "portable.h"

static u16 covered(u16 c)
{
    int i;
    for (i = 0; i < 12; i++) {
        switch (i) {
        case 0: c += 1; break;
        case 1: c ^= 0x33; break;
        case 2: c += c >> 3; break;
        case 3: c -= 5; break;
        case 4: c += 7; break;
        case 5: c ^= 0x1001; break;
        case 6: c += 2; break;
        case 7: c -= c >> 4; break;
        case 8: c += 11; break;
        case 9: c ^= 0x0F0F; break;
        case 10: c += 13; break;
        case 11: c -= 3; break;
        default: c = 0; break;
        }
    }
    return c;
}

/* The loop runs past the table: the default must still be taken. */
static u16 beyond(u16 c)
{
    int i;
    for (i = 0; i < 9; i++) {
        switch (i) {
        case 1: c += 1; break;
        case 2: c ^= 0x55; break;
        case 3: c -= 2; break;
        case 4: c += c >> 2; break;
        case 5: c += 9; break;
        default: c += 100; break;
        }
    }
    return c;
}

/* The body changes the counter: its range is not the loop's. */
static u16 changed(u16 c)
{
    int i;
    for (i = 0; i < 6; i++) {
        switch (i) {
        case 0: c += 1; i += 3; break;
        case 1: c ^= 0x55; break;
        case 2: c -= 2; break;
        case 3: c += 40; break;
        case 4: c += c >> 1; i = 20; break;
        case 5: c += 9; break;
        default: c += 1000; break;
        }
        if (i == 20)
            i = -3;
        if (c > 60000u)
            break;
    }
    return (u16)(c + (u16)i);
}

/* Entered through a label with the counter far outside the loop's range. */
static u16 entered(u16 c, int start)
{
    int i = start;
    if (start > 5)
        goto inside;
    for (i = 0; i < 5; i++) {
    inside:
        switch (i) {
        case 0: c += 1; break;
        case 1: c ^= 0x55; break;
        case 2: c -= 2; break;
        case 3: c += c >> 2; break;
        case 4: c += 9; break;
        default: c += 500; break;
        }
    }
    return c;
}

static u16 inclusive(u16 c)
{
    unsigned u;
    for (u = 2; u <= 6; u++) {
        switch (u) {
        case 2: c += 3; break;
        case 3: c ^= 0x77; break;
        case 4: c -= 11; break;
        case 5: c += c >> 5; break;
        case 6: c ^= 0x8000; break;
        default: c = 1; break;
        }
    }
    return c;
}

static u16 nested(u16 c)
{
    int i, j;
    for (i = 0; i < 4; i++)
        for (j = 0; j < 3; j++) {
            switch (i) {
            case 0: c += (u16)j; break;
            case 1: c ^= (u16)(0x10 << j); break;
            case 2: c -= 3; break;
            case 3: c += c >> 3; break;
            default: c = 7; break;
            }
            switch (j) {
            case 0: c += 1; break;
            case 1: c ^= 0x21; break;
            case 2: c -= 4; break;
            case 3: c = 9; break;
            default: c = 8; break;
            }
        }
    return c;
}

static u16 never(u16 c)
{
    int i;
    for (i = 10; i < 4; i++) {
        switch (i) {
        case 0: c += 1; break;
        case 1: c ^= 0x55; break;
        case 2: c -= 2; break;
        case 3: c += 5; break;
        default: c = 0; break;
        }
    }
    return c;
}

int main(void)
{
    static const u16 seeds[] = {0, 1, 0x7FFF, 0x8000, 0xFFFF, 0x1234};
    int k;
    for (k = 0; k < 6; k++) {
        const u16 v = seeds[k];
        puthex(covered(v), 4);
        putchar(' ');
        puthex(beyond(v), 4);
        putchar(' ');
        puthex(changed(v), 4);
        putchar(' ');
        puthex(entered(v, k == 3 ? 40 : k), 4);
        putchar(' ');
        puthex(inclusive(v), 4);
        putchar(' ');
        puthex(nested(v), 4);
        putchar(' ');
        puthex(never(v), 4);
        putchar('\n');
    }
    return 0;
}
