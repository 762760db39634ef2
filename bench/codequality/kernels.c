/* The kinds of work a processor benchmark's core loop does, on a small integer machine: a
   linked list searched, reversed and sorted, a matrix multiplied and scaled, a state machine
   that scans numbers out of text, and a CRC of every result. main returns the CRC. */

#define NODES 24
#define N 6
#define ROUNDS 4

struct node {
    struct node *next;
    int key;
    int value;
};

volatile unsigned seed_input = 0x3415;
volatile int rounds_input = ROUNDS;

static struct node pool[NODES];
static int mat_a[N][N], mat_b[N][N];
static long mat_c[N][N];
static char text[64];

static unsigned crc16_step(unsigned crc, unsigned char data)
{
    int i;
    crc ^= data;
    for (i = 0; i < 8; i++) {
        if (crc & 1)
            crc = (crc >> 1) ^ 0xA001u;
        else
            crc >>= 1;
    }
    return crc;
}

static unsigned crc16_word(unsigned crc, unsigned value)
{
    crc = crc16_step(crc, (unsigned char)value);
    return crc16_step(crc, (unsigned char)(value >> 8));
}

static struct node *list_build(unsigned seed)
{
    struct node *head = 0;
    int i;
    for (i = 0; i < NODES; i++) {
        seed = seed * 25173u + 13849u;
        pool[i].key = (int)(seed >> 4) & 0x3FF;
        pool[i].value = i;
        pool[i].next = head;
        head = &pool[i];
    }
    return head;
}

static struct node *list_find(struct node *list, int key)
{
    while (list && list->key != key)
        list = list->next;
    return list;
}

static struct node *list_reverse(struct node *list)
{
    struct node *done = 0;
    while (list) {
        struct node *next = list->next;
        list->next = done;
        done = list;
        list = next;
    }
    return done;
}

/* Merge sort on the keys, without recursion: runs of doubling length merged in place. */
static struct node *list_sort(struct node *list)
{
    int size = 1;
    for (;;) {
        struct node *p = list, *tail = 0;
        int merges = 0;
        list = 0;
        while (p) {
            struct node *q = p;
            int psize = 0, qsize = size, i;
            merges++;
            for (i = 0; i < size && q; i++) {
                psize++;
                q = q->next;
            }
            while (psize > 0 || (qsize > 0 && q)) {
                struct node *e;
                if (psize == 0) {
                    e = q; q = q->next; qsize--;
                } else if (qsize == 0 || !q || p->key <= q->key) {
                    e = p; p = p->next; psize--;
                } else {
                    e = q; q = q->next; qsize--;
                }
                if (tail)
                    tail->next = e;
                else
                    list = e;
                tail = e;
            }
            p = q;
        }
        tail->next = 0;
        if (merges <= 1)
            return list;
        size *= 2;
    }
}

static unsigned list_work(unsigned crc, unsigned seed)
{
    struct node *list = list_build(seed), *found, *p;
    int i;
    for (i = 0; i < 8; i++) {
        found = list_find(list, pool[(i * 5) % NODES].key);
        crc = crc16_word(crc, found ? (unsigned)found->value : 0xFFFFu);
        found = list_find(list, i);
        crc = crc16_word(crc, found ? (unsigned)found->value : 0xFFFFu);
    }
    list = list_reverse(list);
    list = list_sort(list);
    for (p = list; p; p = p->next)
        crc = crc16_word(crc, (unsigned)p->key);
    return crc;
}

static unsigned matrix_work(unsigned crc, unsigned seed)
{
    int i, j, k;
    long sum = 0;
    for (i = 0; i < N; i++)
        for (j = 0; j < N; j++) {
            seed = seed * 25173u + 13849u;
            mat_a[i][j] = (int)(seed >> 8) - 128;
            mat_b[i][j] = (int)(seed & 0xFF) - 100;
        }
    for (i = 0; i < N; i++)
        for (j = 0; j < N; j++) {
            long acc = 0;
            for (k = 0; k < N; k++)
                acc += (long)mat_a[i][k] * mat_b[k][j];
            mat_c[i][j] = acc;
        }
    for (i = 0; i < N; i++)
        for (j = 0; j < N; j++) {
            mat_a[i][j] += 7;
            mat_a[i][j] *= 3;
            sum += mat_c[i][j] >> 2;
            crc = crc16_word(crc, (unsigned)((mat_c[i][j] >> 3) & 0x7F));
        }
    crc = crc16_word(crc, (unsigned)sum);
    return crc16_word(crc, (unsigned)(sum >> 16));
}

enum state { START, INTEGER, SCIENTIFIC, EXPONENT, FLOATING, INVALID, STATES };

static enum state next_state(char c, enum state s)
{
    int digit = c >= '0' && c <= '9';
    switch (s) {
    case START:
        if (digit)
            return INTEGER;
        if (c == '+' || c == '-')
            return INTEGER;
        if (c == '.')
            return FLOATING;
        return INVALID;
    case INTEGER:
        if (digit)
            return INTEGER;
        if (c == '.')
            return FLOATING;
        if (c == 'e' || c == 'E')
            return SCIENTIFIC;
        return INVALID;
    case FLOATING:
        if (digit)
            return FLOATING;
        if (c == 'e' || c == 'E')
            return SCIENTIFIC;
        return INVALID;
    case SCIENTIFIC:
        if (c == '+' || c == '-' || digit)
            return EXPONENT;
        return INVALID;
    case EXPONENT:
        if (digit)
            return EXPONENT;
        return INVALID;
    default:
        return INVALID;
    }
}

static unsigned state_work(unsigned crc, unsigned seed)
{
    static const char *const words[] = {"5012", "1234", "-874", "+122", "35.54", "0.1e-2", ".1234",
                                        "-110.700", "+0.64400", "7.3e+2", "T0.3e-1F", "-T.T++Tq", "1T3.4e4z",
                                        "34.0e-T", "--1", "9"};
    int counts[STATES];
    int i, n = 0;
    char *p;
    for (i = 0; i < STATES; i++)
        counts[i] = 0;
    for (i = 0; i < 12; i++) {
        const char *w;
        seed = seed * 25173u + 13849u;
        w = words[(seed >> 9) & 15];
        while (*w && n < (int)sizeof text - 2)
            text[n++] = *w++;
        text[n++] = ',';
    }
    text[n] = 0;
    p = text;
    while (*p) {
        enum state s = START;
        while (*p && *p != ',') {
            s = next_state(*p, s);
            p++;
        }
        counts[s]++;
        if (*p)
            p++;
    }
    for (i = 0; i < STATES; i++)
        crc = crc16_word(crc, (unsigned)counts[i]);
    return crc;
}

int main(void)
{
    unsigned crc = 0, seed = seed_input;
    int r, rounds = rounds_input;
    for (r = 0; r < rounds; r++) {
        crc = list_work(crc, seed);
        crc = matrix_work(crc, seed ^ crc);
        crc = state_work(crc, seed + (unsigned)r);
        seed += 0x1111u;
    }
    return (int)crc;
}
