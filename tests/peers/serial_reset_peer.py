#!/usr/bin/env python3
"""A Modbus ASCII master that holds the controller's serial port open across a
service reset: it opens the pseudo-terminal once, reads discrete input 10208
(slave 1) until answered, has the service tool lock the I/O and reset the
application over TCP (logging in with the level-11 account of
peer_client.ACCOUNTS), and reads again on the same open line once the control
runs again.

usage: serial_reset_peer.py SERVICE_PORT TTY

The stop permissive must be given before (the reset's stop is refused without
it). Prints one line per step; exit status 0 means the held line was answered
after the reset without being opened again.
"""
import logging
import os
import sys
import time

sys.path.insert(0, os.path.join(os.path.dirname(os.path.abspath(__file__)), "..", "service"))
sys.path.insert(0, os.path.dirname(os.path.abspath(__file__)))
import peer_client as pc  # noqa: E402
import first_start  # noqa: E402

from pymodbus.client import ModbusSerialClient  # noqa: E402
from pymodbus.framer.ascii_framer import ModbusAsciiFramer  # noqa: E402

logging.disable(logging.CRITICAL)

# The serial port starts a few seconds after the control, much later under
# the sanitizers on a busy machine: requests are repeated until answered.
ANSWER_TIMEOUT = 180.0


def answered(client):
    """Discrete input 10208 once a request is answered (each waits 10 s)."""
    deadline = time.monotonic() + ANSWER_TIMEOUT
    while True:
        try:
            r = client.read_discrete_inputs(207, 1, slave=1)
            if not r.isError():
                return int(r.bits[0])
            what = str(r)
        except Exception as e:  # a line that has gone answers its writes with an error
            what = "%s: %s" % (type(e).__name__, e)
        pc.check(time.monotonic() < deadline, "no answer on the held line within %d s (%s)" %
                 (ANSWER_TIMEOUT, what))
        time.sleep(0.2)


def main():
    port, tty = int(sys.argv[1]), sys.argv[2]
    # 8 data bits: a pseudo-terminal cannot be set to 7. The line is never
    # closed on a missing answer (the client's default would close and reopen it).
    client = ModbusSerialClient(tty, framer=ModbusAsciiFramer, baudrate=115200, bytesize=8, parity="N",
                                stopbits=1, timeout=10, retries=0, reset_socket=False)
    try:
        pc.check(client.connect(), "serial port %s" % tty)
        line = client.socket
        fd = line.fileno()
        print("held %s" % tty)
        print("before the reset: discrete 10208 %d" % answered(client))

        user, _, password = next(a for a in pc.ACCOUNTS if a[1] == 11)
        tool = first_start.Tool("127.0.0.1", port, user, password)
        tool.login(11)
        tool.command(0x11, "shutdown")
        started = time.monotonic()
        tool.reset()
        tool.s.close()
        print("running again after the reset")

        value = answered(client)
        pc.check(client.socket is line and line.is_open and line.fileno() == fd, "the line was opened again")
        print("after the reset, on the held line: discrete 10208 %d (%.1f s after the reset)" %
              (value, time.monotonic() - started))
    except (pc.Failure, OSError) as e:
        print("serial_reset_peer: %s: %s" % (type(e).__name__, e))
        return 1
    finally:
        client.close()
    return 0


if __name__ == "__main__":
    sys.exit(main())
