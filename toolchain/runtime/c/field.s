; The bit-field store the compiler calls when it needs the stored value afterwards.
#include "runtime.inc"
        .PUBLIC ___int16_field_asgn
        .CODE

; Arguments on the stack, pushed by the caller in this order: the container's address, the
; field's mask in place, the field's bit position, the value (pushed last, so nearest). The
; value's low bits go into the field; the container's other bits stay. Every register is
; kept: the caller goes on using the register it pushed the value from.
#define FIELD (RTARG+8)
___int16_field_asgn:
        PUSH.W  R15
        PUSH.W  R14
        PUSH.W  R13
        PUSH.W  R12
        MOV.W   FIELD(SP), R15          ; value
        MOV.W   FIELD+2(SP), R14        ; position
        AND.W   #15, R14
        JZ      field_in_place
field_shift:
        RLA.W   R15
        DEC.W   R14
        JNZ     field_shift
field_in_place:
        MOV.W   FIELD+4(SP), R14        ; mask
        AND.W   R14, R15
        MOV.W   FIELD+6(SP), R13        ; container
        MOV.W   @R13, R12
        BIC.W   R14, R12
        BIS.W   R15, R12
        MOV.W   R12, 0(R13)             ; one write, for containers that are registers
        POP.W   R12
        POP.W   R13
        POP.W   R14
        POP.W   R15
        RTRET
