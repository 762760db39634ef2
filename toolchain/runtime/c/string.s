; The memory and string functions of the C library. Arguments in R15, R14, R13 in order, the
; answer in R15; only R12 to R15 change. Bytes compare as unsigned char, as C requires.
#include "runtime.inc"
        .PUBLIC _memcpy, _memset, _memmove, _memcmp, _memchr
        .PUBLIC _strlen, _strcmp, _strncmp, _strcpy, _strncpy, _strcat, _strchr, _strrchr
        .CODE

; void *memcpy(void *destination, const void *source, size_t n)
_memcpy:
        MOV.W   R15, R12
        TST.W   R13
        JZ      memcpy_done
memcpy_loop:
        MOV.B   @R14+, 0(R12)
        INC.W   R12
        DEC.W   R13
        JNZ     memcpy_loop
memcpy_done:
        RTRET

; void *memset(void *destination, int c, size_t n)
_memset:
        MOV.W   R15, R12
        TST.W   R13
        JZ      memset_done
memset_loop:
        MOV.B   R14, 0(R12)
        INC.W   R12
        DEC.W   R13
        JNZ     memset_loop
memset_done:
        RTRET

; void *memmove(void *destination, const void *source, size_t n): copies backwards when the
; destination lies above the source, so overlapping ranges come out right.
_memmove:
        CMP.W   R14, R15
        JLO     _memcpy
        JEQ     memmove_done
        TST.W   R13
        JZ      memmove_done
        MOV.W   R15, R12
        ADD.W   R13, R12
        ADD.W   R13, R14
memmove_loop:
        DEC.W   R12
        DEC.W   R14
        MOV.B   @R14, 0(R12)
        DEC.W   R13
        JNZ     memmove_loop
memmove_done:
        RTRET

; int memcmp(const void *a, const void *b, size_t n)
_memcmp:
        TST.W   R13
        JZ      equal
memcmp_loop:
        MOV.B   @R15+, R12
        CMP.B   @R14+, R12
        JNE     memcmp_differ
        DEC.W   R13
        JNZ     memcmp_loop
equal:  CLR.W   R15
        RTRET
memcmp_differ:
        DEC.W   R14
        MOV.B   @R14, R14
        SUB.W   R14, R12
        MOV.W   R12, R15
        RTRET

; void *memchr(const void *s, int c, size_t n)
_memchr:
        TST.W   R13
        JZ      not_found
memchr_loop:
        CMP.B   R14, 0(R15)
        JEQ     memchr_done
        INC.W   R15
        DEC.W   R13
        JNZ     memchr_loop
not_found:
        CLR.W   R15
memchr_done:
        RTRET

; size_t strlen(const char *s)
_strlen:
        MOV.W   R15, R14
strlen_loop:
        TST.B   0(R14)
        JZ      strlen_done
        INC.W   R14
        JMP     strlen_loop
strlen_done:
        SUB.W   R15, R14
        MOV.W   R14, R15
        RTRET

; int strcmp(const char *a, const char *b)
_strcmp:
        MOV.B   @R15+, R12
        MOV.B   @R14+, R13
        SUB.W   R13, R12
        JNZ     strcmp_differ
        TST.W   R13
        JNZ     _strcmp
strcmp_differ:
        MOV.W   R12, R15
        RTRET

; int strncmp(const char *a, const char *b, size_t n)
_strncmp:
        TST.W   R13
        JZ      equal
strncmp_loop:
        MOV.B   @R15+, R12
        CMP.B   @R14+, R12
        JNE     memcmp_differ
        TST.B   R12
        JZ      equal
        DEC.W   R13
        JNZ     strncmp_loop
        JMP     equal

; char *strcpy(char *destination, const char *source)
_strcpy:
        MOV.W   R15, R12
strcpy_loop:
        MOV.B   @R14+, R13
        MOV.B   R13, 0(R12)
        INC.W   R12
        TST.W   R13
        JNZ     strcpy_loop
        RTRET

; char *strncpy(char *destination, const char *source, size_t n): pads with NULs up to n.
_strncpy:
        MOV.W   R15, R12
        TST.W   R13
        JZ      strncpy_done
strncpy_copy:
        MOV.B   @R14, 0(R12)
        INC.W   R12
        TST.B   0(R14)
        JZ      strncpy_pad
        INC.W   R14
        DEC.W   R13
        JNZ     strncpy_copy
        RTRET
strncpy_pad:
        DEC.W   R13
        JZ      strncpy_done
        MOV.B   #0, 0(R12)
        INC.W   R12
        JMP     strncpy_pad
strncpy_done:
        RTRET

; char *strcat(char *destination, const char *source)
_strcat:
        MOV.W   R15, R12
strcat_end:
        TST.B   0(R12)
        JZ      strcpy_loop
        INC.W   R12
        JMP     strcat_end

; char *strchr(const char *s, int c): the terminator itself can be found.
_strchr:
        CMP.B   R14, 0(R15)
        JEQ     strchr_done
        TST.B   0(R15)
        JZ      not_found
        INC.W   R15
        JMP     _strchr
strchr_done:
        RTRET

; char *strrchr(const char *s, int c)
_strrchr:
        CLR.W   R12
strrchr_loop:
        CMP.B   R14, 0(R15)
        JNE     strrchr_next
        MOV.W   R15, R12
strrchr_next:
        TST.B   0(R15)
        JZ      strrchr_done
        INC.W   R15
        JMP     strrchr_loop
strrchr_done:
        MOV.W   R12, R15
        RTRET
