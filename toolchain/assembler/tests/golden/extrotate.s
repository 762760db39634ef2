; The extended rotates in every size and the operand forms each one takes: RRCX, RRAX and
; RRUX are single-operand words after an extension word (RRUX with its zero-carry bit), RLAX
; and RLCX extended adds of the operand to itself, and RLAX.A of a register an ADDA.
	.MSP430X
	.CODE
	.KEEP
	rrcx.b	r5
	rrcx.w	r5
	rrcx.a	r5
	rrcx	4(r6)
	rrcx.a	&0x12344
	rrcx	@r7
	rrcx.b	@r7+
	rrax.b	r5
	rrax.w	r5
	rrax.a	r5
	rrax	4(r6)
	rrax.a	&0x12344
	rrax.w	@r7+
	rrux.b	r8
	rrux.w	r8
	rrux.a	r8
	rrux	4(r6)
	rrux	@r7
	rlax.b	r9
	rlax.w	r9
	rlax.a	r9
	rlax	4(r6)
	rlax.a	&0x12344
	rlax.b	@r7
	rlcx.b	r10
	rlcx.w	r10
	rlcx.a	r10
	rlcx	4(r6)
	rlcx.a	&0x12344
	rlcx	@r7
