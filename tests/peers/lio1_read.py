#!/usr/bin/env python3
"""Reads values of the running controller as a service tool does, over the
service protocol on TCP (the frames come from tests/service/peer_client.py).

usage: lio1_read.py PORT HANDLE...
           prints "<handle> <status> <hex of the value's bytes>" per handle
Exit status 0 when every read was answered.
"""
import os
import sys

sys.path.insert(0, os.path.join(os.path.dirname(os.path.abspath(__file__)), "..", "service"))
import peer_client as pc  # noqa: E402


def main():
    port = int(sys.argv[1])
    s = pc.Session(port)
    try:
        s.connect()
        for handle in sys.argv[2:]:
            reply = s.read(int(handle, 0))
            pc.check(len(reply) >= 1, "read of %s answered nothing" % handle)
            print("%s %d %s" % (handle, reply[0], reply[1:].hex()))
    finally:
        s.close()


if __name__ == "__main__":
    main()
