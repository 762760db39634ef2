; Shared machinery of the IEEE 754 float and double helpers: unpacking, normalising,
; round-to-nearest-even packing, and the frame handling of the two-operand entry points.
;
; Every routine here works on one unpacked value, "X", held in registers:
;   R6  sign (0 or 0x8000)
;   R7  exponent, signed and unbiased
;   R8..R11 a 64-bit significand, R11 the most significant word
; A finite non-zero X is worth (significand / 2^63) * 2^exponent; once normalised its top bit
; is set. Bits shifted out below are never dropped silently: they are or-ed into bit 0
; ("sticky"), which always lies below the rounding position of both formats, so rounding
; once at the end gives the correctly rounded result.
; Zero is a zero significand. Infinity is exponent 0x4000 with a zero significand; NaN is
; exponent 0x4000 with a non-zero one.
;
; Results that are NaN are always the default quiet NaN with the sign bit clear:
; 0x7FC00000 for float and 0x7FF8000000000000 for double. The sign and payload of NaN
; operands are not kept.
;
; Unpacked operands kept in memory ("records", 14 bytes) hold the same fields:
;   +0..+6 significand (low word first), +8 exponent, +10 sign, +12 class
; where the class is 0 zero, 1 finite non-zero, 2 infinity, 3 NaN.
;
; The internal routines are public under reserved names so that the separate modules of
; the library (add, multiply, divide, compare, convert) can share them.

        .PUBLIC ___fp_unpack32, ___fp_unpack64, ___fp_normalise
        .PUBLIC ___fp_shift_right, ___fp_shift_right_sticky
        .PUBLIC ___fp_round32, ___fp_round64, ___fp_negate
        .PUBLIC ___fp_store, ___fp_load32, ___fp_load64, ___fp_leave
        .PUBLIC ___fp_to_integer, ___fp_from_integer
#include "float/fp.inc"
        .CODE

; Unpacks the float at R13 (low word first) into X; class in R15. Changes R12-R15.
___fp_unpack32:
        mov     @r13, r8
        mov     2(r13), r9
        mov     r9, r6
        and     #0x8000, r6
        mov     r9, r7
        and     #0x7F80, r7
        rla     r7
        swpb    r7                      ; biased exponent field
        and     #0x007F, r9
        clr     r10
        clr     r11
        cmp     #0x00FF, r7
        jeq     u32_special
        tst     r7
        jnz     u32_normal
        mov     r8, r12
        bis     r9, r12
        tst     r12
        jz      unpack_zero
        mov     #1, r7                  ; subnormal: no hidden bit, minimum exponent
        jmp     u32_scale
u32_normal:
        bis     #0x0080, r9
u32_scale:
        ; The 24-bit significand in R9:R8 moves to the top: shifted left by 40 bits.
        mov     r9, r11
        swpb    r11
        mov     r8, r10
        swpb    r10
        mov     r10, r12
        and     #0x00FF, r12
        bis     r12, r11
        and     #0xFF00, r10
        clr     r9
        clr     r8
        sub     #127, r7
        jmp     unpack_finite
u32_special:
        mov     r8, r12
        bis     r9, r12
        jmp     unpack_special

; Unpacks the double at R13 (lowest word first) into X; class in R15. Changes R12-R15.
___fp_unpack64:
        mov     @r13, r8
        mov     2(r13), r9
        mov     4(r13), r10
        mov     6(r13), r11
        mov     r11, r6
        and     #0x8000, r6
        mov     r11, r7
        and     #0x7FF0, r7
        rra     r7
        rra     r7
        rra     r7
        rra     r7                      ; biased exponent field
        and     #0x000F, r11
        cmp     #0x07FF, r7
        jeq     u64_special
        tst     r7
        jnz     u64_normal
        mov     r8, r12
        bis     r9, r12
        bis     r10, r12
        bis     r11, r12
        tst     r12
        jz      unpack_zero
        mov     #1, r7
        jmp     u64_scale
u64_normal:
        bis     #0x0010, r11
u64_scale:
        ; The 53-bit significand is an integer worth sig * 2^(e - 1075).
        sub     #1012, r7
        jmp     unpack_finite
u64_special:
        mov     r8, r12
        bis     r9, r12
        bis     r10, r12
        bis     r11, r12

; R12 non-zero for a NaN, zero for an infinity.
unpack_special:
        mov     #0x4000, r7
        clr     r8
        clr     r9
        clr     r10
        clr     r11
        tst     r12
        jz      unpack_infinity
        mov     #0xC000, r11
        mov     #3, r15
        FPRET
unpack_infinity:
        mov     #2, r15
        FPRET
unpack_zero:
        clr     r7
        clr     r8
        clr     r9
        clr     r10
        clr     r11
        clr     r15
        FPRET
unpack_finite:
        FPCALL  #___fp_normalise
        mov     #1, r15
        FPRET

; Shifts a non-zero significand left until its top bit is set, lowering the exponent.
___fp_normalise:
        tst     r11
        jnz     norm_bits
        mov     r10, r11
        mov     r9, r10
        mov     r8, r9
        clr     r8
        sub     #16, r7
        jmp     ___fp_normalise
norm_bits:
        tst     r11
        jn      norm_done
        rla     r8
        rlc     r9
        rlc     r10
        rlc     r11
        dec     r7
        jmp     norm_bits
norm_done:
        FPRET

; Shifts the significand right by R12 bits (unsigned; any count). R13 is left non-zero
; when bits that were set have been shifted out. Changes R12 and R13.
___fp_shift_right:
        clr     r13
        cmp     #64, r12
        jlo     shr_words
        bis     r8, r13
        bis     r9, r13
        bis     r10, r13
        bis     r11, r13
        clr     r8
        clr     r9
        clr     r10
        clr     r11
        FPRET
shr_words:
        cmp     #16, r12
        jlo     shr_bits
        bis     r8, r13
        mov     r9, r8
        mov     r10, r9
        mov     r11, r10
        clr     r11
        sub     #16, r12
        jmp     shr_words
shr_bits:
        tst     r12
        jz      shr_done
        clrc
        rrc     r11
        rrc     r10
        rrc     r9
        rrc     r8
        jnc     shr_kept
        bis     #1, r13
shr_kept:
        dec     r12
        jmp     shr_bits
shr_done:
        FPRET

; As ___fp_shift_right, but the lost bits are or-ed into bit 0.
___fp_shift_right_sticky:
        FPCALL  #___fp_shift_right
        tst     r13
        jz      shr_done
        bis     #1, r8
        FPRET

; Two's complement of the 64-bit R8..R11.
___fp_negate:
        inv     r8
        inv     r9
        inv     r10
        inv     r11
        inc     r8
        adc     r9
        adc     r10
        adc     r11
        FPRET

; Stores X and the class in R15 into the record at R12.
___fp_store:
        mov     r8, 0(r12)
        mov     r9, 2(r12)
        mov     r10, 4(r12)
        mov     r11, 6(r12)
        mov     r7, 8(r12)
        mov     r6, 10(r12)
        mov     r15, 12(r12)
        FPRET

; Rounds X to float, nearest-even, giving the result in R14 (low) and R15 (high).
; Too large a magnitude becomes infinity, too small a subnormal or zero.
; Changes R7..R13.
___fp_round32:
        cmp     #0x4000, r7
        jne     r32_finite
        tst     r11
        jnz     r32_nan
r32_infinity:
        mov     r6, r15
        bis     #0x7F80, r15
        clr     r14
        FPRET
r32_nan:
        mov     #0x7FC0, r15
        clr     r14
        FPRET
r32_zero:
        mov     r6, r15
        clr     r14
        FPRET
r32_finite:
        mov     r8, r12
        bis     r9, r12
        bis     r10, r12
        bis     r11, r12
        tst     r12
        jz      r32_zero
        FPCALL  #___fp_normalise
        add     #127, r7
        cmp     #1, r7
        jge     r32_fold
        ; Below the normal range: shift into subnormal position at the minimum exponent.
        mov     #1, r12
        sub     r7, r12
        FPCALL  #___fp_shift_right_sticky
        mov     #1, r7
r32_fold:
        ; Only the top 32 bits matter now; the rest only as sticky information.
        bis     r9, r8
        tst     r8
        jz      r32_round
        bis     #1, r10
r32_round:
        mov     r10, r12
        and     #0x00FF, r12            ; the bits below the last kept one
        add     #0x0080, r10
        adc     r11
        jnc     r32_tie
        mov     #0x8000, r11            ; rounded up to the next power of two
        inc     r7
r32_tie:
        cmp     #0x0080, r12
        jne     r32_hidden
        bic     #0x0100, r10            ; exactly half way: keep the even neighbour
r32_hidden:
        tst     r11
        jn      r32_range
        clr     r7                      ; no hidden bit: subnormal or zero
r32_range:
        cmp     #0x00FF, r7
        jge     r32_infinity
        mov     r11, r15
        swpb    r15
        and     #0x007F, r15
        mov     r7, r12
        swpb    r12
        clrc
        rrc     r12
        bis     r12, r15
        bis     r6, r15
        mov     r11, r14
        swpb    r14
        and     #0xFF00, r14
        swpb    r10
        and     #0x00FF, r10
        bis     r10, r14
        FPRET

; Rounds X to double, nearest-even, giving the result in R12 (lowest word) to R15.
; Changes R7..R11.
___fp_round64:
        cmp     #0x4000, r7
        jne     r64_finite
        tst     r11
        jnz     r64_nan
r64_infinity:
        mov     r6, r15
        bis     #0x7FF0, r15
        clr     r14
        clr     r13
        clr     r12
        FPRET
r64_nan:
        mov     #0x7FF8, r15
        clr     r14
        clr     r13
        clr     r12
        FPRET
r64_zero:
        mov     r6, r15
        clr     r14
        clr     r13
        clr     r12
        FPRET
r64_finite:
        mov     r8, r12
        bis     r9, r12
        bis     r10, r12
        bis     r11, r12
        tst     r12
        jz      r64_zero
        FPCALL  #___fp_normalise
        add     #1023, r7
        cmp     #1, r7
        jge     r64_round
        mov     #1, r12
        sub     r7, r12
        FPCALL  #___fp_shift_right_sticky
        mov     #1, r7
r64_round:
        mov     r8, r12
        and     #0x07FF, r12            ; the bits below the last kept one
        add     #0x0400, r8
        adc     r9
        adc     r10
        adc     r11
        jnc     r64_tie
        mov     #0x8000, r11
        inc     r7
r64_tie:
        cmp     #0x0400, r12
        jne     r64_hidden
        bic     #0x0800, r8
r64_hidden:
        tst     r11
        jn      r64_range
        clr     r7
r64_range:
        cmp     #0x07FF, r7
        jge     r64_infinity
        ; Shift left by 5: the top five bits (hidden bit and four fraction bits) land in R12.
        clr     r12
        mov     #5, r13
r64_align:
        rla     r8
        rlc     r9
        rlc     r10
        rlc     r11
        rlc     r12
        dec     r13
        jnz     r64_align
        and     #0x000F, r12
        rla     r7
        rla     r7
        rla     r7
        rla     r7
        bis     r7, r12
        bis     r6, r12
        mov     r12, r15
        mov     r11, r14
        mov     r10, r13
        mov     r9, r12
        FPRET

; Truncates X (class in R15) to an integer of R12 bits (16, 32 or 64) in R8..R11.
; A value whose truncated magnitude is below 2^bits gives that value modulo 2^bits, so one
; routine serves signed and unsigned results alike. Anything else (infinity, NaN, larger
; magnitudes) gives the most negative signed value of that width: 0x8000, 0x80000000 or
; 0x8000000000000000.
___fp_to_integer:
        cmp     #2, r15
        jhs     toi_invalid
        tst     r15
        jz      toi_zero
        tst     r7
        jn      toi_zero                ; magnitude below one
        cmp     r12, r7
        jge     toi_invalid
        mov     #63, r12
        sub     r7, r12
        FPCALL  #___fp_shift_right
        tst     r6
        jz      toi_done
        FPCALL  #___fp_negate
toi_done:
        FPRET
toi_zero:
        clr     r8
        clr     r9
        clr     r10
        clr     r11
        FPRET
toi_invalid:
        clr     r8
        clr     r9
        clr     r10
        clr     r11
        cmp     #16, r12
        jne     toi_not16
        mov     #0x8000, r8
        FPRET
toi_not16:
        cmp     #32, r12
        jne     toi_not32
        mov     #0x8000, r9
        FPRET
toi_not32:
        mov     #0x8000, r11
        FPRET

; Makes X of the 64-bit integer in R8..R11: signed when R12 is non-zero, else unsigned.
; The result still needs rounding to its format.
___fp_from_integer:
        clr     r6
        mov     #63, r7
        tst     r12
        jz      fromi_done
        tst     r11
        jge     fromi_done
        mov     #0x8000, r6
        FPCALL  #___fp_negate
fromi_done:
        FPRET

; Unpacking for the two-operand entry points (see BINARY32 and BINARY64): R4 and R5 are set
; to the two records of the caller's frame. For doubles the second operand is the caller's
; own stack argument, above the frame, the saved registers and the return address.
___fp_load32:
        mov     sp, r4
        add     #FP_RA, r4
        mov     r4, r13
        add     #28, r13
        FPCALL  #___fp_unpack32
        mov     r4, r12
        FPCALL  #___fp_store
        mov     r4, r13
        add     #36, r13
        FPCALL  #___fp_unpack32
        jmp     load_second
___fp_load64:
        mov     sp, r4
        add     #FP_RA, r4
        mov     r4, r13
        add     #28, r13
        FPCALL  #___fp_unpack64
        mov     r4, r12
        FPCALL  #___fp_store
        mov     r4, r13
        add     #44+8*FP_WS+FP_RA, r13
        FPCALL  #___fp_unpack64
load_second:
        mov     r4, r5
        add     #14, r5
        mov     r5, r12
        FPCALL  #___fp_store
        FPRET

___fp_leave:
        add     #44, sp
        REST
        FPRET
