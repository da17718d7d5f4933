#!/usr/bin/env python3
"""Reads integer values of the running controller over the service protocol
on TCP, as a service tool does (the frames come from
tests/service/peer_client.py).

usage: can1_read.py PORT HANDLE...
           prints "HANDLE <integer>" per handle of an integer or a boolean (handles from the interface
           definition)
Exit status 0 means every value was read.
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
        for handle in sys.argv[2:]:
            value = s.read(int(handle, 0))
            pc.check(len(value) in (2, 5) and value[0] == 0, "read of %s answered %r" % (handle, value))
            # A boolean answers one byte, an integer four.
            number = value[1] if len(value) == 2 else struct.unpack(">i", value[1:])[0]
            print("%s %d" % (handle, number))
    except pc.Failure as e:
        print("failed: %s" % e)
        return 1
    finally:
        s.close()
    return 0


if __name__ == "__main__":
    sys.exit(main())
