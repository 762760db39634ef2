/* The suite's main job in one program: compiled by mccomp, linked with the run-time library,
   run on the simulator by tgtrun, which shows its output and ends with its exit code. */
int puts(const char *text);
int printf(const char *format, ...);

int main(void)
{
    int i;
    puts("Hello from C on the MSP430 simulator");
    for (i = 1; i <= 3; ++i)
        printf("%d squared is %d\n", i, i * i);
    return 3;
}
