// Numbers as text and back, in any radix, independent of the process locale: the toolchain and
// the debugger read and write these texts, so "1.5" must not turn into "1,5" on some desktops.
#pragma once

#include <cstdint>
#include <string>
#include <string_view>

// Digits "0-9a-z", most significant first, at least one digit. A radix outside 2..36 is read
// as 10 rather than looping or indexing past the digit table.
std::string formatUnsigned(uint64_t value, int radix);
// "-" and the digits of the magnitude for negative values (INT64_MIN included).
std::string formatSigned(int64_t value, int radix);
// "NaN" and "Inf" for values that are not finite, else printf of format. A format that is not
// exactly one double conversion (flags, width, precision, one of eEfFgGaA) falls back to
// "%g": the format may come from a setting, and a "%s" there must not read a wild pointer.
std::string formatDouble(double value, const char *format);

// C integer literal: white space, an optional sign, a "0x", "0b" or leading-0 radix prefix,
// then digits up to the end or a U/L suffix. Never fails; wraps modulo 2^64.
int64_t parseIntegerLiteral(std::string_view text);
int64_t parseIntegerLiteral(const char *text);
// The C conversion of the longest leading number, 0.0 when there is none.
double parseDouble(const char *text);

// Two upper-case digits per byte, a space between bytes when spaced, then a zero byte; output
// needs 2 * count + 1 bytes (3 * count when spaced). Returns the characters written before the zero.
int bytesToHex(const uint8_t *bytes, char *output, int count, bool spaced);
// Reads pairs of hex digits; any other character ends a pending single digit and is skipped.
// length -1 reads to the terminating zero, maximum -1 has no limit; a null output only counts.
int hexToBytes(const char *text, uint8_t *output, int length = -1, int maximum = -1);
