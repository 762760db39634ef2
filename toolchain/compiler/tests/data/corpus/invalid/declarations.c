/* Declarations the compiler refuses, each marked with the diagnostics it must give. */
long long long triple; /* expect E2069 */
long char lc; /* expect E2072 */
unsigned double ud; /* expect E2072 */
int f(void, int); /* expect E2084 E2084 */
int a[-1]; /* expect E2083 */
__packed int pi; /* expect E2132 */
enum unsigned char E { A = 255, B }; /* expect E1008 */
enum Q q; /* expect E2111 */
struct S { int a; int a; } s; /* expect E2062 */
struct BF { char c : 3; } bf; /* expect E2090 */
struct W { int w : 17; } w; /* expect E2091 */
struct R { int r; }; /* expect E2009 */
struct R { int r2; }; /* expect E2008 */
int; /* expect E2068 */
static int st; int st; /* expect E2078 E2009 */
int dup; char dup; /* expect E2073 E2009 */
int def = 1; int def = 2; /* expect E2008 E2009 */
typedef int T; int T; /* expect E2073 E2009 */
register int reg; /* expect E2069 E2074 */
int func(void) = 3; /* expect E2080 */
void arg(int x = 1); /* expect E2087 */
void twice(int y, int y); /* expect E2079 E2009 */
sfrb PORT; /* expect E2121 */
int names(a, b); /* expect E2086 W2070 */
int absolute @ 0x200 = 1; /* expect E2080 */
int good_after_errors;
