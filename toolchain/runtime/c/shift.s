; Shifts the compiler does not do inline: 64-bit shifts by a variable count, and the shift
; assignments through a pointer of every width. The count is taken as unsigned; counts of the
; operand's width or more give 0 (left and logical right shifts) or the sign (arithmetic).
#include "runtime.inc"
        .PUBLIC ___int64_lsl, ___int64_lsr, ___int64_asr
        .PUBLIC ___int8_lsl_asgn, ___int8_lsr_asgn, ___int8_asr_asgn
        .PUBLIC ___int16_lsl_asgn, ___int16_lsr_asgn, ___int16_asr_asgn
        .PUBLIC ___int32_lsl_asgn, ___int32_lsr_asgn, ___int32_asr_asgn
        .PUBLIC ___int64_lsl_asgn, ___int64_lsr_asgn, ___int64_asr_asgn
        .CODE

; 64-bit shifts: the value in R12 (lowest word) to R15, the count on the stack -> R12 to R15.
#define SH64_COUNT (RTARG+RTWS)
___int64_lsl:
        RTPUSH  R11
        MOV.W   SH64_COUNT(SP), R11
        CMP.W   #64, R11
        JHS     sh64_zero
lsl64_words:
        CMP.W   #16, R11
        JLO     lsl64_bits
        MOV.W   R14, R15
        MOV.W   R13, R14
        MOV.W   R12, R13
        CLR.W   R12
        SUB.W   #16, R11
        JMP     lsl64_words
lsl64_bits:
        TST.W   R11
        JZ      sh64_done
lsl64_loop:
        RLA.W   R12
        RLC.W   R13
        RLC.W   R14
        RLC.W   R15
        DEC.W   R11
        JNZ     lsl64_loop
        JMP     sh64_done

___int64_lsr:
        RTPUSH  R11
        MOV.W   SH64_COUNT(SP), R11
        CMP.W   #64, R11
        JHS     sh64_zero
lsr64_words:
        CMP.W   #16, R11
        JLO     lsr64_bits
        MOV.W   R13, R12
        MOV.W   R14, R13
        MOV.W   R15, R14
        CLR.W   R15
        SUB.W   #16, R11
        JMP     lsr64_words
lsr64_bits:
        TST.W   R11
        JZ      sh64_done
lsr64_loop:
        CLRC
        RRC.W   R15
        RRC.W   R14
        RRC.W   R13
        RRC.W   R12
        DEC.W   R11
        JNZ     lsr64_loop
        JMP     sh64_done

___int64_asr:
        RTPUSH  R11
        MOV.W   SH64_COUNT(SP), R11
        CMP.W   #64, R11
        JLO     asr64_words
        MOV.W   #63, R11                ; as far as the sign reaches
asr64_words:
        CMP.W   #16, R11
        JLO     asr64_bits
        MOV.W   R13, R12
        MOV.W   R14, R13
        MOV.W   R15, R14
        INV.W   R15                     ; R15 becomes 0 or -1 by its sign
        RLA.W   R15
        SUBC.W  R15, R15
        SUB.W   #16, R11
        JMP     asr64_words
asr64_bits:
        TST.W   R11
        JZ      sh64_done
asr64_loop:
        RRA.W   R15
        RRC.W   R14
        RRC.W   R13
        RRC.W   R12
        DEC.W   R11
        JNZ     asr64_loop
        JMP     sh64_done

sh64_zero:
        CLR.W   R12
        CLR.W   R13
        CLR.W   R14
        CLR.W   R15
sh64_done:
        RTPOP   R11
        RTRET

; 16-bit value R15 shifted by R14 (changes R14); the 8 and 16-bit assignments share them.
lsl16:
        CMP.W   #16, R14
        JHS     lsl16_zero
        TST.W   R14
        JZ      lsl16_done
lsl16_loop:
        RLA.W   R15
        DEC.W   R14
        JNZ     lsl16_loop
lsl16_done:
        RTRET
lsl16_zero:
        CLR.W   R15
        RTRET

lsr16:
        CMP.W   #16, R14
        JHS     lsl16_zero
        TST.W   R14
        JZ      lsl16_done
lsr16_loop:
        CLRC
        RRC.W   R15
        DEC.W   R14
        JNZ     lsr16_loop
        RTRET

asr16:
        CMP.W   #16, R14
        JLO     asr16_count
        MOV.W   #15, R14
asr16_count:
        TST.W   R14
        JZ      lsl16_done
asr16_loop:
        RRA.W   R15
        DEC.W   R14
        JNZ     asr16_loop
        RTRET

; R15 = address of x, R14 = count -> R15 = the new x.
___int16_lsl_asgn:
        RTASGN16 lsl16
___int16_lsr_asgn:
        RTASGN16 lsr16
___int16_asr_asgn:
        RTASGN16 asr16

; Bytes widen first (zero for the logical shifts, the sign for the arithmetic one), so that
; counts of 8 to 15 shift every bit out as they should.
___int8_lsl_asgn:
        RTASGN8 lsl16
___int8_lsr_asgn:
        RTASGN8 lsr16
___int8_asr_asgn:
        RTASGN8 asr8
asr8:
        SXT     R15
        RTCALL  #asr16
        RTRET

; R15 = address of x, R14 = count -> R14 (low) and R15 = the new x.
___int32_lsl_asgn:
        MOV.W   R15, R13
        MOV.W   R14, R12
        MOV.W   0(R13), R14
        MOV.W   2(R13), R15
        CMP.W   #32, R12
        JHS     sh32_zero
        TST.W   R12
        JZ      sh32_store
lsl32_loop:
        RLA.W   R14
        RLC.W   R15
        DEC.W   R12
        JNZ     lsl32_loop
        JMP     sh32_store

___int32_lsr_asgn:
        MOV.W   R15, R13
        MOV.W   R14, R12
        MOV.W   0(R13), R14
        MOV.W   2(R13), R15
        CMP.W   #32, R12
        JHS     sh32_zero
        TST.W   R12
        JZ      sh32_store
lsr32_loop:
        CLRC
        RRC.W   R15
        RRC.W   R14
        DEC.W   R12
        JNZ     lsr32_loop
        JMP     sh32_store

___int32_asr_asgn:
        MOV.W   R15, R13
        MOV.W   R14, R12
        MOV.W   0(R13), R14
        MOV.W   2(R13), R15
        CMP.W   #32, R12
        JLO     asr32_count
        MOV.W   #31, R12
asr32_count:
        TST.W   R12
        JZ      sh32_store
asr32_loop:
        RRA.W   R15
        RRC.W   R14
        DEC.W   R12
        JNZ     asr32_loop
        JMP     sh32_store

sh32_zero:
        CLR.W   R14
        CLR.W   R15
sh32_store:
        MOV.W   R14, 0(R13)
        MOV.W   R15, 2(R13)
        RTRET

; R15 = address of x, R14 = count -> R12 to R15 = the new x.
SH64ASGN .MACRO routine
        RTPUSH  R11
        MOV.W   R15, R11
        PUSH.W  R14
        MOV.W   0(R11), R12
        MOV.W   2(R11), R13
        MOV.W   4(R11), R14
        MOV.W   6(R11), R15
        RTCALL  #routine
        ADD.W   #2, SP
        MOV.W   R12, 0(R11)
        MOV.W   R13, 2(R11)
        MOV.W   R14, 4(R11)
        MOV.W   R15, 6(R11)
        RTPOP   R11
        RTRET
        .ENDM
___int64_lsl_asgn:
        SH64ASGN ___int64_lsl
___int64_lsr_asgn:
        SH64ASGN ___int64_lsr
___int64_asr_asgn:
        SH64ASGN ___int64_asr
