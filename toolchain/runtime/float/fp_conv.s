; Conversions between float, double and 16-, 32- and 64-bit integers. Conversions to a
; narrower format round to nearest-even; conversions to integers truncate toward zero.
; Float to integer: one routine per width serves signed and unsigned results. A value whose
; truncated magnitude is below 2^width gives that value modulo 2^width; infinities, NaNs
; and larger magnitudes give the most negative value of the width (0x8000, 0x80000000,
; 0x8000000000000000).
        .PUBLIC ___float32_to_float64, ___float64_to_float32
        .PUBLIC ___float32_to_int16, ___float32_to_int32, ___float32_to_int64
        .PUBLIC ___float64_to_int16, ___float64_to_int32, ___float64_to_int64
        .PUBLIC ___int16_to_float32, ___int32_to_float32, ___int64_to_float32
        .PUBLIC ___uint16_to_float32, ___uint32_to_float32, ___uint64_to_float32
        .PUBLIC ___int16_to_float64, ___int32_to_float64, ___int64_to_float64
        .PUBLIC ___uint16_to_float64, ___uint32_to_float64, ___uint64_to_float64
        .EXTERN ___fp_unpack32, ___fp_unpack64, ___fp_round32, ___fp_round64
        .EXTERN ___fp_to_integer, ___fp_from_integer
#include "float/fp.inc"
        .CODE

; The float in R14:R15 or the double in R12..R15, unpacked into R6..R11 (class in R15).
FLOAT   .MACRO
        push    r15
        push    r14
        mov     sp, r13
        FPCALL  #___fp_unpack32
        add     #4, sp
        .ENDM
DOUBLE  .MACRO
        push    r15
        push    r14
        push    r13
        push    r12
        mov     sp, r13
        FPCALL  #___fp_unpack64
        add     #8, sp
        .ENDM

___float32_to_float64:
        SAVE
        FLOAT
        FPCALL  #___fp_round64
        jmp     done
___float64_to_float32:
        SAVE
        DOUBLE
        FPCALL  #___fp_round32
        jmp     done

___float32_to_int16:
        SAVE
        FLOAT
        jmp     to_int16
___float32_to_int32:
        SAVE
        FLOAT
        jmp     to_int32
___float32_to_int64:
        SAVE
        FLOAT
        jmp     to_int64
___float64_to_int16:
        SAVE
        DOUBLE
to_int16:
        mov     #16, r12
        FPCALL  #___fp_to_integer
        mov     r8, r15
        jmp     done
___float64_to_int32:
        SAVE
        DOUBLE
to_int32:
        mov     #32, r12
        FPCALL  #___fp_to_integer
        mov     r8, r14
        mov     r9, r15
        jmp     done
___float64_to_int64:
        SAVE
        DOUBLE
to_int64:
        mov     #64, r12
        FPCALL  #___fp_to_integer
        mov     r8, r12
        mov     r9, r13
        mov     r10, r14
        mov     r11, r15
        jmp     done

; Integers: 16-bit in R15, 32-bit in R14:R15, 64-bit in R12..R15, widened to R8..R11.
___int16_to_float32:
        SAVE
        FPCALL  #signed16
        jmp     to_float32
___uint16_to_float32:
        SAVE
        FPCALL  #unsigned16
        jmp     to_float32
___int32_to_float32:
        SAVE
        FPCALL  #signed32
        jmp     to_float32
___uint32_to_float32:
        SAVE
        FPCALL  #unsigned32
        jmp     to_float32
___int64_to_float32:
        SAVE
        FPCALL  #signed64
        jmp     to_float32
___uint64_to_float32:
        SAVE
        FPCALL  #unsigned64
to_float32:
        FPCALL  #___fp_from_integer
        FPCALL  #___fp_round32
        jmp     done

___int16_to_float64:
        SAVE
        FPCALL  #signed16
        jmp     to_float64
___uint16_to_float64:
        SAVE
        FPCALL  #unsigned16
        jmp     to_float64
___int32_to_float64:
        SAVE
        FPCALL  #signed32
        jmp     to_float64
___uint32_to_float64:
        SAVE
        FPCALL  #unsigned32
        jmp     to_float64
___int64_to_float64:
        SAVE
        FPCALL  #signed64
        jmp     to_float64
___uint64_to_float64:
        SAVE
        FPCALL  #unsigned64
to_float64:
        FPCALL  #___fp_from_integer
        FPCALL  #___fp_round64

done:
        REST
        FPRET

; Widening helpers; R12 says whether the integer is signed.
signed16:
        mov     r15, r8
        clr     r9
        tst     r8
        jge     extend32
        mov     #-1, r9
        jmp     extend32
unsigned16:
        mov     r15, r8
        clr     r9
        jmp     zero32
signed32:
        mov     r14, r8
        mov     r15, r9
extend32:
        mov     #1, r12
        clr     r10
        tst     r9
        jge     extend64
        mov     #-1, r10
extend64:
        mov     r10, r11
        FPRET
unsigned32:
        mov     r14, r8
        mov     r15, r9
zero32:
        clr     r12
        clr     r10
        clr     r11
        FPRET
signed64:
        mov     r12, r8
        mov     #1, r12
        jmp     move64
unsigned64:
        mov     r12, r8
        clr     r12
move64:
        mov     r13, r9
        mov     r14, r10
        mov     r15, r11
        FPRET
