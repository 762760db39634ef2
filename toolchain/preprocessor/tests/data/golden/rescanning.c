/* A macro defined as itself, and two that name each other, stop after one expansion each. */
#define X X
#define A B
#define B A
X A B
/* A function-like name followed by a new line takes its arguments from the next line. */
#define f(a, b) [a|b]
f
(1,
 2) f g
#define OBJ f
OBJ(3, 4) OBJ
/* __LINE__ in an argument is the line being read. */
#define id(v) v
id(__LINE__) id(
__LINE__)
/* Arguments are expanded before they replace their parameters, unless next to ## or #. */
#define cat(a, b) a ## b
#define xcat(a, b) cat(a, b)
#define ONE 1
cat(ONE, 2) xcat(ONE, 2) cat(x, 1)
