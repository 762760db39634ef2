; The main module: calls into the second module and reads its table.
	.EXTERN	twice, table
	.PUBLIC	start
	.CODE
start:	mov	#0x0A00, sp
	mov	#21, r12
	call	#twice
	mov	&table+2, r13
	mov	r12, &result
spin:	jmp	spin
	.DATA
result:	.DW	0
	.VECTORS
	.KEEP
	.ORG	0x1E
	.DW	start
