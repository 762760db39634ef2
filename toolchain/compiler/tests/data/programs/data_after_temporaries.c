/* Initialised data declared after an expression that needs a hidden structure temporary (a
   call returning a structure, a structure passed by value, a conditional choosing between
   structures): local array tables of numbers and of addresses, static locals and constant
   tables keep their values whatever data the same function declared before, and a table whose
   middle element names such an expression under sizeof is whole. */
#include "testio.h"

struct pair {
    int a;
    long b;
};

static int g, h;
static struct pair one = {1, 10L}, two = {2, 20L};

static struct pair make(int a)
{
    struct pair p;
    p.a = a;
    p.b = a * 100L;
    return p;
}

static long take(struct pair p)
{
    return p.a + p.b;
}

static int sized[3] = {7, sizeof(make(1)), 9};
static const long chosen_size[3] = {-7L, sizeof(1 ? one : two), 70000L};

static void sizes(void)
{
    int local[3] = {1, sizeof(make(2)), 3};
    static int kept[3] = {4, sizeof(take(one)), 6};
    print_line("sized", sized[0] + sized[2] + 100 * (sized[1] == sizeof(struct pair)));
    print_line("chosen_size", chosen_size[0] + chosen_size[2] + (chosen_size[1] == sizeof(struct pair)));
    print_line("sizes.local", local[0] + local[2] + 100 * (local[1] == sizeof(struct pair)));
    print_line("sizes.kept", kept[0] + kept[2] + 100 * (kept[1] == sizeof(long)));
}

/* A table before the call, tables of each kind after it. */
static void after_call(void)
{
    int before[3] = {1, 2, 3};
    struct pair p = make(before[1]);
    int after[4] = {4, 5, 6, 7};
    int *where[3] = {&g, &h, 0};
    static long counted = 1234567L;
    static const char name[] = "call";
    char text[5] = "text";
    print_line("call.before", before[2]);
    print_line("call.p", p.b);
    print_line("call.after", after[0] * 1000L + after[3]);
    print_line("call.where", (where[0] == &g) + 2 * (where[1] == &h) + 4 * (where[2] == 0));
    print_line("call.counted", counted++);
    print_str(name);
    putchar(' ');
    print_str(text);
    putchar('\n');
}

/* Static data before, a structure argument, static data after, in nested blocks. */
static void after_argument(int twice)
{
    static int seen = 5;
    long sum = take(one);
    {
        static long kept = -77L;
        static int *pointed = &h;
        long table[2] = {300000L, -2L};
        if (twice)
            sum += take(two);
        {
            static const int steps[3] = {11, 22, 33};
            int local[2] = {8, 9};
            print_line("arg.sum", sum);
            print_line("arg.kept", kept--);
            print_line("arg.pointed", pointed == &h);
            print_line("arg.table", table[0] + table[1]);
            print_line("arg.steps", steps[0] + steps[1] * 10 + steps[2] * 100);
            print_line("arg.local", local[0] * 10 + local[1]);
            print_line("arg.seen", seen++);
        }
    }
}

/* A conditional between structures, then a table in the same declaration list. */
static void after_choice(int which)
{
    static const long first[2] = {-1L, 65536L};
    struct pair chosen = which ? one : two;
    long second[3] = {7L, 65536L, 9L};
    static unsigned char bytes[4] = {0x12, 0x34, 0x56, 0x78};
    print_line("choice.a", chosen.a);
    print_line("choice.second", second[0] + second[1] + second[2] + first[0]);
    print_line("choice.bytes", ((long)bytes[0] << 8 | bytes[3]) + bytes[1] + bytes[2]);
    bytes[0]++;
}

int main(void)
{
    after_call();
    after_call();
    after_argument(0);
    after_argument(1);
    after_choice(0);
    after_choice(1);
    sizes();
    return 0;
}
