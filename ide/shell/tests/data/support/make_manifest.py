#!/usr/bin/env python3
"""Writes an installation manifest for the support report's tests, computing each CRC-32 here,
independently of the suite: the BZIP2 variant (polynomial 0x04C11DB7, most significant bit
first, register and result inverted). Python's zlib.crc32 is the reflected variant and gives
other values.

usage: make_manifest.py ROOT OUTPUT ENTRY...
  ENTRY "path"        the file's CRC-32, in lower-case digits as the packaging tool writes them
  ENTRY "path=TEXT"   TEXT as the crc32 attribute, written as given
  ENTRY "path-"       no crc32 attribute at all
"""
import sys
from xml.sax.saxutils import quoteattr


def crc32_bzip2(data):
    register = 0xFFFFFFFF
    for byte in data:
        register ^= byte << 24
        for _ in range(8):
            if register & 0x80000000:
                register = ((register << 1) ^ 0x04C11DB7) & 0xFFFFFFFF
            else:
                register = (register << 1) & 0xFFFFFFFF
    return register ^ 0xFFFFFFFF


def main():
    root, output, entries = sys.argv[1], sys.argv[2], sys.argv[3:]
    lines = ['<!DOCTYPE Tarvex_Manifest>', '<manifest name="Tarvex" version="3.1">', '  <group>']
    for entry in entries:
        if entry.endswith('-'):
            lines.append('    <file file_name=%s />' % quoteattr(entry[:-1]))
        elif '=' in entry:
            name, text = entry.split('=', 1)
            lines.append('    <file file_name=%s crc32=%s />' % (quoteattr(name), quoteattr(text)))
        else:
            with open(root + '/' + entry, 'rb') as f:
                crc = crc32_bzip2(f.read())
            lines.append('    <file file_name=%s crc32="0x%08x" />' % (quoteattr(entry), crc))
    lines += ['  </group>', '</manifest>']
    with open(output, 'w') as f:
        f.write('\n'.join(lines) + '\n')


if __name__ == '__main__':
    main()
