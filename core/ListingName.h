// A stored name as a listing shows it: one line per name whatever its bytes, and no control
// character or stray byte reaching the terminal.
#pragma once

#include <string>
#include <string_view>

// The UTF-8 bytes of a name with backslash and the control characters (C0, DEL and C1)
// written as C escapes ("\\", "\n", "\t", "\r", "\x1b"), and each byte that is not part of a
// well-formed UTF-8 character as "\x" and two hexadecimal digits.
std::string listingName(std::string_view bytes);
