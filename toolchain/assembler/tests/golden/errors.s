; Diagnostics of the statement loop, sections, data and symbols
	nop
	.CODE
	.Code
	foo	r5
	nop	r5
X	.EQU	1
X	.EQU	2
dup:	nop
dup:	nop
v:	.DV	WORD
	.DV	WORD
	mov	r6, @r5+
	mov	r5 r6
	.CSECT	"IDATA0"
	.DATA
	.RSEG	FOO:TEXT
	.EXPORT	nowhere
	.EXTERN	a::WORD,
	.FILL	ext
L:	.SFRW	Y = 2
	.DB	q.r
	.DW	"abc
	.DB	19Q, 'x
	.ALIGN	word
	mova	@r4, &0x200
