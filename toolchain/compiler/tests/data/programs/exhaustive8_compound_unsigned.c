/* Compound assignments and mixed operators over every pair of 8-bit operands (u8 with u8). */
#define TA u8
#define TB u8
#include "compound8.h"
