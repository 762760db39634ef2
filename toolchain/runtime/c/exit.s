; void exit(int status): the functions registered with atexit, then the end of the program. The
; table of functions is atexit's: exit reaches it through the hook that atexit sets, so a program
; that never calls atexit links no table and spends no RAM on it. In assembly, so that the
; registers reach the end of the program as the program left them, for a loader to read.
#include "runtime.inc"
        .PUBLIC _exit, ___exit_hook
        .EXTERN ___terminate
        .BSS
___exit_hook:   .DS.W   1
        .CODE
_exit:
        MOV.W   &___exit_hook, R14
        TST.W   R14
        JZ      terminate
        PUSH.W  R15
        RTCALL  R14
        POP.W   R15
terminate:
        RTBR    #___terminate
