#!/usr/bin/env python3
"""Reads boolean, integer or real values of the running controller as a
service tool does (read request 0x23 on each handle).

usage: cfg5_values.py PORT HANDLE KIND [HANDLE KIND ...]
       KIND is b (boolean), i (32-bit integer) or r (real); prints one line
       "value <handle> <value>" per handle
"""
import os
import struct
import sys

sys.path.insert(0, os.path.join(os.path.dirname(os.path.abspath(__file__)), "..", "service"))
import peer_client as pc  # noqa: E402

SIZES = {"b": (2, ">B"), "i": (5, ">i"), "r": (5, ">f")}


def main():
    port = int(sys.argv[1])
    s = pc.Session(port)
    try:
        s.connect()
        args = sys.argv[2:]
        for k in range(0, len(args), 2):
            handle, kind = int(args[k], 0), args[k + 1]
            size, fmt = SIZES[kind]
            reply = s.read(handle)
            pc.check(len(reply) == size and reply[0] == 0, "read of 0x%08x answered %r" % (handle, reply))
            print("value %d %s" % (handle, struct.unpack(fmt, reply[1:])[0]))
    except (pc.Failure, OSError) as e:
        print("cfg5_values: %s: %s" % (type(e).__name__, e))
        return 1
    finally:
        s.close()
    return 0


if __name__ == "__main__":
    sys.exit(main())
