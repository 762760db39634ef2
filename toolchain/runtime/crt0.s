; Start-up code of every C program: stack, zeroed data, main, and exit with main's result.
; The linker takes "start" as the entry point; the debugger opens debug I/O when main is reached.
#include "runtime.inc"
        .PUBLIC start
        ; Declared here so that the section symbols of zeroed data exist in every link, even
        ; one whose program has no zeroed data of its own.
        .BSS
        .CODE
start:  MOV.W   #___RAM_Address+___RAM_Size, SP
        MOV.W   #___begin_UDATA0, R15
        MOV.W   #___end_UDATA0, R14
        JMP     clear_test
clear:  MOV.B   #0, 0(R15)
        INC.W   R15
clear_test:
        CMP.W   R14, R15
        JLO     clear
        ; Initialised data (IDATA0) is placed in RAM by the download itself: the linker keeps
        ; no separate load image of it that could be copied here.
        ; main may take (int argc, char **argv): no arguments, and argv[0] is the null pointer.
        ; (The debugger serves the channel only from main on, too late to ask it for any.)
        CLR.W   R15
        MOV.W   #no_arguments, R14
        RTCALL  #_main
        RTCALL  #_exit
        ; Kept in code, so that a program needs no constant section for the start-up's sake.
no_arguments:
        .DW     0
