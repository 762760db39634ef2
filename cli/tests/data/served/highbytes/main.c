/* Bytes from 128 to 255 reach the program as the values of unsigned char, through every
   reader of the standard input: getchar, fgetc, gets and scanf. 0xFF is a byte like the others
   and only the end of the input is EOF. */
#include <stdio.h>

int main(void)
{
    char line[16];
    unsigned char c1, c2;
    char word[8];
    int c, n = 0;
    /* first line: four bytes, one at a time */
    while ((c = getchar()) != '\n' && c != EOF)
        printf("getchar %d\n", c);
    printf("fgetc %d\n", fgetc(stdin));
    fgetc(stdin); /* its newline */
    if (gets(line))
        for (n = 0; line[n]; n++)
            printf("gets %d\n", (unsigned char)line[n]);
    if (scanf("%c%c %7s", &c1, &c2, word) == 3) {
        printf("scanf %d %d", c1, c2);
        for (n = 0; word[n]; n++)
            printf(" %d", (unsigned char)word[n]);
        printf("\n");
    }
    /* scanf took its whole line */
    c = getchar();
    printf("last %d\n", c);
    c = getchar();
    printf("end %d\n", c);
    return 0;
}
