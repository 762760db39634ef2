; void abort(void): ends the program at once, unsuccessfully. The status is the one a Linux
; shell reports for a process ended by SIGABRT (128 + 6), so a loader's caller tells it apart
; from an ordinary exit. The atexit functions do not run.
#include "runtime.inc"
        .PUBLIC _abort
        .EXTERN ___terminate
        .CODE
_abort:
        MOV.W   #134, R15
        RTBR    #___terminate
