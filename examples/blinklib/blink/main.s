; Toggles P1.0 with a delay from the Delay library: the executable half of the sample
; solution that projmake, mcdriver and compdrv build.
        .PUBLIC start
        .EXTERN delay
        .CODE
start:  MOV.W   #0x5A80, &0x0120        ; stop the watchdog
        MOV.W   #0x0400, SP             ; stack at the top of RAM
        BIS.B   #1, &0x0022             ; P1.0 is an output
loop:   XOR.B   #1, &0x0021             ; toggle it
        MOV.W   #1000, R15
        CALL    #delay
        JMP     loop

; The reset vector: the processor starts at start.
        .SECT   "RESET"
        .KEEP
        .WORD   start
