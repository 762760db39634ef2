; Float and double multiplication (and the float square the compiler asks for when both
; operands are one expression), exactly rounded to nearest-even.
        .PUBLIC ___float32_mul, ___float32_sqr, ___float64_mul
        .EXTERN ___fp_load32, ___fp_load64, ___fp_round32, ___fp_round64, ___fp_leave
#include "runtime.inc"
#include "float/fp.inc"
#if defined(__RT_MULTIPLIER_BITS) && __RT_MULTIPLIER_BITS != 0
        .EXTERN ___MPY_Address
#endif
        .CODE

___float32_mul:
        BINARY32 mul_records
; x * x with x in R14:R15.
___float32_sqr:
        mov     r14, r12
        mov     r15, r13
        BINARY32 mul_records
___float64_mul:
        BINARY64 mul_records

; R4 and R5 point at the two records; the product is left in X.
mul_records:
        mov     10(r4), r6
        xor     10(r5), r6
        mov     12(r4), r12
        mov     12(r5), r13
        cmp     #3, r12
        jeq     mul_nan
        cmp     #3, r13
        jeq     mul_nan
        cmp     #2, r12
        jeq     mul_infinite
        cmp     #2, r13
        jeq     mul_infinite
        tst     r12
        jz      mul_zero
        tst     r13
        jz      mul_zero
        ; (A / 2^63) * (B / 2^63) = (P / 2^127) * 2 with P the 128-bit product, whose top
        ; half is kept with the bottom half as sticky information.
        mov     8(r4), r7
        add     8(r5), r7
        inc     r7
        push    r6
        push    r7
        clr     r8
        clr     r9
        clr     r10
        clr     r11
        ; Operands whose low 32 bits are zero (every float, and doubles with short
        ; significands) need only the 32 x 32-bit product of their top halves, which is
        ; then exactly the top half of P.
        mov     @r4, r12
        bis     2(r4), r12
        bis     @r5, r12
        bis     2(r5), r12
        tst     r12
        jnz     mul_long
#if defined(__RT_MULTIPLIER_BITS) && __RT_MULTIPLIER_BITS != 0
        ; Four 16 x 16-bit products on the hardware multiplier, which an interrupt routine
        ; may use too: interrupts stay off meanwhile.
        push    sr
        dint
        nop
        mov     4(r4), &MPY
        mov     4(r5), &OP2
        mov     &RESLO, r8
        mov     &RESHI, r9
        mov     6(r4), &MPY
        mov     6(r5), &OP2
        mov     &RESLO, r10
        mov     &RESHI, r11
        mov     4(r4), &MPY
        mov     6(r5), &OP2
        add     &RESLO, r9
        addc    &RESHI, r10
        adc     r11
        mov     6(r4), &MPY
        mov     4(r5), &OP2
        add     &RESLO, r9
        addc    &RESHI, r10
        adc     r11
        pop     sr
        jmp     mul_exact
#else
        mov     4(r5), r12
        mov     6(r5), r13
        mov     #32, r7
        tst     r12
        jnz     mul_short_loop
        mov     r13, r12                ; the low half of B adds nothing
        clr     r13
        mov     #16, r7
mul_short_loop:
        clrc
        rrc     r13
        rrc     r12
        jnc     mul_short_shift
        add     4(r4), r10
        addc    6(r4), r11
mul_short_shift:
        rrc     r11
        rrc     r10
        rrc     r9
        rrc     r8
        dec     r7
        jnz     mul_short_loop
        jmp     mul_exact
#endif
mul_long:
        clr     r12
        clr     r13
        clr     r14
        clr     r15
        ; B a word at a time from R6, R5 walking up to the end of its significand; low
        ; zero words add nothing and are skipped.
        mov     r5, r7
        add     #8, r7
        push    r7
mul_skip:
        tst     0(r5)
        jnz     mul_word
        incd    r5
        jmp     mul_skip
mul_word:
        mov     @r5+, r6
        mov     #16, r7
mul_loop:
        clrc
        rrc     r6
        jnc     mul_shift
        add     @r4, r8
        addc    2(r4), r9
        addc    4(r4), r10
        addc    6(r4), r11
mul_shift:
        rrc     r11
        rrc     r10
        rrc     r9
        rrc     r8
        rrc     r15
        rrc     r14
        rrc     r13
        rrc     r12
        dec     r7
        jnz     mul_loop
        cmp     @sp, r5
        jne     mul_word
        incd    sp
        bis     r13, r12
        bis     r14, r12
        bis     r15, r12
        tst     r12
        jz      mul_exact
        bis     #1, r8
mul_exact:
        pop     r7
        pop     r6
        FPRET
mul_infinite:
        ; Infinity times zero has no value.
        tst     r12
        jz      mul_nan
        tst     r13
        jz      mul_nan
        mov     #0x4000, r7
        jmp     mul_clear
mul_nan:
        mov     #0x4000, r7
        clr     r8
        clr     r9
        clr     r10
        mov     #0xC000, r11
        FPRET
mul_zero:
        clr     r7
mul_clear:
        clr     r8
        clr     r9
        clr     r10
        clr     r11
        FPRET
