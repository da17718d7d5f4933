"""The protection device for the device-link tests of the running controller,
serving its connections on 127.0.0.1 for SECONDS or until it is
terminated.

Usage: links2_device.py PORT MODE SECONDS

MODE "values": the system's libmodbus server (through ctypes) with the
device's map: coil 22020, holding registers 1-6 and input registers 20128 to
20455. Input registers 20128/20129 hold 50.0 (0x4248 0x0000), 20130/20131 a
NaN pair (0x7FC0 0x0000), 20450/20451 1000.0 (0x447A 0x0000), the pair the real-power float decodes.
MODE "short": the same, but the input registers end at 20315, so the reads of
20316-20321 and 20436-20455 are answered with exception 2.
MODE "stall": accepts connections and reads requests, but never answers.

Prints "ready PID" once listening.
"""
import ctypes
import os
import select
import socket
import sys
import time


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


FIRST_INPUT = 20128
VALUES = {20128: 0x4248, 20129: 0x0000, 20130: 0x7FC0, 20131: 0x0000, 20450: 0x447A, 20451: 0x0000}


DEADLINE = [0.0]


def over():
    return time.monotonic() > DEADLINE[0]


def ready():
    print("ready %d" % os.getpid(), flush=True)


def serve_libmodbus(port, last_input):
    lib = ctypes.CDLL("libmodbus.so.5")
    lib.modbus_new_tcp.restype = ctypes.c_void_p
    lib.modbus_new_tcp.argtypes = [ctypes.c_char_p, ctypes.c_int]
    lib.modbus_tcp_listen.argtypes = [ctypes.c_void_p, ctypes.c_int]
    lib.modbus_mapping_new_start_address.restype = ctypes.POINTER(Mapping)
    lib.modbus_mapping_new_start_address.argtypes = [ctypes.c_uint] * 8
    lib.modbus_receive.argtypes = [ctypes.c_void_p, ctypes.POINTER(ctypes.c_uint8)]
    lib.modbus_reply.argtypes = [ctypes.c_void_p, ctypes.POINTER(ctypes.c_uint8), ctypes.c_int,
                                 ctypes.POINTER(Mapping)]

    ctx = lib.modbus_new_tcp(b"127.0.0.1", port)
    count = last_input - FIRST_INPUT + 1
    # coils, discrete inputs, holding registers, input registers: start and count each
    mapping = lib.modbus_mapping_new_start_address(22020, 1, 0, 0, 1, 6, FIRST_INPUT, count)
    for address, value in VALUES.items():
        if address <= last_input:
            mapping.contents.tab_input_registers[address - FIRST_INPUT] = value
    lib.modbus_set_socket.argtypes = [ctypes.c_void_p, ctypes.c_int]
    server = lib.modbus_tcp_listen(ctx, 4)
    if server < 0:
        print("no listen", flush=True)
        return 1
    ready()
    # Several masters may connect at once (both device links of a controller
    # whose addresses are not set reach the same address): each connection is
    # served in turn on the one context.
    query = (ctypes.c_uint8 * 260)()
    listener = socket.socket(fileno=server)
    clients = []
    while not over():
        for r in select.select([listener] + clients, [], [], 0.05)[0]:
            if r is listener:
                clients.append(listener.accept()[0])
                continue
            lib.modbus_set_socket(ctx, r.fileno())
            rc = lib.modbus_receive(ctx, query)
            if rc > 0:
                lib.modbus_reply(ctx, query, rc, mapping)
            elif rc == -1:
                clients.remove(r)
                r.close()
    for c in clients:
        c.close()
    listener.close()
    return 0


def serve_stall(port):
    server = socket.socket(socket.AF_INET, socket.SOCK_STREAM)
    server.setsockopt(socket.SOL_SOCKET, socket.SO_REUSEADDR, 1)
    server.bind(("127.0.0.1", port))
    server.listen(4)
    ready()
    conns = []
    while not over():
        waiting = select.select([server] + conns, [], [], 0.05)[0]
        for r in waiting:
            if r is server:
                conns.append(server.accept()[0])
            elif not r.recv(512):
                conns.remove(r)
                r.close()
    return 0


def main():
    port, mode = int(sys.argv[1]), sys.argv[2]
    DEADLINE[0] = time.monotonic() + float(sys.argv[3])
    if mode == "values":
        return serve_libmodbus(port, 20455)
    if mode == "short":
        return serve_libmodbus(port, 20315)
    if mode == "stall":
        return serve_stall(port)
    print("unknown mode", flush=True)
    return 2


if __name__ == "__main__":
    sys.exit(main())
