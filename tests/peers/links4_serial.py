#!/usr/bin/env python3
"""Reads and writes integer and boolean values of the running controller as a
service tool does: logs in with the writer account, then for each argument
HANDLE?VALUE reads the value (a boolean or a 32-bit integer) and checks it, and
for each HANDLE=VALUE writes the value as a 32-bit integer and checks that the
write is accepted.

usage: links4_serial.py PORT ACCOUNTS (HANDLE?VALUE | HANDLE=VALUE) ...
"""
import struct
import os
import sys

sys.path.insert(0, os.path.join(os.path.dirname(os.path.abspath(__file__)), "..", "service"))
import peer_client as pc  # noqa: E402


def main():
    port, accounts = int(sys.argv[1]), sys.argv[2]
    pc.check(os.path.exists(accounts), "no account file %s" % accounts)
    s = pc.Session(port)
    try:
        s.connect()
        user, level, password = pc.ACCOUNTS[0]
        reply = pc.login(s, 0x61, user, password)
        pc.check(reply == b"\x00" + bytes([level]), "login answered %r" % reply)
        for arg in sys.argv[3:]:
            if "?" in arg:
                handle, value = (int(x, 0) for x in arg.split("?"))
                reply = s.read(handle)
                pc.check(len(reply) in (2, 5) and reply[0] == 0, "read of 0x%08x answered %r" % (handle, reply))
                got = reply[1] if len(reply) == 2 else struct.unpack(">i", reply[1:])[0]
                pc.check(got == value, "0x%08x reads %d, not %d" % (handle, got, value))
                print("read %d" % got)
            else:
                handle, value = (int(x, 0) for x in arg.split("="))
                pc.expect_status(s.write(handle, 4, pc.integer(value)), 0, "write of %d to 0x%08x" % (value, handle))
                print("wrote %d" % value)
    except (pc.Failure, OSError) as e:
        print("links4_serial: %s: %s" % (type(e).__name__, e))
        return 1
    finally:
        s.close()
    return 0


if __name__ == "__main__":
    sys.exit(main())
