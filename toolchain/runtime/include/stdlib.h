/* The general utilities of the C library: conversions, memory on a heap, sorting and
   searching, pseudo-random numbers, integer arithmetic, the environment and the program's end. */
#ifndef __TARVEX_STDLIB_H
#define __TARVEX_STDLIB_H

#ifndef __TARVEX_SIZE_T
#define __TARVEX_SIZE_T
typedef unsigned size_t;
#endif

#ifndef __TARVEX_WCHAR_T
#define __TARVEX_WCHAR_T
typedef unsigned short wchar_t;
#endif

#ifndef NULL
#define NULL ((void *)0)
#endif

typedef struct {
    int quot;
    int rem;
} div_t;

typedef struct {
    long quot;
    long rem;
} ldiv_t;

#define EXIT_SUCCESS 0
#define EXIT_FAILURE 1
#define RAND_MAX 32767
#define MB_CUR_MAX 1

double atof(const char *text);
int atoi(const char *text);
long atol(const char *text);
double strtod(const char *text, char **end);
long strtol(const char *text, char **end, int base);
unsigned long strtoul(const char *text, char **end, int base);

int rand(void);
void srand(unsigned seed);

/* The heap is the RAM above the program's data that the stack does not use: it grows upwards
   while a block fits below the stack pointer with room to spare, or up to the link's heap_size
   bytes when the link defines that symbol (the "Heap Size" linker property). */
void *calloc(size_t count, size_t size);
void free(void *block);
void *malloc(size_t size);
void *realloc(void *block, size_t size);

/* Ends the program unsuccessfully at once (status 134), without the atexit functions. */
void abort(void);
/* Registers a function for exit to call, the last registered first; up to 32 of them. */
int atexit(void (*function)(void));
/* Calls the atexit functions and ends the debug session with the status; without a debugger
   the processor sleeps. */
void exit(int status);
/* The host's environment and command processor, through the debugger. */
char *getenv(const char *name);
int system(const char *command);

void *bsearch(const void *key, const void *base, size_t count, size_t size,
              int (*compare)(const void *, const void *));
void qsort(void *base, size_t count, size_t size, int (*compare)(const void *, const void *));

int abs(int value);
div_t div(int numerator, int denominator);
long labs(long value);
ldiv_t ldiv(long numerator, long denominator);

/* Multibyte characters of the "C" locale: each one byte. */
int mblen(const char *s, size_t n);
int mbtowc(wchar_t *wide, const char *s, size_t n);
int wctomb(char *s, wchar_t wide);
size_t mbstowcs(wchar_t *wide, const char *s, size_t n);
size_t wcstombs(char *s, const wchar_t *wide, size_t n);

#endif
