/* Binary search of a sorted table of key and value pairs, for present and absent keys. */

struct entry {
    int key;
    int value;
};

static const struct entry table[15] = {
    {1, 100}, {5, 200}, {6, 300}, {7, 700}, {8, 900}, {9, 250}, {10, 400}, {11, 600},
    {12, 800}, {13, 1500}, {14, 1200}, {15, 110}, {16, 140}, {17, 133}, {18, 10},
};

volatile int repeat_input = 40;

static int binary_search(int key)
{
    int low = 0, up = 14, fvalue = -1;
    while (low <= up) {
        int mid = (low + up) >> 1;
        if (table[mid].key == key) {
            fvalue = table[mid].value;
            break;
        }
        if (table[mid].key > key)
            up = mid - 1;
        else
            low = mid + 1;
    }
    return fvalue;
}

int main(void)
{
    unsigned sum = 0;
    int r, k, repeat = repeat_input;
    for (r = 0; r < repeat; r++)
        for (k = 0; k < 20; k++)
            sum = (sum << 1 | sum >> 15) + (unsigned)binary_search(k) + (unsigned)r;
    return (int)sum;
}
