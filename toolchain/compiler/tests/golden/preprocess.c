/* Macros with arguments, stringising, pasting and conditionals, as -e writes them. */
#define SQUARE(x) ((x) * (x))
#define NAME(a, b) a##b
#define TEXT(x) #x
#if defined(SQUARE) && (1 << 4) == 16
int NAME(val, ue) = SQUARE(3 + 1);
const char *text = TEXT(a   +   b);
#else
#error not reached
#endif
