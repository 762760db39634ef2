/* Volatile objects read and written at their whole width and as often as the program names
   them: parts of volatile words and longs taken by shifts, masks and conversions, a volatile
   added to itself, volatile locals and parameters written again and again, and reads through
   pointers to volatile. */
#include "portable.h"

volatile i16 watched = 0x1234;
volatile u16 port = 0xA55A;
volatile i32 wide = 0x12345678L;
volatile u32 uwide = 0xFEDCBA98UL;
volatile i8 small = -5;
u8 byte_out;
i16 word_out;

struct device {
    i16 status;
    i32 count;
};
volatile struct device dev = {0x4321, 0x10002L};

static i16 parts_of_words(void)
{
    i16 sum = 0;
    sum += watched * 256;
    sum ^= port >> 8;
    sum += watched >> 8;
    sum ^= (u8)port;
    sum += (i8)watched;
    sum ^= port << 8;
    byte_out = watched;
    sum += byte_out;
    byte_out = port >> 8;
    sum ^= byte_out;
    {
        u8 c = port;
        sum += c;
    }
    return sum;
}

static i32 parts_of_longs(void)
{
    i32 sum = 0;
    word_out = wide;
    sum += word_out;
    sum ^= (i16)(wide >> 16);
    sum += wide << 16;
    sum ^= wide & 0xFFFF;
    sum += (u8)uwide;
    byte_out = uwide >> 24;
    sum ^= byte_out;
    word_out = uwide >> 16;
    sum += word_out;
    sum ^= (i32)watched << 16;
    return sum;
}

static i16 twice(volatile i16 *p)
{
    return *p + *p + (*p << 8) + (*p >> 3);
}

static i32 same_names(void)
{
    return watched + watched + wide + wide + small + small;
}

/* Leaf functions, whose locals and parameters would otherwise live in registers. */
static i16 local_writes(i16 k)
{
    volatile i16 w;
    volatile i32 l = k;
    w = k;
    w = k + 1;
    w += 3;
    l = l * 3 + w;
    return w * 2 + (i16)l;
}

static i16 parameter_writes(volatile i16 p, volatile u8 q)
{
    p = 3;
    p = p + q;
    q = p;
    q += 7;
    return p + q + (p >> 1);
}

static i16 members(void)
{
    u8 b;
    i16 i;
    b = dev.status;
    i = dev.count;
    dev.status = dev.status + 1;
    return b + i + (dev.status >> 8) + (i16)(dev.count >> 16);
}

int main(void)
{
    volatile i16 here = 77;
    putstr("words ");
    putdec(parts_of_words());
    putstr("\nlongs ");
    putdec(parts_of_longs());
    putstr("\ntwice ");
    putdec(twice(&watched));
    putstr(" ");
    putdec(twice(&here));
    putstr("\nsame ");
    putdec(same_names());
    putstr("\nlocals ");
    putdec(local_writes(5));
    putstr(" ");
    putdec(local_writes(-300));
    putstr("\nparameters ");
    putdec(parameter_writes(9, 250));
    putstr("\nmembers ");
    putdec(members());
    putstr(" ");
    putdec(dev.status);
    putstr("\n");
    return 0;
}
