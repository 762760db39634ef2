/* Compound assignments and mixed operators over every pair of 8-bit operands (i8 with i8). */
#define TA i8
#define TB i8
#include "compound8.h"
