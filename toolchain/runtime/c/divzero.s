; The report that a division helper makes when its divisor is 0; the helper then answers its
; documented result (quotient all ones, remainder the dividend) and the program goes on.
#include "runtime.inc"
        .PUBLIC ___rt_divide_by_zero
        .CODE
; Changes nothing: the debug I/O request answers in R15, which is kept.
___rt_divide_by_zero:
        PUSH.W  R15
        MOV.W   #1, R15
        RTCALL  #___dbgio_request
        POP.W   R15
        RTRET
