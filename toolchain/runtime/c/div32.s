; 32-bit division and remainder, signed and unsigned, and the remainder assignments, with the
; same rules as the 16-bit helpers: truncation toward zero, LONG_MIN / -1 wraps, and a divisor
; of 0 is reported and gives the quotient -1 (all ones) and the remainder equal to the dividend.
; a is in R14 (low) and R15, b in R12 (low) and R13; the answer in R14 (low) and R15.
#include "runtime.inc"
        .PUBLIC ___uint32_div, ___uint32_mod, ___int32_div, ___int32_mod
        .PUBLIC ___int32_mod_asgn, ___uint32_mod_asgn
        .CODE

; Dividend R14:R15, divisor R12:R13 (not 0) -> quotient R14:R15, remainder R10:R11; uses R9.
; The caller saves R9 to R11.
udivmod32:
        CLR.W   R10
        CLR.W   R11
        MOV.W   #32, R9
udivmod32_loop:
        RLA.W   R14
        RLC.W   R15
        RLC.W   R10
        RLC.W   R11
        JC      udivmod32_subtract
        CMP.W   R13, R11
        JLO     udivmod32_next
        JNE     udivmod32_subtract
        CMP.W   R12, R10
        JLO     udivmod32_next
udivmod32_subtract:
        SUB.W   R12, R10
        SUBC.W  R13, R11
        BIS.W   #1, R14
udivmod32_next:
        DEC.W   R9
        JNZ     udivmod32_loop
        RTRET

; The operands made positive, with the sign of the quotient (flag 1) and of the remainder
; (flag 2) in R9 for the caller; the result is left for the caller to negate.
; Changes R9 to R11 as udivmod32 does.
sdivmod32:
        CLR.W   R9
        TST.W   R15
        JGE     sdivmod32_a_positive
        XOR.W   #3, R9
        INV.W   R14
        INV.W   R15
        ADD.W   #1, R14
        ADDC.W  #0, R15
sdivmod32_a_positive:
        TST.W   R13
        JGE     sdivmod32_b_positive
        XOR.W   #1, R9
        INV.W   R12
        INV.W   R13
        ADD.W   #1, R12
        ADDC.W  #0, R13
sdivmod32_b_positive:
        PUSH.W  R9
        RTCALL  #udivmod32
        POP.W   R9
        RTRET

___uint32_div:
        TST.W   R12
        JNZ     udiv32_divisor
        TST.W   R13
        JZ      quotient_by_zero
udiv32_divisor:
        RTPUSH  R9
        RTPUSH  R10
        RTPUSH  R11
        RTCALL  #udivmod32
        JMP     restore

___uint32_mod:
        TST.W   R12
        JNZ     umod32_divisor
        TST.W   R13
        JZ      remainder_by_zero
umod32_divisor:
        RTPUSH  R9
        RTPUSH  R10
        RTPUSH  R11
        RTCALL  #udivmod32
        MOV.W   R10, R14
        MOV.W   R11, R15
        JMP     restore

___int32_div:
        TST.W   R12
        JNZ     sdiv32_divisor
        TST.W   R13
        JZ      quotient_by_zero
sdiv32_divisor:
        RTPUSH  R9
        RTPUSH  R10
        RTPUSH  R11
        RTCALL  #sdivmod32
        BIT.W   #1, R9
        JZ      restore
        INV.W   R14
        INV.W   R15
        ADD.W   #1, R14
        ADDC.W  #0, R15
        JMP     restore

___int32_mod:
        TST.W   R12
        JNZ     smod32_divisor
        TST.W   R13
        JZ      remainder_by_zero
smod32_divisor:
        RTPUSH  R9
        RTPUSH  R10
        RTPUSH  R11
        RTCALL  #sdivmod32
        MOV.W   R10, R14
        MOV.W   R11, R15
        BIT.W   #2, R9
        JZ      restore
        INV.W   R14
        INV.W   R15
        ADD.W   #1, R14
        ADDC.W  #0, R15

restore:
        RTPOP   R11
        RTPOP   R10
        RTPOP   R9
        RTRET

quotient_by_zero:
        RTCALL  #___rt_divide_by_zero
        MOV.W   #-1, R14
        MOV.W   #-1, R15
        RTRET
remainder_by_zero:
        RTCALL  #___rt_divide_by_zero
        RTRET

___int32_mod_asgn:
        RTASGN32 ___int32_mod
___uint32_mod_asgn:
        RTASGN32 ___uint32_mod
