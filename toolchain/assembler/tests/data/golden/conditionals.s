; Conditional assembly: branches, nesting, symbols, and the checks that hold when skipping
	.DATA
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
* Skipped lines are not assembled, but conditions in them are still evaluated.
	.IF	0
	bogus	line
	.IF	missing+1
	.ENDIF
ENDIF
	.DB	12
* In an active branch the same word in the first column is a label.
	.IF	1
ENDIF
	.ENDIF
	.IF	0
	.ELSE
	.ELSE
	.DB	13
	.ENDIF
	.ELIF	1
	.ELSE
	.ENDIF
	.IF	1
	.ELSE
	.ELIF	1
	.ENDIF
	.IFDEF	7
	.ENDIF
L	.IF	1
	.ENDIF
	.IF	1
	.DB	14
