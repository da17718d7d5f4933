// Device table and device calls: every byte stream of the system (serial port,
// socket links, progress output) is reached by device number through the
// ten-entry device table `devtab`. Callers keep device numbers only; each call
// checks the number and hands the entry and the caller's arguments, unchanged,
// to the operation of the entry's driver.
#pragma once
#include <cstdint>

// Result words shared by all drivers.
inline constexpr std::uint32_t ZTIO_ERROR = 0x80000000u;       // bad device, refused write, closed socket
inline constexpr std::uint32_t ZTIO_TIMEOUT = 0x80000001u;     // nothing within the time-out; null device
inline constexpr std::uint32_t ZTIO_OTHER_SLOT = 0x80000002u;  // device of another CPU slot

inline constexpr std::int32_t ndevs = 10;

struct DeviceEntry;

// Driver operations: each receives its own entry first.
using DevOp = std::uint32_t (*)(const DeviceEntry* dev);
using DevReadOp = std::uint32_t (*)(const DeviceEntry* dev, void* buf, std::int32_t len);
using DevWriteOp = std::uint32_t (*)(const DeviceEntry* dev, const void* buf, std::int32_t len);
using DevPutcOp = std::uint32_t (*)(const DeviceEntry* dev, std::int32_t ch);
using DevRecvfromOp = std::uint32_t (*)(const DeviceEntry* dev, void* buf, std::int32_t len, std::int32_t flags,
                                        void* addr, std::int32_t* addrlen);
using DevSendtoOp = std::uint32_t (*)(const DeviceEntry* dev, const void* buf, std::int32_t len,
                                      std::int32_t flags, const void* addr, std::int32_t addrlen);
using DevControlOp = std::uint32_t (*)(const DeviceEntry* dev, std::int32_t code, std::intptr_t value,
                                       std::intptr_t value2);

struct DeviceEntry {
  // Bits 31-16 the device number (signed), 15-8 the kind character, 7-0 the
  // CPU slot that owns the device.
  std::uint32_t identifier;
  DevOp init;
  DevOp open;
  DevOp close;
  DevReadOp read;
  DevWriteOp write;
  DevOp getc;
  DevPutcOp putc;
  DevRecvfromOp recvfrom;
  DevSendtoOp sendto;
  DevControlOp control;
  std::uint32_t reserved;
  // The word in which init stores the driver's control block.
  void** control_block;
  // Binding words of the status (i32) and fault (boolean) application
  // variables; nullptr where the device has none.
  std::int32_t** status;
  std::int32_t** fault;
  // The local UDP port in the low 16 bits; 0 for other kinds.
  std::uint32_t port;
};

// Kind characters.
inline constexpr char DEV_KIND_NULL = 0;
inline constexpr char DEV_KIND_SERIAL = '1';
inline constexpr char DEV_KIND_SERIAL2 = '2';
inline constexpr char DEV_KIND_TCP_LINK = 'f';
inline constexpr char DEV_KIND_TCP_LISTEN = 'q';
inline constexpr char DEV_KIND_UDP = 'c';

inline std::int32_t dev_number(const DeviceEntry* e) { return static_cast<std::int16_t>(e->identifier >> 16); }
inline char dev_kind(const DeviceEntry* e) { return static_cast<char>((e->identifier >> 8) & 0xFF); }
inline std::uint32_t dev_slot(const DeviceEntry* e) { return e->identifier & 0xFF; }
// The bound status / fault variable, or nullptr where the device has none.
inline std::int32_t* dev_status(const DeviceEntry* e) { return e->status ? *e->status : nullptr; }
inline std::int32_t* dev_fault(const DeviceEntry* e) { return e->fault ? *e->fault : nullptr; }

// This board's CPU slot; every operation refuses entries of another slot.
extern std::uint32_t CpuSlot;

// The device table.
extern const DeviceEntry devtab[ndevs];
// Control-block words of the table.
extern void* tty1pram[376 / sizeof(void*)];
extern void* VXpram1;
extern void* Sockpram2;
extern void* Sockpram3;
extern void* Sockpram4;
extern void* Sockpram5;
extern void* Sockpram6;
extern void* Sockpram7;
extern void* Sockpram8;
extern void* Sockpram9;

// Binds the status or fault variable of a device that has one (the executive
// points them at the application's pins); nullptr returns the device to its
// own word. Devices without the variable ignore the call.
void ZTIO_bindStatus(std::int32_t dev, std::int32_t* var);
void ZTIO_bindFault(std::int32_t dev, std::int32_t* var);

// Replaces the table the calls work on (nullptr: back to `devtab`); for tests
// that drive the calls through a table of their own.
void ZTIO_useTable(const DeviceEntry* table);

// Device calls.
std::uint32_t ZTIO_devInit(std::int32_t dev);
std::uint32_t ZTIO_devOpen(std::int32_t dev);
std::uint32_t ZTIO_devClose(std::int32_t dev);
// Bad device number: 0.
std::uint32_t ZTIO_devRead(std::int32_t dev, void* buf, std::int32_t len);
// Refused (ZTIO_ERROR) while the application is not running.
std::uint32_t ZTIO_devWrite(std::int32_t dev, const void* buf, std::int32_t len);
std::uint32_t ZTIO_devGetc(std::int32_t dev);
std::uint32_t ZTIO_devPutc(std::int32_t dev, std::int32_t ch);
std::uint32_t ZTIO_devRecvfrom(std::int32_t dev, void* buf, std::int32_t len, std::int32_t flags, void* addr,
                               std::int32_t* addrlen);
// Refused (ZTIO_ERROR) while the application is not running.
std::uint32_t ZTIO_devSendto(std::int32_t dev, const void* buf, std::int32_t len, std::int32_t flags,
                             const void* addr, std::int32_t addrlen);
std::uint32_t ZTIO_devControl(std::int32_t dev, std::int32_t code, std::intptr_t value, std::intptr_t value2);

// Initialises every device in ascending order; 0.
std::int32_t init_devs();
// Releases the drivers of this slot's devices; 0.
std::int32_t DeleteDevs();

// Null device.
// Sleeps 100 ms; 0x80000001. Usable in every operation slot.
std::uint32_t xionull_VxCpu(const DeviceEntry* dev);
template <class... Args>
std::uint32_t xionull_VxCpu(const DeviceEntry* dev, Args...) {
  return xionull_VxCpu(dev);
}
// Suspends the caller until something resumes it; 0.
std::uint32_t xionullblock_VxCpu(const DeviceEntry* dev, void* buf, std::int32_t len, std::int32_t flags,
                                 void* addr, std::int32_t* addrlen);
std::uint32_t xionullblock_WSock(const DeviceEntry* dev, void* buf, std::int32_t len, std::int32_t flags,
                                 void* addr, std::int32_t* addrlen);
// Sleeps 500 ms; 0x80000000.
std::uint32_t ioerr(const DeviceEntry* dev);
// Do nothing; 0.
std::uint32_t ionull(const DeviceEntry* dev);
std::uint32_t ttygetc(const DeviceEntry* dev);
std::uint32_t ttyputc(const DeviceEntry* dev, std::int32_t ch);
// Sleeps 1 s; 0.
std::uint32_t vxionull_WSock(const DeviceEntry* dev);
