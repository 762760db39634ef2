; ldexpf (x, n): x * 2^n, rounded once to nearest-even, for the products of a float and the
; constants 2 and 4 that the compiler turns into calls. x in R14:R15, n in R13; the result
; in R14:R15. Zeros and infinities come back unchanged, NaN as the default NaN.
        .PUBLIC _ldexpf
        .EXTERN ___fp_unpack32, ___fp_round32
#include "float/fp.inc"
        .CODE

; Counts beyond +-400 move any float beyond the range of the format just as well, and keep
; the exponent far from the infinity and NaN marker.
_ldexpf:
        SAVE
        push    r15
        push    r14
        mov     r13, r5
        mov     sp, r13
        FPCALL  #___fp_unpack32
        cmp     #1, r15
        jne     scale_round             ; zero, infinity or NaN
        cmp     #401, r5
        jl      scale_not_high
        mov     #400, r5
scale_not_high:
        cmp     #-400, r5
        jge     scale_add
        mov     #-400, r5
scale_add:
        add     r5, r7
scale_round:
        FPCALL  #___fp_round32
        add     #4, sp
        REST
        FPRET
