/* Static initialisers the compiler refuses or warns about, each marked. */
int y;
struct P { int a, b; };
union U { int i; char c; };
struct B { int a : 4; int b : 4; };
struct Undefined;
char two[2] = "abc"; /* expect E2034 */
struct P three = { 1, 2, 3 }; /* expect E2034 */
struct B wide = { 20, 1 }; /* expect W2035 */
struct Undefined undefined = { 1 }; /* expect E2036 */
struct P no_braces = 1; /* expect E2033 */
union U no_union_braces = 1; /* expect E2033 */
int *from_double = 1.5; /* expect E2038 */
unsigned address_as_int = (unsigned)&y; /* expect E2037 */
int designated[3] = { [1] = 2 }; /* expect E2054 E2000 */
char braced_string[] = { "ab", 'c' }; /* expect E2000 */
unsigned short wide_from_narrow[] = "ab"; /* expect E2120 */
int from_call = g(); /* expect E2032 W2051 */
int from_variable = y; /* expect E2032 */

void locals(void)
{
    int l;
    static int *q = &l; /* expect E2032 */
    extern int e = 1; /* expect E2109 */
    __thread int t; /* expect E2130 */
}
