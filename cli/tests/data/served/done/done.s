; Says it is done through puts and returns 0 from main: the plainest served program, whose
; exit code 0 must still come from the program and not from a default.
        .PUBLIC _main
        .EXTERN _puts, start
        .CODE
_main:  MOV.W   #text, R15
        CALL    #_puts
        CLR.W   R15
        RET

        .CONST
text:   .DB     "done", 0

        .SECT   "RESET"
        .KEEP
        .WORD   start
