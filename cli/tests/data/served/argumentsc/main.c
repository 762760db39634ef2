/* The arguments given to tgtrun after -serve, as a C program sees them: argc, then argv up to
   the null pointer that ends it, and the sum of the numbers read from the input until its end. */
int printf(const char *format, ...);
int scanf(const char *format, ...);

int main(int argc, char **argv)
{
    int i;
    int value;
    int sum = 0;
    printf("argc=%d\n", argc);
    for (i = 0; argv[i]; ++i)
        printf("argv[%d]=\"%s\"\n", i, argv[i]);
    while (scanf("%d", &value) == 1)
        sum += value;
    printf("sum=%d\n", sum);
    return argc;
}
