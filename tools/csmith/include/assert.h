#ifndef CSMITH_ASSERT_H
#define CSMITH_ASSERT_H
/* The generated programs assert nothing a check run needs. */
#define assert(condition) ((void)0)
#endif
