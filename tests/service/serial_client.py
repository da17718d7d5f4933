#!/usr/bin/env python3
"""An independent service-tool client on a serial line: frames requests as
PDUs from their byte sequences, with pyserial and its own CRC.

usage: serial_client.py DEVICE name=handle ...

PDU: 0x01, control, [address], payload, 0x03, CRC high, CRC low. Bytes from the
control byte to the last CRC byte whose value is 01 03 0D 10 11 13 go as 0x10
and the byte XOR 0x20. CRC-16, reflected polynomial 0xA001, initial 0xFFFF,
over control, address and payload. Exit status 0 means every check held.
"""
import struct
import sys
import time

import serial

STUFFED = {0x01, 0x03, 0x0D, 0x10, 0x11, 0x13}


class Failure(Exception):
    pass


def check(cond, what):
    if not cond:
        raise Failure(what)


def crc16(data):
    crc = 0xFFFF
    for b in data:
        crc ^= b
        for _ in range(8):
            crc = (crc >> 1) ^ 0xA001 if crc & 1 else crc >> 1
    return crc


def stuff(data):
    out = bytearray()
    for b in data:
        if b in STUFFED:
            out += bytes([0x10, b ^ 0x20])
        else:
            out.append(b)
    return bytes(out)


def pdu(control, payload, address=None, crc=None):
    body = bytes([control]) + (bytes([address]) if address is not None else b"") + payload
    c = crc16(body) if crc is None else crc
    return b"\x01" + stuff(body) + b"\x03" + stuff(struct.pack(">H", c))


class Line:
    def __init__(self, device):
        self.port = serial.Serial(device, 9600, timeout=0.05)

    def send(self, data):
        self.port.write(data)
        self.port.flush()

    def raw_reply(self, patience=10.0):
        """The bytes of one PDU as they arrive (start byte to the last CRC byte),
        awaited for up to `patience` seconds, which a loaded machine does not
        reach."""
        data = b""
        deadline = time.monotonic() + patience
        while time.monotonic() < deadline:
            data += self.port.read(64)
            end = data.find(b"\x03")
            if end >= 0:
                crc_bytes, k = 0, end + 1
                while k < len(data) and crc_bytes < 2:
                    k += 2 if data[k] == 0x10 else 1
                    crc_bytes += 1
                if crc_bytes == 2 and k <= len(data):
                    return data[:k]
        return data

    def reply(self, patience=10.0):
        """Control byte and payload of one reply; None when nothing came."""
        data = self.raw_reply(patience)
        if not data:
            return None
        check(data[0] == 0x01, "reply starts with %r" % data[:1])
        body, escape = bytearray(), False
        for b in data[1:]:
            if b == 0x10:
                escape = True
                continue
            body.append(b ^ 0x20 if escape else b)
            escape = False
        end = body.index(0x03)
        content, crc = bytes(body[:end]), bytes(body[end + 1:end + 3])
        check(struct.unpack(">H", crc)[0] == crc16(content), "reply CRC")
        return content[0], content[1:]

    def silent(self, what):
        data = self.port.read(64)
        time.sleep(0.3)
        data += self.port.read(64)
        check(data == b"", "%s: answered %r" % (what, data))

    def request(self, sequence, payload):
        self.send(pdu(sequence, payload))
        got = self.reply()
        check(got is not None, "no reply to %r" % payload)
        check(got[0] == 0x20 | sequence, "reply control 0x%02x for sequence %d" % (got[0], sequence))
        return got[1]


def integer(v):
    return struct.pack(">i", v)


def main():
    device = sys.argv[1]
    h = {}
    for arg in sys.argv[2:]:
        name, value = arg.split("=", 1)
        h[name] = int(value, 0)
    try:
        check(crc16(b"123456789") == 0x4B37, "CRC check value")
        check(crc16(bytes([0x60, 1, 1, 0, 1, 0])) == 0x1734, "CRC of the connect reply")
        line = Line(device)

        line.send(pdu(0x40, b""))
        connect = line.raw_reply()
        check(connect == bytes.fromhex("01 60 10 21 10 21 00 10 21 00 03 17 34"), "connect reply %s" % connect.hex())

        check(line.request(1, b"\x00") == b"\x00", "ping")
        check(line.request(0, struct.pack(">BI", 0x23, h["speed"])) == b"\x00" + struct.pack(">f", 3000.0),
              "read a real")
        write = struct.pack(">BIB", 0x25, h["mode"], 4) + integer(7)
        check(line.request(1, write) == b"\x00", "write an integer")

        # The same sequence number again: the reply got lost, so the last reply
        # comes again and the request is not served.
        check(line.request(1, struct.pack(">BI", 0x23, h["mode"])) == b"\x00", "repeat gets the last reply")
        check(line.request(0, struct.pack(">BI", 0x23, h["mode"])) == b"\x00" + integer(7), "read back")

        # A request whose control byte 0x01 is itself stuffed (sequence 1).
        check(line.request(1, b"\x00") == b"\x00", "control byte 0x01")

        line.send(pdu(0x10, b"\x00", address=5))
        line.silent("addressed to slave 5")
        line.send(pdu(0x00, b"\x00", crc=0x1234))
        line.silent("bad CRC")
        line.send(pdu(0x00, b"\x00" * 257))
        line.silent("payload of 257 bytes")
        check(line.request(0, b"\x00") == b"\x00", "served after the dropped PDUs")

        # A new connect restarts the sequence at 1.
        line.send(pdu(0x40, b""))
        check(line.reply() == (0x60, bytes([1, 1, 0, 1, 0])), "second connect")
        check(line.request(1, struct.pack(">BI", 0x23, h["mode"])) == b"\x00" + integer(7), "after reconnect")
    except (Failure, OSError, ValueError) as e:
        print("serial_client: %s: %s" % (type(e).__name__, e))
        return 1
    print("serial_client: ok")
    return 0


if __name__ == "__main__":
    sys.exit(main())
