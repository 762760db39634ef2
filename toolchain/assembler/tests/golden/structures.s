; Structures, unions, procedures and link-time conditional blocks
pt	.STRUC
x	.FIELD	WORD
y	.FIELD	WORD
	.ENDSTRUC
u	.UNION
b	.FIELD	BYTE
w	.FIELD	WORD
	.ENDUNION
mix	.STRUC
c	.FIELD	CHAR
w	.FIELD	WORD
v	.FIELD	pt
	.ENDSTRUC
	.DATA
	.KEEP
p	.DV	pt = 1, 2
m	.DV	mix
n	.DV	u
	.DB	SIZEOF p, SIZEOF n, SIZEOF m
	.CODE
	.KEEP
	mov	&p.y, r5
	mov	&m.v.y, r6
	.DATA
	.DB	1
	.CODE
	.DB	1
f	.PROC
	ret
	.ENDPROC
	.DW	f
	.LINKIF	f
	.DW	2
	.ENDLINKIF
