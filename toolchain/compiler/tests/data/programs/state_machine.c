/* An event-driven controller of the kind small devices run: a queue of timed events, a
   vending machine state machine with a coin box, and a line-oriented command interpreter. */
#include "portable.h"

enum event_kind { EV_NONE, EV_COIN, EV_SELECT, EV_CANCEL, EV_TICK, EV_SERVICE, EV_DOOR };
enum machine_state { IDLE, COLLECTING, VENDING, CHANGE, SERVICE_MODE, FAULT };

struct event {
    u8 kind;
    u8 arg;
    u16 at;
};

#define QUEUE 16

static struct event queue[QUEUE];
static int queue_head, queue_count;

static int post(u8 kind, u8 arg, u16 at)
{
    int i, slot;
    struct event e;
    if (queue_count == QUEUE)
        return 0;
    e.kind = kind;
    e.arg = arg;
    e.at = at;
    /* Kept sorted by time; equal times in posting order. */
    slot = queue_count;
    for (i = queue_count; i > 0; i--) {
        struct event *before = &queue[(queue_head + i - 1) % QUEUE];
        if (before->at <= at)
            break;
        queue[(queue_head + i) % QUEUE] = *before;
        slot = i - 1;
    }
    queue[(queue_head + slot) % QUEUE] = e;
    queue_count++;
    return 1;
}

static int take(struct event *e)
{
    if (queue_count == 0)
        return 0;
    *e = queue[queue_head];
    queue_head = (queue_head + 1) % QUEUE;
    queue_count--;
    return 1;
}

static const u16 prices[4] = {120, 65, 200, 90};
static u8 stock[4] = {2, 5, 1, 0};
static const u8 coin_values[5] = {5, 10, 20, 50, 100};

struct machine {
    enum machine_state state;
    u16 credit;
    u8 selection;
    u16 timer;
    u16 sales;
    u32 takings;
    u16 change_given;
    u8 faults;
};

static struct machine vm;

static const char *state_name(enum machine_state s)
{
    switch (s) {
    case IDLE: return "idle";
    case COLLECTING: return "collecting";
    case VENDING: return "vending";
    case CHANGE: return "change";
    case SERVICE_MODE: return "service";
    case FAULT: return "fault";
    }
    return "?";
}

static void enter(enum machine_state s, u16 now)
{
    if (vm.state != s) {
        putdec(now);
        putstr(": ");
        putstr(state_name(vm.state));
        putstr(" -> ");
        putstr(state_name(s));
        putchar('\n');
    }
    vm.state = s;
    vm.timer = 0;
}

static u16 give_change(u16 amount)
{
    int i;
    u16 given = 0;
    for (i = 4; i >= 0; i--)
        while (amount >= coin_values[i]) {
            amount -= coin_values[i];
            given += coin_values[i];
        }
    return given;
}

static void handle(const struct event *e)
{
    switch (vm.state) {
    case IDLE:
    case COLLECTING:
        if (e->kind == EV_COIN) {
            if (e->arg >= 5) {
                vm.faults++;
                break;
            }
            vm.credit += coin_values[e->arg];
            enter(COLLECTING, e->at);
        } else if (e->kind == EV_SELECT && vm.state == COLLECTING) {
            u8 item = (u8)(e->arg & 3);
            if (stock[item] == 0) {
                putstr("sold out ");
                putdec(item);
                putchar('\n');
            } else if (vm.credit < prices[item]) {
                putstr("need ");
                putdec(prices[item] - vm.credit);
                putchar('\n');
            } else {
                vm.selection = item;
                enter(VENDING, e->at);
            }
        } else if (e->kind == EV_CANCEL && vm.state == COLLECTING) {
            enter(CHANGE, e->at);
        } else if (e->kind == EV_SERVICE) {
            enter(SERVICE_MODE, e->at);
        } else if (e->kind == EV_TICK && vm.state == COLLECTING && ++vm.timer > 30) {
            enter(CHANGE, e->at);
        }
        break;
    case VENDING:
        if (e->kind == EV_TICK && ++vm.timer >= 3) {
            stock[vm.selection]--;
            vm.credit -= prices[vm.selection];
            vm.takings += prices[vm.selection];
            vm.sales++;
            enter(vm.credit ? CHANGE : IDLE, e->at);
        } else if (e->kind == EV_DOOR) {
            vm.faults++;
            enter(FAULT, e->at);
        }
        break;
    case CHANGE:
        if (e->kind == EV_TICK) {
            u16 given = give_change(vm.credit);
            vm.change_given += given;
            vm.credit -= given;
            enter(IDLE, e->at);
        }
        break;
    case SERVICE_MODE:
        if (e->kind == EV_SELECT) {
            stock[e->arg & 3] += 3;
        } else if (e->kind == EV_SERVICE) {
            enter(IDLE, e->at);
        }
        break;
    case FAULT:
        if (e->kind == EV_SERVICE) {
            vm.credit = 0;
            enter(SERVICE_MODE, e->at);
        }
        break;
    }
}

/* Commands as a technician would type them: "c2" coin, "s1" select, "x" cancel, "m" service,
   "d" door, "wN" wait N ticks. */
static const char *const script[] = {
    "c4", "c1", "s0", "w5", "c2", "c2", "s1", "w4", "c4", "c4", "s2", "w5", "c3",
    "s3", "s2", "x", "w3", "m", "s3", "s2", "m", "c4", "s3", "d", "w2", "m", "m",
    "c4", "c9", "w40", "c3", "c3", "c3", "s0", "w6", 0};

static u16 parse_number(const char *s)
{
    u16 v = 0;
    while (*s >= '0' && *s <= '9')
        v = (u16)(v * 10 + (u16)(*s++ - '0'));
    return v;
}

int main(void)
{
    struct event e;
    u16 now = 0;
    int i;
    vm.state = IDLE;
    for (i = 0; script[i]; i++) {
        const char *cmd = script[i];
        u8 arg = (u8)parse_number(cmd + 1);
        switch (cmd[0]) {
        case 'c': post(EV_COIN, arg, now); break;
        case 's': post(EV_SELECT, arg, now); break;
        case 'x': post(EV_CANCEL, 0, now); break;
        case 'm': post(EV_SERVICE, 0, now); break;
        case 'd': post(EV_DOOR, 0, now); break;
        case 'w': {
            u16 n = arg;
            while (n--)
                post(EV_TICK, 0, ++now);
            break;
        }
        default: break;
        }
        /* Run everything that is due. */
        while (queue_count && queue[queue_head].at <= now && take(&e))
            handle(&e);
        now++;
        post(EV_TICK, 0, now);
    }
    while (take(&e))
        handle(&e);
    putstr("state ");
    putstr(state_name(vm.state));
    putstr(" credit ");
    putdec(vm.credit);
    putstr(" sales ");
    putdec(vm.sales);
    putstr(" takings ");
    putdec((i32)vm.takings);
    putstr(" change ");
    putdec(vm.change_given);
    putstr(" faults ");
    putdec(vm.faults);
    putchar('\n');
    for (i = 0; i < 4; i++) {
        putdec(stock[i]);
        putchar(i == 3 ? '\n' : ' ');
    }
    return 0;
}
