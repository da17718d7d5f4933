#!/usr/bin/env python3
"""The display's session with the running controller, over the service
protocol on TCP, from two peers: sessions bound to 127.0.0.1 (the controller
itself, where the front-panel display runs) and to 127.0.0.2 (any other peer).

usage: disp3_session.py accounts PATH
           writes an account file with a level-6 and a level-7 user
       disp3_session.py check PORT name=handle ...
           the local level from the highest-numbered local session, the
           heartbeat refused from 127.0.0.2, the operator password read by the
           local session at level 0 and refused to 127.0.0.2 below level 7, the
           level limit refused at level 0, and the simulation permissive only
           at the local level; prints "ok"
       disp3_session.py simperm PORT HANDLE
           prints "value <0|1>" of the simulation permissive with no session
           but the reader's
Exit status 0 means every step held.
"""
import os
import socket
import struct
import sys
import time

sys.path.insert(0, os.path.join(os.path.dirname(os.path.abspath(__file__)), "..", "service"))
import peer_client as pc  # noqa: E402

USERS = [("reader", 6, "Read-6"), ("writer", 7, "Save-7")]


def write_accounts(path):
    pc.write_accounts(path, USERS)


class PeerSession(pc.Session):
    """A session whose socket is bound to `source` before it connects."""

    def __init__(self, port, source):
        self.sock = socket.create_connection(("127.0.0.1", port), timeout=pc.TIMEOUT, source_address=(source, 0))
        self.sock.setsockopt(socket.IPPROTO_TCP, socket.TCP_NODELAY, 1)


def session(port, source, user=None):
    s = PeerSession(port, source)
    s.connect()
    if user:
        for name, level, password in USERS:
            if name == user:
                reply = pc.login(s, 0x61, name, password)
                pc.check(reply == b"\x00" + bytes([level]), "login of %s answered %r" % (name, reply))
    return s


def read_int(s, h):
    reply = s.read(h)
    pc.check(reply[:1] == b"\x00", "read of 0x%08x answered %r" % (h, reply))
    if len(reply) == 2:
        return reply[1]
    return struct.unpack(">i", reply[1:5])[0]


def wait_value(s, h, want, what):
    """Reads `h` until it shows `want`, for up to 30 s (a loaded machine)."""
    deadline = time.time() + 30
    while True:
        got = read_int(s, h)
        if got == want:
            return
        pc.check(time.time() < deadline, "%s: %d, expected %d" % (what, got, want))
        time.sleep(0.05)


def check(port, h):
    # Records are taken in order: 1 local at level 6, 2 from 127.0.0.2 at
    # level 7, 3 local without a login.
    a = session(port, "127.0.0.1", "reader")
    b = session(port, "127.0.0.2", "writer")
    c = session(port, "127.0.0.1")
    wait_value(b, h["IFACE_MODE.LOCAL_LEVEL.INT_SEL"], 3, "local session")
    wait_value(b, h["IFACE_MODE.LOCAL_LEVEL.I_MUX_HSS"], 0, "local level")
    wait_value(b, h["IFACE_MODE.TARNWICK.IP_LEV_2"], 7, "level of record 2")
    wait_value(b, h["IFACE_MODE.LOCATE_DISPLY_2.GT"], 1, "127.0.0.2 above the display's address")
    wait_value(b, h["IFACE_MODE.SIM_PERM.B_NAME"], 0, "permissive at local level 0")

    # The heartbeat: refused from 127.0.0.2 whatever its level, taken from
    # the local session without a login.
    beat = h["IFACE_MODE.QT_OI_LOCAL.IN_1"]
    pc.expect_status(b.write(beat, 1, b"\x01"), 254, "heartbeat from 127.0.0.2")
    pc.expect_status(c.write(beat, 1, b"\x01"), 0, "heartbeat from 127.0.0.1")
    wait_value(c, h["IFACE_MODE.QT_HEARTBEAT.B_NAME"], 1, "display heartbeat")

    # (The display's session `a` stays silent meanwhile: a request keeps it
    # from reaching the sessions' idle time-out, 22 s, on a slow machine.)
    read_int(a, h["IFACE_MODE.LOCAL_LEVEL.INT_SEL"])

    # The operator password: the local session at level 0 reads it; another
    # peer below level 7 does not.
    other = session(port, "127.0.0.2")
    for item in ("MASTER.OPERATOR_PASSWORD.IN", "MASTER.OPERATOR_PASSWORD.S_NAME"):
        reply = c.read(h[item])
        pc.check(reply[:1] == b"\x00" and len(reply) > 1, "local read of %s answered %r" % (item, reply))
        reply = other.read(h[item])
        pc.check(reply == bytes([254]), "read of %s from 127.0.0.2 at level 0 answered %r" % (item, reply))
    other.close()
    reader = session(port, "127.0.0.2", "reader")
    reply = reader.read(h["MASTER.OPERATOR_PASSWORD.IN"])
    pc.check(reply == bytes([254]), "read from 127.0.0.2 at level 6 answered %r" % reply)
    reader.close()

    # The level limit needs no login to change (its value stays 3).
    pc.expect_status(c.write(h["IFACE_MODE.LOCAL_LVL.IN_2"], 4, pc.integer(3)), 0, "level limit at level 0")

    # Closing the last local session: the first one, at level 6, is the display
    # (kept from its idle time-out as above).
    read_int(a, h["IFACE_MODE.LOCAL_LEVEL.INT_SEL"])
    c.close()
    wait_value(b, h["IFACE_MODE.LOCAL_LEVEL.INT_SEL"], 1, "local session after the close")
    wait_value(b, h["IFACE_MODE.LOCAL_LEVEL.I_MUX_HSS"], 6, "local level after the close")
    wait_value(b, h["IFACE_MODE.SIM_PERM.B_NAME"], 1, "permissive at local level 6")
    a.close()
    wait_value(b, h["IFACE_MODE.LOCAL_LEVEL.INT_SEL"], 0, "no local session")
    wait_value(b, h["IFACE_MODE.SIM_PERM.B_NAME"], 0, "permissive without a local session")
    b.close()


def main():
    try:
        if sys.argv[1] == "accounts":
            write_accounts(sys.argv[2])
        elif sys.argv[1] == "check":
            port = int(sys.argv[2])
            handles = {}
            for arg in sys.argv[3:]:
                name, value = arg.rsplit("=", 1)
                handles[name] = int(value, 0)
            check(port, handles)
        elif sys.argv[1] == "simperm":
            s = session(int(sys.argv[2]), "127.0.0.2")
            print("value %d" % read_int(s, int(sys.argv[3], 0)))
            s.close()
            return 0
        else:
            raise pc.Failure("unknown action %s" % sys.argv[1])
    except (pc.Failure, OSError, IndexError, KeyError) as e:
        print("disp3_session: %s: %s" % (type(e).__name__, e))
        return 1
    print("ok")
    return 0


if __name__ == "__main__":
    sys.exit(main())
