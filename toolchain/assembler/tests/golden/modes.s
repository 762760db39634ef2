; Addressing modes, sizes and the constant generators of the base set
	.CODE
	.KEEP
start:	mov #4, r5
	mov #0x1234, r5
	mov.b @r4+, 2(r6)
	mov 0(r5), r6
	mov r6, @r5
	mov &0x200, r5
	add.b #-1, r7
	push @sp
	inv r5
	inv.b r5
	clr.b &0x21
	rla r5
	dint
	nop
	ret
	reti
	br #start
	call #start
	jmp start
	jne start
