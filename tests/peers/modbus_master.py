"""An independent Modbus master for the slave port tests.

Usage: modbus_master.py ascii TTY SLAVE | modbus_master.py udp PORT SLAVE

Runs one fixed sequence of requests (every function the slave serves, and
requests it must refuse) and prints one line per request: its name, then the
values read, "ok" for a write, or "exception N".
"""
import logging
import sys

from pymodbus.client import ModbusSerialClient, ModbusUdpClient
from pymodbus.framer.ascii_framer import ModbusAsciiFramer
from pymodbus.framer.rtu_framer import ModbusRtuFramer
from pymodbus.pdu import ExceptionResponse

logging.disable(logging.CRITICAL)


def main():
    kind, where, slave = sys.argv[1], sys.argv[2], int(sys.argv[3])
    # Every request is answered, a refused one with its exception: each answer
    # is awaited for 10 s, which a loaded machine does not reach, and a request
    # is never repeated, so that the port counts each one once.
    if kind == "ascii":
        # 8 data bits: a pseudo-terminal cannot be set to 7.
        client = ModbusSerialClient(where, framer=ModbusAsciiFramer, baudrate=115200, bytesize=8,
                                    parity="N", stopbits=1, timeout=10, retries=0)
    else:
        client = ModbusUdpClient("127.0.0.1", port=int(where), framer=ModbusRtuFramer, timeout=10,
                                 retries=0)
    if not client.connect():
        print("no connection")
        return 1
    # The largest register read of the transport, and one more.
    limit = 59 if kind == "ascii" else 118

    def show(name, result, values=None):
        if isinstance(result, ExceptionResponse):
            print(f"{name} exception {result.exception_code}")
        elif result is None or (hasattr(result, "isError") and result.isError()):
            print(f"{name} failed {result}")
        elif values is None:
            print(f"{name} ok")
        else:
            print(name, " ".join(str(int(v)) for v in values(result)))

    bits = lambda count: lambda r: r.bits[:count]
    regs = lambda r: r.registers
    echoed = lambda r: [int.from_bytes(r.message, "big") if isinstance(r.message, bytes) else r.message[0]]
    show("read_coils", client.read_coils(0, 10, slave=slave), bits(10))
    show("read_inputs", client.read_discrete_inputs(540, 5, slave=slave), bits(5))
    show("read_input_registers", client.read_input_registers(247, 2, slave=slave), regs)
    show("read_holding", client.read_holding_registers(7, 2, slave=slave), regs)
    show("write_coil", client.write_coil(5, True, slave=slave))
    show("write_coils", client.write_coils(10, [True, False, True, True], slave=slave))
    show("write_register", client.write_register(3, 4321, slave=slave))
    show("write_registers", client.write_registers(6, [7, 8, 9], slave=slave))
    show("read_coils_after", client.read_coils(0, 16, slave=slave), bits(16))
    show("read_holding_after", client.read_holding_registers(0, 9, slave=slave), regs)
    show("diagnostics", client.diag_query_data(0x1234, slave=slave), echoed)
    show("read_limit", client.read_input_registers(0, limit, slave=slave), lambda r: [len(r.registers)])
    show("read_over_limit", client.read_input_registers(0, limit + 1, slave=slave))
    show("read_past_end", client.read_holding_registers(9, 1, slave=slave))
    show("read_coils_past_end", client.read_coils(113, 1, slave=slave))
    show("write_past_end", client.write_registers(8, [1, 2], slave=slave))
    show("diagnostics_restart", client.diag_restart_communication(False, slave=slave))
    show("function_22", client.mask_write_register(0, 0xFFFF, 0, unit=slave))
    if kind == "ascii":
        # 8 data bits: a pseudo-terminal cannot be set to 7.
        # Over RTU framing a request without data (4 bytes) is refused as too short.
        show("function_7", client.read_exception_status(slave=slave))
    client.close()
    return 0


sys.exit(main())
