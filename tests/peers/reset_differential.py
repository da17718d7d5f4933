#!/usr/bin/env python3
"""Reads every value the running controller serves, as a service tool does, in
bulk (the frames and the accounts come from tests/service/peer_client.py).

usage: reset_differential.py PORT HANDLES OUT [TIMES] [--at CLOCK SECONDS]

Logs in as the service user (peer_client.ACCOUNTS; its level reads every
value), reads each handle of the file HANDLES (one decimal handle a line) with
batch reads (0x28) of up to 255 handles, several requests in flight, and the
five latched lists with array reads (0x24). Writes OUT: a line
"HANDLE STATUS VALUE" per handle, in the order of HANDLES (VALUE as the
handle's type gives it: a real, an integer, "SECONDS.MICROSECONDS", a text in
JSON quotes; nothing when STATUS is not 0), then a line "list N ID ..." per
latched list with the entry numbers it shows, in its order (their times are
time stamps, left out). With TIMES, everything is read that many times,
0.2 s apart, and a handle or list whose reads differ is written as
"HANDLE moving LOW HIGH" (the least and the greatest of its reads, when each
read answered a number) or "HANDLE moving", and "list N moving".

With --at, the reads begin once the real of handle CLOCK (a value that counts
the control's own time) has reached SECONDS, within a few milliseconds of it,
and OUT ends with a line "clock BEFORE AFTER": CLOCK read just before and just
after them. A CLOCK that does not reach SECONDS within WAIT_LIMIT seconds
fails the read. Exit status 0 means everything was read.
"""
import json
import os
import struct
import sys
import time

sys.path.insert(0, os.path.join(os.path.dirname(os.path.abspath(__file__)), "..", "service"))
import peer_client as pc  # noqa: E402

# A request holds at most 1024 bytes: the command byte and 255 handles.
PER_REQUEST = 255
IN_FLIGHT = 8
# How often a clock is polled while the reads wait for it, and for how long at
# most (a start under the sanitizers on a busy machine takes a minute).
POLL = 0.01
WAIT_LIMIT = 300.0
# A handle's type bits (bits 28-24) give the size of its value.
BOOLEAN, REAL, INTEGER, WORD, DATETIME, TEXT, TEXT_HASH = 0x01, 0x02, 0x04, 0x08, 0x09, 0x10, 0x14


def value_at(body, at, handle):
    """The value of `handle` at body[at:] as text, and the offset after it;
    None when the reply ends before it."""
    kind = (handle >> 24) & 0x1F
    if kind == BOOLEAN:
        return (str(body[at]), at + 1) if at + 1 <= len(body) else None
    if kind == TEXT:
        end = body.find(b"\x00", at)
        return (json.dumps(body[at:end].decode("utf-8", "replace")), end + 1) if end >= 0 else None
    size = 8 if kind == DATETIME else 4
    if at + size > len(body):
        return None
    raw = body[at:at + size]
    if kind == REAL:
        return "%.9g" % struct.unpack(">f", raw)[0], at + 4
    if kind == DATETIME:
        return "%d.%06d" % struct.unpack(">II", raw), at + 8
    if kind == INTEGER:
        return str(struct.unpack(">i", raw)[0]), at + 4
    return str(struct.unpack(">I", raw)[0]), at + 4


def parse_batch(reply, handles, values):
    """Takes the items of one batch reply into `values`; answers how many of
    `handles` it held (a reply stops before its buffer would overflow)."""
    pc.check(reply[:1] == b"\x00", "batch read answered %r" % reply[:1])
    at, taken = 1, 0
    for handle in handles:
        if at >= len(reply):
            break
        status = reply[at]
        at += 1
        if status != 0:
            values[handle] = "%d" % status
        else:
            read = value_at(reply, at, handle)
            pc.check(read is not None, "the value of %d is cut short" % handle)
            values[handle] = "0 " + read[0]
            at = read[1]
        taken += 1
    pc.check(at == len(reply), "%d bytes after the last item" % (len(reply) - at))
    return taken


def read_values(s, handles):
    values = {}
    todo = list(handles)
    while todo:
        chunks = [todo[k:k + PER_REQUEST] for k in range(0, len(todo), PER_REQUEST)]
        left = []
        for first in range(0, len(chunks), IN_FLIGHT):
            window = chunks[first:first + IN_FLIGHT]
            s.send_raw(b"".join(struct.pack(">BHB", 1, 1 + 4 * len(c), 0x28) +
                                b"".join(struct.pack(">I", h) for h in c) for c in window))
            for chunk in window:
                channel, reply = s.frame()
                pc.check(channel == 1, "reply channel 0x%02x" % channel)
                taken = parse_batch(reply, chunk, values)
                pc.check(taken > 0, "a batch reply without items")
                left += chunk[taken:]
        todo = left
    return values


def read_list(s, number):
    handle = 0xC0C08000 + number
    ids = []
    while True:
        reply = s.request(struct.pack(">BIHH", 0x24, handle, len(ids), 0))
        if reply[:1] == b"\x02":  # no item from there on
            return ids
        pc.check(reply[:1] == b"\x00" and (len(reply) - 1) % 10 == 0, "list %d answered %r" % (number, reply[:1]))
        items = [struct.unpack(">H", reply[k:k + 2])[0] for k in range(1, len(reply), 10)]
        if not items:
            return ids
        ids += items


def clock_at(s, clock):
    value = read_values(s, [clock])[clock]
    pc.check(value.startswith("0 "), "the clock %d answered %r" % (clock, value))
    return float(value[2:])


def wait_for_clock(s, clock, seconds):
    """Polls `clock` until it has reached `seconds`; answers its last read."""
    end = time.monotonic() + WAIT_LIMIT
    while True:
        now = clock_at(s, clock)
        if now >= seconds:
            return now
        pc.check(time.monotonic() < end, "the clock %d stands at %s, short of %s" % (clock, now, seconds))
        time.sleep(POLL)


def moving(reads, handle):
    """A handle whose reads differ: "moving", with the least and the greatest
    of them when each read answered a number."""
    if (handle >> 24) & 0x1F in (TEXT, TEXT_HASH, DATETIME) or any(not r.startswith("0 ") for r in reads):
        return "moving"
    numbers = [float(r[2:]) for r in reads]
    return "moving %.9g %.9g" % (min(numbers), max(numbers))


def main():
    args = sys.argv[1:]
    clock = None
    if "--at" in args:
        at = args.index("--at")
        clock, clock_target = int(args[at + 1]), float(args[at + 2])
        del args[at:at + 3]
    port, handles_file, out = int(args[0]), args[1], args[2]
    times = int(args[3]) if len(args) > 3 else 1
    with open(handles_file) as f:
        handles = [int(line) for line in f if line.strip()]
    s = pc.Session(port)
    try:
        s.connect()
        user, level, password = max(pc.ACCOUNTS, key=lambda a: a[1])
        pc.check(pc.login(s, 0x61, user, password) == b"\x00" + bytes([level]), "login of %s" % user)
        if clock is not None:
            before = wait_for_clock(s, clock, clock_target)
        values = read_values(s, handles)
        lists = [read_list(s, n) for n in range(1, 6)]
        if clock is not None:
            after = clock_at(s, clock)
        reads = {h: [values[h]] for h in handles}
        for _ in range(times - 1):
            time.sleep(0.2)
            again = read_values(s, handles)
            for h in handles:
                reads[h].append(again[h])
            for n in range(1, 6):
                if read_list(s, n) != lists[n - 1]:
                    lists[n - 1] = "moving"
        for h in handles:
            if any(r != values[h] for r in reads[h]):
                values[h] = moving(reads[h], h)
    except (pc.Failure, OSError) as e:
        print("reset_differential: %s: %s" % (type(e).__name__, e))
        return 1
    finally:
        s.close()
    with open(out, "w") as f:
        for h in handles:
            f.write("%d %s\n" % (h, values[h]))
        for n, ids in enumerate(lists, 1):
            f.write("list %d %s\n" % (n, ids if ids == "moving" else " ".join("%d" % i for i in ids)))
        if clock is not None:
            f.write("clock %.9g %.9g\n" % (before, after))
    print("reset_differential: %d values read %d times" % (len(handles), times))
    return 0


if __name__ == "__main__":
    sys.exit(main())
