/* Locals whose stored values nobody sees, beside the ones whose values go on: what is stored
   to a dead local goes, what its stores do besides stays (calls, stores elsewhere, the
   values of assignments used in an expression), and every live local keeps its values. */
#include "testio.h"

static int calls;
static int seen[4];
volatile int port = 9;

static int bump(int k)
{
    calls++;
    seen[k & 3] += k;
    return k * 3;
}

/* Written, updated and copied among themselves, never read by anything else. */
static int only_among_themselves(int n)
{
    int counts[6];
    int a = 1, b = 2, i;
    long wide = 5;
    for (i = 0; i < 6; i++)
        counts[i] = i;
    for (i = 0; i < n; i++) {
        counts[i % 6] += counts[(i + 1) % 6] ^ i;
        a = b + i;
        b = a * 2;
        wide <<= 1;
    }
    return n + i;
}

/* Stores to dead locals with effects of their own: the calls and the other stores stay. */
static int effects_stay(int k)
{
    int dead[3][2] = {{1, 2}, {3, 4}, {5, 6}};
    int other;
    dead[1][0] ^= bump(k);
    dead[k & 1][1] = bump(k + 1) + (seen[0] = 7);
    other = dead[2][1];
    other = bump(other);
    dead[bump(2) & 1][0] = 4;
    return calls;
}

/* The value of an assignment to a dead local goes on; its store does not. */
static int values_go_on(int k)
{
    int gone[4];
    int kept[2];
    int r = bump(gone[1] = k + 1) + (gone[2] = 5);
    kept[0] = (gone[3] = r) * 2;
    kept[1] = (k > 2) ? (gone[0] = k) : (gone[0] = -k);
    return kept[0] + kept[1];
}

/* A pointer to a local that is itself dead takes the local with it; one that is used keeps it. */
static int pointers(int k)
{
    int x = k, y = k + 1;
    int *unused = &x;
    int *used = &y;
    *used += 2;
    unused = &y;
    return y + *used;
}

/* A volatile read feeding a dead local still happens; so does the read of a dead local's
   update that a condition decides on. */
static int volatile_and_conditions(int k)
{
    int sink, flag = 0, i;
    sink = port;
    sink = port + k;
    for (i = 0; i < k; i++)
        flag += i;
    if (flag > 3)
        return 1;
    return 0;
}

/* Blocks side by side each with a dead array and a live one. */
static int blocks(int k)
{
    int total = 0;
    if (k & 1) {
        int unused[10], used[3];
        unused[k % 10] = k;
        used[0] = k;
        used[1] = used[0] + 1;
        used[2] = unused[k % 10] = used[1];
        total = used[0] + used[1] + used[2];
    } else {
        long unused[5], used[2];
        unused[1] = k;
        used[0] = used[1] = k * 2;
        total = (int)(used[0] - used[1]) + k;
    }
    return total;
}

int main(void)
{
    int k;
    print_line("among", only_among_themselves(9));
    print_line("effects", effects_stay(3));
    print_line("seen0", seen[0]);
    print_line("seen1", seen[1]);
    print_line("seen2", seen[2]);
    print_line("seen3", seen[3]);
    for (k = 0; k < 5; k++) {
        print_line("values", values_go_on(k));
        print_line("pointers", pointers(k));
        print_line("conditions", volatile_and_conditions(k));
        print_line("blocks", blocks(k));
    }
    print_line("calls", calls);
    print_line("port", port);
    return 0;
}
