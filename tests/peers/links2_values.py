#!/usr/bin/env python3
"""Reads and writes values of the running controller by name over the service
protocol on TCP, as a service tool does: the handles and types come from the
controller's interface definition, downloaded once into SID (a gzip file).

usage: links2_values.py PORT SID read NAME...
           prints "NAME VALUE" per name (reals as %.9g, booleans 0/1, integers, texts)
       links2_values.py PORT SID write NAME VALUE
           writes a boolean, integer or real of write level 0; prints "written"

NAME is "SHEET.BLOCK.PIN". Exit status 0 means every step held.
"""
import gzip
import os
import struct
import sys
import xml.etree.ElementTree as ET

sys.path.insert(0, os.path.join(os.path.dirname(os.path.abspath(__file__)), "..", "service"))
import peer_client as pc  # noqa: E402


def definition(port, sid):
    if not os.path.exists(sid):
        pc.scenario_sid(port, {"out": sid})
    items = {}
    root = ET.fromstring(gzip.open(sid).read())

    def walk(node, path):
        for child in node:
            if child.tag == "Namespace":
                walk(child, path + [child.get("Name")])
            elif child.tag == "DataItem":
                kind = next((c.tag for c in child if c.tag in ("Float", "Integer", "Boolean", "String")), None)
                handle = int(child.find("CommunicationProperties/Tarnwick").get("Handle"))
                items[".".join(path + [child.get("Name")])] = (handle, kind)
            else:
                walk(child, path)

    walk(root, [])
    return items


def value_of(reply, kind):
    pc.check(reply[:1] == b"\x00", "read answered %r" % reply)
    if kind == "Float":
        return "%.9g" % struct.unpack(">f", reply[1:5])[0]
    if kind == "Integer":
        return "%d" % struct.unpack(">i", reply[1:5])[0]
    if kind == "Boolean":
        return "%d" % reply[1]
    return reply[1:].split(b"\x00")[0].decode()


def main():
    port, sid, action = int(sys.argv[1]), sys.argv[2], sys.argv[3]
    try:
        items = definition(port, sid)
        s = pc.Session(port)
        s.connect()
        if action == "read":
            for name in sys.argv[4:]:
                pc.check(name in items, "no item %s" % name)
                handle, kind = items[name]
                print("%s %s" % (name, value_of(s.read(handle), kind)))
        elif action == "write":
            name, value = sys.argv[4], sys.argv[5]
            pc.check(name in items, "no item %s" % name)
            handle, kind = items[name]
            if kind == "Boolean":
                status = s.write(handle, 1, bytes([int(value)]))
            elif kind == "Integer":
                status = s.write(handle, 4, pc.integer(int(value)))
            else:
                status = s.write(handle, 32, pc.real(float(value)))
            pc.expect_status(status, 0, "write of %s" % name)
            print("written")
        s.close()
    except (pc.Failure, OSError) as e:
        print("links2_values: %s: %s" % (type(e).__name__, e))
        return 1
    return 0


if __name__ == "__main__":
    sys.exit(main())
