/* Byte data of odd sizes in initialised, constant and zeroed data, laid out next to the
   run-time's own words (the debug I/O channel, the stream constants): the words must stay
   at even addresses, so that printing and exit still work and the words keep their values. */
#include "testio.h"

/* Words first, so that each section of this module ends on an odd byte. */
int after = 1234;
long far_value = 123456789L;
static const int weights[2] = {300, -40};
unsigned char counter;
static unsigned char scratch[5];
unsigned char flag = 1;
static unsigned char small[2] = {7, 9};
const unsigned char mark = 0x5A;
const char odd_text[] = "abcd";

int main(void)
{
    int i;
    counter = (unsigned char)(flag + small[1]);
    for (i = 0; i < 5; i++)
        scratch[i] = (unsigned char)(i * 3 + mark);
    print_line("flag", flag);
    print_line("small", small[0] + small[1] * 10);
    print_line("mark", mark);
    print_line("counter", counter);
    print_line("scratch", scratch[0] + scratch[4]);
    print_line("after", after);
    after += counter;
    print_line("after", after);
    far_value += scratch[4];
    print_line("far", far_value);
    print_line("weights", weights[0] + weights[1]);
    print_str(odd_text);
    putchar('\n');
    return flag + counter;
}
