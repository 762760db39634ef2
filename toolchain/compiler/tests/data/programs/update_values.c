/* The value of an update (compound assignment, increment) whose target lies in memory, taken
   over by an enclosing expression (the right of a comma, an argument, a conditional's arm)
   while the address of another target is still held in a register: the other target must be
   updated where it is. Targets are reached through pointers kept in the frame, for every
   width and for each operator that updates in place. */
#include "conformance.h"

static u16 w16[2] = {0xfff0, 7};
static u32 w32[2] = {0xffffffffUL, 1};
static u64 w64[2] = {0xffffffff00000000ULL, 3};
static int c = 5;
static void *volatile seen;

static u64 pass(u64 v)
{
    return v;
}

#define STEPS(h, T, a)                                                                          \
    do {                                                                                        \
        T *p = &a[0];                                                                           \
        T *q = &a[1];                                                                           \
        seen = &p;                                                                              \
        seen = &q;                                                                              \
        *p ^= (c, ++(*q));                                                                      \
        h = mix64(h, (u64)a[0]);                                                                \
        *p += (c, (*q)--);                                                                      \
        h = mix64(h, (u64)a[0]);                                                                \
        *p -= (c, (*q) += 9);                                                                   \
        h = mix64(h, (u64)a[0]);                                                                \
        *p |= (c, (*q) ^= 0x30);                                                                \
        h = mix64(h, (u64)a[0]);                                                                \
        *p &= (c, (*q) |= 0x101);                                                               \
        h = mix64(h, (u64)a[0]);                                                                \
        *p ^= (c, (*q) &= 0x3ff);                                                               \
        h = mix64(h, (u64)a[0]);                                                                \
        *p += (c ? ++(*q) : 0);                                                                 \
        h = mix64(h, (u64)a[0]);                                                                \
        *p ^= (T)pass((c, --(*q)));                                                             \
        h = mix64(h, (u64)a[0]);                                                                \
        h = mix64(h, (u64)(*p += (c, ++(*q))));                                                 \
        h = mix64(h, (u64)a[0] + (u64)a[1]);                                                    \
    } while (0)

int main(void)
{
    u32 h = 0;
    STEPS(h, u16, w16);
    putsum("u16", h);
    STEPS(h, u32, w32);
    putsum("u32", h);
    STEPS(h, u64, w64);
    putsum("u64", h);
    return 0;
}
