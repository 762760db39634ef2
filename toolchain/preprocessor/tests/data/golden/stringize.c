#define f(a) #a
f(a "b\c")
f(  leading   and   trailing  )
f('"' "\n")
#define str(x) #x
#define xstr(x) str(x)
#define EMPTY
xstr(a EMPTY b) xstr(( EMPTY ))
