; The heap's upper end, the break, which only grows. The heap starts at the end of the RAM the
; program's data takes (the higher end of IDATA0 and UDATA0) and may grow while the break stays
; STACK_ROOM bytes below the stack pointer, so the stack keeps room for the calls that follow.
; A link that defines heap_size (the "Heap Size" linker property) bounds it to that many bytes.
#include "runtime.inc"
        .PUBLIC ___heap_extend
        .EXTERN heap_size, ___end_UDATA0, ___end_IDATA0
#define STACK_ROOM 128
        .BSS
heap_start:     .DS.W   1
heap_break:     .DS.W   1
        .CODE

; void *__heap_extend(size_t bytes): moves the break up by an even number of bytes and answers
; where the new room starts, or the null pointer when it does not fit. Changes R12 to R15.
___heap_extend:
        MOV.W   &heap_break, R14
        TST.W   R14
        JNZ     have_break
        MOV.W   #___end_UDATA0, R14
        CMP.W   #___end_IDATA0, R14
        JHS     found_start
        MOV.W   #___end_IDATA0, R14
found_start:
        INC.W   R14
        BIC.W   #1, R14
        MOV.W   R14, &heap_start
        MOV.W   R14, &heap_break
have_break:
        MOV.W   R14, R13
        ADD.W   R15, R13
        JC      no_room
        MOV.W   #heap_size, R12
        TST.W   R12
        JZ      below_stack
        ADD.W   &heap_start, R12
        JC      below_stack
        CMP.W   R13, R12
        JLO     no_room
below_stack:
        MOV.W   SP, R12
        SUB.W   #STACK_ROOM, R12
        JNC     no_room
        CMP.W   R13, R12
        JLO     no_room
        MOV.W   R13, &heap_break
        MOV.W   R14, R15
        RTRET
no_room:
        CLR.W   R15
        RTRET
