; library.s with every macro, repeat and conditional written out by hand
	.CODE
main:	push	r4
	push	r5
	push	r6
	sub	#6, sp
	mov	#100, r15
w1:	dec	r15
	jnz	w1
	mov	#10, r15
w2:	dec	r15
	jnz	w2
	bis	#0x0100, &0x0200
	bis.b	#0x01, &0x0021
s1:	bit.b	#0x01, &0x0020
	jz	s1
s2:	bit.b	#0x02, &0x0020
	jz	s2
	mov	#0x1C00, r14
	mov	#0x1C10, r13
	mov	@r14+, r12
	mov	r12, 0(r13)
	incd	r13
	mov	@r14+, r12
	mov	r12, 0(r13)
	incd	r13
	mov	@r14+, r12
	mov	r12, 0(r13)
	incd	r13
	mov	#5, r10
	mov	#6, r11
	mov	#0x1234, r9
	clr	r12
	add	#1, r12
	add	#2, r12
	add	#3, r12
	cmp	#6, r12
	jeq	ok1
	call	#0x4400
ok1:
	mov.b	#79, &0x0067
	mov.b	#75, &0x0067
	mov	#2, r15
w3:	dec	r15
	jnz	w3
	mov	#2, r15
w4:	dec	r15
	jnz	w4
	add	#6, sp
	pop	r6
	pop	r5
	pop	r4
	ret
