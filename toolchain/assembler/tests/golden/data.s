; Data, storage, typed variables and symbol definitions
	.DATA
	.KEEP
msg:	.DB	"AB", 0
	.DW	"A", '\x80'
N = 1
	.DW	N
N = N+1
	.DW	N, HIGH 0x1234, LOW 0x1234, UHALF 0x12345678 & 0xFF
	.DL	0x11223344
v	.DV	WORD[3] = 1, 2
w	.DV	WORD[2] = 5, 6, 7
p	.DV	ADDR = 0x1234
	.FILL	3, 0xAA
	.ALIGN	1
	.DB	1 + 2 * 3, 1 - 2 - 3, 1 << 2 + 1, ~0 >> 28, SIZEOF msg
const sfrb P1IN = 0x20;
	.DB	P1IN
	.EQU	K = 0x55
	.DB	K, 0101B, 17Q, $1F, 0FFH
SPTR	.EQU	R4
	.CODE
	.KEEP
	mov	@SPTR+, r5
	mov.b	&P1IN, r6
	clr.b	v
