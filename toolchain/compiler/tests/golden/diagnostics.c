/* Mistakes a user makes: each gives its numbered message at its line. */
int f(int a)
{
    int a;
    return b + a;
}

struct s { int x; } v;
int g(void) { return v.y; }

int h(void) { return f(1, 2); }
