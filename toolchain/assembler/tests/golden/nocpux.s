; Without MSP430X: multiple pushes are synthesised, extended forms are reported but kept
	.CODE
	pushm	#3, r10
	popm	#3, r10
	pushm.a	#2, r10
	movx	r4, r5
	calla	#0x4400
	rlam	#5, r4
	pushm	#13, r15
