#!/usr/bin/env python3
"""Plays the plant's masters and the service tool against Modbus link 1 of the
running controller.

usage: links1_link.py controller SERVICE_PORT MODBUS_TCP_PORT TTY
       links1_link.py tcp PORT SLAVE coils|holding ADDRESS COUNT

"controller" runs one fixed sequence against the running controller and
prints one line per step: what it looked at and the values seen. The serial
master speaks ASCII on the controller's serial port (pymodbus); the TCP masters
are mbpoll and a libmodbus client (through ctypes); the service tool reads and
writes the block's pins by the handles of the interface definition it
downloads (logging in with the accounts of peer_client.ACCOUNTS).

"tcp" reads coils or holding registers once with the libmodbus client and
prints the values, or "failed" with the error number.

Exit status 0 means every step ran.
"""
import ctypes
import logging
import os
import struct
import subprocess
import sys
import time
import zlib

sys.path.insert(0, os.path.join(os.path.dirname(os.path.abspath(__file__)), "..", "service"))
import peer_client as pc  # noqa: E402

from pymodbus.client import ModbusSerialClient  # noqa: E402
from pymodbus.framer.ascii_framer import ModbusAsciiFramer  # noqa: E402

logging.disable(logging.CRITICAL)


class Service:
    """A service session with the handles of the interface definition."""

    def __init__(self, port):
        self.s = pc.Session(port)
        self.s.connect()
        self.handles = self.definition()

    def definition(self):
        reply = self.s.request(b"\x20" + pc.text("__SID"))
        pc.check(reply[0] == 0, "no interface definition")
        sid = struct.unpack(">I", reply[1:5])[0]
        info = self.s.request(struct.pack(">BIII", 0x2B, sid, 0, 0))
        size = struct.unpack(">I", info[1:5])[0]
        blob = b""
        while len(blob) < size:
            part = self.s.request(struct.pack(">BIII", 0x2B, sid, len(blob), 1))
            pc.check(part[0] == 0, "interface definition at %d" % len(blob))
            blob += part[1:]
        xml = zlib.decompress(blob, 16 + zlib.MAX_WBITS).decode()
        handles, spaces, item = {}, [], None
        for line in xml.splitlines():
            line = line.strip()
            if line.startswith("<Namespace "):
                spaces.append(attribute(line, "Name"))
            elif line.startswith("</Namespace>"):
                spaces.pop()
            elif line.startswith("<DataItem "):
                item = ".".join(spaces + [attribute(line, "Name")])
            elif item and "Handle=" in line:
                handles[item] = int(attribute(line, "Handle"))
                item = None
        return handles

    def read(self, name):
        reply = self.s.read(self.handles[name])
        pc.check(reply[0] == 0, "read of %s answered %r" % (name, reply))
        if len(reply) == 2:
            return reply[1]
        if name.endswith(("_PCT_1", "_PCT_2", "_PCT_3")) or ".AW_V_" in name or "TIME_OUT" in name:
            return round(struct.unpack(">f", reply[1:5])[0], 4)
        return struct.unpack(">i", reply[1:5])[0]

    def write_boolean(self, name, value):
        return self.s.write(self.handles[name], 1, bytes([value]))

    def login(self):
        for user, level, password in pc.ACCOUNTS:
            if level >= 7:
                return pc.login(self.s, 0x61, user, password)[1]
        return 0


def attribute(line, name):
    key = ' %s="' % name
    start = line.index(key) + len(key)
    return line[start:line.index('"', start)]


class Libmodbus:
    """The system's libmodbus as a TCP master."""

    def __init__(self, port, slave):
        self.lib = ctypes.CDLL("libmodbus.so.5", use_errno=True)
        self.lib.modbus_new_tcp.restype = ctypes.c_void_p
        self.lib.modbus_new_tcp.argtypes = [ctypes.c_char_p, ctypes.c_int]
        for f in ("modbus_connect", "modbus_close", "modbus_free"):
            getattr(self.lib, f).argtypes = [ctypes.c_void_p]
        self.lib.modbus_set_slave.argtypes = [ctypes.c_void_p, ctypes.c_int]
        self.lib.modbus_set_response_timeout.argtypes = [ctypes.c_void_p, ctypes.c_uint32, ctypes.c_uint32]
        self.lib.modbus_read_bits.argtypes = [ctypes.c_void_p, ctypes.c_int, ctypes.c_int,
                                              ctypes.POINTER(ctypes.c_uint8)]
        for f in ("modbus_read_registers", "modbus_read_input_registers"):
            getattr(self.lib, f).argtypes = [ctypes.c_void_p, ctypes.c_int, ctypes.c_int,
                                             ctypes.POINTER(ctypes.c_uint16)]
        self.port, self.slave = port, slave

    def call(self, fn, address, count, kind):
        # The port takes one connection at a time: the one a master before
        # closed may still be held for a moment, longer on a loaded machine
        # (each try waits 10 s for its reply).
        end = time.time() + 60
        while True:
            result = self.call_once(fn, address, count, kind)
            if not result.startswith("failed") or time.time() > end:
                return result
            time.sleep(0.2)

    def call_once(self, fn, address, count, kind):
        ctx = self.lib.modbus_new_tcp(b"127.0.0.1", self.port)
        self.lib.modbus_set_slave(ctx, self.slave)
        self.lib.modbus_set_response_timeout(ctx, 10, 0)
        try:
            if self.lib.modbus_connect(ctx) != 0:
                return "failed %d" % ctypes.get_errno()
            values = (kind * count)()
            n = getattr(self.lib, fn)(ctx, address, count, values)
            return " ".join(str(v) for v in values) if n == count else "failed %d" % ctypes.get_errno()
        finally:
            self.lib.modbus_close(ctx)
            self.lib.modbus_free(ctx)

    def coils(self, address, count):
        return self.call("modbus_read_bits", address, count, ctypes.c_uint8)

    def holding(self, address, count):
        return self.call("modbus_read_registers", address, count, ctypes.c_uint16)


def mbpoll(port, args):
    """One request of mbpoll, which waits its longest time-out, 10 s."""
    out = subprocess.run(["mbpoll", "-m", "tcp", "-p", str(port), "-1", "-o", "10"] + args,
                         stdout=subprocess.PIPE, stderr=subprocess.STDOUT, text=True).stdout
    if "Written" in out:
        return out[out.index("Written"):].split("\n")[0].strip()
    if "Illegal data address" in out:
        return "exception 2"
    return "failed"


def wait_for(service, name, value, seconds):
    """Reads `name` until it shows `value` or `seconds` have passed. The bounds
    are far above what the controller needs: its clock stands still while a
    busy host withholds the CPU, so its time-outs can take much longer than
    their setting on the wall clock."""
    end = time.time() + seconds
    while service.read(name) != value and time.time() < end:
        time.sleep(0.1)
    return service.read(name)


def controller(service_port, tcp_port, tty):
    tool = Service(service_port)
    print("time_out", tool.read("MOD.MOD1.TIME_OUT_1"), tool.read("MOD.MOD1.TIME_OUT_2"))

    # The link is not in use: the serial port answers, but a write is not stored.
    # A pseudo-terminal always carries 8 data bits, and the C library refuses a
    # request for 7 on one, so the master asks for 8 (ASCII frames fit either).
    serial = ModbusSerialClient(tty, framer=ModbusAsciiFramer, baudrate=115200, bytesize=8, parity="N",
                                stopbits=1, timeout=10, retries=0)
    pc.check(serial.connect(), "serial port %s" % tty)
    # The port starts a few seconds after the control: the first request is
    # repeated until it is answered (each waits 10 s for its answer).
    end = time.time() + 60
    first = serial.read_discrete_inputs(207, 1, slave=1)
    while first.isError() and time.time() < end:
        first = serial.read_discrete_inputs(207, 1, slave=1)
    print("serial discrete 10208", int(first.bits[0]))
    print("serial input 30059", serial.read_input_registers(58, 1, slave=1).registers[0])
    print("serial write coil 5", "ok" if not serial.write_coil(4, True, slave=1).isError() else "failed")
    print("serial coils 1-8", " ".join(str(int(b)) for b in serial.read_coils(0, 8, slave=1).bits[:8]))
    serial.close()
    time.sleep(0.5)
    print("not in use", tool.read("MOD.PORT1_USED.B_NAME"), tool.read("MOD.PORT1_ENBL_WRT.AND"),
          tool.read("MOD.MOD1.BW_V_5"))

    # Link 1 in use: port 2 on TCP device 2 with slave address 2. The default
    # configuration raises configuration errors on purpose, so power-up never
    # completes: the writes are answered, held at 0 and cleared from the tables.
    print("login", tool.login())
    print("use link 1", tool.write_boolean("C_COMM.C1.IN", 1))
    print("port 2", wait_for(tool, "MOD.PORT2_ENBL_WRT.AND", 1, 60), tool.read("MOD.PORT2_COMM_USED.I_SW"))
    print("mbpoll coil 5", mbpoll(tcp_port, ["-a", "2", "-t", "0", "-r", "5", "127.0.0.1", "1"]))
    print("mbpoll holding 1-2", mbpoll(tcp_port, ["-a", "2", "-t", "4", "-r", "1", "127.0.0.1", "65535", "40000"]))
    time.sleep(0.5)
    print("held", tool.read("MOD.OR_INI.OR"), tool.read("MOD.MOD1.BW_V_5"), tool.read("MOD.MOD1.AW_V_2"))
    master = Libmodbus(tcp_port, 2)
    print("libmodbus coils 1-8", master.coils(0, 8))
    print("libmodbus holding 1-2", master.holding(0, 2))
    print("mbpoll past the end", mbpoll(tcp_port, ["-a", "2", "-t", "4", "-r", "10", "127.0.0.1"]))
    print("error latch", wait_for(tool, "MOD.MOD1.EX_ERR_2", 1, 60))

    # Every port silent beyond its time-out.
    print("silent", wait_for(tool, "MOD.MOD1.LNK_ERR_2", 1, 120), tool.read("MOD.MOD1.LNK_ERR_1"),
          tool.read("MOD.MOD1.LNK_ERR_3"))
    return 0


def main():
    if sys.argv[1] == "controller":
        return controller(int(sys.argv[2]), int(sys.argv[3]), sys.argv[4])
    port, slave, what, address, count = sys.argv[2:7]
    master = Libmodbus(int(port), int(slave))
    read = master.coils if what == "coils" else master.holding
    print(read(int(address), int(count)))
    return 0


if __name__ == "__main__":
    try:
        sys.exit(main())
    except (pc.Failure, OSError, KeyError, AttributeError) as e:
        print("links1_link: %s: %s" % (type(e).__name__, e))
        sys.exit(1)
