; The file entry points of the C library over the debug I/O channel. A FILE pointer is the
; host's handle plus one, so that a failed open (handle -1) is the null pointer: stdin,
; stdout and stderr are (FILE *) 1, 2 and 3. Argument blocks are built on the stack.
#include "runtime.inc"
        .PUBLIC _stdin, _stdout, _stderr
        .PUBLIC _fopen, _fclose, _fflush, _fgetc, _getc, _fputc, _putc, _fputs, _fgets
        .PUBLIC _fread, _fwrite, _fprintf, _vfprintf, _fscanf, _vfscanf, _fseek, _ftell
        .PUBLIC _rewind, _feof, _ferror, _clearerr, _remove, _rename, _ungetc, _perror

#if defined(__RT_DOUBLE_BITS) && __RT_DOUBLE_BITS == 32
#define RQ_VFPRINTF 59
#define RQ_VFSCANF 67
#else
#define RQ_VFPRINTF 57
#define RQ_VFSCANF 65
#endif

        .CONST
_stdin:  .DW    1
_stdout: .DW    2
_stderr: .DW    3

        .CODE
; FILE *fopen(const char *path, const char *mode)
_fopen:
        PUSH.W  R14
        PUSH.W  R15
        MOV.W   SP, R14
        MOV.W   #6, R15
        RTCALL  #___dbgio_request
        ADD.W   #4, SP
        INC.W   R15                     ; -1 (failure) becomes the null pointer
        RTRET

; The requests whose only argument is the handle: R15 = FILE pointer, R14 = request.
handle_request:
        MOV.W   R15, R13
        DEC.W   R13
        MOV.W   R14, R15
        MOV.W   R13, R14
        RTBR    #___dbgio_request

; int fclose(FILE *f), fflush, feof, ferror; void rewind, clearerr
_fclose:
        MOV.W   #8, R14
        JMP     handle_request
_fflush:
        MOV.W   #7, R14
        JMP     handle_request
_rewind:
        MOV.W   #37, R14
        JMP     handle_request
_clearerr:
        MOV.W   #39, R14
        JMP     handle_request
_feof:
        MOV.W   #40, R14
        JMP     handle_request
_ferror:
        MOV.W   #41, R14
        JMP     handle_request

; int fgetc(FILE *f): asks again while the terminal has no completed line.
_getc:
_fgetc:
        MOV.W   R15, R14
        DEC.W   R14
fgetc_again:
        MOV.W   #17, R15
        RTCALL  #___dbgio_request
        CMP.W   #-2, R15
        JEQ     fgetc_again
        RTRET

; Requests with a block of two words: R15, R14 = the two words, R13 = request.
pair_request:
        PUSH.W  R14
        PUSH.W  R15
        MOV.W   SP, R14
        MOV.W   R13, R15
        RTCALL  #___dbgio_request
        ADD.W   #4, SP
        RTRET

; int fputc(int c, FILE *f), int ungetc(int c, FILE *f), int fputs(const char *s, FILE *f)
_putc:
_fputc:
        DEC.W   R14
        MOV.W   #19, R13
        JMP     pair_request
_ungetc:
        DEC.W   R14
        MOV.W   #73, R13
        JMP     pair_request
_fputs:
        DEC.W   R14
        MOV.W   #20, R13
        JMP     pair_request

; int rename(const char *old, const char *new)
_rename:
        MOV.W   #79, R13
        JMP     pair_request

; int remove(const char *path), void perror(const char *text): a block of one word.
_remove:
        MOV.W   #78, R13
        JMP     pair_request
_perror:
        MOV.W   #77, R13
        JMP     pair_request

; char *fgets(char *buffer, int size, FILE *f): block [buffer, size, handle].
_fgets:
        DEC.W   R13
        PUSH.W  R13
        PUSH.W  R14
        PUSH.W  R15
        MOV.W   R15, R13
fgets_again:
        MOV.W   SP, R14
        MOV.W   #18, R15
        RTCALL  #___dbgio_request
        CMP.W   #-2, R15
        JEQ     fgets_again
        ADD.W   #6, SP
        TST.W   R15
        MOV.W   R13, R15
        JZ      fgets_done
        CLR.W   R15
fgets_done:
        RTRET

; size_t fread(void *buffer, size_t size, size_t count, FILE *f), and fwrite:
; block [buffer, size, count, handle].
_fread:
        PUSH.W  #33
        JMP     block_of_four
_fwrite:
        PUSH.W  #34
block_of_four:
        DEC.W   R12
        PUSH.W  R12
        PUSH.W  R13
        PUSH.W  R14
        PUSH.W  R15
block_of_four_again:
        MOV.W   SP, R14
        MOV.W   8(SP), R15
        RTCALL  #___dbgio_request
        CMP.W   #-2, R15
        JEQ     block_of_four_again
        ADD.W   #10, SP
        RTRET

; int fprintf(FILE *f, const char *format, ...): block [handle, format, va_list].
_fprintf:
        MOV.W   SP, R13
        ADD.W   #RTARG, R13
; int vfprintf(FILE *f, const char *format, va_list arguments)
_vfprintf:
        MOV.W   #RQ_VFPRINTF, R12
        JMP     formatted_request
; int fscanf(FILE *f, const char *format, ...), vfscanf
_fscanf:
        MOV.W   SP, R13
        ADD.W   #RTARG, R13
_vfscanf:
        MOV.W   #RQ_VFSCANF, R12
formatted_request:
        DEC.W   R15
        PUSH.W  R13
        PUSH.W  R14
        PUSH.W  R15
        MOV.W   R12, R13
formatted_again:
        MOV.W   SP, R14
        MOV.W   R13, R15
        RTCALL  #___dbgio_request
        CMP.W   #-2, R15
        JEQ     formatted_again
        ADD.W   #6, SP
        RTRET

; int fseek(FILE *f, long offset, int whence): offset in R13 (low) and R14, whence in R12;
; block [handle, offset (4 bytes), whence].
_fseek:
        DEC.W   R15
        PUSH.W  R12
        PUSH.W  R14
        PUSH.W  R13
        PUSH.W  R15
        MOV.W   SP, R14
        MOV.W   #35, R15
        RTCALL  #___dbgio_request
        ADD.W   #8, SP
        RTRET

; long ftell(FILE *f): block [handle, address of 4 bytes]; -1 on failure.
_ftell:
        DEC.W   R15
        SUB.W   #4, SP                  ; the position
        MOV.W   SP, R14
        PUSH.W  R14
        PUSH.W  R15
        MOV.W   SP, R14
        MOV.W   #36, R15
        RTCALL  #___dbgio_request
        ADD.W   #4, SP
        TST.W   R15
        JNZ     ftell_failed
        MOV.W   0(SP), R14
        MOV.W   2(SP), R15
        ADD.W   #4, SP
        RTRET
ftell_failed:
        MOV.W   #-1, R14
        MOV.W   #-1, R15
        ADD.W   #4, SP
        RTRET
