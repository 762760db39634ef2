; The formatted-input engine that a link selects by defining ___vfscanf as one of the names
; below. The debug I/O host scans on the target's behalf, so every level shares one routine.
#include "runtime.inc"
        .PUBLIC ___vfscanf_int, ___vfscanf_long, ___vfscanf_long_long, ___vfscanf_float_long
        .PUBLIC ___vfscanf_float_long_long, ___vfscanf_int_cc, ___vfscanf_long_cc
        .PUBLIC ___vfscanf_long_long_cc, ___vfscanf_float_long_cc, ___vfscanf_float_long_long_cc
        .PUBLIC ___vfscanf_cc
        .CODE
; int __vfscanf(FILE *stream, const char *format, va_list arguments)
___vfscanf_int:
___vfscanf_long:
___vfscanf_long_long:
___vfscanf_float_long:
___vfscanf_float_long_long:
___vfscanf_int_cc:
___vfscanf_long_cc:
___vfscanf_long_long_cc:
___vfscanf_float_long_cc:
___vfscanf_float_long_long_cc:
___vfscanf_cc:
        RTBR    #_vfscanf
