/* The intrinsic functions of the compiler: each call is replaced by inline MSP430 code, no
   routine is called. The arguments marked "constant" must be integer constants. */
#ifndef __TARVEX_INTRINSICS_H
#define __TARVEX_INTRINSICS_H

/* Status register and processor control. The _on_exit forms change the status word that an
   interrupt saved, so they take effect when the interrupt function returns; they may only be
   used in __interrupt functions. Each returns the status before the change. */
unsigned short __bis_SR_register(unsigned short mask);
unsigned short __bic_SR_register(unsigned short mask);
unsigned short __bis_SR_register_on_exit(unsigned short mask);
unsigned short __bic_SR_register_on_exit(unsigned short mask);
#pragma intrinsic(__bis_SR_register)
#pragma intrinsic(__bic_SR_register)
#pragma intrinsic(__bis_SR_register_on_exit)
#pragma intrinsic(__bic_SR_register_on_exit)

/* Waits exactly cycles (constant) processor cycles. */
void __delay_cycles(unsigned long cycles);
#pragma intrinsic(__delay_cycles)

/* Registers R0 to R15 but R3 by number (constant). */
unsigned short __get_register(int number);
unsigned short __set_register(int number, unsigned short value);
#pragma intrinsic(__get_register)
#pragma intrinsic(__set_register)

/* Stack and code: a word pushed without the compiler counting it, the stack pointer moved by
   bytes (constant), a word (constant) placed in the code, and the address of the incoming
   stack arguments plus offset (constant), on which <stdarg.h> is built. */
void __push_short(unsigned short value);
void __push_long(unsigned long value);
void __adjust_stack(int bytes);
void __insert_opcode(unsigned short word);
char *__va_base(int offset);
#pragma intrinsic(__push_short)
#pragma intrinsic(__push_long)
#pragma intrinsic(__adjust_stack)
#pragma intrinsic(__insert_opcode)
#pragma intrinsic(__va_base)

/* Byte, nibble and word order. */
unsigned short __swap_bytes(unsigned short value);
unsigned char __swap_nibbles(unsigned char value);
unsigned long __swap_words(unsigned long value);
unsigned long __swap_long_bytes(unsigned long value);
#pragma intrinsic(__swap_bytes)
#pragma intrinsic(__swap_nibbles)
#pragma intrinsic(__swap_words)
#pragma intrinsic(__swap_long_bytes)

/* Bit order reversed, and the number of leading zero bits (the width for 0). */
unsigned char __bit_reverse_char(unsigned char value);
unsigned short __bit_reverse_short(unsigned short value);
unsigned long __bit_reverse_long(unsigned long value);
unsigned long long __bit_reverse_long_long(unsigned long long value);
int __bit_count_leading_zeros_char(unsigned char value);
int __bit_count_leading_zeros_short(unsigned short value);
int __bit_count_leading_zeros_long(unsigned long value);
int __bit_count_leading_zeros_long_long(unsigned long long value);
#pragma intrinsic(__bit_reverse_char)
#pragma intrinsic(__bit_reverse_short)
#pragma intrinsic(__bit_reverse_long)
#pragma intrinsic(__bit_reverse_long_long)
#pragma intrinsic(__bit_count_leading_zeros_char)
#pragma intrinsic(__bit_count_leading_zeros_short)
#pragma intrinsic(__bit_count_leading_zeros_long)
#pragma intrinsic(__bit_count_leading_zeros_long_long)

/* Halves and quarters of wide values. */
unsigned long _H32(unsigned long long value);
unsigned long _L32(unsigned long long value);
unsigned short _H16(unsigned long value);
unsigned short _L16(unsigned long value);
unsigned short _HH16(unsigned long long value);
unsigned short _LL16(unsigned long long value);
#pragma intrinsic(_H32)
#pragma intrinsic(_L32)
#pragma intrinsic(_H16)
#pragma intrinsic(_L16)
#pragma intrinsic(_HH16)
#pragma intrinsic(_LL16)

/* Binary-coded decimal arithmetic: sums, differences and ten's complements. */
unsigned short __bcd_add_short(unsigned short a, unsigned short b);
unsigned long __bcd_add_long(unsigned long a, unsigned long b);
unsigned long long __bcd_add_long_long(unsigned long long a, unsigned long long b);
unsigned short __bcd_subtract_short(unsigned short a, unsigned short b);
unsigned long __bcd_subtract_long(unsigned long a, unsigned long b);
unsigned long long __bcd_subtract_long_long(unsigned long long a, unsigned long long b);
unsigned short __bcd_negate_short(unsigned short a);
unsigned long __bcd_negate_long(unsigned long a);
unsigned long long __bcd_negate_long_long(unsigned long long a);
#pragma intrinsic(__bcd_add_short)
#pragma intrinsic(__bcd_add_long)
#pragma intrinsic(__bcd_add_long_long)
#pragma intrinsic(__bcd_subtract_short)
#pragma intrinsic(__bcd_subtract_long)
#pragma intrinsic(__bcd_subtract_long_long)
#pragma intrinsic(__bcd_negate_short)
#pragma intrinsic(__bcd_negate_long)
#pragma intrinsic(__bcd_negate_long_long)

#endif
