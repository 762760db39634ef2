; Copies eight bytes to RAM, then a subroutine adds them up: byte moves, auto-increment,
; CALL and RET.
        .PUBLIC start
        .CODE
start:  MOV.W   #0x2400, SP
        MOV.W   #src, R4
        MOV.W   #0x2000, R5
        MOV.W   #8, R6
copy:   MOV.B   @R4+, 0(R5)
        INC.W   R5
        DEC.W   R6
        JNZ     copy
        CALL    #sum
done:   JMP     done
sum:    CLR.W   R12
        MOV.W   #0x2000, R4
        MOV.W   #8, R6
add:    MOV.B   @R4+, R7
        ADD.W   R7, R12
        DEC.W   R6
        JNZ     add
        RET
src:    .DB     1, 2, 3, 4, 5, 6, 7, 8
