; Start-up of the clang builds of the test programs: clear .bss, call main, keep its result at
; 0x01FE, end the console's last line and park at __stop, where the simulator run breaks.
        .section .text.start,"ax",@progbits
        .globl __stop
__stop:
        jmp __stop
        .globl _start
_start:
        mov #__stack_top, r1
        mov #__bss_start, r12
1:      cmp #__bss_end, r12
        jhs 2f
        mov.b #0, 0(r12)
        inc r12
        jmp 1b
2:      call #main
        mov r12, &0x01fe
        mov.b #10, &0x00ff
        jmp __stop

        .section .vectors,"ax",@progbits
        .word _start
