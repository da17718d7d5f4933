#!/usr/bin/env python3
"""A service tool for the running controller, over the service protocol on TCP
(the frames of tests/service/peer_client.py): single reads and writes by served
name, the shutdown, save and reset commands, and the walk of the README's
section "A first simulated start", one row of its table at a time.

usage: first_start.py [--host HOST] [--port PORT | --port-offset N]
                      [--user USER] [--password-file FILE] [--readme FILE]
                      ACTION...

ACTION is one of, made in order in one session:
    read NAME           prints the served value NAME; a latched list (such as
                        CNFG_LATCH.ANY) is read whole: each entry it shows,
                        with its text and time
    write NAME VALUE    writes it; prints the answer and what it means
    shutdown            locks the I/O until the next start (level 11)
    save                saves the values, and waits until they are written (level 7)
    reset               asks for the restart and carries it out: waits until
                        the control runs again, then opens a new session
    until NAME OP VALUE waits until the served value NAME compares (OP one of
                        =, >=, <=) with VALUE
    walk                every row of the README's table
    rows FIRST LAST     the rows FIRST to LAST of the README's table

The port is 666 + N (default 666); HOST defaults to 127.0.0.1. With --user the
session logs in first (a walk logs in at its "log in" row); the password is
asked for on the terminal, or read from the first line of --password-file.
The tool finds each name's handle, type and write level in the interface
definition, which it downloads from the controller at its start.

In the README's table a row's action is one of:
    log in                   the login of --user, which must reach the row's level
    shutdown, save, reset    the service tool's commands
    `NAME` with a value      a write of the served value NAME, answered 0;
                             its level is the definition's write level
    read `NAME` until OP V   waits until the value compares (=, >=, <=)
Prints one line per row ("row N ok ...") and "done"; exit status 0 means every
action held.
"""
import argparse
import getpass
import gzip
import html
import os
import re
import struct
import sys
import time

sys.path.insert(0, os.path.join(os.path.dirname(os.path.abspath(__file__)), "..", "service"))
import peer_client as pc  # noqa: E402

SECTION = "## A first simulated start"
README = os.path.join(os.path.dirname(os.path.abspath(__file__)), "..", "..", "README.md")
# The longest wait for a state a row awaits: a simulated run-up takes minutes,
# longer under the sanitizers on a busy machine.
UNTIL_TIMEOUT = 1200.0
TYPE_CODES = {"Boolean": 1, "Integer": 4, "Float": 32, "String": 80}
# What a write's or a command's answer means.
STATUS = {0: "stored", 1: "refused in the present state", 2: "outside the limits", 3: "change step too large",
          4: "another session holds the change token", 5: "type mismatch", 6: "read-only",
          254: "level too low, or not permitted"}
# What a login's answer means: the controller answers a wrong password and an
# unknown user alike.
LOGIN_STATUS = {1: "the password check did not answer in time", 254: "wrong user or password",
                255: "the controller checks no accounts"}
# An array read (0x24) of a latched list: each item is its entry number and the
# time it latched (seconds, microseconds); status 2 means no item from there on.
LIST_ITEM = struct.Struct(">HII")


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


def definition(xml_text):
    """Served name -> {handle, type, write level or None} of the definition's
    text; a latched list (an EventStatus) is of type "List", with the texts
    of its entries by number ("events")."""
    items, stack, name, item, event = {}, [], None, None, None
    for raw in xml_text.splitlines():
        line = raw.strip()
        if line.startswith("<Namespace "):
            stack.append(re.search(r'Name="([^"]*)"', line).group(1))
        elif line.startswith("</Namespace>"):
            stack.pop()
        elif line.startswith("<EventStatus "):
            name = ".".join(stack + [re.search(r'Name="([^"]*)"', line).group(1)])
            item = {"type": "List", "handle": None, "write": None, "events": {}}
        elif item is not None and item["type"] == "List":
            if line.startswith("<CommunicationProperties>") and item["handle"] is None:
                item["handle"] = int(re.search(r'Handle="(\d+)"', line).group(1))
            elif line.startswith("<Event Identifier="):
                event = int(re.search(r'Identifier="(\d+)"', line).group(1))
            elif event is not None and line.startswith('<Constant Name="Text">'):
                m = re.search(r"<Value>(.*)</Value>", line)
                item["events"][event] = html.unescape(m.group(1)) if m else ""
                event = None
            elif line.startswith("</EventStatus>"):
                items[name] = item
                name, item = None, None
            continue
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
    try:
        if kind == "Boolean":
            pc.check(value in ("0", "1", "true", "false"), "a boolean is 0 or 1, not %r" % value)
            return bytes([1 if value in ("1", "true") else 0])
        if kind == "Integer":
            return pc.integer(int(value))
        if kind == "Float":
            return pc.real(float(value))
    except ValueError:
        raise pc.Failure("%r is not a value of type %s" % (value, kind))
    return pc.text(value)


def decode(kind, reply):
    pc.check(reply[:1] == b"\x00", "read answered %s" % answer(reply[0]) if reply else "empty reply")
    if kind == "Boolean":
        return float(reply[1])
    if kind == "Integer":
        return float(struct.unpack(">i", reply[1:5])[0])
    if kind == "Float":
        return float(struct.unpack(">f", reply[1:5])[0])
    if kind == "String":
        return reply[1:].split(b"\x00")[0].decode(errors="replace")
    raise pc.Failure("a value of type %s is not read by this tool" % kind)


def shown(value):
    return "%.7g" % value if isinstance(value, float) else repr(value)


def answer(status):
    return "%d (%s)" % (status, STATUS.get(status, "refused"))


def login_answer(status):
    return "%d (%s)" % (status, LOGIN_STATUS.get(status, "refused"))


def shown_time(sec, usec):
    if sec == 0 and usec == 0:
        return "no time"
    return time.strftime("%Y-%m-%d %H:%M:%S", time.localtime(sec)) + ".%03d" % (usec // 1000)


def served_name(cell):
    m = re.search(r"`([A-Z0-9_.]+)`", cell)
    return m.group(1) if m else None


class Tool:
    def __init__(self, host, port, user, password):
        self.host, self.port, self.user, self.password = host, port, user, password
        self.s = self.open()
        started = time.monotonic()
        blob, requests = pc.download_definition(self.s)
        self.items = definition(gzip.decompress(blob).decode())
        print("interface definition: %d served names (%d bytes in %d requests, %.1f s)" %
              (len(self.items), len(blob), requests, time.monotonic() - started))

    def open(self):
        try:
            s = pc.Session(self.port, self.host)
        except OSError as e:
            raise pc.Failure("no service port at %s:%d (%s)" % (self.host, self.port, e.strerror or e))
        s.connect()
        return s

    def item(self, name):
        pc.check(name in self.items, "%s is not served" % name)
        return self.items[name]

    def read(self, name):
        it = self.item(name)
        pc.check(it["type"] != "List", "%s is a latched list: read it alone (read %s) to see its entries" %
                 (name, name))
        return decode(it["type"], self.s.read(it["handle"]))

    def read_list(self, name):
        """The entries a latched list shows, in its order: (number, text,
        seconds, microseconds)."""
        it = self.item(name)
        pc.check(it["type"] == "List", "%s is not a latched list" % name)
        entries = []
        while True:
            reply = self.s.request(struct.pack(">BIHH", 0x24, it["handle"], len(entries), 0))
            if reply[:1] == b"\x02":  # no entry from there on
                break
            pc.check(reply[:1] == b"\x00" and (len(reply) - 1) % LIST_ITEM.size == 0,
                     "the list read answered %s" % (answer(reply[0]) if reply else "nothing"))
            got = [LIST_ITEM.unpack_from(reply, k) for k in range(1, len(reply), LIST_ITEM.size)]
            if not got:
                break
            entries += [(n, it["events"].get(n, "?"), sec, usec) for n, sec, usec in got]
        return entries

    def write(self, name, value):
        it = self.item(name)
        pc.check(it["write"] is not None, "%s is not writable" % name)
        return self.s.write(it["handle"], TYPE_CODES[it["type"]], encode(it["type"], value))

    def login(self, level=0):
        """Logs in as the tool's user; the session's level must reach `level`."""
        pc.check(self.user, "a login needs --user")
        reply = pc.login(self.s, 0x61, self.user, self.password)
        pc.check(reply[:1] == b"\x00" and len(reply) == 2,
                 "login of %s refused: %s" % (self.user, login_answer(reply[0]) if reply else "no answer"))
        pc.check(reply[1] >= level, "%s logs in at level %d, %d is needed" % (self.user, reply[1], level))
        return reply[1]

    def command(self, code, what):
        reply = self.s.request(bytes([code]))
        pc.check(reply == b"\x00", "%s answered %s" % (what, answer(reply[0]) if reply else "nothing"))

    def save(self):
        self.command(0x26, "save")
        # The housekeeping task carries the save out at its next poll (every
        # 400 ms); the busy flag then stands until the file is written.
        time.sleep(5.0)
        self.until("MASTER.EE_BUSY.B_NAME", "=", 0.0)

    def reset(self):
        """Asks for the restart; the next connect carries it out. Its connect
        is answered after about a second, and its requests for about a second
        more, until the application's stop closes it and every other session
        (one opened meanwhile too); the application starts again. The tool
        awaits the drop, waits until the control runs again and opens a new
        session, at level 0."""
        self.command(0x10, "reset")
        self.s.close()
        started = time.monotonic()
        b = self.open()
        b.sock.settimeout(60.0)
        try:
            dropped = b.sock.recv(1) == b""
        except (ConnectionResetError, OSError):
            dropped = True
        b.close()
        print("reset: the connect that carries it out was answered, then %s %.1f s after the request" %
              ("dropped" if dropped else "not dropped", time.monotonic() - started))
        deadline = time.monotonic() + UNTIL_TIMEOUT
        while pc.running_state(self.port) != b"\x00\x00":
            pc.check(time.monotonic() < deadline, "the control did not run again after the reset")
            time.sleep(0.2)
        print("reset: the control runs again %.1f s after the request" % (time.monotonic() - started))
        self.s = self.open()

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
            return "log in as %s: level %d" % (self.user, self.login(int(level)))
        elif action == "shutdown":
            self.command(0x11, "shutdown")
        elif action == "save":
            self.save()
        elif action == "reset":
            self.reset()
        elif action.startswith("read") and name:
            m = re.match(r"(>=|<=|=|≥|≤)\s*(-?[0-9.]+)", value)
            pc.check(m, "row %d: value %r" % (n, value))
            op = {"≥": ">=", "≤": "<="}.get(m.group(1), m.group(1))
            got = self.until(name, op, float(m.group(2)))
            return "%s %g" % (name, got)
        elif name:
            it = self.item(name)
            pc.check(str(it["write"]) == level, "row %d: %s needs level %s, the table says %s" %
                     (n, name, it["write"], level))
            pc.expect_status(self.write(name, value), 0, "row %d: write %s = %s" % (n, name, value))
            return "%s = %s" % (name, value)
        else:
            raise pc.Failure("row %d: action %r" % (n, action))
        return action

    def walk(self, readme, first=1, last=None):
        for n, action, value, level in table_rows(readme):
            if n < first or (last is not None and n > last):
                continue
            print("row %d: %s %s" % (n, action, value))
            sys.stdout.flush()
            started = time.monotonic()
            what = self.row(n, action, value, level)
            print("row %d ok %s (%.1f s)" % (n, what, time.monotonic() - started))
            sys.stdout.flush()


def actions(words):
    """The actions of the command line: (verb, arguments)."""
    takes = {"read": 1, "write": 2, "until": 3, "shutdown": 0, "save": 0, "reset": 0, "walk": 0, "rows": 2}
    out, k = [], 0
    while k < len(words):
        verb = words[k]
        pc.check(verb in takes, "unknown action %r (read, write, until, shutdown, save, reset, walk, rows)" % verb)
        args = words[k + 1:k + 1 + takes[verb]]
        pc.check(len(args) == takes[verb], "%s needs %d argument(s)" % (verb, takes[verb]))
        out.append((verb, args))
        k += 1 + takes[verb]
    pc.check(out, "no action given")
    return out


def password_of(args):
    if not args.user:
        return None
    if args.password_file:
        with open(args.password_file) as f:
            return f.readline().rstrip("\r\n")
    return getpass.getpass("password of %s: " % args.user)


def main():
    p = argparse.ArgumentParser(add_help=False, usage=__doc__.split("usage: ")[1].split("\n\n")[0])
    p.add_argument("-h", "--help", action="store_true")
    p.add_argument("--host", default="127.0.0.1")
    at = p.add_mutually_exclusive_group()
    at.add_argument("--port", type=int)
    at.add_argument("--port-offset", type=int, default=0)
    p.add_argument("--user")
    p.add_argument("--password-file")
    p.add_argument("--readme", default=README)
    p.add_argument("action", nargs="*")
    args = p.parse_args()
    if args.help:
        print(__doc__.strip())
        return 0
    port = args.port if args.port is not None else 666 + args.port_offset
    todo = actions(args.action)
    password = password_of(args)
    tool = Tool(args.host, port, args.user, password)
    walking = any(verb == "walk" or (verb == "rows" and a[0] == "1") for verb, a in todo)
    if args.user and not walking:
        print("logged in as %s: level %d" % (args.user, tool.login()))
    for verb, a in todo:
        if verb == "walk":
            pc.check(args.user, "the walk logs in: give --user")
            tool.walk(args.readme)
            print("done")
        elif verb == "rows":
            pc.check(a[0].isdigit() and a[1].isdigit() and int(a[0]) <= int(a[1]),
                     "rows needs two row numbers, the first not above the last")
            tool.walk(args.readme, int(a[0]), int(a[1]))
            print("rows %s to %s done" % (a[0], a[1]))
        elif verb == "until":
            pc.check(a[1] in ("=", ">=", "<="), "until: the comparison is =, >= or <=, not %r" % a[1])
            try:
                want = float(a[2])
            except ValueError:
                raise pc.Failure("until: %r is not a number" % a[2])
            print("%s = %s" % (a[0], shown(tool.until(a[0], a[1], want))))
        elif verb == "read" and tool.item(a[0])["type"] == "List":
            entries = tool.read_list(a[0])
            print("%s: a latched list showing %d entries" % (a[0], len(entries)))
            for n, text, sec, usec in entries:
                print("  %d \"%s\" %s" % (n, text, shown_time(sec, usec)))
        elif verb == "read":
            print("%s = %s" % (a[0], shown(tool.read(a[0]))))
        elif verb == "write":
            status = tool.write(a[0], a[1])
            print("write %s = %s: answered %s" % (a[0], a[1], answer(status)))
            pc.check(status == 0, "the write was not taken")
        elif verb == "shutdown":
            tool.command(0x11, "shutdown")
            print("shutdown: answered 0 (the I/O is locked until the next start)")
        elif verb == "save":
            tool.save()
            print("save: answered 0, the values are written")
        elif verb == "reset":
            tool.reset()
        sys.stdout.flush()
    return 0


if __name__ == "__main__":
    try:
        sys.exit(main())
    except (pc.Failure, OSError) as e:
        print("FAILED: %s" % e)
        sys.exit(1)
    except KeyboardInterrupt:
        sys.exit(130)
