#!/usr/bin/env python3
"""Reads and tunes a real value of the running controller as a service tool
does, over the service protocol on TCP (the frames and the account file come
from tests/service/peer_client.py).

usage: controller_client.py PORT read HANDLE...
           reads each handle in turn in one session; prints "value <real>"
           per handle
       controller_client.py PORT tune HANDLE LEVEL VALUE ACCOUNTS
           logs in when LEVEL (the value's write level) or the save command
           asks for it, writes VALUE (in steps the running control accepts),
           reads it back and saves the values; prints "level <n>", a line
           "step <real>" per write, "value <real>" and "saved"

HANDLE is the value's handle from the interface definition, ACCOUNTS the
account file peer_client.py wrote (its users are peer_client.ACCOUNTS).
Exit status 0 means every step held.
"""
import os
import struct
import sys

sys.path.insert(0, os.path.join(os.path.dirname(os.path.abspath(__file__)), "..", "service"))
import peer_client as pc  # noqa: E402

# The level of the save command in the controller's interface definition.
SAVE_LEVEL = 7


def read_real(s, handle):
    reply = s.read(handle)
    pc.check(len(reply) == 5 and reply[0] == 0, "read of 0x%08x answered %r" % (handle, reply))
    return struct.unpack(">f", reply[1:])[0]


def login_for(s, level, accounts_file):
    """Logs in with the lowest account of peer_client.ACCOUNTS that reaches
    `level`; the account file must list it."""
    pc.check(os.path.exists(accounts_file), "no account file %s" % accounts_file)
    for user, user_level, password in sorted(pc.ACCOUNTS, key=lambda a: a[1]):
        if user_level >= level:
            reply = pc.login(s, 0x61, user, password)
            pc.check(reply == b"\x00" + bytes([user_level]), "login of %s answered %r" % (user, reply))
            return user_level
    raise pc.Failure("no account reaches level %d" % level)


def main():
    port = int(sys.argv[1])
    action = sys.argv[2]
    handle = int(sys.argv[3], 0)
    s = pc.Session(port)
    try:
        s.connect()
        if action == "read":
            for h in sys.argv[3:]:
                print("value %.9g" % read_real(s, int(h, 0)))
        elif action == "tune":
            level, value, accounts_file = int(sys.argv[4]), float(sys.argv[5]), sys.argv[6]
            need = max(level, SAVE_LEVEL)
            session_level = s.request(b"\x62")
            pc.check(session_level[:1] == b"\x00", "level request answered %r" % session_level)
            if session_level[1] < need:
                # Refused before the login: the level asked for holds.
                if level > session_level[1]:
                    status = s.write(handle, 32, pc.real(value))
                    pc.expect_status(status, 254, "write below its level")
                session_level = bytes([0, login_for(s, need, accounts_file)])
            print("level %d" % session_level[1])
            # While the control runs a write moves a real by at most about a
            # tenth of its value: a larger jump is refused, and the tool walks
            # to the value in steps.
            current = read_real(s, handle)
            if abs(value - current) > max(abs(current) * 0.101, 0.0101):
                pc.expect_status(s.write(handle, 32, pc.real(value)), 3, "jump of %g to %g" % (current, value))
            while current != value:
                limit = max(abs(current) * 0.1, 0.01)
                step = min(max(value - current, -limit), limit)
                target = value if abs(value - current) <= limit else current + step
                pc.expect_status(s.write(handle, 32, pc.real(target)), 0, "write %g at %g" % (target, current))
                current = read_real(s, handle)
                print("step %.9g" % current)
            print("value %.9g" % read_real(s, handle))
            pc.check(s.request(b"\x26") == b"\x00", "save values")
            print("saved")
        else:
            raise pc.Failure("unknown action %s" % action)
    except (pc.Failure, OSError) as e:
        print("controller_client %s: %s: %s" % (action, type(e).__name__, e))
        return 1
    finally:
        s.close()
    return 0


if __name__ == "__main__":
    sys.exit(main())
