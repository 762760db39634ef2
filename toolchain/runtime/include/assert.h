/* Diagnostics. Read afresh at every inclusion, so NDEBUG takes effect wherever it is defined
   or undefined before <assert.h>. A failed assertion writes its expression, file and line to
   stderr, reports "assert() failed" to the debugger and ends the program as abort does. */
#undef assert

#ifdef NDEBUG
#define assert(expression) ((void)0)
#else
void __assert_failed(const char *expression, const char *file, int line);
#define assert(expression) ((expression) ? (void)0 : __assert_failed(#expression, __FILE__, __LINE__))
#endif
