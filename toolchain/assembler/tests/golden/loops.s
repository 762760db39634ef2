; Loops and repeats: counted, conditional, over arguments and characters, nested
	.DATA
	.KEEP
	.REPT	3
	.DB	1
	.ENDR
	.REPT	0
	.DB	2
	.ENDR
N = 0
	.LOOP	N < 5
	.DB	N
N = N+1
	.ENDLOOP
* Nesting, with and without the dots, and a label named like a keyword inside a body.
	.LOOP	N < 7
	REPT	2
	.DB	0x10 + N
	ENDR
LOOP = N
	.DB	0x20
N = N+1
	ENDLOOP
	.REPTI	v, 0x31, 0x32 ,0x33
	.DB	v
	.ENDR
	.REPTC	ch, "AB",0x43
	.DB	ch
	.ENDR
	.REPTC	ch, " ;,"
	.DB	ch
	.ENDR
* A repeat over arguments inside a counted one, and a tab after the closing word.
	.REPT	2
	.REPTI	x, 0x40, 0x41
	.DB	x
	.ENDR	; inner
	.ENDR	; outer
* A macro with a repeat in its body.
TABLE	.MACRO	count, value
	.REPT	count
	.DB	value
	.ENDR
	.ENDM
	TABLE	2, 0x55
