/* Every relation of two floats in every form over the operand table, then float against
   double and the x != x test for NaN; built also with SINGLE_DOUBLE (4-byte double). */
#include "float_compare.h"

static float identity(float x)
{
    return x;
}

FORMS(lt, float, identity, double, <)
FORMS(le, float, identity, double, <=)
FORMS(gt, float, identity, double, >)
FORMS(ge, float, identity, double, >=)
FORMS(eq, float, identity, double, ==)
FORMS(ne, float, identity, double, !=)

static int (*const *const relations[6])(float, float) = {lt_forms, le_forms, gt_forms,
                                                         ge_forms, eq_forms, ne_forms};

CHECK(checkFloats, float, relations, floats)
TRUTH(checkTruth, float, floats)

/* Each pair's six relations as one character, then the mask of the ordered ones. */
static void checkMixed(void)
{
    int i, j;
    u16 self = 0;
    for (i = 0; i < 16; i++) {
        u16 mask = 0;
        if (floats[i] != floats[i])
            self |= (u16)(1U << i);
        for (j = 0; j < 16; j++) {
            float a = floats[i];
            double b = doubles[j];
            int r = a < b;
            r |= (a <= b) << 1;
            r |= (a > b) << 2;
            r |= (a >= b) << 3;
            r |= (a == b) << 4;
            r |= (a != b) << 5;
            if (r & 0xF)
                mask |= (u16)(1U << j);
            putchar("0123456789abcdefghijklmnopqrstuvwxyzABCDEFGHIJKLMNOPQRSTUVWXYZ+-"[r]);
        }
        putchar(' ');
        puthex(mask, 4);
        putchar('\n');
    }
    putstr("self ");
    puthex(self, 4);
    putchar('\n');
}

int main(void)
{
    fillTables();
    checkFloats();
    checkTruth();
    checkMixed();
    return 0;
}
