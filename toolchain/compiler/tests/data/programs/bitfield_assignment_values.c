/* The value of an assignment to a bit-field is the field's new value: the stored bits only,
   sign-extended for a signed field, whether the assigned value is known when compiling or
   computed, and for compound assignments and increments as well. Neighbouring fields keep
   their bits. */
#include "portable.h"

/* Fields low and high in their words, across the byte boundary, one bit wide and as wide as
   the word; the compiler keeps each in one 16-bit word. */
struct word {
    unsigned lo : 5;
    int mid : 7;
    unsigned top : 4;
    int one : 1;
    unsigned wide : 15;
    unsigned low : 8;
    int high : 8;
    int full : 16;
    unsigned ufull : 16;
    unsigned bit : 1;
    int s3 : 3;
    unsigned gap : 2;
    int s9 : 9;
};

static const i32 inputs[] = {0, 1, -1, 5, -5, 7, 8, 15, 16, -16, 63, -64, 100, -129, 255, 256, 0x7fff,
                             -0x8000L, 0x12345L, -0x54321L, 0x7ffffL, 0x80000L, -0x80000L, 0xfffffL,
                             0x7fffffffL, -0x7fffffffL - 1};
#define INPUTS (int)(sizeof inputs / sizeof inputs[0])

static u32 hash = 0;

static void note(i32 v)
{
    hash = (((hash << 5) | (hash >> 27)) ^ (u32)v) + 0x9e3779b9UL;
}

/* Out of line, so that the value reaches the assignment at run time. */
static i32 pass(i32 v)
{
    return v;
}

static void wordState(const struct word *w)
{
    note(w->lo);
    note(w->mid);
    note(w->top);
    note(w->one);
    note(w->wide);
    note(w->low);
    note(w->high);
    note(w->full);
    note(w->ufull);
    note(w->bit);
    note(w->s3);
    note(w->gap);
    note(w->s9);
}

/* Each field through plain, compound and increment forms, the value kept in a local, passed to
   a call, and tested. */
#define EXERCISE(p, f, v, state)                                                                   \
    do {                                                                                           \
        i32 x;                                                                                     \
        x = ((p)->f = (v));                                                                        \
        note(x);                                                                                   \
        state(p);                                                                                  \
        note((p)->f = pass(v) + 3);                                                                \
        note(((p)->f = (v)) != 0);                                                                 \
        if ((p)->f = pass(v) >> 1)                                                                 \
            note(1);                                                                               \
        x = ((p)->f += (v));                                                                       \
        note(x);                                                                                   \
        x = ((p)->f -= pass(v) * 3);                                                               \
        note(x);                                                                                   \
        x = ((p)->f ^= (v));                                                                       \
        note(x);                                                                                   \
        x = ((p)->f |= (v));                                                                       \
        note(x);                                                                                   \
        x = ((p)->f <<= 1);                                                                        \
        note(x);                                                                                   \
        x = ++(p)->f;                                                                              \
        note(x);                                                                                   \
        x = --(p)->f;                                                                              \
        note(x);                                                                                   \
        x = --(p)->f;                                                                              \
        note(x);                                                                                   \
        x = (p)->f++;                                                                              \
        note(x);                                                                                   \
        x = (p)->f--;                                                                              \
        note(x);                                                                                   \
        state(p);                                                                                  \
    } while (0)

/* Values known when compiling: the compiler may fold the field's new value itself. */
#define CONSTANTS(p, f, state)                                                                     \
    do {                                                                                           \
        i32 x;                                                                                     \
        x = ((p)->f = 0);                                                                          \
        note(x);                                                                                   \
        x = ((p)->f = -1);                                                                         \
        note(x);                                                                                   \
        x = ((p)->f = 0x12345L);                                                                   \
        note(x);                                                                                   \
        x = ((p)->f = 6);                                                                          \
        note(x);                                                                                   \
        x = ((p)->f = -0x7ffffffeL);                                                               \
        note(x);                                                                                   \
        note((p)->f = 0x5a5a5L);                                                                   \
        state(p);                                                                                  \
    } while (0)

int main(void)
{
    struct word w = {0};
    struct word *p = &w;
    int k;
    for (k = 0; k < INPUTS; k++) {
        const i32 v = inputs[k];
        EXERCISE(p, lo, v, wordState);
        EXERCISE(p, mid, v, wordState);
        EXERCISE(p, top, v, wordState);
        EXERCISE(p, one, v, wordState);
        EXERCISE(p, wide, v, wordState);
        putstr("a ");
        puthex(hash, 8);
        EXERCISE(p, low, v, wordState);
        EXERCISE(p, high, v, wordState);
        EXERCISE(p, full, v, wordState);
        EXERCISE(p, ufull, v, wordState);
        putstr(" b ");
        puthex(hash, 8);
        EXERCISE(p, bit, v, wordState);
        EXERCISE(p, s3, v, wordState);
        EXERCISE(p, gap, v, wordState);
        EXERCISE(p, s9, v, wordState);
        putstr(" c ");
        puthex(hash, 8);
        putchar('\n');
    }
    CONSTANTS(p, lo, wordState);
    CONSTANTS(p, mid, wordState);
    CONSTANTS(p, one, wordState);
    CONSTANTS(p, wide, wordState);
    CONSTANTS(p, high, wordState);
    CONSTANTS(p, full, wordState);
    CONSTANTS(p, ufull, wordState);
    CONSTANTS(p, bit, wordState);
    CONSTANTS(p, s9, wordState);
    /* A field of a local structure, reached without a pointer. */
    CONSTANTS(&w, mid, wordState);
    EXERCISE(&w, s9, pass(-300), wordState);
    EXERCISE(&w, wide, pass(0x4321), wordState);
    putstr("constants ");
    puthex(hash, 8);
    putchar('\n');
    return 0;
}
