/* A block cipher of the AES family built from tables: the substitution box and its inverse
   are computed at start from the field inverse, the round tables from them, then a key is
   expanded and a buffer is enciphered in chained mode and deciphered again. Prints the
   first block's cipher text and a check sum, and exits with 0 when the round trip holds. */
#include <stdio.h>

typedef unsigned char u8;
typedef unsigned int u16;
typedef unsigned long u32;

static u8 sbox[256];
static u8 inverseSbox[256];
static u32 encTable[256];
static u32 decTable[256];
static u32 roundKeys[44];
static u32 decKeys[44];

static u8 times2(u8 x)
{
    return (u8)((x << 1) ^ ((x & 0x80) ? 0x1B : 0));
}

static u8 multiply(u8 a, u8 b)
{
    u8 product = 0;
    while (b) {
        if (b & 1)
            product ^= a;
        a = times2(a);
        b >>= 1;
    }
    return product;
}

static u8 rotateLeft8(u8 x, int n)
{
    return (u8)((x << n) | (x >> (8 - n)));
}

static void makeBoxes(void)
{
    u8 p = 1;
    u8 q = 1;
    /* p runs through the powers of 3, q through those of its inverse. */
    do {
        u8 x;
        p = (u8)(p ^ times2(p));
        q ^= (u8)(q << 1);
        q ^= (u8)(q << 2);
        q ^= (u8)(q << 4);
        if (q & 0x80)
            q ^= 0x09;
        x = (u8)(q ^ rotateLeft8(q, 1) ^ rotateLeft8(q, 2) ^ rotateLeft8(q, 3) ^ rotateLeft8(q, 4));
        sbox[p] = (u8)(x ^ 0x63);
    } while (p != 1);
    sbox[0] = 0x63;
    {
        int i;
        for (i = 0; i < 256; ++i)
            inverseSbox[sbox[i]] = (u8)i;
    }
}

static u32 word(u8 a, u8 b, u8 c, u8 d)
{
    return ((u32)a << 24) | ((u32)b << 16) | ((u32)c << 8) | (u32)d;
}

static u32 rotateRight(u32 x, int n)
{
    return (x >> n) | (x << (32 - n));
}

static void makeTables(void)
{
    int i;
    for (i = 0; i < 256; ++i) {
        u8 s = sbox[i];
        u8 v = inverseSbox[i];
        encTable[i] = word(multiply(s, 2), s, s, multiply(s, 3));
        decTable[i] = word(multiply(v, 14), multiply(v, 9), multiply(v, 13), multiply(v, 11));
    }
}

static u8 byteOf(u32 w, int n)
{
    return (u8)(w >> (24 - 8 * n));
}

static u32 subWord(u32 w)
{
    return word(sbox[byteOf(w, 0)], sbox[byteOf(w, 1)], sbox[byteOf(w, 2)], sbox[byteOf(w, 3)]);
}

static u32 inverseMixWord(u32 w)
{
    u8 a = byteOf(w, 0), b = byteOf(w, 1), c = byteOf(w, 2), d = byteOf(w, 3);
    return word((u8)(multiply(a, 14) ^ multiply(b, 11) ^ multiply(c, 13) ^ multiply(d, 9)),
                (u8)(multiply(a, 9) ^ multiply(b, 14) ^ multiply(c, 11) ^ multiply(d, 13)),
                (u8)(multiply(a, 13) ^ multiply(b, 9) ^ multiply(c, 14) ^ multiply(d, 11)),
                (u8)(multiply(a, 11) ^ multiply(b, 13) ^ multiply(c, 9) ^ multiply(d, 14)));
}

static void expandKey(const u8 *key)
{
    int i;
    u8 rcon = 1;
    for (i = 0; i < 4; ++i)
        roundKeys[i] = word(key[4 * i], key[4 * i + 1], key[4 * i + 2], key[4 * i + 3]);
    for (i = 4; i < 44; ++i) {
        u32 t = roundKeys[i - 1];
        if (i % 4 == 0) {
            t = subWord((t << 8) | (t >> 24)) ^ ((u32)rcon << 24);
            rcon = times2(rcon);
        }
        roundKeys[i] = roundKeys[i - 4] ^ t;
    }
    /* The equivalent inverse cipher's keys: reversed rounds, inner ones through InvMixColumns. */
    for (i = 0; i < 44; i += 4) {
        int j;
        for (j = 0; j < 4; ++j) {
            u32 k = roundKeys[40 - i + j];
            decKeys[i + j] = (i == 0 || i == 40) ? k : inverseMixWord(k);
        }
    }
}

static void load(u32 *s, const u8 *in)
{
    int i;
    for (i = 0; i < 4; ++i)
        s[i] = word(in[4 * i], in[4 * i + 1], in[4 * i + 2], in[4 * i + 3]);
}

static void store(u8 *out, const u32 *s)
{
    int i;
    for (i = 0; i < 4; ++i) {
        out[4 * i] = byteOf(s[i], 0);
        out[4 * i + 1] = byteOf(s[i], 1);
        out[4 * i + 2] = byteOf(s[i], 2);
        out[4 * i + 3] = byteOf(s[i], 3);
    }
}

static void encryptBlock(u8 *block)
{
    u32 s[4], t[4];
    int round, i;
    load(s, block);
    for (i = 0; i < 4; ++i)
        s[i] ^= roundKeys[i];
    for (round = 1; round < 10; ++round) {
        for (i = 0; i < 4; ++i)
            t[i] = encTable[byteOf(s[i], 0)] ^ rotateRight(encTable[byteOf(s[(i + 1) % 4], 1)], 8)
                ^ rotateRight(encTable[byteOf(s[(i + 2) % 4], 2)], 16)
                ^ rotateRight(encTable[byteOf(s[(i + 3) % 4], 3)], 24) ^ roundKeys[4 * round + i];
        for (i = 0; i < 4; ++i)
            s[i] = t[i];
    }
    for (i = 0; i < 4; ++i)
        t[i] = word(sbox[byteOf(s[i], 0)], sbox[byteOf(s[(i + 1) % 4], 1)], sbox[byteOf(s[(i + 2) % 4], 2)],
                    sbox[byteOf(s[(i + 3) % 4], 3)])
            ^ roundKeys[40 + i];
    store(block, t);
}

static void decryptBlock(u8 *block)
{
    u32 s[4], t[4];
    int round, i;
    load(s, block);
    for (i = 0; i < 4; ++i)
        s[i] ^= decKeys[i];
    for (round = 1; round < 10; ++round) {
        for (i = 0; i < 4; ++i)
            t[i] = decTable[byteOf(s[i], 0)] ^ rotateRight(decTable[byteOf(s[(i + 3) % 4], 1)], 8)
                ^ rotateRight(decTable[byteOf(s[(i + 2) % 4], 2)], 16)
                ^ rotateRight(decTable[byteOf(s[(i + 1) % 4], 3)], 24) ^ decKeys[4 * round + i];
        for (i = 0; i < 4; ++i)
            s[i] = t[i];
    }
    for (i = 0; i < 4; ++i)
        t[i] = word(inverseSbox[byteOf(s[i], 0)], inverseSbox[byteOf(s[(i + 3) % 4], 1)],
                    inverseSbox[byteOf(s[(i + 2) % 4], 2)], inverseSbox[byteOf(s[(i + 1) % 4], 3)])
            ^ decKeys[40 + i];
    store(block, t);
}

#define BLOCKS 8
static u8 buffer[16 * BLOCKS];
static u8 original[16 * BLOCKS];

static void chainEncrypt(u8 *data, int blocks, const u8 *iv)
{
    int b, i;
    const u8 *previous = iv;
    for (b = 0; b < blocks; ++b) {
        for (i = 0; i < 16; ++i)
            data[16 * b + i] ^= previous[i];
        encryptBlock(data + 16 * b);
        previous = data + 16 * b;
    }
}

static void chainDecrypt(u8 *data, int blocks, const u8 *iv)
{
    int b, i;
    for (b = blocks - 1; b >= 0; --b) {
        const u8 *previous = b ? data + 16 * (b - 1) : iv;
        decryptBlock(data + 16 * b);
        for (i = 0; i < 16; ++i)
            data[16 * b + i] ^= previous[i];
    }
}

static u16 checksum(const u8 *data, int n)
{
    u16 sum = 0xFFFF;
    int i, bit;
    for (i = 0; i < n; ++i) {
        sum ^= (u16)data[i] << 8;
        for (bit = 0; bit < 8; ++bit)
            sum = (sum & 0x8000) ? (u16)((sum << 1) ^ 0x1021) : (u16)(sum << 1);
    }
    return sum;
}

int main(void)
{
    u8 key[16], iv[16], block[16];
    int i, failures = 0;
    makeBoxes();
    makeTables();
    for (i = 0; i < 16; ++i) {
        key[i] = (u8)i;
        block[i] = (u8)(i * 0x11);
        iv[i] = (u8)(0xA5 ^ (i * 7));
    }
    expandKey(key);
    encryptBlock(block);
    for (i = 0; i < 16; ++i)
        printf("%02x", block[i]);
    printf("\n");
    decryptBlock(block);
    for (i = 0; i < 16; ++i)
        if (block[i] != (u8)(i * 0x11))
            ++failures;
    for (i = 0; i < 16 * BLOCKS; ++i)
        buffer[i] = original[i] = (u8)(i * 37 + (i >> 3));
    chainEncrypt(buffer, BLOCKS, iv);
    printf("cipher %04x\n", checksum(buffer, 16 * BLOCKS));
    chainDecrypt(buffer, BLOCKS, iv);
    for (i = 0; i < 16 * BLOCKS; ++i)
        if (buffer[i] != original[i])
            ++failures;
    printf("plain %04x failures %d\n", checksum(buffer, 16 * BLOCKS), failures);
    return failures != 0;
}
