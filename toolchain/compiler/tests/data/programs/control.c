/* Statements: if/else chains, the three loops, break and continue, goto, switch as compare
   chain and as jump table, and a switch on a long that must look at both words. */
#include "testio.h"

static int classify(int x)
{
    switch (x) {
    case 1: return 10;
    case 2: return 20;
    case 3: return 30;
    default: return -1;
    }
}

static int table(int x)
{
    int r = 0;
    switch (x) {
    case -2: r = 100; break;
    case -1: r = 101; break;
    case 0: r = 102; break;
    case 1: r = 103;
    case 2: r += 104; break;
    case 3: r = 105; break;
    case 5: r = 106; break;
    default: r = 7;
    }
    return r;
}

static int wide(long x)
{
    switch (x) {
    case 1: return 1;
    case 0x10001L: return 2;
    case -1: return 3;
    case 70000L: return 4;
    }
    return 0;
}

static int wideTable(long x)
{
    switch (x) {
    case 0x20000L: return 1;
    case 0x20001L: return 2;
    case 0x20002L: return 3;
    case 0x20003L: return 4;
    case 0x20004L: return 5;
    }
    return 0;
}

int main(void)
{
    int i, sum = 0;
    for (i = 0; i < 10; i++) {
        if (i == 3)
            continue;
        if (i == 8)
            break;
        sum += i;
    }
    print_line("for", sum);
    i = 0;
    while (i < 100)
        i += 7;
    print_line("while", i);
    do {
        i -= 13;
    } while (i > 0);
    print_line("do", i);
    i = 0;
again:
    i++;
    if (i < 5)
        goto again;
    print_line("goto", i);
    for (i = -1; i <= 4; i++)
        print_line("classify", classify(i));
    for (i = -3; i <= 6; i++)
        print_line("table", table(i));
    print_line("wide1", wide(1));
    print_line("wide2", wide(0x10001L));
    print_line("wide3", wide(-1));
    print_line("wide4", wide(70000L));
    print_line("wide0", wide(0x10002L));
    print_line("wide5", wide(65535L));
    print_line("wt0", wideTable(0x20000L));
    print_line("wt4", wideTable(0x20004L));
    print_line("wt5", wideTable(0x30000L));
    print_line("wt6", wideTable(0x00002L));
    print_line("cond", sum > 20 ? 1 : 2);
    print_line("and", sum > 20 && i < 10);
    print_line("or", sum < 0 || i == 7);
    return 0;
}
