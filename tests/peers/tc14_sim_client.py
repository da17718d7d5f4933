#!/usr/bin/env python3
"""The external turbine simulator's side of the link on UDP port 5005 (plus
the controller's port offset), as a pymodbus UDP client (RTU framing).

usage: tc14_sim_client.py PORT KEEP
    reads the 7 discrete inputs and the 46 input registers, writes both coils
    on and the holding register to -10, reads them back, then keeps the link
    alive with a coil read every 0.2 s for KEEP seconds.
Prints "inputs b0 ... b6", "registers r0 ... r45" (signed), "coils c0 c1",
"holding h0" (signed) and finally "done".
"""
import sys
import time

from pymodbus.client import ModbusUdpClient
from pymodbus.framer.rtu_framer import ModbusRtuFramer


def signed(v):
    return v - 0x10000 if v >= 0x8000 else v


def main():
    port, keep = int(sys.argv[1]), float(sys.argv[2])
    # Each answer is awaited for 10 s, which a loaded machine does not reach.
    client = ModbusUdpClient("127.0.0.1", port=port, framer=ModbusRtuFramer, timeout=10, retries=2)
    if not client.connect():
        print("no connection")
        return 1
    r = client.read_discrete_inputs(0, 7, slave=1)
    if r.isError():
        print(f"inputs failed {r}")
        return 1
    print("inputs", " ".join(str(int(b)) for b in r.bits[:7]))
    r = client.read_input_registers(0, 46, slave=1)
    if r.isError():
        print(f"registers failed {r}")
        return 1
    print("registers", " ".join(str(signed(v)) for v in r.registers))
    for what in (client.write_coils(0, [True, True], slave=1), client.write_register(0, 0xFFF6, slave=1)):
        if what.isError():
            print(f"write failed {what}")
            return 1
    r = client.read_coils(0, 2, slave=1)
    print("coils", " ".join(str(int(b)) for b in r.bits[:2]))
    r = client.read_holding_registers(0, 1, slave=1)
    print("holding", signed(r.registers[0]))
    sys.stdout.flush()
    end = time.monotonic() + keep
    while time.monotonic() < end:
        client.read_coils(0, 2, slave=1)
        time.sleep(0.2)
    client.close()
    print("done")
    return 0


sys.exit(main())
