; More code than the range given for it.
	.PUBLIC	start
	.CODE
start:	.FILL	0x300, 0x43
