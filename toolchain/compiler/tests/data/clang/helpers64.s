; clang passes the operands of its 64-bit multiply, divide and remainder helpers in R8-R11
; (first) and R12-R15 (second); these bridges hand them to C routines of the usual convention.
        .text
        .macro BRIDGE name, target
        .globl \name
\name:
        push r15
        push r14
        push r13
        push r12
        mov r8, r12
        mov r9, r13
        mov r10, r14
        mov r11, r15
        call #\target
        add #8, r1
        ret
        .endm
        BRIDGE __mspabi_mpyll, rt_mpyll
        BRIDGE __mspabi_divlli, rt_divlli
        BRIDGE __mspabi_divull, rt_divull
        BRIDGE __mspabi_remlli, rt_remlli
        BRIDGE __mspabi_remull, rt_remull
