/* 64-bit shifts by the constant counts 32 to 47 (constant_shifts64.h says how). */
#define COUNTS(X) X(32) X(33) X(34) X(35) X(36) X(37) X(38) X(39) X(40) X(41) X(42) X(43) X(44) X(45) X(46) X(47)

#include "constant_shifts64.h"
