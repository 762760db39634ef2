; 64-bit division and remainder, signed and unsigned, and the remainder assignments, with the
; rules of the narrower helpers. a is in R12 (lowest word) to R15, b in 8 bytes on the stack;
; the answer in R12 to R15.
#include "runtime.inc"
        .PUBLIC ___uint64_div, ___uint64_mod, ___int64_div, ___int64_mod
        .PUBLIC ___int64_mod_asgn, ___uint64_mod_asgn
        .CODE

#define DIV64_B (RTARG+8*RTWS)

; Dividend R12-R15, divisor R8-R11 (not 0) -> quotient R12-R15, remainder R4-R7.
udivmod64:
        CLR.W   R4
        CLR.W   R5
        CLR.W   R6
        CLR.W   R7
        PUSH.W  #64
udivmod64_loop:
        RLA.W   R12
        RLC.W   R13
        RLC.W   R14
        RLC.W   R15
        RLC.W   R4
        RLC.W   R5
        RLC.W   R6
        RLC.W   R7
        JC      udivmod64_subtract
        CMP.W   R11, R7
        JLO     udivmod64_next
        JNE     udivmod64_subtract
        CMP.W   R10, R6
        JLO     udivmod64_next
        JNE     udivmod64_subtract
        CMP.W   R9, R5
        JLO     udivmod64_next
        JNE     udivmod64_subtract
        CMP.W   R8, R4
        JLO     udivmod64_next
udivmod64_subtract:
        SUB.W   R8, R4
        SUBC.W  R9, R5
        SUBC.W  R10, R6
        SUBC.W  R11, R7
        BIS.W   #1, R12
udivmod64_next:
        DEC.W   0(SP)
        JNZ     udivmod64_loop
        ADD.W   #2, SP
        RTRET

; Common entry: saves R4 to R11 and loads the divisor (the flags say whether it is 0).
ENTER64 .MACRO
        RTPUSH  R4
        RTPUSH  R5
        RTPUSH  R6
        RTPUSH  R7
        RTPUSH  R8
        RTPUSH  R9
        RTPUSH  R10
        RTPUSH  R11
        MOV.W   DIV64_B(SP), R8
        MOV.W   DIV64_B+2(SP), R9
        MOV.W   DIV64_B+4(SP), R10
        MOV.W   DIV64_B+6(SP), R11
        MOV.W   R8, R4
        BIS.W   R9, R4
        BIS.W   R10, R4
        BIS.W   R11, R4
        TST.W   R4                      ; BIS leaves the flags alone
        .ENDM

NEGATE  .MACRO  w0, w1, w2, w3
        INV.W   w0
        INV.W   w1
        INV.W   w2
        INV.W   w3
        ADD.W   #1, w0
        ADDC.W  #0, w1
        ADDC.W  #0, w2
        ADDC.W  #0, w3
        .ENDM

___uint64_div:
        ENTER64
        JZ      quotient_by_zero
        RTCALL  #udivmod64
        JMP     restore

___uint64_mod:
        ENTER64
        JZ      remainder_by_zero
        RTCALL  #udivmod64
        JMP     remainder

___int64_div:
        ENTER64
        JZ      quotient_by_zero
        MOV.W   R15, R4
        XOR.W   R11, R4
        PUSH.W  R4                      ; the quotient's sign
        RTCALL  #make_positive
        RTCALL  #udivmod64
        POP.W   R4
        TST.W   R4
        JGE     restore
        NEGATE  R12, R13, R14, R15
        JMP     restore

___int64_mod:
        ENTER64
        JZ      remainder_by_zero
        PUSH.W  R15                     ; the remainder's sign is the dividend's
        RTCALL  #make_positive
        RTCALL  #udivmod64
        POP.W   R12
        TST.W   R12
        JGE     remainder
        NEGATE  R4, R5, R6, R7
remainder:
        MOV.W   R4, R12
        MOV.W   R5, R13
        MOV.W   R6, R14
        MOV.W   R7, R15
        JMP     restore

; Makes the dividend (R12-R15) and the divisor (R8-R11) positive.
make_positive:
        TST.W   R15
        JGE     dividend_positive
        NEGATE  R12, R13, R14, R15
dividend_positive:
        TST.W   R11
        JGE     divisor_positive
        NEGATE  R8, R9, R10, R11
divisor_positive:
        RTRET

quotient_by_zero:
        RTCALL  #___rt_divide_by_zero
        MOV.W   #-1, R12
        MOV.W   #-1, R13
        MOV.W   #-1, R14
        MOV.W   #-1, R15
        JMP     restore
remainder_by_zero:
        RTCALL  #___rt_divide_by_zero
restore:
        RTPOP   R11
        RTPOP   R10
        RTPOP   R9
        RTPOP   R8
        RTPOP   R7
        RTPOP   R6
        RTPOP   R5
        RTPOP   R4
        RTRET

___int64_mod_asgn:
        RTASGN64 ___int64_mod
___uint64_mod_asgn:
        RTASGN64 ___uint64_mod
