/* Writes each byte of its standard input as two hexadecimal digits, then a newline, and exits
   with the number of bytes modulo 100: piped input reaches the program as it was, tabs,
   control bytes, bytes above 127, carriage returns, NUL and lines of any length included. */
int getchar(void);
int printf(const char *format, ...);

int main(void)
{
    int c;
    int count = 0;
    while ((c = getchar()) != -1) {
        printf("%02x", c & 0xFF);
        ++count;
    }
    printf("\n");
    return count % 100;
}
