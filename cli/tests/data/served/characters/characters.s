; Writes one character at a time through putchar and ends with exit code 7, so output that
; arrives byte by byte and a non-zero exit code are both checked.
        .PUBLIC _main
        .EXTERN _putchar, start
        .CODE
_main:  MOV.W   #'a', R15
        CALL    #_putchar
        MOV.W   #'b', R15
        CALL    #_putchar
        MOV.W   #10, R15
        CALL    #_putchar
        MOV.W   #7, R15
        RET

        .SECT   "RESET"
        .KEEP
        .WORD   start
