; A busy-wait delay kept in a library, so the sample solution builds a library and an
; executable that links it.
        .PUBLIC delay
        .CODE
; Waits R15 iterations; R15 is zero on return.
delay:  DEC.W   R15
        JNZ     delay
        RET
