/* Conditional code inside conditional code while wide values from before both hold every
   register below R12: a comparison's value inside a && that is itself compared, the address
   of a store the inner code loaded on its own path waiting in R12-R15. The inner conditional
   must find room for that address below R12, so the outer one spills a value it may still
   move before it begins; a value spilled on one path only, or one left behind, shows in the
   checksum. */
#include "conformance.h"

static const u64 seeds[] = {
    0x0000000000000000ULL, 0xffffffffffffffffULL, 0x8000000000000001ULL, 0x0123456789abcdefULL,
    0x00000000ffffffffULL, 0x5555aaaa3333ccccULL,
};
#define SEEDS (sizeof seeds / sizeof seeds[0])

static i64 ga, gb, gc;
static i32 gl;
static u8 bytes[2];
static u8 *volatile gp = &bytes[0];
static u8 gl8;
static int calls;

static i16 note(i16 v)
{
    calls++;
    return (i16)(v * 3 + 1);
}

static u32 widen(u32 v)
{
    calls++;
    return v ^ 0x5a5a;
}

/* The shape found: the inner comparison is a value ANDed with a nonzero constant, that
   result compared against a 64-bit sum, passed on, then the wide global beside it compared
   with the 32-bit parameter made 64 bits wide. */
static i16 shape(i32 p)
{
    return note((i16)((widen((u32)((((*gp) ^= (u8)(0 != (gl8 = (u8)p))) && p) <= (ga + gb))), gc) != p));
}

/* The same with the store's target reached through a pointer parameter and a byte that
   gets the inner comparison's value on the other side of the &&. */
static i16 through(u8 *q, i32 p, u8 v)
{
    return note((i16)((widen((u32)((p && ((*q) += (u8)(v != (gl8 = (u8)(p >> 3))))) > (ga - gb))),
                       gc + 1) == (i64)p));
}

/* Both arms of a ?: chosen by a comparison inside a ||, against a 64-bit difference. */
static i32 arms(i32 p, u8 v)
{
    const i64 wide = ga ^ gc;
    return (i32)(((p || (*gp = (u8)(v < (u8)p ? v : (u8)(v + 1)))) >= (wide - gb)) + (wide != gl) +
                 (i32)(wide >> 40));
}

int main(void)
{
    u32 h = 0;
    unsigned i, j;
    for (i = 0; i < SEEDS; i++)
        for (j = 0; j < SEEDS; j++) {
            const u64 a = seeds[i], b = seeds[j];
            ga = (i64)a;
            gb = (i64)(b >> (i + 1));
            gc = (i64)(a ^ b);
            gl = (i32)b;
            bytes[0] = (u8)(a >> 8);
            bytes[1] = (u8)b;
            h = mixIn(h, (u32)(u16)shape((i32)(b >> 16)));
            h = mixIn(h, (u32)(u16)shape((i32)a));
            h = mixIn(h, (u32)(u16)through(&bytes[1], (i32)(a >> 3), (u8)b));
            h = mixIn(h, (u32)(u16)through(&bytes[0], 0, (u8)(b >> 5)));
            h = mixIn(h, (u32)arms((i32)(a ^ b), (u8)(a >> 4)));
            h = mixIn(h, (u32)arms(0, (u8)b));
            h = mixIn(h, bytes[0] | (u32)bytes[1] << 8 | (u32)gl8 << 16);
        }
    putsum("h", h);
    putsum("calls", (u32)calls);
    return 0;
}
