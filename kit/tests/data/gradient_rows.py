#!/usr/bin/env python3
# Reference rows of a two-stop gradient: argv = height r0 g0 b0 r1 g1 b1; prints "r g b" per row.
import struct
import sys

def f32(x):
    return struct.unpack('f', struct.pack('f', x))[0]

h = int(sys.argv[1])
a = [int(v) for v in sys.argv[2:5]]
b = [int(v) for v in sys.argv[5:8]]
for y in range(h):
    t = f32(f32(y) / f32(h))
    print(' '.join(str(int(min(255.0, max(0.0, f32(lo + f32(f32(hi - lo) * t)))))) for lo, hi in zip(a, b)))
