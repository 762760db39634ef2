; Integer multiplication helpers: 8, 16, 32 and 64-bit products, the widening 16x16 and 32x32
; forms and the compound assignments. Hardware-multiplier variants use it for 16x16 products
; and for 32-bit ones (three 16-bit products, or one on the 32-bit multiplier), and for the
; widening 32x32 form (four 16-bit products, or one); 64-bit products are built in software.
#include "runtime.inc"
        .PUBLIC ___int8_mul, ___int16_mul, ___int32_mul, ___int64_mul
        .PUBLIC ___uint8_mul, ___uint16_mul, ___uint32_mul, ___uint64_mul
        .PUBLIC ___int32_mul_16x16, ___uint32_mul_16x16, ___int64_mul_32x32, ___uint64_mul_32x32
        .PUBLIC ___int8_mul_asgn, ___int16_mul_asgn, ___int32_mul_asgn, ___int64_mul_asgn
#if defined(__RT_MULTIPLIER_BITS) && __RT_MULTIPLIER_BITS != 0
        .EXTERN ___MPY_Address
#endif
        .CODE

; Unsigned 16 x 16 -> 32: R15 = a, R14 = b -> R14 = low word, R15 = high word; changes R12, R13.
___uint32_mul_16x16:
#if defined(__RT_MULTIPLIER_BITS) && __RT_MULTIPLIER_BITS != 0
        ; An interrupt routine may use the multiplier too: keep it to ourselves.
        PUSH.W  SR
        DINT
        NOP
        MOV.W   R15, &MPY
        MOV.W   R14, &OP2
        MOV.W   &RESLO, R14
        MOV.W   &RESHI, R15
        POP.W   SR
        RTRET
#else
        ; Shift-and-add from the low end: the product's low half replaces b as it is used up.
        MOV.W   R14, R13
        CLR.W   R12
        MOV.W   #16, R14
umul16_loop:
        BIT.W   #1, R13
        JNC     umul16_shift
        ADD.W   R15, R12
umul16_shift:
        RRC.W   R12
        RRC.W   R13
        DEC.W   R14
        JNZ     umul16_loop
        MOV.W   R13, R14
        MOV.W   R12, R15
        RTRET
#endif

; Signed 16 x 16 -> 32: the unsigned product less b (or a) in the high word for each negative
; operand.
___int32_mul_16x16:
        PUSH.W  R15
        PUSH.W  R14
        RTCALL  #___uint32_mul_16x16
        TST.W   2(SP)
        JGE     smul16_a_positive
        SUB.W   0(SP), R15
smul16_a_positive:
        TST.W   0(SP)
        JGE     smul16_b_positive
        SUB.W   2(SP), R15
smul16_b_positive:
        ADD.W   #4, SP
        RTRET

; 8 and 16-bit products (signed and unsigned alike): the low word of the 32-bit product.
; The compiler names one routine for both; the unsigned names serve hand-written callers.
___int8_mul:
___uint8_mul:
___int16_mul:
___uint16_mul:
#if defined(__RT_MULTIPLIER_BITS) && __RT_MULTIPLIER_BITS != 0
        PUSH.W  SR
        DINT
        NOP
        MOV.W   R15, &MPY
        MOV.W   R14, &OP2
        MOV.W   &RESLO, R15
        POP.W   SR
        RTRET
#else
        ; Shift-and-add over the smaller operand, which ends as soon as no set bit of it is
        ; left: a small factor (a count, a loop index) takes a few steps, not sixteen.
        CMP.W   R15, R14
        JNC     mul16_ordered
        XOR.W   R14, R15
        XOR.W   R15, R14
        XOR.W   R14, R15
mul16_ordered:
        MOV.W   R15, R13
        CLR.W   R15
mul16_loop:
        CLRC
        RRC.W   R14
        JNC     mul16_shift
        ADD.W   R13, R15
mul16_shift:
        RLA.W   R13
        TST.W   R14
        JNZ     mul16_loop
        RTRET
#endif

; Unsigned 32 x 32 -> 64: a in R14 (low) and R15, b in R12 (low) and R13 -> R12 (lowest) to R15.
___uint64_mul_32x32:
#if defined(__RT_MULTIPLIER_BITS) && __RT_MULTIPLIER_BITS == 32
        PUSH.W  SR
        DINT
        NOP
        MOV.W   R14, &MPY32L
        MOV.W   R15, &MPY32H
        MOV.W   R12, &OP2L
        MOV.W   R13, &OP2H
        MOV.W   &RES0, R12
        MOV.W   &RES1, R13
        MOV.W   &RES2, R14
        MOV.W   &RES3, R15
        POP.W   SR
        RTRET
#elif defined(__RT_MULTIPLIER_BITS) && __RT_MULTIPLIER_BITS == 16
        ; Four 16 x 16 products on the 16-bit multiplier, summed into R8 (lowest) to R11.
        RTPUSH  R8
        RTPUSH  R9
        RTPUSH  R10
        RTPUSH  R11
        PUSH.W  SR
        DINT
        NOP
        MOV.W   R14, &MPY               ; a.low x b.low
        MOV.W   R12, &OP2
        MOV.W   &RESLO, R8
        MOV.W   &RESHI, R9
        MOV.W   R15, &MPY               ; a.high x b.high
        MOV.W   R13, &OP2
        MOV.W   &RESLO, R10
        MOV.W   &RESHI, R11
        MOV.W   R14, &MPY               ; a.low x b.high
        MOV.W   R13, &OP2
        ADD.W   &RESLO, R9
        ADDC.W  &RESHI, R10
        ADC.W   R11
        MOV.W   R15, &MPY               ; a.high x b.low
        MOV.W   R12, &OP2
        ADD.W   &RESLO, R9
        ADDC.W  &RESHI, R10
        ADC.W   R11
        POP.W   SR
        MOV.W   R8, R12
        MOV.W   R9, R13
        MOV.W   R10, R14
        MOV.W   R11, R15
        RTPOP   R11
        RTPOP   R10
        RTPOP   R9
        RTPOP   R8
        RTRET
#else
        RTPUSH  R9
        RTPUSH  R10
        RTPUSH  R11
        CLR.W   R10
        CLR.W   R11
        MOV.W   #32, R9
umul32_loop:
        BIT.W   #1, R12
        JNC     umul32_shift
        ADD.W   R14, R10
        ADDC.W  R15, R11
umul32_shift:
        RRC.W   R11
        RRC.W   R10
        RRC.W   R13
        RRC.W   R12
        DEC.W   R9
        JNZ     umul32_loop
        MOV.W   R10, R14
        MOV.W   R11, R15
        RTPOP   R11
        RTPOP   R10
        RTPOP   R9
        RTRET
#endif

; Signed 32 x 32 -> 64.
___int64_mul_32x32:
        PUSH.W  R15
        PUSH.W  R14
        PUSH.W  R13
        PUSH.W  R12
        RTCALL  #___uint64_mul_32x32
        TST.W   6(SP)
        JGE     smul32_a_positive
        SUB.W   0(SP), R14
        SUBC.W  2(SP), R15
smul32_a_positive:
        TST.W   2(SP)
        JGE     smul32_b_positive
        SUB.W   4(SP), R14
        SUBC.W  6(SP), R15
smul32_b_positive:
        ADD.W   #8, SP
        RTRET

; 32-bit product: a in R14 (low) and R15, b in R12 (low) and R13 -> R14 (low) and R15.
___int32_mul:
___uint32_mul:
#if defined(__RT_MULTIPLIER_BITS) && __RT_MULTIPLIER_BITS == 32
        PUSH.W  SR
        DINT
        NOP
        MOV.W   R14, &MPY32L
        MOV.W   R15, &MPY32H
        MOV.W   R12, &OP2L
        MOV.W   R13, &OP2H
        MOV.W   &RES0, R14
        MOV.W   &RES1, R15
        POP.W   SR
        RTRET
#elif defined(__RT_MULTIPLIER_BITS) && __RT_MULTIPLIER_BITS == 16
        ; Three products: the two cross products summed on the multiplier (only their low
        ; words reach the result), then the low product whole, whose high word takes the sum.
        PUSH.W  SR
        DINT
        NOP
        MOV.W   R14, &MPY               ; a.low x b.high
        MOV.W   R13, &OP2
        MOV.W   R15, &MAC               ; + a.high x b.low
        MOV.W   R12, &OP2
        MOV.W   &RESLO, R13
        MOV.W   R14, &MPY               ; a.low x b.low
        MOV.W   R12, &OP2
        MOV.W   &RESLO, R14
        ADD.W   &RESHI, R13
        POP.W   SR
        MOV.W   R13, R15
        RTRET
#else
        RTCALL  #___uint64_mul_32x32
        MOV.W   R12, R14
        MOV.W   R13, R15
        RTRET
#endif

; 64-bit product: a in R12 (lowest) to R15, b on the stack -> R12 to R15. Shift-and-add from
; the low end with a as the multiplier; b is added from where it lies.
#define MUL64_B (RTARG+5*RTWS)
___int64_mul:
___uint64_mul:
        RTPUSH  R7
        RTPUSH  R8
        RTPUSH  R9
        RTPUSH  R10
        RTPUSH  R11
        CLR.W   R8
        CLR.W   R9
        CLR.W   R10
        CLR.W   R11
        MOV.W   #64, R7
mul64_loop:
        BIT.W   #1, R12
        JNC     mul64_shift
        ADD.W   MUL64_B(SP), R8
        ADDC.W  MUL64_B+2(SP), R9
        ADDC.W  MUL64_B+4(SP), R10
        ADDC.W  MUL64_B+6(SP), R11
mul64_shift:
        RRC.W   R11
        RRC.W   R10
        RRC.W   R9
        RRC.W   R8
        RRC.W   R15
        RRC.W   R14
        RRC.W   R13
        RRC.W   R12
        DEC.W   R7
        JNZ     mul64_loop
        RTPOP   R11
        RTPOP   R10
        RTPOP   R9
        RTPOP   R8
        RTPOP   R7
        RTRET

___int8_mul_asgn:
        RTASGN8 ___int8_mul
___int16_mul_asgn:
        RTASGN16 ___int16_mul
___int32_mul_asgn:
        RTASGN32 ___int32_mul
___int64_mul_asgn:
        RTASGN64 ___int64_mul
