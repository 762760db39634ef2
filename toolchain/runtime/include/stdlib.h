/* The parts of the C library's general utilities that the run-time provides. */
#ifndef __TARVEX_STDLIB_H
#define __TARVEX_STDLIB_H

#ifndef NULL
#define NULL ((void *)0)
#endif

#define EXIT_SUCCESS 0
#define EXIT_FAILURE 1

/* Ends the debug session with the status; without a debugger the processor sleeps. */
void exit(int status);
/* Ends the program unsuccessfully at once (status 134), without returning. */
void abort(void);

#endif
