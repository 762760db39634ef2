; Hardware-multiplier routines of the clang builds (-mhwmult=16bit): the 16-bit multiplier at
; 0x0130, with interrupts held off around each product so that an interrupt routine that
; multiplies cannot mix its operands with ours.
        .text
        .globl __mspabi_mpyi_hw
; r12 * r13 -> r12
__mspabi_mpyi_hw:
        push    sr
        dint
        nop
        mov     r12, &0x0130
        mov     r13, &0x0138
        mov     &0x013a, r12
        pop     sr
        ret

        .globl __mspabi_mpyl_hw
; r13:r12 * r15:r14 -> r13:r12: the low product whole, then both cross products accumulated
; onto its high word.
__mspabi_mpyl_hw:
        push    sr
        dint
        nop
        mov     r12, &0x0130
        mov     r14, &0x0138
        mov     &0x013a, r11
        mov     &0x013c, &0x013a
        mov     r12, &0x0134
        mov     r15, &0x0138
        mov     r13, &0x0134
        mov     r14, &0x0138
        mov     &0x013a, r13
        mov     r11, r12
        pop     sr
        ret
