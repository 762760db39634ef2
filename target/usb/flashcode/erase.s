; The RAM-resident flash erase program. The host patches the header, copies the program to RAM,
; starts it at its entry and polls the JTAG mailbox for the completion value 0xCAFEBABE.
#include "flashcode.inc"
        .PUBLIC erase_head
        .CODE
erase_head:
        .DW     entry - erase_head
        .DW     done - erase_head
address:
        .DW     0, 0
mode:   .DW     0
lock:   .DW     0
        working_storage 4
entry:  MOV.W   #0x5A80, &WDTCTL
        save_controller
        MOVX.A  address, R13
        wait_idle busy1
        set_fctl3 lock, locked
        MOV.W   mode, &FCTL1
        ; The dummy write that starts the erase.
        MOVX.W  #0, 0(R13)
        wait_idle busy2
        finish_program restored
        .DS     180 - ($ - erase_head)
done:   JMP     done
