; Float and double addition and subtraction, plain and as compound assignments through a
; pointer, exactly rounded to nearest-even.
        .PUBLIC ___float32_add, ___float32_sub, ___float64_add, ___float64_sub
        .PUBLIC ___float32_add_asgn, ___float32_sub_asgn
        .PUBLIC ___float64_add_asgn, ___float64_sub_asgn
        .EXTERN ___fp_load32, ___fp_load64, ___fp_round32, ___fp_round64, ___fp_leave
        .EXTERN ___fp_shift_right_sticky
#include "float/fp.inc"
        .CODE

___float32_add:
        BINARY32 add_records
___float32_sub:
        BINARY32 sub_records
___float64_add:
        BINARY64 add_records
___float64_sub:
        BINARY64 sub_records

; *p = *p + y and *p - y, for floats and doubles.
___float32_add_asgn:
        ASGN32_CALL ___float32_add
        jmp     asgn32_store
___float32_sub_asgn:
        ASGN32_CALL ___float32_sub
asgn32_store:
        ASGN32_STORE
___float64_add_asgn:
        ASGN64_CALL ___float64_add
        FPBR    #asgn64_store
___float64_sub_asgn:
        ASGN64_CALL ___float64_sub
asgn64_store:
        ASGN64_STORE

; The operations on two records: R4 the first operand, R5 the second, result in X.
sub_records:
        xor     #0x8000, 10(r5)
add_records:
        mov     12(r4), r12
        mov     12(r5), r13
        cmp     #3, r12
        jeq     add_nan
        cmp     #3, r13
        jeq     add_nan
        cmp     #2, r12
        jne     add_a_finite
        cmp     #2, r13
        jne     add_give_a
        cmp     10(r4), 10(r5)
        jeq     add_give_a              ; infinities of one sign
add_nan:
        mov     #0x4000, r7
        mov     #0xC000, r11
        FPRET
add_a_finite:
        cmp     #2, r13
        jeq     add_give_b
        tst     r12
        jnz     add_a_nonzero
        tst     r13
        jnz     add_give_b
        ; Both zero: the sum is -0 only when both are.
        mov     10(r4), r6
        and     10(r5), r6
        clr     r7
        clr     r8
        clr     r9
        clr     r10
        clr     r11
        FPRET
add_a_nonzero:
        tst     r13
        jz      add_give_a
        ; Make R4 the operand of larger magnitude.
        cmp     8(r5), 8(r4)
        jl      add_swap
        jne     add_ordered
        cmp     6(r5), 6(r4)
        jlo     add_swap
        jne     add_ordered
        cmp     4(r5), 4(r4)
        jlo     add_swap
        jne     add_ordered
        cmp     2(r5), 2(r4)
        jlo     add_swap
        jne     add_ordered
        cmp     @r5, 0(r4)
        jhs     add_ordered
add_swap:
        mov     r4, r12
        mov     r5, r4
        mov     r12, r5
add_ordered:
        ; Align the smaller one, one bit further than the exponents differ so that the
        ; sum cannot overflow 64 bits.
        mov     @r5, r8
        mov     2(r5), r9
        mov     4(r5), r10
        mov     6(r5), r11
        mov     8(r4), r12
        sub     8(r5), r12
        inc     r12
        FPCALL  #___fp_shift_right_sticky
        mov     r8, r12
        mov     r9, r13
        mov     r10, r14
        mov     r11, r15
        mov     @r4, r8
        mov     2(r4), r9
        mov     4(r4), r10
        mov     6(r4), r11
        mov     8(r4), r7
        mov     10(r4), r6
        clrc
        rrc     r11
        rrc     r10
        rrc     r9
        rrc     r8
        inc     r7
        cmp     10(r4), 10(r5)
        jne     add_subtract
        add     r12, r8
        addc    r13, r9
        addc    r14, r10
        addc    r15, r11
        FPRET
add_subtract:
        sub     r12, r8
        subc    r13, r9
        subc    r14, r10
        subc    r15, r11
        mov     r8, r12
        bis     r9, r12
        bis     r10, r12
        bis     r11, r12
        tst     r12
        jnz     add_done
        clr     r6                      ; x - x is +0
add_done:
        FPRET
add_give_b:
        mov     r5, r4
add_give_a:
        mov     @r4, r8
        mov     2(r4), r9
        mov     4(r4), r10
        mov     6(r4), r11
        mov     8(r4), r7
        mov     10(r4), r6
        FPRET
