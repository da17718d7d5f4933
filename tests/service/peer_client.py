#!/usr/bin/env python3
"""An independent service-tool client for the tests: speaks the service
protocol over TCP from its byte sequences, with nothing but socket and struct.

usage: peer_client.py PORT SCENARIO name=handle ...
       peer_client.py accounts FILE    (writes the account file of the control scenario)

Frames are [u8 channel][u16 length][payload], big-endian. Channel 0 connects
(payload ignored; reply 00 00 04 04 00 10 00), channel 1 carries a request,
command byte first, and its reply, status byte first. Exit status 0 means every
check of the scenario held.
"""
import os
import subprocess
import socket
import struct
import sys
import time

# The longest wait for an answer or a state: far above what the controller
# needs, since a sanitizer build on a machine busy with other work can take
# tens of seconds to answer (every wait ends as soon as its answer comes).
TIMEOUT = 120.0


class Failure(Exception):
    pass


def check(cond, what):
    if not cond:
        raise Failure(what)


def open_connection(port, host="127.0.0.1"):
    """Connects, waiting up to 10 s for the listener to open its port."""
    deadline = time.monotonic() + 10.0
    while True:
        try:
            return socket.create_connection((host, port), timeout=TIMEOUT)
        except ConnectionRefusedError:
            if time.monotonic() > deadline:
                raise
            time.sleep(0.05)


class Session:
    def __init__(self, port, host="127.0.0.1"):
        self.sock = open_connection(port, host)
        self.sock.setsockopt(socket.IPPROTO_TCP, socket.TCP_NODELAY, 1)

    def close(self):
        self.sock.close()

    def send_raw(self, data):
        self.sock.sendall(data)

    def recv_exact(self, n):
        data = b""
        while len(data) < n:
            chunk = self.sock.recv(n - len(data))
            if not chunk:
                raise Failure("connection closed after %d of %d bytes" % (len(data), n))
            data += chunk
        return data

    def frame(self):
        channel, length = struct.unpack(">BH", self.recv_exact(3))
        return channel, self.recv_exact(length)

    def connect(self):
        self.send_raw(b"\x00\x00\x01\x00")
        channel, payload = self.frame()
        check(channel == 0 and payload == b"\x04\x00\x10\x00", "connect reply %r %r" % (channel, payload))

    def request(self, payload):
        self.send_raw(struct.pack(">BH", 1, len(payload)) + payload)
        channel, reply = self.frame()
        check(channel == 1, "reply channel 0x%02x" % channel)
        return reply

    # Values by handle.
    def read(self, handle):
        return self.request(struct.pack(">BI", 0x23, handle))

    def write(self, handle, code, value):
        return self.request(struct.pack(">BIB", 0x25, handle, code) + value)[0]


def real(v):
    return struct.pack(">f", v)


def integer(v):
    return struct.pack(">i", v)


def text(t):
    return t.encode() + b"\x00"


def datetime(sec, usec):
    return struct.pack(">II", sec, usec)


def expect_status(got, want, what):
    check(got == want, "%s: status %d, expected %d" % (what, got, want))


def scenario_values(port, h):
    a = Session(port)
    a.connect()
    check(a.request(b"\x00") == b"\x00", "ping")

    # Read every type.
    check(a.read(h["speed"]) == b"\x00" + real(3000.0), "read real")
    check(a.read(h["enable"]) == b"\x00\x01", "read boolean")
    check(a.read(h["mode"]) == b"\x00" + integer(3), "read integer")
    check(a.read(h["label"]) == b"\x00" + text("PUMP A"), "read text")
    check(a.read(h["stamp"]) == b"\x00" + datetime(1000, 0), "read date-time")
    clock = a.read(0xC9100000)
    check(len(clock) == 9 and clock[0] == 0, "read clock")
    check(abs(struct.unpack(">I", clock[1:5])[0] - time.time()) < 5, "clock near now")

    # Write every type and read it back.
    expect_status(a.write(h["speed"], 32, real(3100.0)), 0, "write real")
    check(a.read(h["speed"]) == b"\x00" + real(3100.0), "real read back")
    expect_status(a.write(h["enable"], 1, b"\x00"), 0, "write boolean")
    check(a.read(h["enable"]) == b"\x00\x00", "boolean read back")
    expect_status(a.write(h["mode"], 4, integer(7)), 0, "write integer")
    check(a.read(h["mode"]) == b"\x00" + integer(7), "integer read back")
    expect_status(a.write(h["label"], 80, text("PUMP B")), 0, "write text")
    check(a.read(h["label"]) == b"\x00" + text("PUMP B"), "text read back")
    expect_status(a.write(h["stamp"], 64, datetime(1700000000, 123456)), 0, "write date-time")
    check(a.read(h["stamp"]) == b"\x00" + datetime(1700000000, 123456), "date-time read back")

    # Batch read and batch write.
    batch = a.request(struct.pack(">B5I", 0x28, h["speed"], h["enable"], 0, h["mode"], h["label"]))
    want = b"\x00" + b"\x00" + real(3100.0) + b"\x00\x00" + b"\x01" + b"\x00" + integer(7) + b"\x00" + text("PUMP B")
    check(batch == want, "batch read %r" % batch)
    items = struct.pack(">IB", h["mode"], 4) + integer(99) + struct.pack(">IB", h["enable"], 1) + b"\x01"
    check(a.request(b"\x29" + items) == b"\x00\x02\x00", "batch write")
    check(a.read(h["enable"]) == b"\x00\x01", "batch write stored the second item")

    # The statuses of the write table.
    expect_status(a.write(h["alm_sp"], 32, real(88.0)), 0, "sampled tunable within the step")
    expect_status(a.write(h["alm_sp"], 32, real(95.0)), 0, "sampled tunable within the step")
    expect_status(a.write(h["alm_sp"], 32, real(101.0)), 2, "real above its maximum")
    expect_status(a.write(h["mode"], 4, integer(51)), 2, "integer above its maximum")
    expect_status(a.write(h["gain"], 32, real(111.0)), 3, "step too large")
    expect_status(a.write(h["speed_out"], 32, real(1.0)), 6, "read-only")
    expect_status(a.write(h["gain"], 80, text("100")), 5, "type mismatch")
    expect_status(a.write(h["prot"], 4, integer(6)), 254, "level too low")
    check(a.read(h["secret"]) == b"\xfe", "read level too low")
    check(a.read(h["gain"]) == b"\x00" + real(100.0), "refused writes changed nothing")

    # The change token.
    b = Session(port)
    b.connect()
    expect_status(b.write(h["mode"], 4, integer(8)), 0, "B writes while nobody holds the token")
    expect_status(a.write(h["token"], 1, b"\x01"), 0, "A takes the token")
    expect_status(b.write(h["mode"], 4, integer(9)), 4, "B is excluded")
    expect_status(a.write(h["mode"], 4, integer(9)), 0, "the holder writes")
    c = Session(port)
    c.connect()
    expect_status(c.write(h["mode"], 4, integer(10)), 4, "a new session starts excluded")
    expect_status(a.write(h["token"], 1, b"\x00"), 0, "A releases the token")
    expect_status(b.write(h["mode"], 4, integer(10)), 0, "B writes again")
    expect_status(c.write(h["mode"], 4, integer(11)), 0, "C writes again")
    expect_status(a.write(h["token"], 1, b"\x01"), 0, "A takes the token again")
    a.close()
    deadline = time.time() + TIMEOUT
    while b.write(h["mode"], 4, integer(12)) != 0:
        check(time.time() < deadline, "the holder's session did not end")
        time.sleep(0.02)
    b.close()
    c.close()


def scenario_sessions(port, h):
    sessions = []
    for k in range(8):
        s = Session(port)
        s.connect()
        sessions.append(s)
    ninth = socket.create_connection(("127.0.0.1", port), timeout=TIMEOUT)
    try:
        ninth.sendall(b"\x00\x00\x01\x00")
        data = ninth.recv(16)
        check(data == b"", "ninth session answered %r" % data)
    except (ConnectionResetError, BrokenPipeError):
        pass
    ninth.close()
    for k, s in enumerate(sessions):
        check(s.request(b"\x00") == b"\x00", "session %d still served" % k)
    # A peer that closes frees its record at once.
    sessions.pop(0).close()
    deadline = time.time() + TIMEOUT
    while True:
        s = Session(port)
        try:
            s.connect()
            break
        except (Failure, ConnectionResetError, socket.timeout):
            s.close()
            check(time.time() < deadline, "the closed session's record was not freed")
            time.sleep(0.05)
    sessions.append(s)
    for k, s in enumerate(sessions):
        check(s.read(h["mode"]) == b"\x00" + integer(3), "session %d reads" % k)
        s.close()


def scenario_abuse(port, h):
    good = Session(port)
    good.connect()

    early = Session(port)
    early.send_raw(b"\x01\x00\x01\x00")
    check(early.frame() == (0xE1, b""), "request before the connect")
    early.connect()
    early.send_raw(b"\x00\x00\x01\x00")
    check(early.frame() == (0xE0, b""), "second connect")

    big = Session(port)
    big.connect()
    big.send_raw(b"\x01\x04\x01")
    check(big.frame() == (0xD1, b""), "length above 1024")
    big.send_raw(b"\x05\x00\x01")
    check(big.frame() == (0xF5, b""), "channel 5")
    big.send_raw(b"\x01\x00\x00")
    check(big.frame() == (0xD1, b""), "length 0")

    short = Session(port)
    short.connect()
    check(short.request(b"\x23\x81\xf0") == b"\x01", "read with half a handle")
    check(short.request(b"\x25" + struct.pack(">IB", h["gain"], 32) + b"\x42") == b"\x01", "write cut short")
    check(short.request(b"\x28" + struct.pack(">I", h["mode"]) + b"\x81") == b"\x00\x00" + integer(3),
          "batch read ignores a partial handle")

    truncated = Session(port)
    truncated.connect()
    truncated.send_raw(b"\x01\x00\x10\x23\x00\x00")  # 3 of 16 payload bytes
    check(good.request(b"\x00") == b"\x00", "served while another frame is incomplete")

    garbage = Session(port)
    garbage.send_raw(os.urandom(512) + bytes(range(256)) * 2)
    check(good.read(h["mode"]) == b"\x00" + integer(3), "served while another session sends garbage")

    # 255 texts of 38 characters would take 9,945 bytes: the reply stops before
    # the 4096-byte reply buffer would overflow, with whole items only.
    expect_status(good.write(h["label"], 80, text("L" * 38)), 0, "write a long text")
    reply = good.request(b"\x28" + struct.pack(">I", h["label"]) * 255)
    check(len(reply) <= 4093, "batch reply of %d bytes" % len(reply))
    check((len(reply) - 1) % 40 == 0 and len(reply) > 4000, "batch reply of %d bytes" % len(reply))

    truncated.close()
    garbage.close()
    big.close()
    short.close()
    early.close()
    check(good.request(b"\x00") == b"\x00", "still served at the end")
    good.close()


# Accounts of the control scenario: user, level, password.
ACCOUNTS = [("writer", 7, "Save-7"), ("service", 11, "Turbine-11")]


def account_hash(password):
    """The password's hash as the system's own tool makes it (mkpasswd -m
    yescrypt, password on stdin), at the method's lowest cost: the tests check
    what a login answers, not what it costs, and the controller checks logins
    at the host's idle priority, which a machine busy with other tests serves
    last (a login at the tool's default cost then takes tens of seconds)."""
    made = subprocess.run(["mkpasswd", "-m", "yescrypt", "-R", "1", "--stdin"], input=password + "\n",
                          capture_output=True, text=True, check=True)
    return made.stdout.strip()


def write_accounts(path, accounts=ACCOUNTS):
    """Writes the account file the control loads: user:level:hash for each
    (user, level, password). Readable by its owner only, as an account file
    of password hashes should be."""
    with os.fdopen(os.open(path, os.O_WRONLY | os.O_CREAT | os.O_TRUNC, 0o600), "w") as f:
        os.fchmod(f.fileno(), 0o600)
        f.write("# accounts of the service tests\n")
        for user, level, password in accounts:
            f.write("%s:%d:%s\n" % (user, level, account_hash(password)))


def login(s, code, user, password):
    return s.request(bytes([code]) + text(user) + text(password))


def scenario_control(port, h):
    a = Session(port)
    a.connect()
    commands = [
        (b"\x26", 7, "save values"),
        (b"\x56" + text("CFG-A"), 7, "set configuration identifier"),
        (b"\x53" + text("CTRL-A"), 11, "set control identifier"),
        (b"\x11", 11, "shutdown"),
        (b"\x10", 11, "reset"),
    ]
    for request, _, what in commands:
        check(a.request(request) == b"\xfe", "%s at level 0" % what)

    check(login(a, 0x61, "writer", "wrong") == b"\xfe", "wrong password")
    check(login(a, 0x61, "nobody", "Save-7") == b"\xfe", "unknown user answers as a wrong password")
    check(a.request(b"\x62") == b"\x00\x00", "refused logins leave level 0")
    check(login(a, 0x61, "writer", "Save-7") == b"\x00\x07", "writer logs in")
    for request, level, what in commands:
        want = b"\x00" if level <= 7 else b"\xfe"
        check(a.request(request) == want, "%s at level 7" % what)

    check(login(a, 0x61, "service", "Turbine-11") == b"\x00\x0b", "service user logs in")
    check(a.request(b"\x53" + text("CTRL-A")) == b"\x00", "set control identifier at level 11")
    check(a.request(b"\x52") == b"\x00" + text("CTRL-A"), "control identifier read back")
    check(a.request(b"\x53" + text("C" * 32)) == b"\x01", "identifier of 32 characters")
    check(a.request(b"\x10") == b"\x01", "reset while the I/O runs")
    check(a.request(b"\x12") == b"\x00\x00", "running")
    check(a.request(b"\x11") == b"\x00", "shutdown at level 11")
    check(a.request(b"\x12") == b"\x00\x01", "the I/O is locked")
    check(a.request(b"\x10") == b"\x00", "reset accepted")
    a.close()

    # The reset is carried out when a tool connects next; the new session
    # starts at level 0.
    b = Session(port)
    b.connect()
    check(b.request(b"\x62") == b"\x00\x00", "a new session starts at level 0")
    b.close()


def running_state(port):
    """The run state a new session reads (0x12), or None while the control
    does not answer (stopped, starting, or closing the session)."""
    try:
        s = Session(port)
        try:
            s.connect()
            return s.request(b"\x12")
        finally:
            s.close()
    except (OSError, Failure):
        return None


def await_saved(root, content, limit=120.0):
    """Waits until the save file under `root` (its only "*.ee" file, renamed
    into place whole by the save) holds `content`."""
    until = time.monotonic() + limit
    while True:
        for folder, _, files in os.walk(root):
            for f in files:
                if f.endswith(".ee"):
                    with open(os.path.join(folder, f), "rb") as ee:
                        if content in ee.read():
                            return
        check(time.monotonic() < until, "the save file holds %r within %d s" % (content, limit))
        time.sleep(0.2)


def scenario_reset(port, h):
    """Against the running controller: the service user saves a configuration
    identifier, changes it again without saving, locks the I/O and asks for a
    reset; the next connect carries it out; the platform stops and starts the
    application again, which drops every session, releases the lock and keeps
    only what the save file holds."""
    a = Session(port)
    a.connect()
    check(login(a, 0x61, "service", "Turbine-11") == b"\x00\x0b", "service user logs in")
    check(a.request(b"\x56" + text("CFG-SAVED")) == b"\x00", "set configuration identifier")
    check(a.request(b"\x26") == b"\x00", "save values")
    # The save command only asks for the save: the housekeeping task carries it
    # out at its next poll (every 400 ms), much later on a loaded machine under
    # the sanitizers (the whole application's values). Change the identifier
    # once the save file holds it (given the controller's root folder, "root=");
    # without it, after 5 s.
    if "root" in h:
        await_saved(h["root"], b"CFG-SAVED")
    else:
        time.sleep(5.0)
    check(a.request(b"\x56" + text("CFG-UNSAVED")) == b"\x00", "change it without saving")
    check(a.request(b"\x12") == b"\x00\x00", "running before the shutdown")
    check(a.request(b"\x11") == b"\x00", "shutdown")
    check(a.request(b"\x12") == b"\x00\x01", "the I/O is locked")
    check(a.request(b"\x10") == b"\x00", "reset accepted")
    a.close()
    started = time.monotonic()
    b = Session(port)
    b.connect()  # carries the reset out
    b.sock.settimeout(20.0)
    try:
        dropped = b.sock.recv(1) == b""
    except ConnectionResetError:
        dropped = True
    check(dropped, "the reset drops the open session")
    b.close()
    while True:
        state = running_state(port)
        if state == b"\x00\x00":
            break
        check(state in (None, b"\x00\x01"), "run state %r" % state)
        check(time.monotonic() - started < 120.0, "the control runs again within 120 s")
        time.sleep(0.2)
    print("peer_client reset: running again %.1f s after the reset request" % (time.monotonic() - started))
    c = Session(port)
    c.connect()
    check(login(c, 0x61, "service", "Turbine-11") == b"\x00\x0b", "service user logs in after the reset")
    check(c.request(b"\x55") == b"\x00" + text("CFG-SAVED"), "the saved identifier, not the unsaved one")
    c.close()


def download_definition(s):
    """The interface definition as the controller serves it (the gzip file of
    the served value "__SID"), over the connected session `s`: its size, then
    its pieces of 4092 bytes. Answers (bytes, number of requests)."""
    reply = s.request(b"\x20" + text("__SID"))
    check(reply == b"\x00\xd0\x10\x00\x01\x01\x02", "handle of __SID %r" % reply)
    handle = struct.unpack(">I", reply[1:5])[0]
    info = s.request(struct.pack(">BIII", 0x2B, handle, 0, 0))
    check(len(info) == 9 and info[0] == 0 and info[5:] == b"\x00\x00\x00\x01", "size request %r" % info)
    size = struct.unpack(">I", info[1:5])[0]
    # The pieces are asked for 16 at a time, as a tool keeps requests in
    # flight: the replies come in the order of the requests.
    offsets = list(range(0, size, 4092))
    blob = b""
    for first in range(0, len(offsets), 16):
        window = offsets[first:first + 16]
        s.send_raw(b"".join(struct.pack(">BHBIII", 1, 13, 0x2B, handle, at, 1) for at in window))
        for at in window:
            channel, reply = s.frame()
            check(channel == 1, "reply channel 0x%02x" % channel)
            check(reply[0] == 0, "status at offset %d" % at)
            check(len(reply) - 1 == min(4092, size - at), "%d bytes at offset %d" % (len(reply) - 1, at))
            blob += reply[1:]
    check(s.request(struct.pack(">BIII", 0x2B, handle, size, 1)) == b"\x02", "offset at the size")
    return blob, len(offsets)


def scenario_sid(port, h):
    s = Session(port)
    s.connect()
    blob, requests = download_definition(s)
    with open(h["out"], "wb") as f:
        f.write(blob)
    print("peer_client sid: %d bytes in %d requests" % (len(blob), requests))
    s.close()


def main():
    if sys.argv[1] == "accounts":
        write_accounts(sys.argv[2])
        return 0
    port = int(sys.argv[1])
    scenario = sys.argv[2]
    handles = {}
    for arg in sys.argv[3:]:
        name, value = arg.split("=", 1)
        try:
            handles[name] = int(value, 0)
        except ValueError:
            handles[name] = value
    try:
        {"values": scenario_values, "sessions": scenario_sessions, "abuse": scenario_abuse,
         "control": scenario_control, "sid": scenario_sid, "reset": scenario_reset}[scenario](port, handles)
    except (Failure, OSError) as e:
        print("peer_client %s: %s: %s" % (scenario, type(e).__name__, e))
        return 1
    print("peer_client %s: ok" % scenario)
    return 0


if __name__ == "__main__":
    sys.exit(main())
