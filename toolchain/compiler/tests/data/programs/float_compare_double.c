/* Every relation of two doubles in every form over the operand table; built also with
   SINGLE_DOUBLE (4-byte double). */
#include "float_compare.h"

static double identity(double x)
{
    return x;
}

FORMS(lt, double, identity, double, <)
FORMS(le, double, identity, double, <=)
FORMS(gt, double, identity, double, >)
FORMS(ge, double, identity, double, >=)
FORMS(eq, double, identity, double, ==)
FORMS(ne, double, identity, double, !=)

static int (*const *const relations[6])(double, double) = {lt_forms, le_forms, gt_forms,
                                                          ge_forms, eq_forms, ne_forms};

CHECK(checkDoubles, double, relations, doubles)
TRUTH(checkTruth, double, doubles)

int main(void)
{
    fillTables();
    checkDoubles();
    checkTruth();
    return 0;
}
