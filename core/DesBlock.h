// One block of the Data Encryption Standard: the stored source-control password is
// enciphered with it, so stored session files stay readable across versions.
#pragma once

enum : int { DesEncipher = 1, DesDecipher = 2 };

// Enciphers (mode 1) or deciphers (mode 2) the 8-byte block `input` under the 8-byte `key`
// (the first byte holds the most significant bits; parity bits are ignored) into `output`.
// Any other mode enciphers. `input` and `output` may be the same buffer.
void desBlock(int mode, const unsigned char key[8], const unsigned char input[8],
              unsigned char output[8]);
