; Structures and procedures in the wrong place
	.CODE
s	.STRUC
t	.STRUC
	.FIELD	WORD
z	.FIELD	nothing
q	.FIELD	WORD
s2:	.FIELD	WORD
other	.ENDSTRUC
v	.DV	s
	.DB	SIZEOF v
	.FIELD	WORD
	.ENDSTRUC
	.ENDPROC
f	.PROC
g	.PROC
	.ENDPROC
	.LINKIF	1
	.LINKIF	2
	.ENDLINKIF
	.ENDLINKIF
	.LINKIF	3
open	.STRUC
