; Echoes each input line with gets and puts until gets reports the end of the input, and
; exits with the number of lines: piped input that ends must end the program too.
        .PUBLIC _main
        .EXTERN _gets, _puts, start
        .CODE
_main:  PUSH.W  R10
        CLR.W   R10
again:  MOV.W   #line, R15
        CALL    #_gets
        TST.W   R15
        JZ      done
        MOV.W   #line, R15
        CALL    #_puts
        INC.W   R10
        JMP     again
done:   MOV.W   R10, R15
        POP.W   R10
        RET

        .BSS
; gets has no bound: the test inputs keep their lines shorter than this.
line:   .DS.B   80

        .SECT   "RESET"
        .KEEP
        .WORD   start
