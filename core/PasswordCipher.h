// The stored form of the source-control password kept in a solution's session file.
// It is reversible obfuscation under a fixed key, not protection: session files holding
// it must be written owner-only (mode 0600).
#pragma once

#include <QString>

// Hexadecimal text (0-9, A-F) of the password's Latin-1 bytes, zero-padded past the next
// multiple of eight and enciphered block by block; characters above U+00FF become '?'.
QString encryptPassword(const QString &password);

// The password back from its stored text. Only whole eight-byte blocks are deciphered:
// a trailing partial block, an odd last digit and everything from the first pair that is
// not two hexadecimal digits are ignored. The password ends at the first zero byte, or at
// the end of the deciphered bytes.
QString decryptPassword(const QString &stored);
