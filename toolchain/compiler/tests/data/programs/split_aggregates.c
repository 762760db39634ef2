/* Arrays, structures and unions reached only at constant places, whose places the compiler
   may keep as scalars of their own: initial values, updates, elements never read, elements
   that keep their initial number, pointers in the initialiser, blocks entered again in a
   loop, and beside them aggregates whose address goes on or whose places overlap. */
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

static int g = 3, h = 4;
static int calls;

static int bump(int k)
{
    calls++;
    return k + 1;
}

struct point {
    i8 tag;
    i32 x;
    i16 y;
};

struct nested {
    struct point p[2];
    unsigned char bytes[3];
};

union mixed {
    i32 wide;
    i16 words[2];
    u8 bytes[4];
};

/* Read at two places of 36, one of them updated. */
static i32 few_places(int k)
{
    i32 table[6][6] = {{-1, -6, -6, -1, -6, -6}, {-1, -6, 7, -1, -6, 9}, {2, 3, 4, 5, 6, 7},
                        {-1, -6, -6, -1, -6, -6}, {1, 2, 3, 4, 5, 6}, {-1, -6, -6, -1, -6, 11}};
    table[0][1] = table[0][1] * k + bump(k);
    table[1][5] ^= k;
    return table[0][1] + table[1][5] + table[5][5] + table[1][2];
}

/* Stored at constant places and never read: the calls stay. */
static int never_read(int k)
{
    int sink[8];
    unsigned char bytes[5] = {1, 2, 3, 4, 5};
    sink[3] = bump(k);
    sink[7] = k;
    bytes[2] |= bump(k);
    return calls;
}

/* A structure and a nested aggregate, members of every width and padding between. */
static i32 structures(int k)
{
    struct point p = {'a', 100000L, -2};
    struct nested n = {{{'b', -7L, 5}, {'c', 70000L, 6}}, {9, 8, 7}};
    p.x += k;
    n.p[1].y = p.y * k;
    n.bytes[2] = (unsigned char)(n.bytes[2] + k);
    return p.x + p.tag + n.p[1].y + n.p[1].x + n.bytes[2] + n.p[0].tag;
}

/* Pointers in the initialiser are taken from its image. */
static int pointers(int k)
{
    int *where[3] = {&g, &h, 0};
    if (k & 1)
        where[2] = &g;
    else
        where[2] = where[1];
    *where[0] += k;
    return *where[2] + *where[1];
}

/* A block entered on every round starts from its initialiser each time. */
static i32 rounds(int k)
{
    i32 total = 0;
    int i;
    for (i = 0; i < k; i++) {
        int counts[4] = {10, 20, 30, 40};
        counts[1] += i;
        counts[3] = counts[1] * 2;
        total += counts[1] + counts[3] + counts[0];
    }
    return total;
}

/* A 64-bit element and an uninitialised one stored before it is read. */
static i64 wide(int k)
{
    i64 values[3] = {0x123456789LL, -5, 7};
    int later[2];
    later[1] = k * 3;
    values[2] += values[0] >> k;
    return values[2] + later[1] + values[1];
}

/* Places that overlap, an address handed on and a variable index keep the aggregate. */
static i32 kept_whole(int k)
{
    union mixed m;
    int handed[3] = {1, 2, 3};
    int indexed[4] = {5, 6, 7, 8};
    int *p = &handed[1];
    m.wide = 0x01020304L + k;
    *p += k;
    indexed[2] = k;
    return m.bytes[1] + m.words[1] + m.wide + handed[1] + indexed[k & 3];
}

/* Blocks side by side, each with an aggregate of its own; one in a branch never taken. */
static int branches(int k)
{
    int result = 0;
    if (k > 2) {
        int a[10] = {1, 2, 3, 4, 5, 6, 7, 8, 9, 10};
        a[9] += k;
        result = a[9] + a[0];
    } else {
        struct point q = {'q', 5L, 6};
        q.y -= k;
        result = q.y + (int)q.x + q.tag;
    }
    if (0) {
        i32 dead[20] = {1};
        dead[19] = bump(k);
        result += (int)dead[19];
    }
    return result;
}

/* Zero-filled aggregates and elements read before any store but the initialiser. */
static int zeros(int k)
{
    int z[6] = {0};
    struct point p = {0};
    z[4] += k;
    p.y = z[4] + z[5];
    return p.y + (int)p.x + p.tag + z[0];
}

/* Filled by loops with one constant, then reached at constant places; the counters keep
   their final values, and a loop over part of an array fills only that part. */
static i32 filled(int k)
{
    i64 grid[4][4];
    i32 row[3];
    int *where[4];
    struct {
        i16 part[3];
        i16 after;
    } s;
    int i, j, seen = 0;
    row[2] = 99;
    for (i = 0; i < 4; i++) {
        for (j = 0; j < 4; j++)
            grid[i][j] = 0;
    }
    seen += i * 10 + j;
    for (i = 0; i < 2; i++)
        row[i] = -3;
    seen += i;
    for (i = 0; i < 4; i++)
        where[i] = &g;
    s.after = 5;
    for (j = 0; j < 3; j++)
        s.part[j] = 7;
    grid[3][0]--;
    row[1] += k;
    *where[2] += 1;
    return (i32)grid[2][1] + (i32)grid[3][0] + row[0] + row[1] + row[2] + *where[3] + s.part[1] + s.after + seen + j;
}

int main(void)
{
    int k;
    for (k = 0; k < 5; k++) {
        print_line("few", few_places(k));
        print_line("never", never_read(k));
        print_line("structures", structures(k));
        print_line("pointers", pointers(k));
        print_line("rounds", rounds(k));
        print_line("wide", (i32)wide(k));
        print_line("wide_high", (i32)(wide(k) >> 32));
        print_line("kept", kept_whole(k));
        print_line("branches", branches(k));
        print_line("zeros", zeros(k));
        print_line("filled", filled(k));
    }
    print_line("g", g);
    print_line("h", h);
    print_line("calls", calls);
    return 0;
}
