; Start-up for the compiler's end-to-end tests: a stack, the output pointer, main, and a
; parking loop the test runner stops at with main's result in R15.
        .PUBLIC start
        .EXTERN _main
        .CODE
start:  MOV.W   #0x3000, SP
        MOV.W   #0xC000, &0x01FE
        CALL    #_main
done:   JMP     done

; putchar stores the character at the output pointer, which the runner reads back.
        .PUBLIC _putchar
_putchar:
        MOV.W   &0x01FE, R14
        MOV.B   R15, 0(R14)
        INC.W   &0x01FE
        RET
