; Start-up code of every C program: stack, initialised and zeroed data, the program's
; arguments, main, and exit with main's result. The linker takes "start" as the entry point.
#include "runtime.inc"
        .PUBLIC start
        .EXTERN ___dbgEnabled, ___dbgio_request
        ; Declared here so that the section symbols of both kinds of data exist in every link,
        ; even one whose program has no data of its own.
        .DATA
        .BSS
        ; The flash image of the initialised data: the linker fills the INIT item with the
        ; bytes of IDATA0, from its lowest placed byte to its end.
        .CONST
data_image:
        .INIT   "IDATA0"
data_image_end:
        .CODE
; Bytes of stack the host may fill with the argument vector: the pointers, a null pointer and
; the strings. Arguments that do not fit are left out by the host, never written past it.
#define ARGUMENT_AREA 128
; The debug I/O request that writes the argument vector: block [buffer, size].
#define ARGUMENT_VECTOR_REQUEST 84

start:  MOV.W   #___RAM_Address+___RAM_Size, SP
        ; A debugger that serves the channel writes exactly 1 into the enable word before the
        ; program starts. Any other value is what RAM held before (no debugger, say after a
        ; power cycle): the channel stays closed, so no request waits for an answer that
        ; cannot come. The word lies in initialised data, which the copy below sets afresh,
        ; so the answer waits in R11 meanwhile.
        CLR.W   R11
        CMP.W   #1, &___dbgEnabled
        JNE     copy_data
        MOV.W   #1, R11
copy_data:
        ; Initialised data from its flash image on every reset, so a program starts from the
        ; same state however often it is started, and with no debugger at all.
        MOV.W   #data_image, R14
        MOV.W   #data_image_end, R13
        MOV.W   #___end_IDATA0, R15
        SUB.W   R13, R15
        ADD.W   R14, R15
        JMP     copy_test
copy:   MOV.B   @R14+, 0(R15)
        INC.W   R15
copy_test:
        CMP.W   R13, R14
        JLO     copy
        MOV.W   #___begin_UDATA0, R15
        MOV.W   #___end_UDATA0, R14
        JMP     clear_test
clear:  MOV.B   #0, 0(R15)
        INC.W   R15
clear_test:
        CMP.W   R14, R15
        JLO     clear
        MOV.W   R11, &___dbgEnabled
        ; main may take (int argc, char **argv). A program that runs on its own has no
        ; arguments, and argv[0] is the null pointer; it spends no stack on them either.
        CLR.W   R15
        MOV.W   #no_arguments, R14
        TST.W   R11
        JZ      call_main
ask_arguments:
        SUB.W   #ARGUMENT_AREA, SP
        MOV.W   SP, R13
        PUSH.W  #ARGUMENT_AREA
        PUSH.W  R13
        MOV.W   SP, R14
        MOV.W   #ARGUMENT_VECTOR_REQUEST, R15
        RTCALL  #___dbgio_request
        ADD.W   #4, SP
        MOV.W   SP, R14
        TST.W   R15
        JGE     call_main
        ; A host that does not serve the request: still a valid, empty vector.
        CLR.W   R15
        CLR.W   0(R14)
call_main:
        RTCALL  #_main
        RTCALL  #_exit
        ; Kept in code, so that a program needs no constant section for the start-up's sake.
no_arguments:
        .DW     0
