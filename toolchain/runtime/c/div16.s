; 8 and 16-bit division and remainder, signed and unsigned, and the remainder assignments.
; Quotients truncate toward zero and a remainder takes the dividend's sign; INT_MIN / -1 wraps
; to INT_MIN (remainder 0). A divisor of 0 is reported to the debugger and gives the quotient
; -1 (all ones) and the remainder equal to the dividend.
#include "runtime.inc"
        .PUBLIC ___uint16_div, ___uint16_mod, ___int16_div, ___int16_mod
        .PUBLIC ___uint8_div, ___uint8_mod, ___int8_div, ___int8_mod
        .PUBLIC ___int16_mod_asgn, ___uint16_mod_asgn, ___int8_mod_asgn, ___uint8_mod_asgn
        .CODE

; R15 = dividend, R14 = divisor (not 0) -> R15 = quotient, R13 = remainder; changes R12.
; Restoring division: the dividend shifts into the remainder a bit at a time and the quotient
; bits take its place.
udivmod16:
        CLR.W   R13
        MOV.W   #16, R12
udivmod16_loop:
        RLA.W   R15
        RLC.W   R13
        JC      udivmod16_subtract      ; a 17-bit remainder exceeds any divisor
        CMP.W   R14, R13
        JLO     udivmod16_next
udivmod16_subtract:
        SUB.W   R14, R13
        BIS.W   #1, R15
udivmod16_next:
        DEC.W   R12
        JNZ     udivmod16_loop
        RTRET

___uint8_div:
        AND.W   #0xFF, R15
        AND.W   #0xFF, R14
___uint16_div:
        TST.W   R14
        JZ      quotient_by_zero
        RTCALL  #udivmod16
        RTRET

___uint8_mod:
        AND.W   #0xFF, R15
        AND.W   #0xFF, R14
___uint16_mod:
        TST.W   R14
        JZ      remainder_by_zero
        RTCALL  #udivmod16
        MOV.W   R13, R15
        RTRET

___int8_div:
        SXT     R15
        SXT     R14
___int16_div:
        TST.W   R14
        JZ      quotient_by_zero
        MOV.W   R15, R13
        XOR.W   R14, R13
        PUSH.W  R13                     ; the quotient's sign
        TST.W   R15
        JGE     sdiv16_a_positive
        INV.W   R15
        INC.W   R15
sdiv16_a_positive:
        TST.W   R14
        JGE     sdiv16_b_positive
        INV.W   R14
        INC.W   R14
sdiv16_b_positive:
        RTCALL  #udivmod16
        POP.W   R12
        TST.W   R12
        JGE     sdiv16_done
        INV.W   R15
        INC.W   R15
sdiv16_done:
        RTRET

___int8_mod:
        SXT     R15
        SXT     R14
___int16_mod:
        TST.W   R14
        JZ      remainder_by_zero
        PUSH.W  R15                     ; the remainder's sign is the dividend's
        TST.W   R15
        JGE     smod16_a_positive
        INV.W   R15
        INC.W   R15
smod16_a_positive:
        TST.W   R14
        JGE     smod16_b_positive
        INV.W   R14
        INC.W   R14
smod16_b_positive:
        RTCALL  #udivmod16
        MOV.W   R13, R15
        POP.W   R12
        TST.W   R12
        JGE     smod16_done
        INV.W   R15
        INC.W   R15
smod16_done:
        RTRET

quotient_by_zero:
        RTCALL  #___rt_divide_by_zero
        MOV.W   #-1, R15
        RTRET
remainder_by_zero:
        RTCALL  #___rt_divide_by_zero
        RTRET

___int8_mod_asgn:
        RTASGN8 ___int8_mod
___uint8_mod_asgn:
        RTASGN8 ___uint8_mod
___int16_mod_asgn:
        RTASGN16 ___int16_mod
___uint16_mod_asgn:
        RTASGN16 ___uint16_mod
