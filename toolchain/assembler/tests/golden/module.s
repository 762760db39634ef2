; Module attributes, bookkeeping items, user errors and included files
	.DATA
	.ATTR	"a", "1"
	.ATTR	"a" "1"
	.ATTR	a, "1"
	.ATTR	"a", 1
	.INCLUDELIB	lib
	.PRIORITY	undefined_here
L:	.FILE	"a.s"
	.FILE
	.INCLUDE	"include/part.inc"
	.DB	INCLUDED_VALUE
	.INCLUDE	<include/part.inc>
	.INCLUDEBIN	"include/four.bin"
	.INCLUDEBIN	"include/empty.bin"
	.INCLUDEBIN	"include/missing.bin"
	.INCLUDE	include/part.inc
	.INCLUDE	"include/missing.inc"
	.IF	0
	.ERROR	skipped
	.ENDIF
	.ERROR	unsupported device ; with its note
	.ERROR
	.LINE	100 "x.c"
	bogus
	.IF	0
#line 200 "y.c"
	.ENDIF
	bogus
