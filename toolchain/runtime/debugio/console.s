; The console entry points of the C library and the end of the program, each one debug I/O
; request: putchar, puts, getchar, gets, printf, vprintf, scanf, and __terminate, where exit
; (after the atexit functions) and abort end.
#include "runtime.inc"
        .PUBLIC _putchar, _puts, _getchar, _gets, ___terminate, _printf, _vprintf, _scanf, _vscanf
        .CODE

; The formatted requests come in pairs; the second of each reads 4-byte floating values,
; which is what a double is when the program was compiled with 4-byte doubles.
#if defined(__RT_DOUBLE_BITS) && __RT_DOUBLE_BITS == 32
#define RQ_VPRINTF 60
#define RQ_VSCANF 68
#else
#define RQ_VPRINTF 58
#define RQ_VSCANF 66
#endif

; int putchar(int c): the byte goes through the terminal's UTF-8 decoder.
_putchar:
        MOV.W   R15, R14
        MOV.W   #23, R15
        RTCALL  #___dbgio_request
        TST.W   R15
        JN      putchar_failed
        MOV.W   R14, R15
putchar_failed:
        RTRET

; int puts(const char *s): the text and a newline; 0, or -1 without a debugger.
_puts:
        MOV.W   R15, R14
        MOV.W   #24, R15
        RTCALL  #___dbgio_request
        RTRET

; int getchar(void): asks again while the terminal has no completed line (answer -2).
_getchar:
        MOV.W   #21, R15
        RTCALL  #___dbgio_request
        CMP.W   #-2, R15
        JEQ     _getchar
        RTRET

; char *gets(char *buffer): the whole line without its newline; null without a debugger.
_gets:
        MOV.W   R15, R14
gets_again:
        MOV.W   #22, R15
        RTCALL  #___dbgio_request
        CMP.W   #-2, R15
        JEQ     gets_again
        TST.W   R15
        JNZ     gets_failed
        MOV.W   R14, R15
        RTRET
gets_failed:
        CLR.W   R15
        RTRET

; void __terminate(int status): the debugger ends the session; on its own the program halts for
; good, asleep with interrupts disabled and the status in R15, where a loader reads it.
___terminate:
        MOV.W   R15, R14
        MOV.W   #46, R15
        RTCALL  #___dbgio_request
        MOV.W   R14, R15
        DINT
        NOP
halt:   BIS.W   #0x00F0, SR
        JMP     halt

; int printf(const char *format, ...): the arguments after the format are on the stack, so
; their address is the va_list of the vprintf request.
_printf:
        MOV.W   SP, R14
        ADD.W   #RTARG, R14
        ; fall into vprintf with R15 = format, R14 = va_list

; int vprintf(const char *format, va_list arguments): block [format, va_list].
_vprintf:
        PUSH.W  R14
        PUSH.W  R15
        MOV.W   SP, R14
        MOV.W   #RQ_VPRINTF, R15
        RTCALL  #___dbgio_request
        ADD.W   #4, SP
        RTRET

; int scanf(const char *format, ...): like printf, the stored-to addresses are on the stack.
_scanf:
        MOV.W   SP, R14
        ADD.W   #RTARG, R14

; int vscanf(const char *format, va_list arguments): asks again until a line is there.
_vscanf:
        PUSH.W  R14
        PUSH.W  R15
vscanf_again:
        MOV.W   SP, R14
        MOV.W   #RQ_VSCANF, R15
        RTCALL  #___dbgio_request
        CMP.W   #-2, R15
        JEQ     vscanf_again
        ADD.W   #4, SP
        RTRET
