/* Statements the compiler refuses or warns about, each marked. */
int g(void);

void jumps(void)
{
    break; /* expect E2014 */
    continue; /* expect E2017 */
    case 1: ; /* expect E2018 */
    default: ; /* expect E2023 */
    goto nowhere; /* expect E2110 */
}

void cases(int x, unsigned char c, double d)
{
    switch (x) {
    case 1:
    case 1: ; /* expect E2020 */
    case x: ; /* expect E2022 */
    default: ;
    default: ; /* expect E2024 */
    }
    switch (c) { case 300: ; case 1: ; } /* expect W2019 */
    switch (d) { case 1: ; } /* expect E2010 */
    switch (x) { } /* expect W2011 */
}

int returns(int which)
{
    if (which)
        return; /* expect E2026 */
    return 0;
}

void void_value(void)
{
    return 1; /* expect E2025 */
}

int *local_address(void)
{
    int l;
    return &l; /* expect W2013 */
}

void labels(void)
{
here: ; /* expect E2009 */
here: ; /* expect E2008 */
    goto 1; /* expect E2015 E2000 */
    else; /* expect E2027 */
}

void termination(int x)
{
    x = 1
} /* expect E2000 */

int old(a) int b; { return 0; } /* expect W2102 E2101 W2051 */
int unnamed(int) { return 0; } /* expect E2104 */
void once(void) { } void once(void) { } /* expect E2008 E2009 */
