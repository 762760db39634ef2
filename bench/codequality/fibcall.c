/* Fibonacci numbers by iteration, with 16-bit wrap-around. */

volatile int n_input = 30;
volatile int repeat_input = 60;

static unsigned fib(int n)
{
    unsigned fnew = 1, fold = 0, temp;
    int i;
    for (i = 2; i <= n; i++) {
        temp = fnew;
        fnew = fnew + fold;
        fold = temp;
    }
    return fnew;
}

int main(void)
{
    unsigned sum = 0;
    int r, repeat = repeat_input, n = n_input;
    for (r = 0; r < repeat; r++)
        sum += fib(n + (r & 7));
    return (int)sum;
}
