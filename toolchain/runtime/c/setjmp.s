; setjmp and longjmp. The buffer holds R4 to R11, the stack pointer as the caller of setjmp
; sees it after the return, and the return address: words on the MSP430; on the MSP430X all 20
; bits of each register, two words apiece, so a caller's address registers come back whole.
#include "runtime.inc"
        .PUBLIC _setjmp, _longjmp
        .CODE

#if defined(__MSP430_CPUX)
; int setjmp(jmp_buf environment): R15 = environment; answers 0.
_setjmp:
        MOVA    R4, 0(R15)
        MOVA    R5, 4(R15)
        MOVA    R6, 8(R15)
        MOVA    R7, 12(R15)
        MOVA    R8, 16(R15)
        MOVA    R9, 20(R15)
        MOVA    R10, 24(R15)
        MOVA    R11, 28(R15)
#if __MSP430_CODE_ADDRESS_BITS == 20
        MOVA    @SP, R14
#else
        MOV.W   @SP, R14
#endif
        MOVA    R14, 36(R15)
        MOVA    SP, R14
        ADDA    #RTARG, R14
        MOVA    R14, 32(R15)
        CLR.W   R15
        RTRET

; void longjmp(jmp_buf environment, int value): setjmp returns again, with value (1 for 0).
_longjmp:
        MOVA    R15, R13
        MOV.W   R14, R15
        TST.W   R15
        JNZ     restore
        MOV.W   #1, R15
restore:
        MOVA    0(R13), R4
        MOVA    4(R13), R5
        MOVA    8(R13), R6
        MOVA    12(R13), R7
        MOVA    16(R13), R8
        MOVA    20(R13), R9
        MOVA    24(R13), R10
        MOVA    28(R13), R11
        MOVA    32(R13), SP
        MOVA    36(R13), R14
        BRA     R14
#else
_setjmp:
        MOV.W   R4, 0(R15)
        MOV.W   R5, 2(R15)
        MOV.W   R6, 4(R15)
        MOV.W   R7, 6(R15)
        MOV.W   R8, 8(R15)
        MOV.W   R9, 10(R15)
        MOV.W   R10, 12(R15)
        MOV.W   R11, 14(R15)
        MOV.W   SP, R14
        ADD.W   #2, R14
        MOV.W   R14, 16(R15)
        MOV.W   @SP, 18(R15)
        CLR.W   R15
        RET

_longjmp:
        MOV.W   R15, R13
        MOV.W   R14, R15
        TST.W   R15
        JNZ     restore
        MOV.W   #1, R15
restore:
        MOV.W   0(R13), R4
        MOV.W   2(R13), R5
        MOV.W   4(R13), R6
        MOV.W   6(R13), R7
        MOV.W   8(R13), R8
        MOV.W   10(R13), R9
        MOV.W   12(R13), R10
        MOV.W   14(R13), R11
        MOV.W   16(R13), SP
        BR      18(R13)
#endif
