; Formatted output into memory: sprintf, snprintf, vsprintf and vsnprintf, which the debug I/O
; host cannot serve. Integer, character, string and pointer conversions with the flags - 0 + space
; and #, widths, precisions (* included) and the h, l and ll sizes; the floating conversions
; %f %F %e %E %g %G go to ___format_float (fpformat.c); %a and %A take their argument and print "?".
#include "runtime.inc"
        .PUBLIC _sprintf, _snprintf, _vsprintf, _vsnprintf
        .CODE

; int sprintf(char *buffer, const char *format, ...)
_sprintf:
        MOV.W   R14, R13
        MOV.W   SP, R12
        ADD.W   #RTARG, R12
        MOV.W   #0xFFFF, R14
        JMP     _vsnprintf

; int vsprintf(char *buffer, const char *format, va_list arguments)
_vsprintf:
        MOV.W   R13, R12
        MOV.W   R14, R13
        MOV.W   #0xFFFF, R14
        JMP     _vsnprintf

; int snprintf(char *buffer, size_t size, const char *format, ...)
_snprintf:
        MOV.W   SP, R12
        ADD.W   #RTARG, R12

; int vsnprintf(char *buffer, size_t size, const char *format, va_list arguments): at most
; size - 1 characters and a NUL are stored; the answer is the length of the whole text.
; Registers while formatting: R4 output, R5 room left, R6 count, R7 format, R8 arguments,
; R9 flags, R10 width, R11 precision (-1 when none).
#define F_LEFT    1
#define F_ZERO    2
#define F_PLUS    4
#define F_SPACE   8
#define F_ALT     16
#define F_LONG    0x100
#define F_LLONG   0x200
#define F_UPPER   0x1000
#define F_SIGNED  0x2000
; The frame: 24 bytes of digits (filled from the end), then the value (4 words).
#define DIGITS    0
#define VALUE     24
#define FRAME     32
_vsnprintf:
        RTPUSH  R4
        RTPUSH  R5
        RTPUSH  R6
        RTPUSH  R7
        RTPUSH  R8
        RTPUSH  R9
        RTPUSH  R10
        RTPUSH  R11
        SUB.W   #FRAME, SP
        MOV.W   R15, R4
        MOV.W   R14, R5
        CLR.W   R6
        MOV.W   R13, R7
        MOV.W   R12, R8
next:   MOV.B   @R7+, R12
        TST.B   R12
        JZ      finish
        CMP.B   #'%', R12
        JEQ     conversion
        RTCALL  #put
        JMP     next

finish: TST.W   R5
        JZ      finished
        MOV.B   #0, 0(R4)
finished:
        MOV.W   R6, R15
        ADD.W   #FRAME, SP
        RTPOP   R11
        RTPOP   R10
        RTPOP   R9
        RTPOP   R8
        RTPOP   R7
        RTPOP   R6
        RTPOP   R5
        RTPOP   R4
        RTRET

; Stores the character in R12 while room is left for it and the NUL; counts it in any case.
put:    INC.W   R6
        CMP.W   #2, R5
        JLO     put_done
        MOV.B   R12, 0(R4)
        INC.W   R4
        DEC.W   R5
put_done:
        RTRET

; Puts the character in R12 R13 times (R13 may be 0 or negative).
repeat: TST.W   R13
        JL      put_done
        JZ      put_done
        RTCALL  #put
        DEC.W   R13
        JMP     repeat

conversion:
        CLR.W   R9
        CLR.W   R10
        MOV.W   #-1, R11
flags:  MOV.B   @R7+, R12
        MOV.W   #F_LEFT, R13
        CMP.B   #'-', R12
        JEQ     flag
        MOV.W   #F_ZERO, R13
        CMP.B   #'0', R12
        JEQ     flag
        MOV.W   #F_PLUS, R13
        CMP.B   #'+', R12
        JEQ     flag
        MOV.W   #F_SPACE, R13
        CMP.B   #' ', R12
        JEQ     flag
        MOV.W   #F_ALT, R13
        CMP.B   #'#', R12
        JNE     width
flag:   BIS.W   R13, R9
        JMP     flags

width:  CMP.B   #'*', R12
        JNE     width_digits
        MOV.W   @R8+, R10
        MOV.B   @R7+, R12
        TST.W   R10
        JGE     precision
        BIS.W   #F_LEFT, R9             ; a negative width is the - flag
        INV.W   R10
        INC.W   R10
        JMP     precision
width_digits:
        RTCALL  #number
        MOV.W   R13, R10

precision:
        CMP.B   #'.', R12
        JNE     size
        MOV.B   @R7+, R12
        CMP.B   #'*', R12
        JNE     precision_digits
        MOV.W   @R8+, R11
        MOV.B   @R7+, R12
        TST.W   R11
        JGE     size
        MOV.W   #-1, R11                ; a negative precision is none
        JMP     size
precision_digits:
        RTCALL  #number
        MOV.W   R13, R11

size:   CMP.B   #'h', R12
        JEQ     size_next
        CMP.B   #'L', R12               ; long double is double here; %Ld reads a long
        JEQ     size_long
        CMP.B   #'l', R12
        JNE     kind
        BIT.W   #F_LONG, R9
        JZ      size_long
        BIS.W   #F_LLONG, R9
size_long:
        BIS.W   #F_LONG, R9
size_next:
        MOV.B   @R7+, R12
        JMP     size

; Reads decimal digits starting with the one in R12 into R13; R12 is left on the first
; character after them.
number: CLR.W   R13
number_digit:
        CMP.B   #'0', R12
        JLO     number_done
        CMP.B   #'9'+1, R12
        JHS     number_done
        RLA.W   R13                     ; R13 * 10 = R13 * 2 + R13 * 8
        PUSH.W  R13
        RLA.W   R13
        RLA.W   R13
        ADD.W   @SP+, R13
        SUB.B   #'0', R12
        ADD.W   R12, R13
        MOV.B   @R7+, R12
        JMP     number_digit
number_done:
        RTRET

kind:   CMP.B   #'d', R12
        JEQ     signed_decimal
        CMP.B   #'i', R12
        JEQ     signed_decimal
        MOV.W   #10, R14
        CMP.B   #'u', R12
        JEQ     unsigned_number
        MOV.W   #16, R14
        CMP.B   #'x', R12
        JEQ     unsigned_number
        CMP.B   #'p', R12
        JEQ     pointer
        BIS.W   #F_UPPER, R9
        CMP.B   #'X', R12
        JEQ     unsigned_number
        MOV.W   #8, R14
        CMP.B   #'o', R12
        JEQ     unsigned_number
        CMP.B   #'c', R12
        JEQ     character
        CMP.B   #'s', R12
        JEQ     string
        CMP.B   #'n', R12
        JEQ     count
        TST.B   R12
        JZ      finish                  ; a format that ends inside a conversion
        ; %a and %A take their argument and print "?"; anything else is printed as it is.
        CMP.B   #'a', R12
        JEQ     hex_float
        CMP.B   #'A', R12
        JEQ     hex_float
        MOV.W   #floating, R13
float_kind:
        CMP.B   @R13+, R12
        JEQ     float_argument
        TST.B   0(R13)
        JNZ     float_kind
        RTCALL  #put
        JMP     next
hex_float:
#if defined(__RT_DOUBLE_BITS) && __RT_DOUBLE_BITS == 32
        ADD.W   #4, R8
#else
        ADD.W   #8, R8
#endif
        MOV.B   #'?', R12
        RTCALL  #put
        JMP     next

; The C routine formats the floating value from the request below and hands back the output
; state; it keeps R4 to R11 as every C function does.
float_argument:
        SUB.W   #16, SP
        MOV.W   R4, 0(SP)               ; output, room and count
        MOV.W   R5, 2(SP)
        MOV.W   R6, 4(SP)
        MOV.W   R8, 6(SP)               ; the value's words
        MOV.W   R9, 8(SP)               ; flags, width, precision, conversion
        MOV.W   R10, 10(SP)
        MOV.W   R11, 12(SP)
        MOV.W   R12, 14(SP)
        MOV.W   SP, R15
        RTCALL  #___format_float
        MOV.W   0(SP), R4
        MOV.W   2(SP), R5
        MOV.W   4(SP), R6
        ADD.W   #16, SP
#if defined(__RT_DOUBLE_BITS) && __RT_DOUBLE_BITS == 32
        ADD.W   #4, R8
#else
        ADD.W   #8, R8
#endif
        JMP     next

count:  MOV.W   @R8+, R13
        MOV.W   R6, 0(R13)
        JMP     next

character:
        MOV.W   @R8+, R12
        MOV.B   R12, DIGITS+23(SP)
        MOV.W   SP, R14
        ADD.W   #DIGITS+23, R14
        MOV.W   #1, R15
        JMP     field

string: MOV.W   @R8+, R14
        TST.W   R14
        JNZ     string_length
        MOV.W   #null_text, R14
string_length:
        CLR.W   R15
string_count:
        CMP.W   R11, R15                ; no further than the precision
        JEQ     field
        MOV.W   R14, R13
        ADD.W   R15, R13
        TST.B   0(R13)
        JZ      field
        INC.W   R15
        JMP     string_count

; A text of R15 characters at R14, padded with spaces to the width.
field:  MOV.W   R10, R13
        SUB.W   R15, R13
        BIT.W   #F_LEFT, R9
        JNZ     field_text
        PUSH.W  R14
        MOV.B   #' ', R12
        RTCALL  #repeat
        POP.W   R14
        CLR.W   R13
field_text:
        PUSH.W  R13
field_character:
        TST.W   R15
        JZ      field_right
        MOV.B   @R14+, R12
        RTCALL  #put
        DEC.W   R15
        JMP     field_character
field_right:
        POP.W   R13
        MOV.B   #' ', R12
        RTCALL  #repeat
        JMP     next

pointer:
        BIS.W   #F_ALT, R9
        BIC.W   #F_LONG+F_LLONG, R9
        JMP     unsigned_number

signed_decimal:
        BIS.W   #F_SIGNED, R9
        MOV.W   #10, R14

; The value, widened to 64 bits by its size and signedness, goes into the frame.
unsigned_number:
        MOV.W   @R8+, VALUE(SP)
        CLR.W   VALUE+2(SP)
        CLR.W   VALUE+4(SP)
        CLR.W   VALUE+6(SP)
        BIT.W   #F_LONG, R9
        JZ      widen
        MOV.W   @R8+, VALUE+2(SP)
        BIT.W   #F_LLONG, R9
        JZ      widen
        MOV.W   @R8+, VALUE+4(SP)
        MOV.W   @R8+, VALUE+6(SP)
        JMP     sign
widen:  BIT.W   #F_SIGNED, R9
        JZ      sign
        ; Sign extension of the highest word read into the words above it.
        MOV.W   #VALUE, R13
        BIT.W   #F_LONG, R9
        JZ      widen_from
        ADD.W   #2, R13
widen_from:
        ADD.W   SP, R13
        TST.W   0(R13)
        JGE     sign
widen_fill:
        ADD.W   #2, R13
        MOV.W   SP, R12
        ADD.W   #VALUE+8, R12
        CMP.W   R12, R13
        JHS     sign
        MOV.W   #-1, 0(R13)
        JMP     widen_fill

; The sign (or its place) in R15: 0 for none.
sign:   CLR.W   R15
        BIT.W   #F_SIGNED, R9
        JZ      digits
        TST.W   VALUE+6(SP)
        JGE     sign_positive
        INV.W   VALUE(SP)
        INV.W   VALUE+2(SP)
        INV.W   VALUE+4(SP)
        INV.W   VALUE+6(SP)
        ADD.W   #1, VALUE(SP)
        ADDC.W  #0, VALUE+2(SP)
        ADDC.W  #0, VALUE+4(SP)
        ADDC.W  #0, VALUE+6(SP)
        MOV.W   #'-', R15
        JMP     digits
sign_positive:
        MOV.W   #'+', R15
        BIT.W   #F_PLUS, R9
        JNZ     digits
        MOV.W   #' ', R15
        BIT.W   #F_SPACE, R9
        JNZ     digits
        CLR.W   R15

; Digits from the lowest, into the frame's digit buffer from its end; R13 counts them.
digits: PUSH.W  R15                     ; the sign, for later
        PUSH.W  R14                     ; the base
        MOV.W   SP, R12
        MOV.W   VALUE+4+6(R12), R13
        BIS.W   VALUE+4+4(R12), R13
        BIS.W   VALUE+4+2(R12), R13
        BIS.W   VALUE+4(R12), R13
        PUSH.W  R13                     ; non-zero when the value is
        CLR.W   R13
digit:  MOV.W   SP, R12
        TST.W   VALUE+6+6(R12)
        JNZ     digit_divide
        TST.W   VALUE+6+4(R12)
        JNZ     digit_divide
        TST.W   VALUE+6+2(R12)
        JNZ     digit_divide
        TST.W   VALUE+6(R12)
        JNZ     digit_divide
        TST.W   R13                     ; a zero value has the digit 0, unless the
        JNZ     digits_done             ; precision is 0
        TST.W   R11
        JZ      digits_done
digit_divide:
        PUSH.W  R13
        MOV.W   4(SP), R14              ; the base
        MOV.W   SP, R12
        ADD.W   #VALUE+8+6, R12         ; the highest word
        RTCALL  #divide_small
        POP.W   R13
        ADD.B   #'0', R15
        CMP.B   #'9'+1, R15
        JLO     digit_store
        ADD.B   #'a'-'0'-10, R15
        BIT.W   #F_UPPER, R9
        JZ      digit_store
        SUB.B   #'a'-'A', R15
digit_store:
        INC.W   R13
        MOV.W   SP, R12
        ADD.W   #DIGITS+6+24, R12
        SUB.W   R13, R12
        MOV.B   R15, 0(R12)
        JMP     digit
digits_done:
        ; Leading zeros: those the precision asks for; the # flag of octal wants one.
        MOV.W   R11, R14
        SUB.W   R13, R14
        JGE     zeros_counted
        CLR.W   R14
zeros_counted:
        CMP.W   #8, 2(SP)
        JNE     prefix
        BIT.W   #F_ALT, R9
        JZ      prefix
        TST.W   R14
        JNZ     prefix
        MOV.W   #1, R14
        TST.W   R13
        JZ      prefix
        MOV.W   SP, R12                 ; unless the first digit is a 0 already
        ADD.W   #DIGITS+6+24, R12
        SUB.W   R13, R12
        CMP.B   #'0', 0(R12)
        JNE     prefix
        CLR.W   R14
; Prefix length in R15: the sign, and 0x for hexadecimal with the # flag and a non-zero value.
prefix: CLR.W   R15
        TST.W   4(SP)
        JZ      prefix_hex
        INC.W   R15
prefix_hex:
        CMP.W   #16, 2(SP)
        JNE     padding
        BIT.W   #F_ALT, R9
        JZ      padding
        TST.W   0(SP)
        JZ      padding
        ADD.W   #2, R15
; Padding: the width less prefix, zeros and digits; zeros when the 0 flag asks and no
; precision was given, spaces otherwise (after the text with the - flag).
padding:
        MOV.W   R10, R12
        SUB.W   R15, R12
        SUB.W   R14, R12
        SUB.W   R13, R12
        JGE     padding_counted
        CLR.W   R12
padding_counted:
        BIT.W   #F_LEFT, R9
        JNZ     emit
        BIT.W   #F_ZERO, R9
        JZ      emit_spaces
        CMP.W   #-1, R11
        JNE     emit_spaces
        ADD.W   R12, R14
        CLR.W   R12
        JMP     emit
emit_spaces:
        PUSH.W  R13
        MOV.W   R12, R13
        MOV.B   #' ', R12
        RTCALL  #repeat
        POP.W   R13
        CLR.W   R12
; Stack: the non-zero flag, the base, the sign; R12 = spaces after, R13 = digits, R14 = zeros.
emit:   PUSH.W  R12
        PUSH.W  R13
        MOV.W   8(SP), R12              ; the sign
        TST.W   R12
        JZ      emit_hex
        RTCALL  #put
emit_hex:
        CMP.W   #16, 6(SP)
        JNE     emit_zeros
        BIT.W   #F_ALT, R9
        JZ      emit_zeros
        TST.W   4(SP)
        JZ      emit_zeros
        MOV.B   #'0', R12
        RTCALL  #put
        MOV.B   #'x', R12
        BIT.W   #F_UPPER, R9
        JZ      emit_x
        MOV.B   #'X', R12
emit_x: RTCALL  #put
emit_zeros:
        MOV.W   R14, R13
        MOV.B   #'0', R12
        RTCALL  #repeat
        MOV.W   @SP, R15                ; the digits
        MOV.W   SP, R14
        ADD.W   #DIGITS+10+24, R14
        SUB.W   R15, R14
emit_digit:
        TST.W   R15
        JZ      emit_done
        MOV.B   @R14+, R12
        RTCALL  #put
        DEC.W   R15
        JMP     emit_digit
emit_done:
        POP.W   R13
        POP.W   R13                     ; the spaces after
        ADD.W   #6, SP
        MOV.B   #' ', R12
        RTCALL  #repeat
        JMP     next

; Divides the 64-bit value whose highest word is at R12 (words downwards) by R14 (2 to 16),
; in place; the remainder in R15. Changes R12 and R13.
divide_small:
        CLR.W   R15
        MOV.W   #4, R13
divide_word:
        PUSH.W  R13
        MOV.W   #16, R13
divide_bit:
        RLA.W   0(R12)
        RLC.W   R15
        CMP.W   R14, R15
        JLO     divide_next
        SUB.W   R14, R15
        BIS.W   #1, 0(R12)
divide_next:
        DEC.W   R13
        JNZ     divide_bit
        POP.W   R13
        SUB.W   #2, R12
        DEC.W   R13
        JNZ     divide_word
        RTRET

        .CONST
null_text:
        .DB     "(null)", 0
floating:
        .DB     "fFeEgG", 0
