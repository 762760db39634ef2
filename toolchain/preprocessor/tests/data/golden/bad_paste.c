#define cat(a,b) a ## b
cat(+,-) cat(x,1)
#define edge(a) ## a
edge(1)
#define f(a) a
f(1,2) f
#define g(x) # y
g(1)
#define R 1 + 2
#define R 1 + 2
#define R 1+2
