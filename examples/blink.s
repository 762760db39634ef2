; Toggles P1.0 in a loop: the smallest program the suite builds end to end.
        .PUBLIC start
        .CODE
start:  MOV.W   #0x5A80, &0x0120        ; stop the watchdog
        BIS.B   #1, &0x0022             ; P1.0 is an output
loop:   XOR.B   #1, &0x0021             ; toggle it
        MOV.W   #1000, R15
wait:   DEC.W   R15
        JNZ     wait
        JMP     loop
