; The second module: a routine and a constant table.
	.PUBLIC	twice, table
	.CODE
twice:	add	r12, r12
	ret
	.CONST
table:	.DW	0x1111, 0x2222, 0x3333
