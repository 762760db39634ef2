; MSP430X forms end to end: 20-bit moves and arithmetic, push/pop multiple, CALLA/RETA,
; rotate multiple and an extended store above 64 KiB.
        .MSP430X
        .PUBLIC start
        .CODE
start:  MOVA    #0x2400, SP
        MOVA    #0x12345, R10
        MOVA    #0x0ABCD, R11
        PUSHM.A #2, R11
        MOV.W   #0, R10
        MOV.W   #0, R11
        POPM.A  #2, R11
        CALLA   #func
        MOVX.A  R12, &0x12340
        MOVX.A  &0x12340, R13
done:   JMP     done
func:   MOVA    R10, R12
        ADDA    R11, R12
        RLAM.A  #2, R12
        RETA
