; MAX and MIN of integers, signed and unsigned, of 8, 16, 32 and 64 bits. Operands and answer
; are placed as for any two-operand helper (see the division helpers).
#include "runtime.inc"
        .PUBLIC ___int8_max, ___int8_min, ___uint8_max, ___uint8_min
        .PUBLIC ___int16_max, ___int16_min, ___uint16_max, ___uint16_min
        .PUBLIC ___int32_max, ___int32_min, ___uint32_max, ___uint32_min
        .PUBLIC ___int64_max, ___int64_min, ___uint64_max, ___uint64_min
        .CODE

___int8_max:
        SXT     R15
        SXT     R14
___int16_max:
        CMP.W   R14, R15
        JGE     done16
        MOV.W   R14, R15
done16: RTRET

___int8_min:
        SXT     R15
        SXT     R14
___int16_min:
        CMP.W   R14, R15
        JL      done16
        MOV.W   R14, R15
        RTRET

___uint8_max:
        AND.W   #0xFF, R15
        AND.W   #0xFF, R14
___uint16_max:
        CMP.W   R14, R15
        JHS     done16
        MOV.W   R14, R15
        RTRET

___uint8_min:
        AND.W   #0xFF, R15
        AND.W   #0xFF, R14
___uint16_min:
        CMP.W   R14, R15
        JLO     done16
        MOV.W   R14, R15
        RTRET

; a in R14 (low) and R15, b in R12 (low) and R13. The high words decide unless equal.
___int32_max:
        CMP.W   R13, R15
        JL      take32
        JNE     done32
        CMP.W   R12, R14
        JLO     take32
done32: RTRET
take32: MOV.W   R12, R14
        MOV.W   R13, R15
        RTRET

___int32_min:
        CMP.W   R13, R15
        JL      done32
        JNE     take32
        CMP.W   R12, R14
        JLO     done32
        JMP     take32

___uint32_max:
        CMP.W   R13, R15
        JLO     take32
        JNE     done32
        CMP.W   R12, R14
        JLO     take32
        RTRET

___uint32_min:
        CMP.W   R13, R15
        JLO     done32
        JNE     take32
        CMP.W   R12, R14
        JLO     done32
        JMP     take32

; a in R12 (lowest) to R15, b in 8 bytes on the stack.
#define B64 RTARG
___int64_max:
        CMP.W   B64+6(SP), R15
        JL      take64
        JNE     done64
        JMP     max64_low
___uint64_max:
        CMP.W   B64+6(SP), R15
        JLO     take64
        JNE     done64
max64_low:
        CMP.W   B64+4(SP), R14
        JLO     take64
        JNE     done64
        CMP.W   B64+2(SP), R13
        JLO     take64
        JNE     done64
        CMP.W   B64(SP), R12
        JLO     take64
done64: RTRET
take64: MOV.W   B64(SP), R12
        MOV.W   B64+2(SP), R13
        MOV.W   B64+4(SP), R14
        MOV.W   B64+6(SP), R15
        RTRET

___int64_min:
        CMP.W   B64+6(SP), R15
        JL      done64
        JNE     take64
        JMP     min64_low
___uint64_min:
        CMP.W   B64+6(SP), R15
        JLO     done64
        JNE     take64
min64_low:
        CMP.W   B64+4(SP), R14
        JLO     done64
        JNE     take64
        CMP.W   B64+2(SP), R13
        JLO     done64
        JNE     take64
        CMP.W   B64(SP), R12
        JLO     done64
        JMP     take64
