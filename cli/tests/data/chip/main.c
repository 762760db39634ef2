/* Initialised and zeroed globals in two files, a C interrupt handler and printf: what the
   program leaves in results[] is what a simulator that loads the image must find in RAM. */
#include <stdio.h>

extern int counter;
extern unsigned long total;
extern int extra_value(void);
extern void count(int n);

int table[4] = {10, 20, 30, 40};
char name[8] = "chip";
int zeroed[4];
volatile int ticks;
int results[6];

/* Nothing calls the handler: only its vector (0xFFE0 + 18) keeps it in the program. */
#pragma vector = 18
__interrupt void timer_handler(void)
{
    ++ticks;
}

int main(void)
{
    int i;
    for (i = 0; i < 4; ++i)
        zeroed[i] += table[i] + i;
    count(4);
    name[0] = 'C';
    results[0] = counter;
    results[1] = (int)(total / 10);
    results[2] = zeroed[0] + zeroed[1] + zeroed[2] + zeroed[3];
    results[3] = name[0] + name[3] + extra_value();
    results[4] = ticks;
    results[5] = *(const unsigned *)0xFFF2 == (unsigned)timer_handler;
    printf("results %d %d %d %d %d %d\n", results[0], results[1], results[2], results[3], results[4], results[5]);
    printf("%s %lu\n", name, total);
    return 0;
}
