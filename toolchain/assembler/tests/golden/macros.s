; Macro calls: argument splitting, excess text, counters, joins and symbol values
	.CODE
	.KEEP
TWO	.MACRO	a, b
	mov	#a, r##b
	.ENDM
	TWO	1,12 ; note after the call
	TWO	2 13
	TWO	4,,14
	TWO	8, 15, nop
* A label in the first column gives each expansion a label of its own.
SPIN	.MACRO	reg
spin?:	dec	reg
	jnz	spin?
	ENDM
	SPIN	r5
	SPIN	r6
* A body line holding the letters ENDM in an operand is not the end of the body.
CALLS	.MACRO
	call	#SENDM
	endm
SENDM:	CALLS
size	.EQU	0x1234
VALUE	.MACRO	reg
	mov	#$$size, reg
	.ENDM
	VALUE	r7
* A quoted argument keeps its comma and its quotes.
STR	.MACRO	s
	.DATA
	.KEEP
	.DB	s
	.CODE
	.ENDM
	STR	"a,b"
* A call in the first column, and a label before a call.
NOTHING	.MACRO
	nop
	.endmacro
NOTHING
here	NOTHING
	jmp	here
