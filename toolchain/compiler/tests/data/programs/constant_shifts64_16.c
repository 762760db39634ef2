/* 64-bit shifts by the constant counts 16 to 31 (constant_shifts64.h says how). */
#define COUNTS(X) X(16) X(17) X(18) X(19) X(20) X(21) X(22) X(23) X(24) X(25) X(26) X(27) X(28) X(29) X(30) X(31)

#include "constant_shifts64.h"
