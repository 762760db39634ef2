/* Binary search as programs in the wild write it: the midpoint as (lo + hi) / 2 of signed
   ints, over a sorted array of structures, for keys present and absent. */

struct record {
    int key;
    int value;
};

static struct record table[100];

volatile int repeat_input = 10;

static int find(int key, int count)
{
    int lo = 0, hi = count - 1;
    while (lo <= hi) {
        int mid = (lo + hi) / 2;
        if (table[mid].key == key)
            return table[mid].value;
        if (table[mid].key < key)
            lo = mid + 1;
        else
            hi = mid - 1;
    }
    return -1;
}

int main(void)
{
    int i, r, repeat = repeat_input;
    unsigned sum = 0;
    for (i = 0; i < 100; i++) {
        table[i].key = 3 * i - 50;
        table[i].value = i * 7 + 1;
    }
    for (r = 0; r < repeat; r++)
        for (i = -60; i < 260; i += 3)
            sum = sum * 31 + (unsigned)find(i, 100);
    return (int)sum;
}
