/* The functions that exit calls, the last registered first. C asks for room for 32. */
#include <stdlib.h>

#define ATEXIT_MAX 32

/* What exit calls first; null until a function is registered. */
extern void (*__exit_hook)(void);

static void (*__atexit_functions[ATEXIT_MAX])(void);
static int __atexit_count;

static void __atexit_run(void)
{
    /* A function that calls exit itself does not run the ones before it a second time. */
    while (__atexit_count > 0) {
        void (*function)(void) = __atexit_functions[--__atexit_count];
        function();
    }
}

int atexit(void (*function)(void))
{
    if (__atexit_count == ATEXIT_MAX)
        return -1;
    __atexit_functions[__atexit_count++] = function;
    __exit_hook = __atexit_run;
    return 0;
}
