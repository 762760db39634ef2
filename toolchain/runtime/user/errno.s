; The C library's per-program state for programs linked with the single-threaded libraries:
; the error number that the library functions set.
        .PUBLIC _errno
        .BSS
_errno: .DS.W   1
