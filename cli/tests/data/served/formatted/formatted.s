; Formats a number and a string with printf, the arguments on the stack as the C calling
; convention puts them, and ends through exit rather than by returning from main.
        .PUBLIC _main
        .EXTERN _printf, _exit, start
        .CODE
_main:  PUSH.W  #50                     ; the variable arguments, last one first
        PUSH.W  #name
        PUSH.W  #255
        MOV.W   #format, R15
        CALL    #_printf
        ADD.W   #6, SP
        MOV.W   #42, R15
        CALL    #_exit

        .CONST
format: .DB     "%x %s %d%%", 10, 0
name:   .DB     "MSP430", 0

        .SECT   "RESET"
        .KEEP
        .WORD   start
