/* A byte-stuffed framing protocol fed through a ring buffer, as a UART receive path would be:
   frames are encoded, pushed through the buffer in uneven bursts, parsed and checked. */
#include "portable.h"

#define RING_SIZE 64
#define FRAME_START 0x7E
#define FRAME_ESCAPE 0x7D
#define MAX_PAYLOAD 24

struct ring {
    u8 data[RING_SIZE];
    u16 head;
    u16 tail;
    u16 dropped;
};

static void ring_init(struct ring *r)
{
    r->head = 0;
    r->tail = 0;
    r->dropped = 0;
}

static u16 ring_count(const struct ring *r)
{
    return (u16)((r->head - r->tail) & (RING_SIZE - 1));
}

static int ring_put(struct ring *r, u8 byte)
{
    u16 next = (u16)((r->head + 1) & (RING_SIZE - 1));
    if (next == r->tail) {
        r->dropped++;
        return 0;
    }
    r->data[r->head] = byte;
    r->head = next;
    return 1;
}

static int ring_get(struct ring *r, u8 *byte)
{
    if (r->head == r->tail)
        return 0;
    *byte = r->data[r->tail];
    r->tail = (u16)((r->tail + 1) & (RING_SIZE - 1));
    return 1;
}

/* CRC-16/CCITT, bit by bit, as small parts compute it. */
static u16 crc16_update(u16 crc, u8 byte)
{
    int bit;
    crc = (u16)(crc ^ ((u16)byte << 8));
    for (bit = 0; bit < 8; bit++) {
        if (crc & 0x8000)
            crc = (u16)((u16)(crc << 1) ^ 0x1021);
        else
            crc = (u16)(crc << 1);
    }
    return crc;
}

static int put_stuffed(u8 *out, int n, u8 byte)
{
    if (byte == FRAME_START || byte == FRAME_ESCAPE) {
        out[n++] = FRAME_ESCAPE;
        out[n++] = (u8)(byte ^ 0x20);
    } else {
        out[n++] = byte;
    }
    return n;
}

/* Start byte, type, length, payload, CRC high and low; all but the start byte stuffed. */
static int encode_frame(u8 *out, u8 type, const u8 *payload, u8 length)
{
    int n = 0;
    u16 crc = 0xFFFF;
    int i;
    out[n++] = FRAME_START;
    crc = crc16_update(crc, type);
    n = put_stuffed(out, n, type);
    crc = crc16_update(crc, length);
    n = put_stuffed(out, n, length);
    for (i = 0; i < length; i++) {
        crc = crc16_update(crc, payload[i]);
        n = put_stuffed(out, n, payload[i]);
    }
    n = put_stuffed(out, n, (u8)(crc >> 8));
    n = put_stuffed(out, n, (u8)crc);
    return n;
}

enum parse_state { WAIT_START, READ_TYPE, READ_LENGTH, READ_PAYLOAD, READ_CRC_HIGH, READ_CRC_LOW };

struct parser {
    enum parse_state state;
    int escaped;
    u8 type;
    u8 length;
    u8 got;
    u8 payload[MAX_PAYLOAD];
    u16 crc;
    u16 received_crc;
    u16 good;
    u16 bad_crc;
    u16 too_long;
    u32 payload_sum;
};

static void parser_init(struct parser *p)
{
    p->state = WAIT_START;
    p->escaped = 0;
    p->good = 0;
    p->bad_crc = 0;
    p->too_long = 0;
    p->payload_sum = 0;
}

static void frame_done(struct parser *p)
{
    int i;
    u32 sum = 0;
    if (p->crc != p->received_crc) {
        p->bad_crc++;
        putstr("crc! type ");
        putdec(p->type);
        putchar('\n');
        return;
    }
    p->good++;
    for (i = 0; i < p->got; i++)
        sum = sum * 31 + p->payload[i];
    p->payload_sum += sum;
    putstr("frame type ");
    putdec(p->type);
    putstr(" len ");
    putdec(p->length);
    putstr(" sum ");
    puthex(sum, 8);
    putchar('\n');
}

static void parser_byte(struct parser *p, u8 byte)
{
    if (byte == FRAME_START) {
        p->state = READ_TYPE;
        p->escaped = 0;
        p->crc = 0xFFFF;
        p->got = 0;
        return;
    }
    if (p->state == WAIT_START)
        return;
    if (byte == FRAME_ESCAPE) {
        p->escaped = 1;
        return;
    }
    if (p->escaped) {
        byte = (u8)(byte ^ 0x20);
        p->escaped = 0;
    }
    switch (p->state) {
    case READ_TYPE:
        p->type = byte;
        p->crc = crc16_update(p->crc, byte);
        p->state = READ_LENGTH;
        break;
    case READ_LENGTH:
        p->length = byte;
        p->crc = crc16_update(p->crc, byte);
        if (byte > MAX_PAYLOAD) {
            p->too_long++;
            p->state = WAIT_START;
        } else {
            p->state = byte ? READ_PAYLOAD : READ_CRC_HIGH;
        }
        break;
    case READ_PAYLOAD:
        p->payload[p->got++] = byte;
        p->crc = crc16_update(p->crc, byte);
        if (p->got == p->length)
            p->state = READ_CRC_HIGH;
        break;
    case READ_CRC_HIGH:
        p->received_crc = (u16)((u16)byte << 8);
        p->state = READ_CRC_LOW;
        break;
    case READ_CRC_LOW:
        p->received_crc |= byte;
        p->state = WAIT_START;
        frame_done(p);
        break;
    default:
        p->state = WAIT_START;
        break;
    }
}

static struct ring rx;
static struct parser parser;
static u8 wire[400];

static u32 seed = 12345;

static u8 next_random(void)
{
    seed = seed * 1103515245UL + 12345UL;
    return (u8)(seed >> 16);
}

int main(void)
{
    u8 payload[MAX_PAYLOAD + 4];
    int frames, length, i, sent, n;
    u8 byte;

    ring_init(&rx);
    parser_init(&parser);
    n = 0;
    for (frames = 0; frames < 12; frames++) {
        length = next_random() % (MAX_PAYLOAD + 1);
        if (frames == 5)
            length = MAX_PAYLOAD + 2; /* refused by the parser */
        for (i = 0; i < length; i++) {
            payload[i] = next_random();
            if (i % 5 == 0)
                payload[i] = (u8)(i & 1 ? FRAME_START : FRAME_ESCAPE);
        }
        n += encode_frame(wire + n, (u8)(frames + 1), payload, (u8)length);
        if (frames == 8)
            wire[n - 3] ^= 0x01; /* corrupts the payload or the CRC */
        /* noise between frames */
        wire[n++] = 0x55;
    }
    putstr("wire bytes ");
    putdec(n);
    putchar('\n');

    /* Uneven bursts: the receiver drains between them, sometimes too late. */
    sent = 0;
    while (sent < n) {
        int burst = 1 + next_random() % 40;
        for (i = 0; i < burst && sent < n; i++)
            ring_put(&rx, wire[sent++]);
        if (ring_count(&rx) > RING_SIZE / 2 || sent == n)
            while (ring_get(&rx, &byte))
                parser_byte(&parser, byte);
    }
    putstr("good ");
    putdec(parser.good);
    putstr(" bad ");
    putdec(parser.bad_crc);
    putstr(" long ");
    putdec(parser.too_long);
    putstr(" dropped ");
    putdec(rx.dropped);
    putstr(" total ");
    puthex(parser.payload_sum, 8);
    putchar('\n');
    return 0;
}
