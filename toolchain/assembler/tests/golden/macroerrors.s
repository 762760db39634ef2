; Macro calls and definitions that fail
	.CODE
TWO	.MACRO	a, b
	mov	a, b
	.ENDM
	TWO	r5
	TWO	"x;y", r6
	TWO	r5, r6, r7
VALUE	.MACRO
	mov	#$$nowhere + $$later, r5
	.ENDM
later:	VALUE
	.MACRO
lab:	.MACRO
	.ENDM
	.UNMACRO 5
	nop
* A macro removed by UNMACRO is no longer known.
NOTHING	.MACRO
	nop
	.ENDM
	UNMACRO	NOTHING
	NOTHING
OPEN	.MACRO
	nop
