"""A Modbus TCP device for the master port tests, serving one connection at a
time on 127.0.0.1 for at most a number of seconds, and until the file named by
the environment's MODBUS_TCP_DEVICE_STOP exists (the test creates it once it
has seen what it waits for).

Usage: modbus_tcp_device.py libmodbus PORT SECONDS
       modbus_tcp_device.py raw PORT SECONDS MODE

"libmodbus" is the system's libmodbus server (through ctypes) with 8 coils, 16
holding registers and 64 input registers (input register i holds 100 + i); it
prints "ready", then "coils A B C" and "holding X Y" whenever coils 0-2 or
holding registers 2-3 change. "raw" answers every request itself: MODE
other_slave answers with another unit identifier, byte_count announces two
bytes more than the reply holds, exception20 answers exception code 20.
"""
import ctypes
import os
import select
import socket
import struct
import sys
import time


STOP = os.environ.get("MODBUS_TCP_DEVICE_STOP")


def serving(deadline):
    """Whether the device still serves: before its deadline and not stopped."""
    return time.monotonic() < deadline and not (STOP and os.path.exists(STOP))


class Mapping(ctypes.Structure):
    _fields_ = [
        ("nb_bits", ctypes.c_int), ("start_bits", ctypes.c_int),
        ("nb_input_bits", ctypes.c_int), ("start_input_bits", ctypes.c_int),
        ("nb_input_registers", ctypes.c_int), ("start_input_registers", ctypes.c_int),
        ("nb_registers", ctypes.c_int), ("start_registers", ctypes.c_int),
        ("tab_bits", ctypes.POINTER(ctypes.c_uint8)), ("tab_input_bits", ctypes.POINTER(ctypes.c_uint8)),
        ("tab_input_registers", ctypes.POINTER(ctypes.c_uint16)),
        ("tab_registers", ctypes.POINTER(ctypes.c_uint16)),
    ]


def serve_libmodbus(port, seconds):
    lib = ctypes.CDLL("libmodbus.so.5")
    lib.modbus_new_tcp.restype = ctypes.c_void_p
    lib.modbus_new_tcp.argtypes = [ctypes.c_char_p, ctypes.c_int]
    lib.modbus_tcp_listen.argtypes = [ctypes.c_void_p, ctypes.c_int]
    lib.modbus_tcp_accept.argtypes = [ctypes.c_void_p, ctypes.POINTER(ctypes.c_int)]
    lib.modbus_mapping_new.restype = ctypes.POINTER(Mapping)
    lib.modbus_receive.argtypes = [ctypes.c_void_p, ctypes.POINTER(ctypes.c_uint8)]
    lib.modbus_reply.argtypes = [ctypes.c_void_p, ctypes.POINTER(ctypes.c_uint8), ctypes.c_int,
                                 ctypes.POINTER(Mapping)]
    lib.modbus_close.argtypes = [ctypes.c_void_p]

    ctx = lib.modbus_new_tcp(b"127.0.0.1", port)
    mapping = lib.modbus_mapping_new(8, 8, 16, 64)
    for i in range(64):
        mapping.contents.tab_input_registers[i] = 100 + i
    server = lib.modbus_tcp_listen(ctx, 1)
    if server < 0:
        print("no listen")
        return 1
    print("ready", flush=True)
    query = (ctypes.c_uint8 * 260)()
    client = -1
    shown = None
    deadline = time.monotonic() + seconds
    while serving(deadline):
        if client < 0:
            if select.select([server], [], [], 0.05)[0]:
                s = ctypes.c_int(server)
                client = lib.modbus_tcp_accept(ctx, ctypes.byref(s))
            continue
        if not select.select([client], [], [], 0.05)[0]:
            continue
        rc = lib.modbus_receive(ctx, query)
        if rc > 0:
            lib.modbus_reply(ctx, query, rc, mapping)
            m = mapping.contents
            now = ([m.tab_bits[i] for i in range(3)], [m.tab_registers[i] for i in (2, 3)])
            if now != shown:
                shown = now
                print("coils", *now[0], flush=True)
                print("holding", *now[1], flush=True)
        elif rc == -1:
            lib.modbus_close(ctx)
            client = -1
    if client >= 0:
        lib.modbus_close(ctx)
    socket.socket(fileno=server).close()
    return 0


def reply_for(request, mode):
    tid, _, _, unit, fc = struct.unpack(">HHHBB", request[:8])
    body = request[8:]
    if mode == "exception20":
        pdu = bytes([fc | 0x80, 20])
    elif fc in (1, 2, 3, 4):
        count = struct.unpack(">H", body[2:4])[0]
        size = 2 * count if fc in (3, 4) else (count + 7) // 8
        announced = size + 2 if mode == "byte_count" else size
        pdu = bytes([fc, announced]) + bytes(size)
    else:
        pdu = bytes([fc]) + body[:4]
    if mode == "other_slave":
        unit = (unit + 1) & 0xFF
    return struct.pack(">HHHB", tid, 0, len(pdu) + 1, unit) + pdu


def read_exact(conn, n):
    data = b""
    while len(data) < n:
        part = conn.recv(n - len(data))
        if not part:
            return None
        data += part
    return data


def serve_raw(port, seconds, mode):
    server = socket.socket(socket.AF_INET, socket.SOCK_STREAM)
    server.setsockopt(socket.SOL_SOCKET, socket.SO_REUSEADDR, 1)
    server.bind(("127.0.0.1", port))
    server.listen(1)
    print("ready", flush=True)
    deadline = time.monotonic() + seconds
    while serving(deadline):
        if not select.select([server], [], [], 0.05)[0]:
            continue
        conn, _ = server.accept()
        conn.settimeout(0.2)
        while serving(deadline):
            try:
                head = read_exact(conn, 6)
                if head is None:
                    break
                rest = read_exact(conn, struct.unpack(">H", head[4:6])[0])
                if rest is None:
                    break
            except socket.timeout:
                continue
            except OSError:
                break
            print("request", flush=True)
            try:
                conn.sendall(reply_for(head + rest, mode))
            except OSError:
                break
        conn.close()
    server.close()
    return 0


def main():
    kind, port, seconds = sys.argv[1], int(sys.argv[2]), float(sys.argv[3])
    if kind == "libmodbus":
        return serve_libmodbus(port, seconds)
    return serve_raw(port, seconds, sys.argv[4])


sys.exit(main())
