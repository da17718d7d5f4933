#!/usr/bin/env python3
"""Independent reader of the tunables save file.

Usage: ee_reader.py FILE KINDS [SETS]
KINDS lists the kind of every saved value in file order ("5,0,1,2,3,4");
SETS is the number of password sets (1). Prints one line per field and
"size <n>" at the end; exits 1 when the file is short or has bytes left over.
"""
import struct
import sys

SIZES = {0: 4, 1: 4, 2: 4, 3: 4, 4: 40, 5: 28}


def text(raw):
    return raw.split(b"\0", 1)[0].decode("latin-1")


def main():
    path, kinds = sys.argv[1], [int(k) for k in sys.argv[2].split(",") if k]
    sets = int(sys.argv[3]) if len(sys.argv) > 3 else 1
    data = open(path, "rb").read()
    pos = 0
    for n in (1, 2):
        end = data.index(b"\n", pos)
        print("line%d %s" % (n, data[pos:end].decode("latin-1")))
        pos = end + 1
    need = pos + sum(SIZES[k] for k in kinds) + 12 * sets + 6 * 32
    if len(data) < need:
        print("short %d %d" % (len(data), need))
        return 1
    for k in kinds:
        raw = data[pos:pos + SIZES[k]]
        pos += SIZES[k]
        if k == 0:
            print("REAL %.9g" % struct.unpack(">f", raw)[0])
        elif k == 1:
            print("INTEGER %d" % struct.unpack(">i", raw)[0])
        elif k == 2:
            print("ZTBOOLEAN %d" % struct.unpack(">I", raw)[0])
        elif k == 3:
            print("ZTTIMER %d" % struct.unpack(">i", raw)[0])
        elif k == 4:
            print("STRNG %s" % text(raw))
        else:
            print("MOEDATE %s" % text(raw))
    for _ in range(sets):
        print("pwd " + " ".join(str(v) for v in struct.unpack(">6H", data[pos:pos + 12])))
        pos += 12
    for _ in range(6):
        print("id %s" % text(data[pos:pos + 32]))
        pos += 32
    print("size %d" % len(data))
    if pos != len(data):
        print("left %d" % (len(data) - pos))
        return 1
    return 0


if __name__ == "__main__":
    sys.exit(main())
