; Float and double comparisons (equality, less-than and less-or-equal, false whenever a NaN
; takes part, -0 equal to +0) and the C99 maximum and minimum functions. Less-or-equal has
; its own routine because "not b < a" is true for NaN, where a <= b must be false.
; fmax and fmin return the other operand when one is NaN, the default NaN when both are,
; and prefer +0 (fmax) or -0 (fmin) when the operands are zeros of both signs.
        .PUBLIC ___float32_eq, ___float32_lt, ___float32_le
        .PUBLIC ___float64_eq, ___float64_lt, ___float64_le
        .PUBLIC _fmaxf, _fminf, _fmax, _fmin
#include "float/fp.inc"
        .CODE

; Float operands: a in R14:R15, b in R12:R13; they are pushed so that R4 points at a and
; R5 at b, both low word first.
ARGS32  .MACRO
        SAVE
        push    r13
        push    r12
        push    r15
        push    r14
        mov     sp, r4
        mov     sp, r5
        add     #4, r5
        .ENDM

; Double operands: a in R12..R15, b on the stack.
ARGS64  .MACRO
        SAVE
        push    r15
        push    r14
        push    r13
        push    r12
        mov     sp, r4
        mov     sp, r5
        add     #8+8*FP_WS+FP_RA, r5
        .ENDM

; Results are ints in R15.
___float32_eq:
        ARGS32
        FPCALL  #compare32
        jmp     result_eq
___float64_eq:
        ARGS64
        FPCALL  #compare64
result_eq:
        clr     r15
        tst     r11
        jnz     result_done
        mov     #1, r15
        jmp     result_done
___float32_le:
        ARGS32
        FPCALL  #compare32
        jmp     result_le
___float64_le:
        ARGS64
        FPCALL  #compare64
result_le:
        clr     r15
        cmp     #2, r11                 ; greater or unordered
        jhs     result_done
        mov     #1, r15
        jmp     result_done
___float32_lt:
        ARGS32
        FPCALL  #compare32
        jmp     result_lt
___float64_lt:
        ARGS64
        FPCALL  #compare64
result_lt:
        clr     r15
        cmp     #1, r11
        jne     result_done
        mov     #1, r15
result_done:
        add     #8, sp
        REST
        FPRET

_fmaxf:
        ARGS32
        FPCALL  #compare32
        mov     #1, r9                  ; b wins when a < b
        clr     r8                      ; zeros: +0 wins
        jmp     pick32
_fminf:
        ARGS32
        FPCALL  #compare32
        mov     #2, r9                  ; b wins when a > b
        mov     #1, r8                  ; zeros: -0 wins
pick32:
        FPCALL  #choose
        tst     r12
        jz      pick32_nan
        mov     @r12, r14
        mov     2(r12), r15
        tst     r11
        jz      result_done
        tst     r8
        jnz     pick32_or
        and     2(r5), r15
        jmp     result_done
pick32_or:
        bis     2(r5), r15
        jmp     result_done
pick32_nan:
        mov     #0x7FC0, r15
        clr     r14
        jmp     result_done

_fmax:
        ARGS64
        FPCALL  #compare64
        mov     #1, r9
        clr     r8
        jmp     pick64
_fmin:
        ARGS64
        FPCALL  #compare64
        mov     #2, r9
        mov     #1, r8
pick64:
        FPCALL  #choose
        tst     r12
        jz      pick64_nan
        mov     6(r12), r15
        mov     4(r12), r14
        mov     2(r12), r13
        mov     @r12, r12
        tst     r11
        jz      result_done
        tst     r8
        jnz     pick64_or
        and     6(r5), r15
        jmp     result_done
pick64_or:
        bis     6(r5), r15
        jmp     result_done
pick64_nan:
        mov     #0x7FF8, r15
        clr     r14
        clr     r13
        clr     r12
        jmp     result_done

; Picks the result of fmax/fmin from the comparison (R10, R11), the code for which b wins
; (R9): R12 is the address of the operand to return, or 0 for NaN; R11 is 1 when the
; operands are equal, so that the signs of two zeros must be combined.
choose:
        cmp     #3, r10
        jeq     choose_nan
        bit     #1, r10
        jnz     choose_b
        bit     #2, r10
        jnz     choose_a
        cmp     r9, r11
        jeq     choose_b
        tst     r11
        jnz     choose_a
        mov     #1, r11
        mov     r4, r12
        FPRET
choose_a:
        clr     r11
        mov     r4, r12
        FPRET
choose_b:
        clr     r11
        mov     r5, r12
        FPRET
choose_nan:
        clr     r12
        FPRET

; Compares the floats at R4 (a) and R5 (b). R10: bit 0 set when a is NaN, bit 1 when b is.
; R11: 0 equal, 1 a < b, 2 a > b, 3 unordered. Changes R6..R15.
; Ordered values compare as signed integers once the magnitude bits of negative ones are
; inverted; zeros are caught first, as -0 and +0 are equal.
compare32:
        clr     r10
        mov     2(r4), r12
        and     #0x7FFF, r12
        cmp     #0x7F80, r12
        jlo     c32_a_number
        jne     c32_a_nan
        tst     0(r4)
        jz      c32_a_number
c32_a_nan:
        bis     #1, r10
c32_a_number:
        mov     2(r5), r12
        and     #0x7FFF, r12
        cmp     #0x7F80, r12
        jlo     c32_b_number
        jne     c32_b_nan
        tst     0(r5)
        jz      c32_b_number
c32_b_nan:
        bis     #2, r10
c32_b_number:
        tst     r10
        jz      c32_ordered
        mov     #3, r11
        FPRET
c32_ordered:
        mov     2(r4), r12
        bis     2(r5), r12
        and     #0x7FFF, r12
        bis     @r4, r12
        bis     @r5, r12
        tst     r12
        jz      compare_equal
        mov     @r4, r12
        mov     2(r4), r13
        tst     r13
        jge     c32_a_key
        inv     r12
        xor     #0x7FFF, r13
c32_a_key:
        mov     @r5, r14
        mov     2(r5), r15
        tst     r15
        jge     c32_b_key
        inv     r14
        xor     #0x7FFF, r15
c32_b_key:
        cmp     r14, r12
        jne     c32_differ
        cmp     r15, r13
        jeq     compare_equal
c32_differ:
        sub     r14, r12
        subc    r15, r13
        jl      compare_less
        mov     #2, r11
        FPRET
compare_less:
        mov     #1, r11
        FPRET
compare_equal:
        clr     r11
        FPRET

; The same for the doubles at R4 and R5.
compare64:
        clr     r10
        mov     6(r4), r12
        and     #0x7FFF, r12
        cmp     #0x7FF0, r12
        jlo     c64_a_number
        jne     c64_a_nan
        mov     @r4, r12
        bis     2(r4), r12
        bis     4(r4), r12
        tst     r12
        jz      c64_a_number
c64_a_nan:
        bis     #1, r10
c64_a_number:
        mov     6(r5), r12
        and     #0x7FFF, r12
        cmp     #0x7FF0, r12
        jlo     c64_b_number
        jne     c64_b_nan
        mov     @r5, r12
        bis     2(r5), r12
        bis     4(r5), r12
        tst     r12
        jz      c64_b_number
c64_b_nan:
        bis     #2, r10
c64_b_number:
        tst     r10
        jz      c64_ordered
        mov     #3, r11
        FPRET
c64_ordered:
        mov     6(r4), r12
        bis     6(r5), r12
        and     #0x7FFF, r12
        bis     @r4, r12
        bis     2(r4), r12
        bis     4(r4), r12
        bis     @r5, r12
        bis     2(r5), r12
        bis     4(r5), r12
        tst     r12
        jz      compare_equal
        mov     @r4, r12
        mov     2(r4), r13
        mov     4(r4), r14
        mov     6(r4), r15
        tst     r15
        jge     c64_a_key
        inv     r12
        inv     r13
        inv     r14
        xor     #0x7FFF, r15
c64_a_key:
        mov     @r5, r6
        mov     2(r5), r7
        mov     4(r5), r8
        mov     6(r5), r9
        tst     r9
        jge     c64_b_key
        inv     r6
        inv     r7
        inv     r8
        xor     #0x7FFF, r9
c64_b_key:
        cmp     r6, r12
        jne     c64_differ
        cmp     r7, r13
        jne     c64_differ
        cmp     r8, r14
        jne     c64_differ
        cmp     r9, r15
        jeq     compare_equal
c64_differ:
        sub     r6, r12
        subc    r7, r13
        subc    r8, r14
        subc    r9, r15
        jl      compare_less
        mov     #2, r11
        FPRET
