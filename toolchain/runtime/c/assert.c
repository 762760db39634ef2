/* A failed assertion: the expression, the file and the line on stderr, the debugger's
   "assert() failed" report, and the end of the program as abort ends it. */
#include <stdio.h>
#include <stdlib.h>

int __dbgio_request(int code, const void *argument);

#define RQ_ASSERT_FAILED 4

void __assert_failed(const char *expression, const char *file, int line)
{
    fprintf(stderr, "Assertion failed: %s, file %s, line %d\n", expression, file, line);
    __dbgio_request(RQ_ASSERT_FAILED, 0);
    abort();
}
