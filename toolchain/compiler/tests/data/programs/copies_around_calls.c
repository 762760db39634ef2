/* Objects of every size copied between array elements whose addresses hold calls: the source's
   address, computed first, must survive the call in the target's address, and either order of
   the two calls must give the same copies. */
#include "portable.h"

#ifdef HOST
typedef int64_t i64;
#else
typedef long long i64;
#endif

struct s1 { u8 a; };
struct s3 { u8 a[3]; };
struct s4 { i16 a, b; };
struct s6 { i16 a, b, c; };
struct s8 { i32 a, b; };
struct s10 { i16 a[5]; };

static int calls;

static int at(int i)
{
    calls++;
    return i;
}

#define TABLES(type, name) static type name##_to[4], name##_from[4];
TABLES(u8, c)
TABLES(i16, i)
TABLES(i32, l)
TABLES(i64, q)
TABLES(struct s1, s1)
TABLES(struct s3, s3)
TABLES(struct s4, s4)
TABLES(struct s6, s6)
TABLES(struct s8, s8)
TABLES(struct s10, s10)

static int k = 1, j = 2;

static void fill(u8 *p, int size, int seed)
{
    int n;
    for (n = 0; n < size; n++)
        p[n] = (u8)(n * 7 + seed);
}

static void check(const char *label, const u8 *p, int size)
{
    u32 h = 0;
    int n;
    for (n = 0; n < size; n++)
        h = h * 31 + p[n];
    putstr(label);
    putchar(' ');
    puthex(h, 8);
    putchar('\n');
}

#define COPIES(name)                                                                              \
    fill((u8 *)name##_from, (int)sizeof name##_from, 3);                                           \
    fill((u8 *)name##_to, (int)sizeof name##_to, 100);                                             \
    name##_to[at(j)] = name##_from[k * 3];                                                         \
    name##_to[k] = name##_from[at(0)];                                                             \
    name##_to[at(0)] = name##_from[at(k) + 1];                                                     \
    name##_to[j + 1] = name##_to[at(2)];                                                           \
    check(#name, (const u8 *)name##_to, (int)sizeof name##_to);

int main(void)
{
    COPIES(c)
    COPIES(i)
    COPIES(l)
    COPIES(q)
    COPIES(s1)
    COPIES(s3)
    COPIES(s4)
    COPIES(s6)
    COPIES(s8)
    COPIES(s10)
    putdec(calls);
    putchar('\n');
    return 0;
}
