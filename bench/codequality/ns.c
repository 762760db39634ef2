/* A search through a four-dimensional array for values that are and are not in it. */

#define D 5

volatile int repeat_input = 3;
static int keys[D][D][D][D];

static int search(int key)
{
    int i, j, k, l;
    for (i = 0; i < D; i++)
        for (j = 0; j < D; j++)
            for (k = 0; k < D; k++)
                for (l = 0; l < D; l++)
                    if (keys[i][j][k][l] == key)
                        return i + j + k + l;
    return -1;
}

int main(void)
{
    unsigned sum = 0, value = 0x1234;
    int i, j, k, l, r, repeat = repeat_input;
    for (i = 0; i < D; i++)
        for (j = 0; j < D; j++)
            for (k = 0; k < D; k++)
                for (l = 0; l < D; l++) {
                    value = (value << 3 | value >> 13) ^ 0x5A5Au;
                    keys[i][j][k][l] = (int)(value & 0x3FF);
                }
    for (r = 0; r < repeat; r++) {
        sum = (sum << 1 | sum >> 15) ^ (unsigned)search(keys[4][4][4][4]);
        sum = (sum << 1 | sum >> 15) ^ (unsigned)search(keys[r][2][1][3]);
        sum = (sum << 1 | sum >> 15) ^ (unsigned)search(0x400 + r);
    }
    return (int)sum;
}
