; The formatted-output engine that a link selects by defining ___vfprintf as one of the names
; below. The debug I/O host formats on the target's behalf, so every level shares one routine.
#include "runtime.inc"
        .PUBLIC ___vfprintf_int, ___vfprintf_int_nwp, ___vfprintf_long, ___vfprintf_long_nwp
        .PUBLIC ___vfprintf_long_long, ___vfprintf_long_long_nwp, ___vfprintf_float_long
        .PUBLIC ___vfprintf_float_long_long
        .PUBLIC ___vfprintf_int_wchar, ___vfprintf_int_nwp_wchar, ___vfprintf_long_wchar
        .PUBLIC ___vfprintf_long_nwp_wchar, ___vfprintf_long_long_wchar
        .PUBLIC ___vfprintf_long_long_nwp_wchar, ___vfprintf_float_long_wchar
        .PUBLIC ___vfprintf_float_long_long_wchar
        .CODE
; int __vfprintf(FILE *stream, const char *format, va_list arguments)
___vfprintf_int:
___vfprintf_int_nwp:
___vfprintf_long:
___vfprintf_long_nwp:
___vfprintf_long_long:
___vfprintf_long_long_nwp:
___vfprintf_float_long:
___vfprintf_float_long_long:
___vfprintf_int_wchar:
___vfprintf_int_nwp_wchar:
___vfprintf_long_wchar:
___vfprintf_long_nwp_wchar:
___vfprintf_long_long_wchar:
___vfprintf_long_long_nwp_wchar:
___vfprintf_float_long_wchar:
___vfprintf_float_long_long_wchar:
        RTBR    #_vfprintf
