"""A Modbus TCP master built on the system's libmodbus (through ctypes), for
the TCP slave port tests.

Usage: modbus_tcp_client.py PORT SLAVE all
       modbus_tcp_client.py PORT SLAVE reads N
       modbus_tcp_client.py PORT SLAVE hold SECONDS

"all" runs one fixed sequence of requests (every function the slave serves,
and requests it must refuse) and prints one line per request: its name, then
the values read, "ok" for a write, or "exception N". "reads N" reads input
registers 0-9 N times on one connection and prints "reads ok" with the number
of answers that held the expected values. "hold" reads them for SECONDS on one
connection, prints "first ok" after the first good answer and "held ok" at the
end when every answer was good.
"""
import ctypes
import os
import select
import struct
import sys
import time

MODBUS_ENOBASE = 112345678

lib = ctypes.CDLL("libmodbus.so.5", use_errno=True)
lib.modbus_new_tcp.restype = ctypes.c_void_p
lib.modbus_new_tcp.argtypes = [ctypes.c_char_p, ctypes.c_int]
for name in ("modbus_connect", "modbus_close", "modbus_free"):
    getattr(lib, name).argtypes = [ctypes.c_void_p]
lib.modbus_set_slave.argtypes = [ctypes.c_void_p, ctypes.c_int]
lib.modbus_set_response_timeout.argtypes = [ctypes.c_void_p, ctypes.c_uint32, ctypes.c_uint32]
for name in ("modbus_read_bits", "modbus_read_input_bits"):
    getattr(lib, name).argtypes = [ctypes.c_void_p, ctypes.c_int, ctypes.c_int, ctypes.POINTER(ctypes.c_uint8)]
for name in ("modbus_read_registers", "modbus_read_input_registers"):
    getattr(lib, name).argtypes = [ctypes.c_void_p, ctypes.c_int, ctypes.c_int, ctypes.POINTER(ctypes.c_uint16)]
lib.modbus_write_bit.argtypes = [ctypes.c_void_p, ctypes.c_int, ctypes.c_int]
lib.modbus_write_register.argtypes = [ctypes.c_void_p, ctypes.c_int, ctypes.c_uint16]
lib.modbus_write_bits.argtypes = [ctypes.c_void_p, ctypes.c_int, ctypes.c_int, ctypes.POINTER(ctypes.c_uint8)]
lib.modbus_write_registers.argtypes = [ctypes.c_void_p, ctypes.c_int, ctypes.c_int, ctypes.POINTER(ctypes.c_uint16)]
lib.modbus_get_socket.argtypes = [ctypes.c_void_p]


def result(name, rc, values=None):
    if rc == -1:
        err = ctypes.get_errno()
        if err > MODBUS_ENOBASE:
            print(f"{name} exception {err - MODBUS_ENOBASE}")
        else:
            print(f"{name} failed {err}")
    elif values is None:
        print(f"{name} ok")
    else:
        print(name, " ".join(str(int(v)) for v in values))


def bits(ctx, fn, address, count, name):
    buf = (ctypes.c_uint8 * max(count, 1))()
    rc = fn(ctx, address, count, buf)
    result(name, rc, list(buf)[:count])


def regs(ctx, fn, address, count, name):
    buf = (ctypes.c_uint16 * max(count, 1))()
    rc = fn(ctx, address, count, buf)
    result(name, rc, list(buf)[:count])


def raw(ctx, slave, pdu, name):
    """Sends a PDU on the client's connection, framed by hand, and prints the
    reply's PDU (libmodbus has no call for every function)."""
    fd = lib.modbus_get_socket(ctx)
    os.write(fd, struct.pack(">HHHB", 0x4242, 0, len(pdu) + 1, slave) + bytes(pdu))
    head = read_exact(fd, 6)
    body = read_exact(fd, struct.unpack(">H", head[4:6])[0]) if head else b""
    if not body:
        print(f"{name} failed")
        return
    print(name, " ".join(f"{b:02x}" for b in body[1:]))


def read_exact(fd, n):
    data = b""
    while len(data) < n:
        # The library's socket does not wait by itself; the answer is awaited
        # for 10 s.
        if not select.select([fd], [], [], 10)[0]:
            return b""
        part = os.read(fd, n - len(data))
        if not part:
            return b""
        data += part
    return data


def run_all(ctx, slave):
    bits(ctx, lib.modbus_read_bits, 0, 10, "read_coils")
    bits(ctx, lib.modbus_read_input_bits, 540, 5, "read_inputs")
    regs(ctx, lib.modbus_read_input_registers, 247, 2, "read_input_registers")
    regs(ctx, lib.modbus_read_registers, 7, 2, "read_holding")
    result("write_coil", lib.modbus_write_bit(ctx, 5, 1))
    coils = (ctypes.c_uint8 * 4)(1, 0, 1, 1)
    result("write_coils", lib.modbus_write_bits(ctx, 10, 4, coils))
    result("write_register", lib.modbus_write_register(ctx, 3, 4321))
    values = (ctypes.c_uint16 * 3)(7, 8, 9)
    result("write_registers", lib.modbus_write_registers(ctx, 6, 3, values))
    bits(ctx, lib.modbus_read_bits, 0, 16, "read_coils_after")
    regs(ctx, lib.modbus_read_registers, 0, 9, "read_holding_after")
    raw(ctx, slave, [8, 0, 0, 0x12, 0x34], "diagnostics")
    buf = (ctypes.c_uint16 * 118)()
    rc = lib.modbus_read_input_registers(ctx, 131, 118, buf)
    result("read_limit_last", rc, [rc, buf[0], buf[117]] if rc != -1 else None)
    regs(ctx, lib.modbus_read_input_registers, 0, 119, "read_over_limit")
    regs(ctx, lib.modbus_read_registers, 9, 1, "read_past_end")
    bits(ctx, lib.modbus_read_bits, 113, 1, "read_coils_past_end")
    values = (ctypes.c_uint16 * 2)(1, 2)
    result("write_past_end", lib.modbus_write_registers(ctx, 8, 2, values))
    raw(ctx, slave, [8, 0, 1, 0, 0], "diagnostics_restart")
    raw(ctx, slave, [7], "function_7")


def run_reads(ctx, count):
    good = sum(1 for _ in range(count) if good_read(ctx))
    print(f"reads ok {good}")


def good_read(ctx):
    buf = (ctypes.c_uint16 * 10)()
    return lib.modbus_read_input_registers(ctx, 0, 10, buf) == 10 and list(buf) == list(range(1000, 1010))


def run_hold(ctx, seconds):
    if not good_read(ctx):
        print("first failed")
        return
    print("first ok", flush=True)
    good = True
    deadline = time.monotonic() + seconds
    while time.monotonic() < deadline:
        good = good_read(ctx) and good
    print("held ok" if good else "held failed", flush=True)


def main():
    port, slave, mode = int(sys.argv[1]), int(sys.argv[2]), sys.argv[3]
    ctx = lib.modbus_new_tcp(b"127.0.0.1", port)
    lib.modbus_set_slave(ctx, slave)
    # Every answer is awaited for 10 s, which a loaded machine does not reach.
    lib.modbus_set_response_timeout(ctx, 10, 0)
    if lib.modbus_connect(ctx) == -1:
        print("no connection")
        return 1
    if mode == "all":
        run_all(ctx, slave)
    elif mode == "hold":
        run_hold(ctx, float(sys.argv[4]))
    else:
        run_reads(ctx, int(sys.argv[4]))
    lib.modbus_close(ctx)
    lib.modbus_free(ctx)
    return 0


sys.exit(main())
