; The reset vector: the processor starts in the run-time's start-up code, which calls main.
        .EXTERN start
        .SECT   "RESET"
        .KEEP
        .WORD   start
