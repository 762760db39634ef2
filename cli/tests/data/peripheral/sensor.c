#include <stdio.h>

/* A sensor the simulator's peripheral script provides: each read gives the next sample. */
#define SENSOR (*(volatile unsigned int *)0x01B0)

int main(void)
{
    unsigned int first = SENSOR;
    unsigned int second = SENSOR;
    printf("sensor %u then %u\n", first, second);
    return second - first;
}
