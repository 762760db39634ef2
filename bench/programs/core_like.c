/* A mixed integer work load of our own in the manner of the common embedded benchmarks:
   linked-list search, reversal and merge sort, small matrix arithmetic, a state machine
   that scans a text of numbers, all folded into CRC-16 check sums. Prints the sums and
   exits with 0 when they are the sums a host build of the same source prints. */
#include <stdio.h>

typedef unsigned short u16;
typedef short s16;
typedef unsigned char u8;

static u16 crc8(u8 data, u16 crc)
{
    int i;
    for (i = 0; i < 8; ++i) {
        u8 x = (u8)((data & 1) ^ (crc & 1));
        data >>= 1;
        if (x) {
            crc ^= 0x4002;
            crc = (u16)((crc >> 1) | 0x8000);
        } else {
            crc >>= 1;
        }
    }
    return crc;
}

static u16 crc16(u16 value, u16 crc)
{
    crc = crc8((u8)value, crc);
    return crc8((u8)(value >> 8), crc);
}

/* ---- lists ---- */

struct item {
    s16 key;
    s16 value;
};

struct node {
    struct node *next;
    struct item *data;
};

#define NODES 24
static struct node nodes[NODES];
static struct item items[NODES];

static struct node *buildList(u16 seed)
{
    int i;
    struct node *head = 0;
    for (i = 0; i < NODES; ++i) {
        seed = (u16)(seed * 25173u + 13849u);
        items[i].key = (s16)(seed & 0x3FF);
        items[i].value = (s16)(i * 3 - 17);
        nodes[i].data = &items[i];
        nodes[i].next = head;
        head = &nodes[i];
    }
    return head;
}

static struct node *findKey(struct node *list, s16 key)
{
    while (list && list->data->key != key)
        list = list->next;
    return list;
}

static struct node *findValue(struct node *list, s16 value)
{
    while (list && list->data->value != value)
        list = list->next;
    return list;
}

static struct node *reverse(struct node *list)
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

static int byKey(const struct item *a, const struct item *b)
{
    return a->key - b->key;
}

static int byValue(const struct item *a, const struct item *b)
{
    return a->value - b->value;
}

static struct node *mergeSort(struct node *list, int (*compare)(const struct item *, const struct item *))
{
    int width = 1;
    for (;;) {
        struct node *p = list, *tail = 0;
        int merges = 0;
        list = 0;
        while (p) {
            struct node *q = p;
            int psize = 0, qsize = width, i;
            ++merges;
            for (i = 0; i < width && q; ++i) {
                ++psize;
                q = q->next;
            }
            while (psize > 0 || (qsize > 0 && q)) {
                struct node *e;
                if (psize == 0) {
                    e = q;
                    q = q->next;
                    --qsize;
                } else if (qsize == 0 || !q || compare(p->data, q->data) <= 0) {
                    e = p;
                    p = p->next;
                    --psize;
                } else {
                    e = q;
                    q = q->next;
                    --qsize;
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
        width *= 2;
    }
}

static u16 listWork(u16 seed)
{
    u16 crc = 0;
    int i;
    struct node *n;
    struct node *list = buildList(seed);
    for (i = 0; i < 8; ++i) {
        struct node *found = findKey(list, items[(i * 5) % NODES].key);
        crc = crc16((u16)(found ? found->data->value : -1), crc);
        found = findValue(list, (s16)(i * 7 - 17));
        crc = crc16((u16)(found ? found->data->key : -1), crc);
    }
    list = mergeSort(list, byKey);
    for (n = list; n; n = n->next)
        crc = crc16((u16)n->data->key, crc);
    list = reverse(list);
    crc = crc16((u16)list->data->key, crc);
    list = mergeSort(list, byValue);
    for (n = list; n; n = n->next)
        crc = crc16((u16)n->data->value, crc);
    return crc;
}

/* ---- matrices ---- */

#define N 6
static s16 matA[N][N], matB[N][N];
static long matC[N][N];

static void matInit(u16 seed)
{
    int i, j;
    for (i = 0; i < N; ++i)
        for (j = 0; j < N; ++j) {
            seed = (u16)(seed * 31421u + 6927u);
            matA[i][j] = (s16)((seed >> 4) & 0xFF) - 128;
            matB[i][j] = (s16)((seed >> 8) & 0x7F) - 64;
        }
}

static void matAddConstant(s16 value)
{
    int i, j;
    for (i = 0; i < N; ++i)
        for (j = 0; j < N; ++j)
            matA[i][j] += value;
}

static void matMulConstant(s16 value)
{
    int i, j;
    for (i = 0; i < N; ++i)
        for (j = 0; j < N; ++j)
            matC[i][j] = (long)matA[i][j] * value;
}

static void matMulVector(const s16 *v)
{
    int i, j;
    for (i = 0; i < N; ++i) {
        matC[i][0] = 0;
        for (j = 0; j < N; ++j)
            matC[i][0] += (long)matA[i][j] * v[j];
    }
}

static void matMulMatrix(void)
{
    int i, j, k;
    for (i = 0; i < N; ++i)
        for (j = 0; j < N; ++j) {
            long sum = 0;
            for (k = 0; k < N; ++k)
                sum += (long)matA[i][k] * matB[k][j];
            matC[i][j] = sum;
        }
}

static void matMulMatrixBits(void)
{
    int i, j, k;
    for (i = 0; i < N; ++i)
        for (j = 0; j < N; ++j) {
            long sum = 0;
            for (k = 0; k < N; ++k) {
                long product = (long)matA[i][k] * matB[k][j];
                sum += (product >> 2) & 0x0F;
                sum += (product >> 5) & 0x7F;
            }
            matC[i][j] = sum;
        }
}

static u16 matSum(void)
{
    int i, j;
    u16 crc = 0;
    long total = 0;
    for (i = 0; i < N; ++i)
        for (j = 0; j < N; ++j) {
            total += matC[i][j];
            if (total > 10000)
                total -= 7919;
            crc = crc16((u16)total, crc);
        }
    return crc;
}

static u16 matrixWork(u16 seed)
{
    u16 crc = 0;
    s16 v[N];
    int i;
    matInit(seed);
    matAddConstant(5);
    matMulConstant(3);
    crc = crc16(matSum(), crc);
    for (i = 0; i < N; ++i)
        v[i] = matB[i][i];
    matMulVector(v);
    crc = crc16(matSum(), crc);
    matMulMatrix();
    crc = crc16(matSum(), crc);
    matMulMatrixBits();
    crc = crc16(matSum(), crc);
    return crc;
}

/* ---- state machine ---- */

enum state { START, INTEGER, SIGNED, FLOAT, EXPONENT, SCIENTIFIC, INVALID, STATES };

static const char text[] = "5012,1234,-874,+122,35.54,.1234,-110.700,+0.64,5.500e+3,-.123e-2,"
                           "-87e+832,+0.6e-12,T0.3e-1F,-T.T++Tq,1T3.4e4z,34.0e-T^,7,-3,+x";

static int isDigit(char c)
{
    return c >= '0' && c <= '9';
}

static enum state next(const char **position, unsigned *transitions)
{
    const char *p = *position;
    enum state state = START;
    for (; *p && *p != ','; ++p) {
        char c = *p;
        enum state before = state;
        switch (state) {
        case START:
            if (isDigit(c))
                state = INTEGER;
            else if (c == '+' || c == '-')
                state = SIGNED;
            else if (c == '.')
                state = FLOAT;
            else
                state = INVALID;
            break;
        case SIGNED:
            if (isDigit(c))
                state = INTEGER;
            else if (c == '.')
                state = FLOAT;
            else
                state = INVALID;
            break;
        case INTEGER:
            if (c == '.')
                state = FLOAT;
            else if (!isDigit(c))
                state = INVALID;
            break;
        case FLOAT:
            if (c == 'E' || c == 'e')
                state = EXPONENT;
            else if (!isDigit(c))
                state = INVALID;
            break;
        case EXPONENT:
            if (c == '+' || c == '-' || isDigit(c))
                state = SCIENTIFIC;
            else
                state = INVALID;
            break;
        case SCIENTIFIC:
            if (!isDigit(c))
                state = INVALID;
            break;
        default:
            break;
        }
        if (state != before)
            transitions[before]++;
    }
    *position = *p ? p + 1 : p;
    return state;
}

static u16 stateWork(void)
{
    unsigned finals[STATES], transitions[STATES];
    const char *p = text;
    u16 crc = 0;
    int i;
    for (i = 0; i < STATES; ++i)
        finals[i] = transitions[i] = 0;
    while (*p)
        finals[next(&p, transitions)]++;
    for (i = 0; i < STATES; ++i) {
        crc = crc16(finals[i], crc);
        crc = crc16(transitions[i], crc);
    }
    return crc;
}

int main(void)
{
    u16 lists = 0, matrices = 0, states = 0;
    int round;
    for (round = 0; round < 3; ++round) {
        lists = crc16(listWork((u16)(0x3415 + round)), lists);
        matrices = crc16(matrixWork((u16)(0x66 + round)), matrices);
        states = crc16(stateWork(), states);
    }
    printf("lists %04x matrices %04x states %04x\n", lists, matrices, states);
    return !(lists == 0xBA20 && matrices == 0x13A2 && states == 0xCCBE);
}
