// Small helpers over 8-bit text that the object model and the variable views share: owned
// zero-terminated copies of names and listing lines with their tabs expanded.
#pragma once

#include <string>

// length bytes and a zero after them, allocated with new[]; the caller releases it with delete[].
char *newStringCopy(const char *bytes, int length);
// Every tab becomes spaces up to the next multiple of 8 columns (at least one space).
std::string expandTabs(const std::string &text);
