/* A cipher-like round loop as block ciphers are written: one long loop body of two dozen
   statements mixing a state array through table look-ups, shifts and additions, whose
   statements resemble one another closely. */

static const unsigned char sbox[16] = {12, 5, 6, 11, 9, 0, 10, 13, 3, 14, 15, 8, 4, 7, 1, 2};

volatile int repeat_input = 30;

int main(void)
{
    unsigned s[8] = {0x1234, 0x5678, 0x9abc, 0xdef0, 0x0f1e, 0x2d3c, 0x4b5a, 0x6978};
    int r, round, repeat = repeat_input;
    unsigned sum = 0;
    for (r = 0; r < repeat; r++) {
        for (round = 0; round < 8; round++) {
            s[0] += (s[1] << 3) ^ sbox[s[2] & 15];
            s[1] += (s[2] << 3) ^ sbox[s[3] & 15];
            s[2] += (s[3] << 3) ^ sbox[s[4] & 15];
            s[3] += (s[4] << 3) ^ sbox[s[5] & 15];
            s[4] += (s[5] << 3) ^ sbox[s[6] & 15];
            s[5] += (s[6] << 3) ^ sbox[s[7] & 15];
            s[6] += (s[7] << 3) ^ sbox[s[0] & 15];
            s[7] += (s[0] << 3) ^ sbox[s[1] & 15];
            s[0] ^= (s[7] >> 5) + sbox[(s[6] >> 4) & 15];
            s[1] ^= (s[0] >> 5) + sbox[(s[7] >> 4) & 15];
            s[2] ^= (s[1] >> 5) + sbox[(s[0] >> 4) & 15];
            s[3] ^= (s[2] >> 5) + sbox[(s[1] >> 4) & 15];
            s[4] ^= (s[3] >> 5) + sbox[(s[2] >> 4) & 15];
            s[5] ^= (s[4] >> 5) + sbox[(s[3] >> 4) & 15];
            s[6] ^= (s[5] >> 5) + sbox[(s[4] >> 4) & 15];
            s[7] ^= (s[6] >> 5) + sbox[(s[5] >> 4) & 15];
            s[0] -= s[3] ^ (unsigned)round;
            s[1] -= s[4] ^ (unsigned)round;
            s[2] -= s[5] ^ (unsigned)round;
            s[3] -= s[6] ^ (unsigned)round;
            s[4] -= s[7] ^ (unsigned)round;
            s[5] -= s[0] ^ (unsigned)round;
            s[6] -= s[1] ^ (unsigned)round;
            s[7] -= s[2] ^ (unsigned)round;
        }
        sum += s[0] ^ s[3] ^ s[5];
    }
    return (int)sum;
}
