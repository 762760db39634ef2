; The thread pointer of a program linked with the single-threaded libraries: thread-local
; variables are then plain variables, at offset 0 from their own addresses.
#include "runtime.inc"
        .PUBLIC ___ZTB_read_tp
        .CODE
___ZTB_read_tp:
        CLR.W   R15
        RTRET
