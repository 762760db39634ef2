/* Declarations of every kind the compiler accepts: specifiers, qualifiers, storage
   classes, declarators, tags, bit-fields, packed structures and the extensions. */
#include "corpus.h"

char c; signed char sc; unsigned char uc;
short s; short int si; unsigned short us; signed short ss;
int i; signed si2; unsigned u; unsigned int ui;
long l; long int li; unsigned long ul; signed long sl;
long long ll; unsigned long long ull; long long int lli;
float f; double d; long double ld;
int no_proto_at_file_scope(); /* expect W2070 */
const int ci = 3;
volatile int vi;
const volatile unsigned cvu = 1;
int const ic = 4;
static int file_static;
extern int declared_elsewhere;
extern int declared_elsewhere;
int tentative;
int tentative;
int completed[];
int completed[4];
int lone[];

typedef unsigned char byte;
typedef byte *byte_ptr;
typedef int (*handler)(int, char *);
typedef struct point { int x, y; } point;
typedef const point cpoint;
byte b1;
byte_ptr bp;
handler h;
point origin;
cpoint fixed_point = { 1, 2 };

int *ip;
int **ipp;
int *const cip = 0;
const int *pci;
int *volatile vip;
int *restrict rip;
int a1[10];
int a2[3][4];
int *ap[5];
int (*pa)[5];
int (*fp)(void);
int (*fpa[3])(int);
int *(*complicated(int))(char);
char *(*(*x)[2])(long);
void (*signal_like(int, void (*)(int)))(int);
int proto(int, char *, ...);
int named_proto(int count, const char *format, ...);
int no_proto(); /* expect W2070 */
int (takes_nothing)(void);
long sizes[sizeof(long) * 2];
char from_enum[sizeof(enum { ONE = 1, TWO }) + TWO];

struct node { struct node *next; int value; };
struct node *head;
struct forward;
struct forward *forward_ptr;
struct forward { int done; };
union value { int i; long l; char c[4]; double d; } uv;
struct { int anon_member; } anonymous;
struct with_array { int n; char data[8]; struct node nodes[2]; } wa;
struct nested { struct inner { int a; } in; union { int x; char y; } un; } nest;
struct inner inner_again;

struct flags {
    unsigned ready : 1;
    unsigned error : 1;
    int level : 4;
    unsigned : 2;
    unsigned : 0;
    unsigned mode : 3;
    int plain;
} fl;
__packed struct wire { char tag; int value; long stamp; } packet;
__packed struct wire2 { char c; __packed struct wire inner; int arr[2]; } packet2;

enum colour { RED, GREEN = 5, BLUE, LAST = BLUE + 10 };
enum colour paint = GREEN;
enum unsigned char small_enum { S0, S1 = 200, S2 };
enum long wide_enum { W0 = 100000L, W1 };
enum { ANON_A, ANON_B } anon_enum;
int by_enum[LAST];

sfrb P1IN = 0x20;
sfrb P1OUT = 0x21;
sfrw WDTCTL = 0x120;
sfra DMA0SA = 0x1D2;
int at_address @ 0x200;
unsigned char at_name @ "PERSIST" = 7;
const int in_rom @ "ROMDATA" = 9;
int __at_form __at 0x202;
__thread int per_thread;
__thread int *tp1, *tp2;

register_user(void);

static int helper(int);
static int helper(int v) { return v + 1; }
int uses_helper(void) { return helper(2); }

__interrupt void timer_isr(void) { P1OUT = P1OUT ^ 1; }
void port_isr(void) __interrupt[2, 4] { P1OUT = 0; }
#pragma vector = 5 * 2
__interrupt void vector_pragma(void) { }
__ctl_interrupt void ctl(void) { }
void mon(void) __monitor { vi = 1; }
void top(void) __toplevel { }
void boot(void) @ "BOOT" { }

int old_style(a, b, c) /* expect W2102 W2051 */
    char a;
    long b;
{
    return a + (int)b + c;
}

typedef int count_t;
typedef struct point point_t;

int old_style_typed(n, p, f) /* expect W2102 W2051 */
    count_t n;
    point_t p;
    float f;
{
    return n + p.x + (int)f;
}

struct with_const { const int key; int value; };
struct with_const const_source = { 1, 2 };

struct with_const copy_with_const(void)
{
    struct with_const local = const_source;
    return local;
}

int main(void)
{
    return old_style(1, 2L, 3) + uses_helper();
}
