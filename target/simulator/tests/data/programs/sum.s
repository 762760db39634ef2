; Adds 10 down to 1 into R6: the loop the simulator's figures are checked on.
        .PUBLIC start
        .CODE
start:  MOV.W   #0x2400, SP
        CLR.W   R6
        MOV.W   #10, R5
loop:   ADD.W   R5, R6
        DEC.W   R5
        JNZ     loop
done:   JMP     done
