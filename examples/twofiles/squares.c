/* The other file of the two: a function main calls. */
int sum_of_squares(int count)
{
    int i;
    int sum = 0;
    for (i = 1; i <= count; ++i)
        sum += i * i;
    return sum;
}
