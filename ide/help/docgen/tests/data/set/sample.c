/* $(LICENSE) */
#include <stdio.h>

int square(int x)
{
    return x * x;   /* x < 46341 */
}
