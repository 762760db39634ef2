; The target end of the debug I/O channel: a request is posted in two words and the program
; stops on a breakpoint word until the debugger has served it and cleared the control word.
#include "runtime.inc"
        .PUBLIC _dbgCntrlWord, _dbgCommWord, ___dbgEnabled, ___dbgio_request
; Initialised data, not zeroed data: the download writes these words and the start-up code
; leaves them alone, so a debugger can open the channel before the program starts and the
; start-up code itself can ask for the program's arguments.
        .DATA
; The request code; the debugger writes 0 when the request is complete.
_dbgCntrlWord:  .DW     0
; On entry the single argument or the address of the argument block, afterwards the result.
_dbgCommWord:   .DW     0
; Set to 1 by a debugger that serves the channel; without one no request is ever posted, so a
; program that runs on its own never waits for an answer that cannot come.
___dbgEnabled:  .DW     0

        .CODE
; ___dbgio_request: R15 = request code, R14 = comm word value; answers the result in R15, or
; -1 when no debugger serves the channel. Changes R15 only.
___dbgio_request:
        TST.W   &___dbgEnabled
        JZ      no_channel
        MOV.W   R14, &_dbgCommWord
        MOV.W   R15, &_dbgCntrlWord
        ; The software breakpoint word: every target stops before it, and execution resumes
        ; after it once the request has been served.
        .DW     0x4343
wait:   TST.W   &_dbgCntrlWord          ; a host that serves without stopping the target
        JNZ     wait
        MOV.W   &_dbgCommWord, R15
        RTRET
no_channel:
        MOV.W   #-1, R15
        RTRET
