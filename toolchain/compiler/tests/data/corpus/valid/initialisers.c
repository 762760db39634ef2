/* Static and automatic initialisers of scalars, arrays, strings, structures, unions
   and bit-fields, with zero fill, brace elision and sizes taken from the initialiser. */
#include "corpus.h"

char greeting[] = "hello";
char exact[5] = "hello";
char padded[10] = "hi";
char braced[] = { "braced" };
char chars[] = { 'a', 'b', 'c', 0 };
char mixed[] = { 'x', "yz" };
unsigned short wide[] = L"wide";
const char *names[] = { "one", "two", "three", 0 };
const char *const fixed_names[2] = { "a", "b" };
int numbers[] = { 1, 2, 3, 4, 5 };
int partial[10] = { 1, 2 };
int matrix[2][3] = { { 1, 2, 3 }, { 4, 5, 6 } };
int flat_matrix[2][3] = { 1, 2, 3, 4 };
int rows[][2] = { { 1, 2 }, { 3 } };
long longs[3] = { 100000L, -1, 0x7FFFFFFF };
long long huge = 0x123456789ALL;
double reals[] = { 1.0, 2.5, -3.25e10 };
float single = 1.0f / 3;
int scalar = { 42 };
int *pointer = &numbers[2];
int *null_pointer = 0;
char *string_pointer = "literal";
int (*function_pointer)(void);
unsigned folded = (3 << 4) | 0x0F;
int negative = -32768;
unsigned char byte_value = 255;
enum state { IDLE, RUNNING, DONE } initial_state = RUNNING;
const int table_size = (int)COUNT(numbers);

struct config { int id; char name[8]; long limit; struct { char a, b; } pair; } configs[] = {
    { 1, "first", 1000L, { 'a', 'b' } },
    { 2, "second" },
    3, "third", 30L, 'c', 'd',
};
struct config single_config = { 7 };
union number { int i; char bytes[2]; } u1 = { 0x1234 };
union number u2 = { 5 };
struct bits { unsigned a : 4; int b : 4; unsigned c : 8; int d; } bit_values = { 5, -2, 200, 9 };
struct bits bit_array[2] = { { 1, 1, 1, 1 }, { 2, 2, 2, 2 } };
__packed struct wire { char tag; int value; } wire_value = { 'w', 0x0102 };
struct config *config_pointer = &configs[1];
char *const member_pointer = &single_config.name[2];

int automatic(int x)
{
    int a = x + 1;
    int b = { 2 };
    int list[] = { 1, 2, 3 };
    char text[] = "stack";
    char sized[8] = "ab";
    struct config local = { 4, "four", 4L };
    struct config copy = local;
    union number un = { 3 };
    static int calls = 0;
    static const char *static_name = "static";
    static int static_list[] = { 9, 8 };
    register int fast = a * 2;
    const int fixed = 5;
    calls++;
    return a + b + list[2] + text[0] + sized[1] + local.id + copy.id + un.i + fast + fixed +
           static_list[1] + static_name[0];
}
