#!/usr/bin/env python3
# hostile_files.py -- writes the hostile model files the loaders are measured against,
# generated at run time so the repository holds only this script:
#   hostile_files.py repeated_obj OUT FACES   one triangle's face repeated FACES times
#   hostile_files.py grid_obj OUT TRIS        a genuine grid mesh of about TRIS triangles
#   hostile_files.py grid_glb OUT TRIS        the same grid as a binary glTF
#   hostile_files.py json_glb OUT MB          a binary glTF whose JSON holds an array of MB megabytes
#   hostile_files.py idat_png OUT             a PNG of a few hundred bytes whose image chunk declares 1 GB
#   hostile_files.py big_png OUT SIDE         a real SIDE x SIDE PNG (a flat colour)
import math, struct, sys, zlib

def repeated_obj(out, faces):
    with open(out, "w") as f:
        f.write("v 0 0 0\nv 1 0 0\nv 0 1 0\n")
        f.write("f 1 2 3\n" * faces)

def grid(tris):
    n = max(2, int(math.sqrt(tris / 2)) + 1)            # n x n vertices, 2 (n-1)^2 triangles
    return n

def grid_obj(out, tris):
    n = grid(tris)
    with open(out, "w") as f:
        for y in range(n):
            f.write("".join("v %d %d %d\n" % (x, (x * 7 + y * 3) % 5, y) for x in range(n)))
        for y in range(n - 1):
            rows = []
            for x in range(n - 1):
                a = y * n + x + 1
                rows.append("f %d %d %d\nf %d %d %d\n" % (a, a + 1, a + n, a + 1, a + n + 1, a + n))
            f.write("".join(rows))

def glb(out, js, binary=b""):
    js = js.encode() if isinstance(js, str) else js
    js += b" " * (-len(js) % 4)
    binary += b"\0" * (-len(binary) % 4)
    chunks = struct.pack("<II", len(js), 0x4E4F534A) + js
    if binary:
        chunks += struct.pack("<II", len(binary), 0x004E4942) + binary
    with open(out, "wb") as f:
        f.write(struct.pack("<III", 0x46546C67, 2, 12 + len(chunks)) + chunks)

def grid_glb(out, tris):
    n = grid(tris)
    pos = bytearray()
    for y in range(n):
        pos += b"".join(struct.pack("<fff", x, (x * 7 + y * 3) % 5, y) for x in range(n))
    idx = bytearray()
    for y in range(n - 1):
        idx += b"".join(struct.pack("<IIIIII", y * n + x, y * n + x + 1, y * n + x + n,
                                    y * n + x + 1, y * n + x + n + 1, y * n + x + n) for x in range(n - 1))
    js = ('{"asset":{"version":"2.0"},"scene":0,"scenes":[{"nodes":[0]}],"nodes":[{"mesh":0}],'
          '"meshes":[{"primitives":[{"attributes":{"POSITION":0},"indices":1}]}],'
          '"buffers":[{"byteLength":%d}],'
          '"bufferViews":[{"buffer":0,"byteOffset":0,"byteLength":%d},{"buffer":0,"byteOffset":%d,"byteLength":%d}],'
          '"accessors":[{"bufferView":0,"componentType":5126,"count":%d,"type":"VEC3","min":[0,0,0],"max":[%d,4,%d]},'
          '{"bufferView":1,"componentType":5125,"count":%d,"type":"SCALAR"}]}'
          % (len(pos) + len(idx), len(pos), len(pos), len(idx), n * n, n - 1, n - 1, len(idx) // 4))
    glb(out, js, bytes(pos + idx))

def json_glb(out, mb):
    count = (mb << 20) // 2
    js = '{"asset":{"version":"2.0"},"extras":[' + "0," * (count - 1) + '0]}'
    glb(out, js)

def chunk(t, b):
    return struct.pack(">I", len(b)) + t + b + struct.pack(">I", zlib.crc32(t + b) & 0xffffffff)

def idat_png(out):
    head = b"\x89PNG\r\n\x1a\n" + chunk(b"IHDR", struct.pack(">IIBBBBB", 4096, 4096, 8, 6, 0, 0, 0))
    body = zlib.compress(b"\0" * 200, 9)
    head += struct.pack(">I", 1 << 30) + b"IDAT" + body
    head += b"\0" * (262 - len(head)) if len(head) < 262 else b""
    with open(out, "wb") as f:
        f.write(head)

def big_png(out, side):
    raw = b"".join(b"\0" + bytes([120, 110, 90, 255]) * side for _ in range(side))
    png = b"\x89PNG\r\n\x1a\n" + chunk(b"IHDR", struct.pack(">IIBBBBB", side, side, 8, 6, 0, 0, 0)) \
        + chunk(b"IDAT", zlib.compress(raw, 1)) + chunk(b"IEND", b"")
    with open(out, "wb") as f:
        f.write(png)

kind, out = sys.argv[1], sys.argv[2]
arg = int(sys.argv[3]) if len(sys.argv) > 3 else 0
{"repeated_obj": repeated_obj, "grid_obj": grid_obj, "grid_glb": grid_glb, "json_glb": json_glb,
 "idat_png": lambda o, _: idat_png(o), "big_png": big_png}[kind](out, arg)
