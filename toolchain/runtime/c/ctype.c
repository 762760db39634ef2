/* Character classes of the "C" locale from one table of class bits per 7-bit character; EOF
   and the bytes from 128 up belong to no class. */
#include <ctype.h>

#define CT_UPPER 1
#define CT_LOWER 2
#define CT_DIGIT 4
#define CT_SPACE 8
#define CT_PUNCT 16
#define CT_CNTRL 32
#define CT_HEX 64
#define CT_BLANK 128

#define C CT_CNTRL
#define S (CT_SPACE | CT_CNTRL)
#define P CT_PUNCT
#define D (CT_DIGIT | CT_HEX)
#define U CT_UPPER
#define X (CT_UPPER | CT_HEX)
#define L CT_LOWER
#define Y (CT_LOWER | CT_HEX)

static const unsigned char __ctype_classes[128] = {
    C, C, C, C, C, C, C, C, C, S, S, S, S, S, C, C,
    C, C, C, C, C, C, C, C, C, C, C, C, C, C, C, C,
    CT_SPACE | CT_BLANK, P, P, P, P, P, P, P, P, P, P, P, P, P, P, P,
    D, D, D, D, D, D, D, D, D, D, P, P, P, P, P, P,
    P, X, X, X, X, X, X, U, U, U, U, U, U, U, U, U,
    U, U, U, U, U, U, U, U, U, U, U, P, P, P, P, P,
    P, Y, Y, Y, Y, Y, Y, L, L, L, L, L, L, L, L, L,
    L, L, L, L, L, L, L, L, L, L, L, P, P, P, P, C};

static int __ctype_is(int c, int classes)
{
    if (c < 0 || c > 127)
        return 0;
    return __ctype_classes[c] & classes;
}

int isalnum(int c) { return __ctype_is(c, CT_UPPER | CT_LOWER | CT_DIGIT) != 0; }
int isalpha(int c) { return __ctype_is(c, CT_UPPER | CT_LOWER) != 0; }
int iscntrl(int c) { return __ctype_is(c, CT_CNTRL) != 0; }
int isdigit(int c) { return __ctype_is(c, CT_DIGIT) != 0; }
int isgraph(int c) { return __ctype_is(c, CT_UPPER | CT_LOWER | CT_DIGIT | CT_PUNCT) != 0; }
int islower(int c) { return __ctype_is(c, CT_LOWER) != 0; }
int isprint(int c) { return __ctype_is(c, CT_UPPER | CT_LOWER | CT_DIGIT | CT_PUNCT | CT_BLANK) != 0; }
int ispunct(int c) { return __ctype_is(c, CT_PUNCT) != 0; }
int isspace(int c) { return __ctype_is(c, CT_SPACE) != 0; }
int isupper(int c) { return __ctype_is(c, CT_UPPER) != 0; }
int isxdigit(int c) { return __ctype_is(c, CT_HEX) != 0; }
int tolower(int c) { return isupper(c) ? c + ('a' - 'A') : c; }
int toupper(int c) { return islower(c) ? c - ('a' - 'A') : c; }
