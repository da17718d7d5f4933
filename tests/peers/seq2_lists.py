#!/usr/bin/env python3
"""Reads a latched list of the running controller as a service tool does: the
array read (0x24) of the list's class-0xC handle from item 0 with count 0
(every item the list shows), then a read one item beyond the end.

usage: seq2_lists.py PORT LIST
       prints "size <n>", one line "item <id> <seconds> <microseconds>" per
       item, and "beyond <status>"
       seq2_lists.py PORT set HANDLE
       writes the boolean HANDLE to 1 and prints "written <status>"

LIST is the list number 1 ... 5 (handle 0xC0C08000 + LIST).
"""
import os
import struct
import sys

sys.path.insert(0, os.path.join(os.path.dirname(os.path.abspath(__file__)), "..", "service"))
import peer_client as pc  # noqa: E402


def main():
    port = int(sys.argv[1])
    s = pc.Session(port)
    try:
        s.connect()
        if sys.argv[2] == "set":
            print("written %d" % s.write(int(sys.argv[3], 0), 1, b"\x01"))
            return 0
        handle = 0xC0C08000 + int(sys.argv[2])
        reply = s.request(struct.pack(">BIHH", 0x24, handle, 0, 0))
        if reply[:1] == b"\x02":
            items = []
        else:
            pc.check(reply[:1] == b"\x00", "array read answered %r" % reply[:1])
            body = reply[1:]
            pc.check(len(body) % 10 == 0, "items of %d bytes" % len(body))
            items = [struct.unpack(">HII", body[k:k + 10]) for k in range(0, len(body), 10)]
        print("size %d" % len(items))
        for number_, sec, usec in items:
            print("item %d %d %d" % (number_, sec, usec))
        beyond = s.request(struct.pack(">BIHH", 0x24, handle, len(items), 1))
        print("beyond %d" % beyond[0])
    except (pc.Failure, OSError) as e:
        print("seq2_lists: %s: %s" % (type(e).__name__, e))
        return 1
    finally:
        s.close()
    return 0


if __name__ == "__main__":
    sys.exit(main())
