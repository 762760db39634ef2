; Calls a routine that no module defines.
	.EXTERN	missing
	.PUBLIC	start
	.CODE
start:	call	#missing
