; A program full of the shapes the link-time optimiser rewrites; it leaves its results in
; RAM from 0x0200 on, so builds with and without the optimiser can be compared by running.
        .OPT
        .PUBLIC start
        .CODE
start:  MOV.W   #0x5A80, &0x0120
        MOV     #0x0A00, SP
        MOV     #0, &0x0214
        MOV     #5, R12
        CALL    #twice
        MOV     R12, &0x0200
        MOV     #7, R12
        CALL    #less
        MOV     R12, &0x0202
; A conditional jump around an unconditional one.
        CMP     #9, R12
        JEQ     nine
        JMP     notnine
nine:   MOV     #1, &0x0204
notnine:
; A jump to a jump.
        MOV     #3, R14
        JMP     hop
back:   MOV     R14, &0x0206
; Three copies of one sequence.
        MOV     &0x0200, R13
        ADD     &0x0202, R13
        RLA     R13
        MOV     R13, &0x0208
        MOV     #4, R13
        MOV     &0x0200, R13
        ADD     &0x0202, R13
        RLA     R13
        MOV     R13, &0x020A
        INC     R13
        MOV     &0x0200, R13
        ADD     &0x0202, R13
        RLA     R13
        MOV     R13, &0x020C
; Stack-relative operands inside repeated code.
        PUSH    #0x1234
        PUSH    #0x0101
        MOV     2(SP), R15
        ADD     @SP, R15
        XOR     #0x00FF, R15
        MOV     R15, &0x020E
        MOV     2(SP), R15
        ADD     @SP, R15
        XOR     #0x00FF, R15
        MOV     R15, &0x0210
        ADD     #4, SP
; Two paths that end alike before jumping to one place.
        MOV     #2, R10
loop:   DEC     R10
        JZ      even
        MOV     #0x11, R11
        ADD     R10, R11
        MOV     R11, &0x0212
        JMP     joined
even:   MOV     #0x22, R11
        ADD     R10, R11
        MOV     R11, &0x0212
        JMP     joined
joined: ADD     #0x100, &0x0214
        TST     R10
        JNZ     loop
        CALL    #far
        MOV     R12, &0x0216
done:   JMP     done
        MOV     #0xDEAD, &0x0218
hop:    JMP     hop2
hop2:   ADD     #2, R14
        JMP     back
twice:  ADD     R12, R12
        ADD     #3, R12
        MOV     R12, R13
        RET
less:   SUB     #1, R12
        ADD     #3, R12
        MOV     R12, R13
        RET
far:    MOV     #0x55, R12
        JMP     farret
farret: ADD     #1, R12
        RET
