/* Expressions the compiler refuses or warns about, each marked. */
struct S { int a; } s;
struct K { const int a; int b; } k, k2;
struct Undefined;
typedef int T;
int x, v, *p;
unsigned u;
int size = sizeof(struct Undefined); /* expect E2042 */
int bad_max = __maxof(const int); /* expect E2131 */
int bad_check = __typechk(int *, 1); /* expect E8002 */
int not_constant = x; /* expect E2032 */

void f(void)
{
    register int r;
    (int)x = 1; /* expect E2055 */
    v(); /* expect E2046 */
    v.a = 1; /* expect E2047 */
    v->a = 1; /* expect E2048 */
    s.b = 1; /* expect E2049 */
    undeclared = 1; /* expect E2050 */
    missing(); /* expect W2051 */
    x = 1 + ; /* expect E2054 */
    p = &r; /* expect E2039 */
    x = -u; /* expect W2040 */
    x = (int)s; /* expect E2045 */
    x = T + 1; /* expect E2053 */
    f; /* expect W2007 */
    k = k2; /* expect E2116 */
    k.a = 1; /* expect E2116 */
}
