/* Functions with the same code as main: the link-time optimiser may keep one body for
   them, but main and every other public function must keep their names in the program. */
#include "testio.h"

int level;
int twin(void);
int also_twin(void);

static int pick(int x)
{
    if (x == 1)
        return twin();
    if (x == 2)
        return also_twin();
    return x + 1;
}

int twin(void)
{
    while (level > 10)
        level -= 7;
    level = pick(6);
    putchar('0' + level);
    putchar('\n');
    return level;
}

int main(void)
{
    while (level > 10)
        level -= 7;
    level = pick(6);
    putchar('0' + level);
    putchar('\n');
    return level;
}

int also_twin(void)
{
    while (level > 10)
        level -= 7;
    level = pick(6);
    putchar('0' + level);
    putchar('\n');
    return level;
}
