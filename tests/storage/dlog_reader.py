#!/usr/bin/env python3
"""Independent reader of the binary data-log file (".log").

Usage: dlog_reader.py FILE

Prints what the file holds, one item a line:
  block <name>
  time <seconds> <microseconds>
  variables <N>
  info <key>=<value>             (one line per system-information entry)
  var <label>|<name>|<type>|<interval>|<count>|<source>
  values <v1> <v2> ...           (reals with 7 significant digits, integers,
                                  booleans as 0/1; omitted when count is 0)
and exits 0; on any fault of the layout it prints "error <what>" and exits 1.

Layout: 40-byte magic text, f32 version 1.1, u32 H, 24-byte block name, i32
seconds, u32 microseconds, u32 N, u32 S, S bytes of "key:value" entries
separated by CR and closed by CR NUL; from offset 48 + H, N records of u32 L,
label NUL, name NUL, type NUL, u32 interval, u32 count, u32 source, then the
samples (4 bytes per "A4"/"I4" value, ceil(count/32) words for "b", first
sample in the top bit). All numbers are big-endian. Nothing follows the last
record.
"""
import struct
import sys

MAGIC = b"Quillane Binary Datalog File (MOTOROLA)\x00"


class Fault(Exception):
    pass


class Reader:
    def __init__(self, data):
        self.data = data
        self.pos = 0

    def take(self, n):
        if self.pos + n > len(self.data):
            raise Fault("file ends at %d, %d bytes wanted at %d" % (len(self.data), n, self.pos))
        chunk = self.data[self.pos:self.pos + n]
        self.pos += n
        return chunk

    def u32(self):
        return struct.unpack(">I", self.take(4))[0]

    def i32(self):
        return struct.unpack(">i", self.take(4))[0]

    def text(self):
        end = self.data.find(b"\x00", self.pos)
        if end < 0:
            raise Fault("unterminated text at %d" % self.pos)
        value = self.data[self.pos:end].decode("latin-1")
        self.pos = end + 1
        return value


def system_info(blob):
    if not blob.endswith(b"\r\x00"):
        raise Fault("system information does not end with CR NUL")
    entries = []
    for entry in blob[:-2].decode("latin-1").split("\r"):
        key, sep, value = entry.partition(":")
        if not sep:
            raise Fault("entry without a colon: %r" % entry)
        entries.append((key, value))
    return entries


def samples(r, kind, count):
    if kind == "A4":
        return ["%.7g" % struct.unpack(">f", r.take(4))[0] for _ in range(count)]
    if kind == "I4":
        return [str(r.i32()) for _ in range(count)]
    if kind == "b":
        bits = []
        for w in range((count + 31) // 32):
            word = r.u32()
            used = min(32, count - 32 * w)
            for b in range(used):
                bits.append("1" if word & (0x80000000 >> b) else "0")
            if used < 32 and word & ((1 << (32 - used)) - 1):
                raise Fault("unused boolean bits set")
        return bits
    raise Fault("unknown type code %r" % kind)


def read(data):
    out = []
    r = Reader(data)
    if r.take(40) != MAGIC:
        raise Fault("bad magic")
    if r.take(4) != b"\x3f\x8c\xcc\xcd":
        raise Fault("bad version")
    h = r.u32()
    block = r.take(24)
    if block[23] != 0:
        raise Fault("block name not terminated")
    out.append("block " + block.split(b"\x00")[0].decode("latin-1"))
    sec = r.i32()
    usec = r.u32()
    if usec > 999999:
        raise Fault("microseconds out of range")
    out.append("time %d %d" % (sec, usec))
    n = r.u32()
    s = r.u32()
    if h != 40 + s:
        raise Fault("H %d is not 40 + S %d" % (h, s))
    out.append("variables %d" % n)
    for key, value in system_info(r.take(s)):
        out.append("info %s=%s" % (key, value))
    if r.pos != 48 + h:
        raise Fault("records do not start at 48 + H")
    for _ in range(n):
        length = r.u32()
        start = r.pos
        label, name, kind = r.text(), r.text(), r.text()
        interval, count, source = r.u32(), r.u32(), r.u32()
        if r.pos - start != length or length != len(label) + len(name) + len(kind) + 15:
            raise Fault("record length %d does not match its header" % length)
        if source not in (0, 1):
            raise Fault("bad source %d" % source)
        out.append("var %s|%s|%s|%d|%d|%d" % (label, name, kind, interval, count, source))
        values = samples(r, kind, count)
        if values:
            out.append("values " + " ".join(values))
    if r.pos != len(data):
        raise Fault("%d bytes after the last record" % (len(data) - r.pos))
    return out


def main():
    with open(sys.argv[1], "rb") as f:
        data = f.read()
    try:
        lines = read(data)
    except Fault as fault:
        print("error %s" % fault)
        return 1
    print("\n".join(lines))
    return 0


if __name__ == "__main__":
    sys.exit(main())
