/* Non-local jumps. A jmp_buf keeps the callee-saved registers R4 to R11, the stack pointer and
   the return address of setjmp: words on the MSP430, 20-bit values in two words each on the
   MSP430X. Interrupts stay as longjmp finds them. */
#ifndef __TARVEX_SETJMP_H
#define __TARVEX_SETJMP_H

#ifdef __MSP430_CPUX
typedef unsigned short jmp_buf[20];
#else
typedef unsigned short jmp_buf[10];
#endif

int setjmp(jmp_buf environment);
void longjmp(jmp_buf environment, int value);

#endif
