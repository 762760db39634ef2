#!/usr/bin/env python3
"""An independent encoder and decoder of the location-link stream form, written from its
description: big-endian INT32s; strings as a byte count and UTF-16BE (-1 for a null string);
date-times as Julian day and milliseconds; a string list as a count and strings. The printable
form writes an INT32 as decimal text and a newline and escapes every data byte that is not
printable ASCII, or is a backslash, as a backslash and three octal digits.

usage: link_stream.py encode printable|binary < record.json   (writes the bytes to stdout)
       link_stream.py decode printable|binary < bytes          (writes the record as JSON)
A record is a JSON object of the fields in stream order (version 9); a null string is null and
a date-time is [julian_day, ms].
"""
import json
import struct
import sys

FIELDS = [('location', 's'), ('title', 's'), ('hits', 'i'), ('lastVisited', 'd'), ('lastClosed', 'd'),
          ('importance', 'i'), ('category', 's'), ('pinned', 'i'), ('extras', 'l'), ('tag', 's'),
          ('project', 's'), ('description', 's'), ('auxiliaryText', 's'), ('published', 'd'),
          ('severity', 'i'), ('fill', 'i'), ('unused', 'i'), ('line', 'i')]


class Writer:
    def __init__(self, printable):
        self.printable, self.out = printable, bytearray()

    def int32(self, value):
        if self.printable:
            self.out += str(value).encode() + b'\n'
        else:
            self.out += struct.pack('>i', value)

    def raw(self, data):
        for b in data:
            if self.printable and (b < 0x20 or b > 0x7e or b == 0x5c):
                self.out += b'\\%03o' % b
            else:
                self.out.append(b)

    def string(self, text):
        if text is None:
            self.int32(-1)
        else:
            data = text.encode('utf-16-be', 'surrogatepass')
            self.int32(len(data))
            self.raw(data)

    def value(self, kind, value):
        if kind == 's':
            self.string(value)
        elif kind == 'i':
            self.int32(value)
        elif kind == 'd':
            self.int32(value[0])
            self.int32(value[1])
        else:
            self.int32(len(value))
            for text in value:
                self.string(text)


class Reader:
    def __init__(self, data, printable):
        self.data, self.pos, self.printable = data, 0, printable

    def int32(self):
        if self.printable:
            end = self.data.index(b'\n', self.pos)
            value = int(self.data[self.pos:end])
            self.pos = end + 1
            return value
        value, = struct.unpack_from('>i', self.data, self.pos)
        self.pos += 4
        return value

    def byte(self):
        b = self.data[self.pos]
        self.pos += 1
        if self.printable and b == 0x5c:
            b = int(self.data[self.pos:self.pos + 3], 8)
            self.pos += 3
        return b

    def string(self):
        count = self.int32()
        if count == -1:
            return None
        return bytes(self.byte() for _ in range(count)).decode('utf-16-be', 'surrogatepass')

    def value(self, kind):
        if kind == 's':
            return self.string()
        if kind == 'i':
            return self.int32()
        if kind == 'd':
            return [self.int32(), self.int32()]
        return [self.string() for _ in range(self.int32())]


def main():
    action, form = sys.argv[1], sys.argv[2] == 'printable'
    if action == 'encode':
        record = json.load(sys.stdin)
        writer = Writer(form)
        for name, kind in FIELDS:
            writer.value(kind, record[name])
        sys.stdout.buffer.write(writer.out)
    else:
        reader = Reader(sys.stdin.buffer.read(), form)
        json.dump({name: reader.value(kind) for name, kind in FIELDS}, sys.stdout)


if __name__ == '__main__':
    main()
