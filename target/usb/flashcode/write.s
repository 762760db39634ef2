; The RAM-resident flash write program. The host patches the header, copies the program to RAM
; and starts it; the program answers 0xABADBABE through the JTAG mailbox when it is ready for
; data, takes one word per mailbox input, and answers 0xCAFEBABE when every word is written.
#include "flashcode.inc"
        .PUBLIC write_head
        .CODE
write_head:
        .DW     entry - write_head
        .DW     done - write_head
address:
        .DW     0, 0
count:  .DW     0, 0
lock:   .DW     0
        working_storage 8
entry:  MOV.W   #0x5A80, &WDTCTL
        MOV.W   #0xABAD, &MBOUT1
        MOV.W   #0xBABE, &MBOUT0
        save_controller
        MOVX.A  address, R13
        MOV.W   count, R14
        wait_idle busy1
        set_fctl3 lock, locked
        MOV.W   #0x0050, &MBCTL
        TST.W   R14
        JZ      finish
next:   BIT.W   #0x0001, &MBCTL
        JZ      next
        MOV.W   #0xA540, &FCTL1
        MOVX.W  &MBIN0, 0(R13)
        BIC.W   #0x0001, &MBCTL
        wait_idle busy2
        MOV.W   #0xA500, &FCTL1
        ADDA    #2, R13
        DEC.W   R14
        JNZ     next
finish: finish_program restored
        .DS     244 - ($ - write_head)
done:   JMP     done
