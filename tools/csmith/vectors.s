; The reset vector of the random programs: the processor starts in the run-time's start-up code.
        .EXTERN start
        .SECT   "RESET"
        .KEEP
        .WORD   start
