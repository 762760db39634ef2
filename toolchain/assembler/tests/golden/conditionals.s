; Conditional assembly: branches, nesting, symbols, and the checks that hold when skipping
	.DATA
	.KEEP
	.IF	1
	.DB	1
	.ELIF	1
	.DB	2
	.ELSE
	.DB	3
	.ENDIF
	.IF	0
	.DB	4
	.ELIF	0
	.DB	5
	.ELSE
	.DB	6
	.ENDIF
	.if	0
	.DB	7
	.elseif	2
	.DB	8
	.endif
K	.EQU	3
	.IFDEF	K
	.DB	9
	.ENDIF
	.IFNDEF	K
	.DB	10
	.ELSE
	.IF	K == 3
	.DB	11
	.ENDIF
	.ENDIF
