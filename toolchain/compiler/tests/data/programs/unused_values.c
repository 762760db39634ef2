/* Calls whose values nobody uses, of functions that only compute a value from their arguments
   (the left operand of a comma, a statement of its own, nested in another's arguments): the
   arguments still do what they do (increments, stores, calls of functions with effects,
   volatile reads), and functions that store, call or read volatile objects are still called. */
#include "portable.h"

static void print_line(const char *label, i32 v)
{
    putstr(label);
    putchar('=');
    putdec(v);
    putchar('\n');
}

#ifdef HOST
typedef int64_t i64;
#else
typedef long long i64;
#endif

static int g = 5, h = 7;
static volatile int watched = 11;
static int reads_before;
static int calls;

static i64 add64(i64 a, i64 b) { return (a > 0 && b > 0 && a > 0x7FFFFFFFFFFFFFFFLL - b) ? a : a + b; }
static int shift(int left, unsigned right) { return right >= 15 ? left : left << right; }
static long reads_global(long a) { return a + g; }
static int counts(int a) { return calls += a; }
static int looks(int a) { return a + watched; }

/* Stands for a volatile device register: every read counts. */
static int sample(void)
{
    reads_before++;
    return watched;
}

static i32 commas(int k)
{
    int l[6] = {1, 2, 3, 4, 5, 6};
    i32 kept;
    int i = 0;
    kept = (add64(l[k], h), 3);
    kept += (shift(l[h & 3], g++), 4);
    kept += (reads_global(l[k + 1] = k * 2), 5);
    kept += (add64(shift(i++, 3), counts(1)), l[k + 1]);
    kept += (shift(watched, 1), 6);
    kept += (counts(2), looks(0), 7);
    return kept + i * 100;
}

static i32 statements(int k)
{
    int local = k;
    add64(local, k);
    shift(g, h);
    reads_global(++local);
    shift(sample(), 2);
    add64(k, counts(3));
    looks(k);
    return local;
}

/* Values that only reach a local nobody reads, through such calls and the run-time's
   products: the locals they are computed from take no room, the effects in the arguments
   stay. */
static i32 dead_through_calls(int k)
{
    i32 dead;
    int table[5] = {1, 2, 3, 4, 5};
    int x = k * 3;
    long product = (long)k * g;
    dead = (i32)add64(table[k], x) * k;
    dead = shift((int)dead, 2) + (int)(product * h);
    dead = shift(counts(4), (unsigned)x);
    return k + calls;
}

/* A value used keeps its call. */
static i32 used(int k)
{
    return (i32)add64(k, 40) + shift(k, 2) + (i32)reads_global(k);
}

int main(void)
{
    int k;
    for (k = 0; k < 3; k++) {
        print_line("commas", commas(k));
        print_line("statements", statements(k));
        print_line("used", used(k));
        print_line("dead", dead_through_calls(k));
    }
    print_line("g", g);
    print_line("calls", calls);
    print_line("reads", reads_before);
    print_line("watched", watched);
    return 0;
}
