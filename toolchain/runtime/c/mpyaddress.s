; The hardware multiplier's address when the link names no device that has one: the usual
; place of the variant's multiplier. A definition on the linker's command line (the device's
; memory map) comes first and wins; an archive member's public never collides with it.
#include "runtime.inc"
#if defined(__RT_MULTIPLIER_BITS) && __RT_MULTIPLIER_BITS == 32
        .PUBLIC ___MPY_Address
___MPY_Address  .EQU    0x4C0
#elif defined(__RT_MULTIPLIER_BITS) && __RT_MULTIPLIER_BITS == 16
        .PUBLIC ___MPY_Address
___MPY_Address  .EQU    0x130
#endif
