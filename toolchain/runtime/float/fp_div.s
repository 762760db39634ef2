; Float and double division, plain and as compound assignments through a pointer, exactly
; rounded to nearest-even.
        .PUBLIC ___float32_div, ___float64_div
        .PUBLIC ___float32_div_asgn, ___float64_div_asgn
        .EXTERN ___fp_load32, ___fp_load64, ___fp_round32, ___fp_round64, ___fp_leave
#include "float/fp.inc"
        .CODE

___float32_div:
        BINARY32 div32_records
___float64_div:
        BINARY64 div_records

; *p = *p / y, for floats and doubles.
___float32_div_asgn:
        ASGN32_CALL ___float32_div
        ASGN32_STORE
___float64_div_asgn:
        ASGN64_CALL ___float64_div
        ASGN64_STORE

; R4 and R5 point at the two records; the quotient is left in X. Floats need only 32
; quotient bits, doubles 64 (R14 says which).
div32_records:
        mov     #32, r14
        jmp     div_start
div_records:
        mov     #64, r14
div_start:
        mov     10(r4), r6
        xor     10(r5), r6
        mov     12(r4), r12
        mov     12(r5), r13
        cmp     #3, r12
        jeq     div_nan
        cmp     #3, r13
        jeq     div_nan
        cmp     #2, r12
        jne     div_a_finite
        cmp     #2, r13
        jeq     div_nan                 ; infinity / infinity
        jmp     div_infinite
div_a_finite:
        cmp     #2, r13
        jeq     div_zero                ; finite / infinity
        tst     r13
        jnz     div_b_nonzero
        tst     r12
        jz      div_nan                 ; 0 / 0
        jmp     div_infinite
div_b_nonzero:
        tst     r12
        jz      div_zero
        ; Restoring division of the significands, one quotient bit per step, with the
        ; remainder's 65th bit in R6. A / B lies in (1/2, 2), so 64 steps give at least 63
        ; significant bits; a non-zero remainder becomes the sticky bit.
        mov     8(r4), r7
        sub     8(r5), r7
        push    r6
        push    r7
        cmp     #32, r14
        jeq     div_short
        mov     @r4, r8
        mov     2(r4), r9
        mov     4(r4), r10
        mov     6(r4), r11
        clr     r12
        clr     r13
        clr     r14
        clr     r15
        clr     r6
        mov     #64, r7
div_loop:
        sub     @r5, r8
        subc    2(r5), r9
        subc    4(r5), r10
        subc    6(r5), r11
        jc      div_one
        tst     r6
        jnz     div_one
        add     @r5, r8
        addc    2(r5), r9
        addc    4(r5), r10
        addc    6(r5), r11
        clrc
        jmp     div_bit
div_one:
        setc
div_bit:
        rlc     r12
        rlc     r13
        rlc     r14
        rlc     r15
        clr     r6
        rla     r8
        rlc     r9
        rlc     r10
        rlc     r11
        adc     r6
        dec     r7
        jnz     div_loop
        bis     r9, r8
        bis     r10, r8
        bis     r11, r8
        bis     r6, r8
        tst     r8
        jz      div_exact
        bis     #1, r12
div_exact:
        mov     r12, r8
div_result:
        mov     r13, r9
        mov     r14, r10
        mov     r15, r11
        pop     r7
        pop     r6
        FPRET

; A float significand has 24 bits, all in the top half: 32 quotient bits of the top
; halves, whose value is then worth (quotient / 2^31), are enough.
div_short:
        mov     4(r4), r8
        mov     6(r4), r9
        clr     r12
        clr     r13
        clr     r6
        mov     #32, r7
div_short_loop:
        sub     4(r5), r8
        subc    6(r5), r9
        jc      div_short_one
        tst     r6
        jnz     div_short_one
        add     4(r5), r8
        addc    6(r5), r9
        clrc
        jmp     div_short_bit
div_short_one:
        setc
div_short_bit:
        rlc     r12
        rlc     r13
        clr     r6
        rla     r8
        rlc     r9
        adc     r6
        dec     r7
        jnz     div_short_loop
        bis     r9, r8
        bis     r6, r8
        mov     r13, r15
        mov     r12, r14
        clr     r13
        clr     r12
        tst     r8
        jz      div_short_exact
        bis     #1, r12
div_short_exact:
        mov     r12, r8
        jmp     div_result

div_nan:
        mov     #0x4000, r7
        clr     r8
        clr     r9
        clr     r10
        mov     #0xC000, r11
        FPRET
div_infinite:
        mov     #0x4000, r7
        jmp     div_clear
div_zero:
        clr     r7
div_clear:
        clr     r8
        clr     r9
        clr     r10
        clr     r11
        FPRET
