/* A program of two C files: main calls a function that the other file defines, so the
   debugger steps from one file into the other and back. It ends with the exit code 3. */
int printf(const char *format, ...);
int sum_of_squares(int count);

int main(void)
{
    int total;
    total = 0;
    total = sum_of_squares(3);
    printf("the squares of 1 to 3 add up to %d\n", total);
    return total - 11;
}
