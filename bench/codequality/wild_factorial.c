/* Factorial by recursion, as textbooks and benchmark suites write it, summed over n. */

volatile int repeat_input = 20;

static int factorial(int n)
{
    if (n <= 1)
        return 1;
    return n * factorial(n - 1);
}

int main(void)
{
    int i, r, repeat = repeat_input;
    int sum = 0;
    for (r = 0; r < repeat; r++)
        for (i = 0; i <= 7; i++)
            sum += factorial(i);
    return sum;
}
