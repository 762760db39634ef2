/* Integer arithmetic of the three widths, a loop and a call: the code the compiler chooses. */
long scale(long value, int shift)
{
    return value << shift;
}

unsigned sum(const unsigned *values, int count)
{
    unsigned total = 0;
    int i;
    for (i = 0; i < count; ++i)
        total += values[i];
    return total;
}

long long mix(long long a, int b)
{
    return a * b + scale(b, 3);
}
