; Entry and exit of interrupt routines declared __ctl_interrupt: the routine calls the entry
; first thing and jumps to the exit last, so both keep every register the routine may use.
#include "runtime.inc"
        .PUBLIC _ctl_enter_isr, _ctl_exit_isr
        .CODE

; Saves R15 down to R4 under the return address and returns. The return address slot stays
; where it is, above the saved registers, and the exit skips it.
_ctl_enter_isr:
#if defined(__MSP430_CPUX)
        PUSHM.A #12, R15
#if defined(__MSP430_CODE_ADDRESS_BITS) && __MSP430_CODE_ADDRESS_BITS == 20
        MOVX.A  48(SP), R15
        BRA     R15
#else
        MOV.W   48(SP), R15
        BR      R15
#endif
#else
        PUSH.W  R15
        PUSH.W  R14
        PUSH.W  R13
        PUSH.W  R12
        PUSH.W  R11
        PUSH.W  R10
        PUSH.W  R9
        PUSH.W  R8
        PUSH.W  R7
        PUSH.W  R6
        PUSH.W  R5
        PUSH.W  R4
        MOV.W   24(SP), R15
        BR      R15
#endif

; Reached by a jump with the stack as the entry left it (the routine has freed its locals).
_ctl_exit_isr:
#if defined(__MSP430_CPUX)
        POPM.A  #12, R15
#if defined(__MSP430_CODE_ADDRESS_BITS) && __MSP430_CODE_ADDRESS_BITS == 20
        ADD.W   #4, SP
#else
        ADD.W   #2, SP
#endif
#else
        POP.W   R4
        POP.W   R5
        POP.W   R6
        POP.W   R7
        POP.W   R8
        POP.W   R9
        POP.W   R10
        POP.W   R11
        POP.W   R12
        POP.W   R13
        POP.W   R14
        POP.W   R15
        ADD.W   #2, SP
#endif
        RETI
