/* Variable arguments. Arguments beyond the named ones are passed on the stack, above any
   named arguments that did not fit in registers; the compiler's __va_base gives, in a
   variadic function, the address of the first of them, wherever the last named argument
   was passed (a named argument in a register may follow one on the stack). */
#ifndef __TARVEX_STDARG_H
#define __TARVEX_STDARG_H

char *__va_base(int offset);
#pragma intrinsic(__va_base)

typedef char *va_list;

#define va_start(ap, parmN) ((void)sizeof(parmN), (ap) = __va_base(0))
/* The compiler's __va_arg steps the pointer past the value and reads it. */
#define va_arg(ap, type) __va_arg(ap, type)
/* Nothing to release; the argument is still evaluated once, as a function's would be. */
#define va_end(ap) ((void)(ap))

#endif
