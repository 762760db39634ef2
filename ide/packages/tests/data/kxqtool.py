#!/usr/bin/python3
# An independent reader and writer of package archives (.kxq/.kxr), written from the format
# description only, so the tests can check the C++ archive code against a second implementation.
#
#   kxqtool.py write OUT VERSION ALGORITHM LEVEL NAME=PATH...   (mode and time from the file)
#   kxqtool.py list ARCHIVE [START]      one line per entry: name, size, mode (octal), time
#   kxqtool.py extract ARCHIVE DIR [START]
import bz2, os, struct, sys, zlib

V2_MAGIC, WRAPPER, V1_MAGIC = 0x71F5C6B1, 0xB231F47A, 0x4B58A7E1

def body_of(data):
    magic, = struct.unpack_from('<I', data, 0)
    if magic == V2_MAGIC:
        field, = struct.unpack_from('<H', data, 4)
        alg = field >> 12
        raw = data[8:]
        if alg == 0:
            d = zlib.decompressobj()
            body = d.decompress(raw)
            assert d.eof, 'truncated zlib body'
        elif alg == 1:
            body = bz2.decompress(raw)
        else:
            raise SystemExit('bad algorithm')
        return 2, body
    if magic == WRAPPER:
        d = zlib.decompressobj()
        body = d.decompress(data[12:])
        assert d.eof, 'truncated zlib body'
        return 1, body
    return 1, data

def entries(data):
    version, body = body_of(data)
    out = []
    if version == 1:
        magic, n = struct.unpack_from('<II', body, 0)
        assert magic == V1_MAGIC
        for i in range(n):
            rec = body[8 + 1040 * i: 8 + 1040 * (i + 1)]
            name = rec[:1024].split(b'\0', 1)[0].decode('latin-1')
            off, size, ro, t = struct.unpack_from('<IIII', rec, 1024)
            mode = 0o444 if (ro & 0xFF) else 0o666
            out.append((name, body[off:off + size], size, mode, t))
    else:
        n, = struct.unpack_from('<I', body, 0)
        pos = 20
        for i in range(n):
            length, off, size, mode, t = struct.unpack_from('<HIIII', body, pos)
            pos += 18
            name = body[pos:pos + length].decode('latin-1')
            pos += length
            out.append((name, body[off:off + size], size, mode, t))
    return out

def write(path, version, alg, level, files):
    if level < 0: level = 7
    if level > 9: level = 9
    recs = []
    for spec in files:
        name, src = spec.split('=', 1)
        st = os.stat(src)
        recs.append((name.encode('latin-1'), open(src, 'rb').read(), st.st_mode & 0xE1FF, int(st.st_mtime)))
    if version == 1:
        n = len(recs)
        off = 8 + 1040 * n
        toc, blobs = b'', b''
        for name, data, mode, t in recs:
            assert len(name) < 1024
            ro = 0 if (mode & 0o222) else 1
            toc += name.ljust(1024, b'\0') + struct.pack('<IIII', off, len(data), ro, t)
            off += len(data)
            blobs += data
        body = struct.pack('<II', V1_MAGIC, n) + toc + blobs
        total = 2080 * n + sum(len(r[1]) for r in recs)
        hint = (total + total // 100 + 13) & 0xFFFFFFFF
        out = struct.pack('<II', WRAPPER, 1) + struct.pack('>I', hint) + zlib.compress(body, level)
    else:
        n = len(recs)
        off = 20 + 18 * n + sum(len(r[0]) for r in recs)
        toc, blobs = b'', b''
        for name, data, mode, t in recs:
            toc += struct.pack('<HIIII', len(name), off, len(data), mode, t) + name
            off += len(data)
            blobs += data
        body = struct.pack('<I', n) + b'\0' * 16 + toc + blobs
        comp = zlib.compress(body, level) if alg == 0 else bz2.compress(body, level)
        out = struct.pack('<IHH', V2_MAGIC, (alg << 12) | 2, 0) + comp
    open(path, 'wb').write(out)

def main():
    cmd = sys.argv[1]
    if cmd == 'write':
        write(sys.argv[2], int(sys.argv[3]), int(sys.argv[4]), int(sys.argv[5]), sys.argv[6:])
    elif cmd == 'list':
        start = int(sys.argv[3]) if len(sys.argv) > 3 else 0
        for name, data, size, mode, t in entries(open(sys.argv[2], 'rb').read()[start:]):
            assert len(data) == size
            print('%s %d %o %d' % (name, size, mode, t))
    elif cmd == 'extract':
        start = int(sys.argv[4]) if len(sys.argv) > 4 else 0
        for name, data, size, mode, t in entries(open(sys.argv[2], 'rb').read()[start:]):
            target = os.path.join(sys.argv[3], name)
            os.makedirs(os.path.dirname(target), exist_ok=True)
            open(target, 'wb').write(data)
    else:
        raise SystemExit('unknown command')

main()
