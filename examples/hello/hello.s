; Says hello through the debug I/O channel and ends with exit code 3: the run-time's start-up
; code calls main, and main's result becomes the program's exit code.
        .PUBLIC _main
        .EXTERN _puts, _printf, start
        .CODE
_main:  MOV.W   #greeting, R15
        CALL    #_puts
        PUSH.W  #7                      ; the variable arguments, last one first
        PUSH.W  #6
        MOV.W   #product, R15
        CALL    #_printf
        ADD.W   #4, SP
        MOV.W   #3, R15
        RET

        .CONST
greeting: .DB   "Hello from the MSP430 simulator", 0
product:  .DB   "%d times %d is 42", 10, 0

        .SECT   "RESET"
        .KEEP
        .WORD   start
