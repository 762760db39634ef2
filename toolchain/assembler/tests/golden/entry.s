; The entry every byte case links with: the cases keep their sections and have no entry point
; of their own.
	.PUBLIC	start
start	.EQU	0
