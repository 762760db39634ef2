/* A loop of remainders as programs write them: a ring index by % size, a digit sum by % 10,
   and a parity by % 2 of signed values. */

volatile int repeat_input = 10;

int main(void)
{
    int ring[12];
    int i, r, repeat = repeat_input;
    int head = 0, digits = 0, odd = 0;
    for (i = 0; i < 12; i++)
        ring[i] = 0;
    for (r = 0; r < repeat; r++)
        for (i = -100; i < 100; i++) {
            int n = i * 37;
            ring[head % 12] += n;
            head++;
            while (n != 0) {
                digits += n % 10;
                n /= 10;
            }
            if (i % 2 != 0)
                odd++;
        }
    return ring[3] + digits + odd;
}
