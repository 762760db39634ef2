; Prints main's argument count and every entry of its argument vector up to the null pointer
; that ends it, and exits with the count: the arguments given to tgtrun after -serve.
        .PUBLIC _main
        .EXTERN _printf, start
        .CODE
; int main(int argc (R15), char **argv (R14))
_main:  PUSH.W  R9
        PUSH.W  R10
        PUSH.W  R11
        MOV.W   R15, R10
        MOV.W   R14, R11
        PUSH.W  R10
        MOV.W   #count, R15
        CALL    #_printf
        ADD.W   #2, SP
        CLR.W   R9
next:   TST.W   0(R11)
        JZ      done
        PUSH.W  0(R11)
        PUSH.W  R9
        MOV.W   #entry, R15
        CALL    #_printf
        ADD.W   #4, SP
        INCD.W  R11
        INC.W   R9
        JMP     next
done:   MOV.W   R10, R15
        POP.W   R11
        POP.W   R10
        POP.W   R9
        RET

        .CONST
count:  .DB     "argc=%d", 10, 0
entry:  .DB     "argv[%d]=\"%s\"", 10, 0

        .SECT   "RESET"
        .KEEP
        .WORD   start
