#!/usr/bin/env python3
"""Reads the Modbus values, the local/remote state and the link status of the
running controller twice: as a service tool (by the handles of the interface
definition) and as a plant master over Modbus TCP (mbpoll), and prints one
line per step.

usage: links5_link.py SERVICE_PORT MODBUS_TCP_PORT

Exit status 0 means every step ran.
"""
import os
import re
import struct
import subprocess
import sys

sys.path.insert(0, os.path.dirname(os.path.abspath(__file__)))
from links1_link import Service, wait_for  # noqa: E402


def real(service, name):
    reply = service.s.read(service.handles[name])
    if reply[0] != 0:
        raise SystemExit("read of %s answered %r" % (name, reply))
    return struct.unpack(">f", reply[1:5])[0]


def mbpoll(port, kind, ref, count):
    """Values of `count` references from `ref` read once by mbpoll (which waits
    its longest time-out, 10 s, for the answer)."""
    out = subprocess.run(["mbpoll", "-m", "tcp", "-p", str(port), "-1", "-o", "10", "-a", "2", "-t", kind,
                          "-r", str(ref), "-c", str(count), "127.0.0.1"],
                         stdout=subprocess.PIPE, stderr=subprocess.STDOUT, text=True).stdout
    values = [int(v) for _, v in re.findall(r"\[(\d+)\]:\s+(-?\d+)", out)]
    return values if len(values) == count else out.strip().splitlines()[-1:]


def main():
    service_port, tcp_port = int(sys.argv[1]), int(sys.argv[2])
    tool = Service(service_port)
    print("login", tool.login())
    print("remote at power-up", tool.read("RMT_LOCAL.REMOTE_MODE.B_NAME"), tool.read("RMT_LOCAL.LOCAL_MODE.B_NAME"))
    print("hold-off before use", tool.read("MOD_BW.DLY_ON.DELAY"))
    print("use link 1", tool.write_boolean("C_COMM.C1.IN", 1))
    print("permitted", wait_for(tool, "MOD.USE_MOD.B_NAME", 1, 60), wait_for(tool, "MOD.PORT2_ENBL_WRT.AND", 1, 60))
    print("hold-off after", wait_for(tool, "MOD_BW.DLY_ON.DELAY", 0, 60))
    # Remote mode (10140) and some port enabled (10141).
    print("discrete 10140-10141", *mbpoll(tcp_port, "1", 10140 - 10000, 2))
    # The scales of the five controllers against their registers.
    scales = [("30030", "CASC_SCALE"), ("30037", "AUX_SCALE"), ("30056", "EXT_SCALE"), ("30163", "INL_SCALE"),
              ("30199", "EXH_SCALE")]
    for reg, name in scales:
        value = real(tool, "MOD_SCALE.%s.A_NAME" % name)
        seen = mbpoll(tcp_port, "3", int(reg) - 30000, 1)
        print("scale", reg, "agrees" if seen == [round(value)] else "differs %r %r" % (seen, value))
    limited = real(tool, "MOD_SPD_SP.M1_SP.A_LIMITER")
    seen = mbpoll(tcp_port, "3", 60, 1)
    print("entered speed 30060", "agrees" if seen == [int(round(limited)) & 0xFFFF] or
          (seen and seen[0] == int(round(limited))) else "differs %r %r" % (seen, limited))
    print("speed derivative 30144", *mbpoll(tcp_port, "3", 144, 1))
    return 0


if __name__ == "__main__":
    sys.exit(main())
