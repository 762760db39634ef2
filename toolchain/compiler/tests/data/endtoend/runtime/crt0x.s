; Start-up for the end-to-end tests built with 20-bit code addresses (-mcpux): calls push a
; two-word return address, so main is reached with CALLA and putchar returns with RETA.
        .PUBLIC start
        .EXTERN _main
        .CODE
start:  MOV.W   #0x3000, SP
        MOV.W   #0xC000, &0x01FE
        CALLA   #_main
done:   JMP     done

        .PUBLIC _putchar
_putchar:
        MOV.W   &0x01FE, R14
        MOV.B   R15, 0(R14)
        INC.W   &0x01FE
        RETA
