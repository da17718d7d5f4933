#!/usr/bin/env python3
"""The operator password of the running controller as sessions of several
levels see it, over the service protocol on TCP.

usage: seq1_password_client.py accounts PATH
           writes an account file with a level-6 and a level-7 user
       seq1_password_client.py check PORT ACCOUNTS HANDLE_IN HANDLE_OUT EXPECTED NEW
           reads both items without a login and at level 6 (status 254 each),
           at level 7 reads EXPECTED from both, writes NEW and reads it back
           after a pass; prints "ok"
       seq1_password_client.py flag PORT HANDLE
           reads a boolean without a login; prints "value <0|1>"
       seq1_password_client.py set PORT HANDLE 0|1
           writes a boolean of write level 0 without a login; prints "ok"
       seq1_password_client.py permit PORT
           overrides the tripped condition of the stop permissive
           (CALMODE.UNIT_OFF.IN_1 := 1, its handle from the definition), for
           a controller whose trip sheets are not built; prints "ok"
Exit status 0 means every step held.
"""
import gzip
import os
import re
import socket
import sys
import time

sys.path.insert(0, os.path.join(os.path.dirname(os.path.abspath(__file__)), "..", "service"))
import peer_client as pc  # noqa: E402

USERS = [("reader", 6, "Read-6"), ("writer", 7, "Save-7")]


def write_accounts(path):
    pc.write_accounts(path, USERS)


class RemoteSession(pc.Session):
    """A session from another peer than the local display (127.0.0.1), which
    may read the operator password at any level."""

    def __init__(self, port):
        self.sock = socket.create_connection(("127.0.0.1", port), timeout=pc.TIMEOUT,
                                             source_address=("127.0.0.2", 0))
        self.sock.setsockopt(socket.IPPROTO_TCP, socket.TCP_NODELAY, 1)


def session(port, user=None, remote=False):
    s = RemoteSession(port) if remote else pc.Session(port)
    s.connect()
    if user:
        for name, level, password in USERS:
            if name == user:
                reply = pc.login(s, 0x61, name, password)
                pc.check(reply == b"\x00" + bytes([level]), "login of %s answered %r" % (name, reply))
    return s


def handle_of(port, space, name):
    """The handle of DataItem `name` in Namespace `space` of the definition."""
    path = "/tmp/seq1_sid_%d_%d.gz" % (os.getpid(), port)
    try:
        pc.scenario_sid(port, {"out": path})
        with open(path, "rb") as f:
            xml = gzip.decompress(f.read()).decode()
    finally:
        if os.path.exists(path):
            os.remove(path)
    inside = False
    lines = xml.split("\n")
    for k, line in enumerate(lines):
        line = line.strip()
        if line.startswith("<Namespace "):
            inside = ('Name="%s"' % space) in line
        elif inside and line.startswith('<DataItem Name="%s"' % name):
            for follow in lines[k + 1:k + 4]:
                m = re.search(r'Handle="(\d+)"', follow)
                if m:
                    return int(m.group(1))
    raise pc.Failure("no item %s.%s" % (space, name))


def check(port, h_in, h_out, expected, new):
    for user in (None, "reader"):
        s = session(port, user, remote=True)
        for h in (h_in, h_out):
            reply = s.read(h)
            pc.check(reply[:1] == bytes([254]), "read of 0x%08x as %s answered %r" % (h, user, reply))
        pc.expect_status(s.write(h_in, 80, pc.text(new)), 254, "write as %s" % user)
        s.close()
    s = session(port, "writer")
    for h in (h_in, h_out):
        reply = s.read(h)
        pc.check(reply == b"\x00" + pc.text(expected), "read of 0x%08x answered %r" % (h, reply))
    pc.expect_status(s.write(h_in, 80, pc.text(new)), 0, "write at level 7")
    # The copy follows within a pass or two; a loaded machine may take seconds.
    deadline = time.time() + 30
    while s.read(h_out) != b"\x00" + pc.text(new):
        pc.check(time.time() < deadline, "the copy did not follow the write")
        time.sleep(0.1)
    s.close()


def main():
    try:
        if sys.argv[1] == "accounts":
            write_accounts(sys.argv[2])
        elif sys.argv[1] == "flag":
            s = session(int(sys.argv[2]))
            reply = s.read(int(sys.argv[3], 0))
            s.close()
            pc.check(len(reply) == 2 and reply[0] == 0, "read answered %r" % reply)
            print("value %d" % reply[1])
            return 0
        elif sys.argv[1] == "permit":
            port = int(sys.argv[2])
            h = handle_of(port, "CALMODE", "UNIT_OFF.IN_1")
            s = session(port)
            status = s.write(h, 1, b"\x01")
            s.close()
            pc.expect_status(status, 0, "override of the tripped condition")
        elif sys.argv[1] == "set":
            s = session(int(sys.argv[2]))
            status = s.write(int(sys.argv[3], 0), 1, bytes([int(sys.argv[4])]))
            s.close()
            pc.expect_status(status, 0, "write of a boolean")
        elif sys.argv[1] == "check":
            port, accounts = int(sys.argv[2]), sys.argv[3]
            pc.check(os.path.exists(accounts), "no account file")
            check(port, int(sys.argv[4], 0), int(sys.argv[5], 0), sys.argv[6], sys.argv[7])
        else:
            raise pc.Failure("unknown action %s" % sys.argv[1])
    except (pc.Failure, OSError, IndexError) as e:
        print("seq1_password_client: %s: %s" % (type(e).__name__, e))
        return 1
    print("ok")
    return 0


if __name__ == "__main__":
    sys.exit(main())
