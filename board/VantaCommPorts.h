// The settings of the board's communication ports, brought from the blocks of
// their sheets to the device layer:
//  - InitEthPorts (start-up, once): the peer addresses of the socket devices;
//  - sio_control (start-up, with the port's device number): every serial
//    setting, then the start-up framing;
//  - CheckTTYControlPrams (housekeeping, every 400 ms): at most one changed
//    serial setting (or a flush request) per call.
// The blocks' cells are runtime pins: the saved peer octets of each UDP
// device, the serial settings with the copies last applied beside them, and
// the flush request with its previous value.
#pragma once
#include <cstdint>

// Device-table numbers of the serial port and of the socket devices.
inline constexpr std::int32_t kSerialDevice = 1;
inline constexpr std::int32_t kTcpDevices[] = {2, 5, 8, 9};
inline constexpr std::int32_t kUdpDevices[] = {4, 6, 7};

// The device numbers of the ports' blocks, and the status word of the UDP and
// serial ports set to 1; the serial port gets its settings (sio_control).
void SetPortDevices();
void InitEthPorts();
void sio_control(std::int32_t mode);
void CheckTTYControlPrams();
