; Copies its input character by character with getchar and putchar until getchar answers
; end of file (-1), and exits with the number of characters copied.
        .PUBLIC _main
        .EXTERN _getchar, _putchar, start
        .CODE
_main:  PUSH.W  R10
        CLR.W   R10
again:  CALL    #_getchar
        CMP.W   #-1, R15
        JEQ     done
        CALL    #_putchar
        INC.W   R10
        JMP     again
done:   MOV.W   R10, R15
        POP.W   R10
        RET

        .SECT   "RESET"
        .KEEP
        .WORD   start
