/* Variable arguments. Arguments beyond the named ones are passed on the stack, above any
   named arguments that did not fit in registers. va_start takes whichever lies higher: the
   first stack argument (the compiler's __va_base), or the end of the last named argument
   when that one was passed on the stack itself. A named argument passed in a register has
   its copy in the frame, below every stack argument. */
#ifndef __TARVEX_STDARG_H
#define __TARVEX_STDARG_H

char *__va_base(int offset);
#pragma intrinsic(__va_base)

typedef char *va_list;

#define va_start(ap, parmN)                                                          \
    ((ap) = (char *)&(parmN) + ((sizeof(parmN) + 1) & ~1u),                          \
     (ap) = (ap) > __va_base(0) ? (ap) : __va_base(0))
/* The compiler's __va_arg steps the pointer past the value and reads it. */
#define va_arg(ap, type) __va_arg(ap, type)
#define va_end(ap) ((void)0)

#endif
