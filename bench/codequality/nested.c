/* Nested loops whose bounds and exits depend on each other. */

volatile int a_input = 1, b_input = 1;
volatile int repeat_input = 30;

static int complex_loops(int a, int b)
{
    while (a < 30) {
        while (b < a) {
            if (b > 5)
                b = b * 3;
            else
                b = b + 2;
            if (b >= 10 && b <= 12)
                a = a + 10;
            else
                a = a + 1;
        }
        a = a + 2;
        b = b - 10;
    }
    return a + b;
}

int main(void)
{
    unsigned sum = 0;
    int r, i, j, phase = 0, repeat = repeat_input;
    for (r = 0; r < repeat; r++) {
        for (i = a_input; i < 6; i++)
            for (j = b_input; j < 6; j++)
                sum = (sum << 3 | sum >> 13) + (unsigned)complex_loops(i + phase, j);
        if (++phase == 3)
            phase = 0;
    }
    return (int)sum;
}
