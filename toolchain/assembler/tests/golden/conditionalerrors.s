; Conditional assembly that fails, and the checks that hold when skipping
	.DATA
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
