; MSP430X forms after the directive that activates them
	.MSP430X
	.CODE
	.KEEP
	pushm	#3, r10
	pushm	r8-r10
	popm	#3, r10
	pushm.a	#2, r11
	rlax.a	r7
	mova	@r4, r5
	mova	r5, &0x12345
	mova	#0x12345, r6
	adda	r4, r5
	cmpa	#0x10, r6
	calla	r5
	calla	#0x12345
	reta
	rram	#2, r4
	rlam.a	#4, r9
	movx	r4, r5
	movx.a	#0x12345, r6
	movx.b	@r4+, &0x20
	clrx.a	r7
	rrux	r8
	rlax	@r7
	bra	r5
