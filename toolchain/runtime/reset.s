; The reset vector of a program linked for a device: the processor starts in the start-up
; code. The drivers link it beside crt0; a project names its own vector file instead.
        .EXTERN start
        .SECT   "RESET"
        .KEEP
        .WORD   start
