/* 64-bit shifts by the constant counts 48 to 63 (constant_shifts64.h says how). */
#define COUNTS(X) X(48) X(49) X(50) X(51) X(52) X(53) X(54) X(55) X(56) X(57) X(58) X(59) X(60) X(61) X(62) X(63)

#include "constant_shifts64.h"
