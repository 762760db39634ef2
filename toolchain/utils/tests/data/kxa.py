# Reads an object archive with nothing but the struct module, as a check independent of our
# reader: prints "name offset size" per member; with a directory, extracts every member there.
import os
import struct
import sys

data = open(sys.argv[1], 'rb').read()
magic, count = struct.unpack_from('<Ii', data, 0)
if magic != 0x4B58A7E1 or count < 0:
    sys.exit('bad header')
end = 8 + 72 * count
for i in range(count):
    raw, offset, size = struct.unpack_from('<64sII', data, 8 + 72 * i)
    name = raw.split(b'\0', 1)[0].decode('latin-1')
    if offset != end or offset + size > len(data):
        sys.exit('member %s out of place' % name)
    end = offset + size
    print(name, offset, size, 'full' if len(raw.split(b'\0', 1)) == 1 else 'padded')
    if len(sys.argv) > 2:
        with open(os.path.join(sys.argv[2], name), 'wb') as out:
            out.write(data[offset:offset + size])
if end != len(data):
    sys.exit('trailing bytes')
