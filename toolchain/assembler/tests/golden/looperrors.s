; Loops that fail
	.DATA
	.LOOP	1
	.DB	1
	.ENDLOOP
	.REPT	-2
	.DB	2
	.ENDR
	.REPTI	x,
	.DB	x
	.ENDR
	.REPTI	5, 1
	.ENDR
	.REPTI	x 1
	.ENDR
	.REPT	later
	.ENDR
L	.REPT	1
	.DB	3
	.ENDR
	.ENDLOOP
	.REPTI
	.DB	5
	.REPT	2
	.DB	4
