#!/usr/bin/env python3
"""Reads the configured functions of analog input 1 and discrete input 2 of
the running controller in the three numberings: the service tool selects the
numbering and reads the function numbers, a plant master (mbpoll) reads input
registers 30088 and 30106 of Modbus link 1. Prints one line per step.

usage: links6_codes.py SERVICE_PORT MODBUS_TCP_PORT

Exit status 0 means every step ran.
"""
import os
import re
import struct
import subprocess
import sys
import time

sys.path.insert(0, os.path.dirname(os.path.abspath(__file__)))
sys.path.insert(0, os.path.join(os.path.dirname(os.path.abspath(__file__)), "..", "service"))
import peer_client as pc  # noqa: E402
from links1_link import Service, wait_for  # noqa: E402


def real(service, name):
    reply = service.s.read(service.handles[name])
    if reply[0] != 0:
        raise SystemExit("read of %s answered %r" % (name, reply))
    return struct.unpack(">f", reply[1:5])[0]


def registers(port, ref, count):
    """Input registers from 30000 + ref read once by mbpoll (which waits its
    longest time-out, 10 s, for the answer), or its last line."""
    out = subprocess.run(["mbpoll", "-m", "tcp", "-p", str(port), "-1", "-o", "10", "-a", "2", "-t", "3",
                          "-r", str(ref), "-c", str(count), "127.0.0.1"],
                         stdout=subprocess.PIPE, stderr=subprocess.STDOUT, text=True).stdout
    values = [int(v) for _, v in re.findall(r"\[(\d+)\]:\s+(-?\d+)", out)]
    return values if len(values) == count else out.strip().splitlines()[-1:]


def settled(port, ref, want, seconds):
    """The register once it shows `want`, or what it shows after `seconds`."""
    end = time.time() + seconds
    seen = registers(port, ref, 1)
    while seen != [want] and time.time() < end:
        time.sleep(0.2)
        seen = registers(port, ref, 1)
    return seen


def main():
    service_port, tcp_port = int(sys.argv[1]), int(sys.argv[2])
    tool = Service(service_port)
    print("login", tool.login())
    print("use link 1", tool.write_boolean("C_COMM.C1.IN", 1))
    print("permitted", wait_for(tool, "MOD.USE_MOD.B_NAME", 1, 60))
    print("functions", round(real(tool, "MOD_IO_AI.ANIN_CNFIG.OUT_1")), round(real(tool, "MOD_IO_BI.BI_CNFG.OUT_1")))
    for numbering in (2, 3, 1):
        status = tool.s.write(tool.handles["MOD_IO_AI.MOD_LIST.QT_USE_T92E_LIST"], 4, pc.integer(numbering))
        print("numbering", numbering, "written", status, "in use", wait_for(tool, "MOD_IO_AI.MOD_LIST.I_NAME",
                                                                          numbering, 30))
        for ref, pin in ((88, "MOD_IO_AI.AI_01_LIST_SEL.A_MUX_N_1"), (106, "MOD_IO_BI.BI_02_CNFG.A_MUX_N_1")):
            reported = round(real(tool, pin))
            print("register", 30000 + ref, *settled(tcp_port, ref, reported, 30), "tool", reported)
    # Outside the tool's limits: refused, the numbering stays.
    status = tool.s.write(tool.handles["MOD_IO_AI.MOD_LIST.QT_USE_T92E_LIST"], 4, pc.integer(4))
    print("numbering 4 refused", status != 0, "in use", tool.read("MOD_IO_AI.MOD_LIST.I_NAME"))
    return 0


if __name__ == "__main__":
    sys.exit(main())
