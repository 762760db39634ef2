/* 64-bit shifts by the constant counts 0 to 15 (constant_shifts64.h says how). */
#define COUNTS(X) X(0) X(1) X(2) X(3) X(4) X(5) X(6) X(7) X(8) X(9) X(10) X(11) X(12) X(13) X(14) X(15)

#include "constant_shifts64.h"
