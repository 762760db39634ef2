/* The pseudo-random generator of the C standard's example, so a seed gives the same sequence
   as on any library that follows it: a 32-bit linear congruence, 15 bits of it per number. */
#include <stdlib.h>

static unsigned long __rand_next = 1;

int rand(void)
{
    __rand_next = __rand_next * 1103515245UL + 12345UL;
    return (int)((unsigned)(__rand_next >> 16) & 32767U);
}

void srand(unsigned seed) { __rand_next = seed; }
