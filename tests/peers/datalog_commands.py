#!/usr/bin/env python3
"""Gives the running controller a data-log command as the display does, over
the service protocol on TCP (the frames come from tests/service/peer_client.py).

usage: datalog_commands.py PORT wait HANDLE SECONDS
           waits until the boolean HANDLE reads 1; prints "seen"
       datalog_commands.py PORT press HANDLE
           writes 1 into the momentary command HANDLE; prints "pressed"

Exit status 0 means the step held.
"""
import os
import sys
import time

sys.path.insert(0, os.path.join(os.path.dirname(os.path.abspath(__file__)), "..", "service"))
import peer_client as pc  # noqa: E402


def read_boolean(s, handle):
    reply = s.read(handle)
    pc.check(len(reply) == 2 and reply[0] == 0, "read of 0x%08x answered %r" % (handle, reply))
    return reply[1]


def main():
    port, action, handle = int(sys.argv[1]), sys.argv[2], int(sys.argv[3], 0)
    s = pc.Session(port)
    try:
        s.connect()
        if action == "wait":
            end = time.monotonic() + float(sys.argv[4])
            while read_boolean(s, handle) != 1:
                pc.check(time.monotonic() < end, "0x%08x still 0" % handle)
                time.sleep(0.05)
            print("seen")
        elif action == "press":
            pc.expect_status(s.write(handle, 1, b"\x01"), 0, "write of the command")
            print("pressed")
        else:
            raise pc.Failure("unknown action %s" % action)
    except (pc.Failure, OSError) as e:
        print("datalog_commands %s: %s: %s" % (action, type(e).__name__, e))
        return 1
    finally:
        s.close()
    return 0


if __name__ == "__main__":
    sys.exit(main())
