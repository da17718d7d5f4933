#!/usr/bin/env python3
"""Walks the README's section "A first simulated start" against the running
controller over the service protocol on TCP, one row of its table at a time,
as a user with a service tool does it.

usage: first_start.py PORT README SID_XML ACCOUNTS

README is the README whose section holds the table, SID_XML the controller's
interface definition (unpacked), ACCOUNTS the account file peer_client.py
wrote (its level-11 user logs in). A row's action is one of:
    log in                   a login with an account of the row's level
    shutdown, save, reset    the service tool's commands
    `NAME` with a value      a write of the served value NAME, answered 0;
                             its level is the definition's write level
    read `NAME` until OP V   waits until the value compares (=, >=, <=)
    wait S s                 waits S seconds
Prints one line per row ("row N ok ...") and "done"; exit status 0 means every
row held.
"""
import os
import re
import struct
import sys
import time

sys.path.insert(0, os.path.join(os.path.dirname(os.path.abspath(__file__)), "..", "service"))
import peer_client as pc  # noqa: E402

SECTION = "## A first simulated start"
# The longest wait for a state a row awaits: a simulated run-up takes minutes,
# longer under the sanitizers on a busy machine.
UNTIL_TIMEOUT = 1200.0
TYPE_CODES = {"Boolean": 1, "Integer": 4, "Float": 32, "String": 80}


def table_rows(readme):
    """The rows of the first table of the section: (number, action, value, level)."""
    text = "\n" + open(readme).read()
    at = text.find("\n" + SECTION + "\n")
    pc.check(at >= 0, "no section %r in %s" % (SECTION, readme))
    rows = []
    for line in text[at + len(SECTION) + 2:].split("\n"):
        if line.startswith("## "):
            break
        cells = [c.strip() for c in line.strip().strip("|").split("|")] if line.startswith("|") else []
        if len(cells) >= 4 and cells[0].isdigit():
            rows.append((int(cells[0]), cells[1], cells[2], cells[3]))
        elif rows and not line.startswith("|"):
            break  # the table has ended
    pc.check(rows, "no table in the section")
    return rows


def definition(xml_path):
    """Served name -> (handle, type, write level or None)."""
    items, stack, name, item = {}, [], None, None
    for raw in open(xml_path):
        line = raw.strip()
        if line.startswith("<Namespace "):
            stack.append(re.search(r'Name="([^"]*)"', line).group(1))
        elif line.startswith("</Namespace>"):
            stack.pop()
        elif line.startswith("<DataItem "):
            name = ".".join(stack + [re.search(r'Name="([^"]*)"', line).group(1)])
            item = {"type": None, "handle": None, "write": None}
        elif name and item["type"] is None and line.startswith("<"):
            item["type"] = line[1:].split(" ")[0].rstrip("/>")
        if name and "Handle=" in line:
            item["handle"] = int(re.search(r'Handle="(\d+)"', line).group(1))
        if name and line.startswith('<Security Operation="Write"'):
            item["write"] = int(re.search(r'Level="(\d+)"', line).group(1))
        if line.startswith("</DataItem>"):
            items[name] = item
            name = None
    return items


def encode(kind, value):
    if kind == "Boolean":
        return bytes([1 if value in ("1", "true") else 0])
    if kind == "Integer":
        return pc.integer(int(value))
    if kind == "Float":
        return pc.real(float(value))
    return pc.text(value)


def decode(kind, reply):
    pc.check(reply[:1] == b"\x00", "read answered %r" % reply)
    if kind == "Boolean":
        return float(reply[1])
    if kind == "Integer":
        return float(struct.unpack(">i", reply[1:5])[0])
    return float(struct.unpack(">f", reply[1:5])[0])


def served_name(cell):
    m = re.search(r"`([A-Z0-9_.]+)`", cell)
    return m.group(1) if m else None


class Walk:
    def __init__(self, port, items, accounts):
        self.port, self.items, self.accounts = port, items, accounts
        self.s = None
        self.open()

    def open(self):
        self.s = pc.Session(self.port)
        self.s.connect()

    def item(self, name):
        pc.check(name in self.items, "%s is not served" % name)
        return self.items[name]

    def read(self, name):
        it = self.item(name)
        return decode(it["type"], self.s.read(it["handle"]))

    def login(self, level):
        for user, user_level, password in pc.ACCOUNTS:
            if user_level == level:
                reply = pc.login(self.s, 0x61, user, password)
                pc.check(reply == b"\x00" + bytes([level]), "login of %s answered %r" % (user, reply))
                return
        raise pc.Failure("no account of level %d" % level)

    def command(self, code, what):
        reply = self.s.request(bytes([code]))
        pc.check(reply == b"\x00", "%s answered %r" % (what, reply))

    def save(self):
        self.command(0x26, "save")
        # The housekeeping task carries the save out at its next poll (every
        # 400 ms); the busy flag then stands until the file is written.
        time.sleep(5.0)
        self.until("MASTER.EE_BUSY.B_NAME", "=", 0.0)

    def reset(self):
        self.command(0x10, "reset")
        self.s.close()
        # The next connect carries the reset out: the application stops and
        # starts again, which drops the session.
        b = pc.Session(self.port)
        b.connect()
        b.sock.settimeout(60.0)
        try:
            b.sock.recv(1)
        except (ConnectionResetError, OSError):
            pass
        b.close()
        deadline = time.monotonic() + UNTIL_TIMEOUT
        while pc.running_state(self.port) != b"\x00\x00":
            pc.check(time.monotonic() < deadline, "the control did not run again after the reset")
            time.sleep(0.2)
        self.open()

    def until(self, name, op, want):
        deadline = time.monotonic() + UNTIL_TIMEOUT
        while True:
            got = self.read(name)
            if (op == "=" and got == want) or (op == ">=" and got >= want) or (op == "<=" and got <= want):
                return got
            pc.check(time.monotonic() < deadline, "%s stayed %g (awaited %s %g)" % (name, got, op, want))
            time.sleep(0.1)

    def row(self, n, action, value, level):
        name = served_name(action)
        if action == "log in":
            self.login(int(level))
        elif action == "shutdown":
            self.command(0x11, "shutdown")
        elif action == "save":
            self.save()
        elif action == "reset":
            self.reset()
        elif action.startswith("wait"):
            time.sleep(float(value.split()[0]))
        elif action.startswith("read") and name:
            m = re.match(r"(>=|<=|=|≥|≤)\s*(-?[0-9.]+)", value)
            pc.check(m, "row %d: value %r" % (n, value))
            op = {"≥": ">=", "≤": "<="}.get(m.group(1), m.group(1))
            got = self.until(name, op, float(m.group(2)))
            return "%s %g" % (name, got)
        elif name:
            it = self.item(name)
            pc.check(it["write"] is not None, "%s is not writable" % name)
            pc.check(str(it["write"]) == level, "row %d: %s needs level %s, the table says %s" %
                     (n, name, it["write"], level))
            status = self.s.write(it["handle"], TYPE_CODES[it["type"]], encode(it["type"], value))
            pc.expect_status(status, 0, "row %d: write %s = %s" % (n, name, value))
            return "%s = %s" % (name, value)
        else:
            raise pc.Failure("row %d: action %r" % (n, action))
        return action


def main():
    port, readme, xml, accounts = int(sys.argv[1]), sys.argv[2], sys.argv[3], sys.argv[4]
    pc.check(os.path.exists(accounts), "no account file %s" % accounts)
    rows = table_rows(readme)
    walk = Walk(port, definition(xml), accounts)
    for n, action, value, level in rows:
        started = time.monotonic()
        what = walk.row(n, action, value, level)
        print("row %d ok %s (%.1f s)" % (n, what, time.monotonic() - started))
        sys.stdout.flush()
    print("done")
    return 0


if __name__ == "__main__":
    try:
        sys.exit(main())
    except pc.Failure as e:
        print("FAILED: %s" % e)
        sys.exit(1)
