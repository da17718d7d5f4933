#include "platform/ztiodev.h"

#include "platform/app_running.h"
#include "platform/ttyvxppc.h"
#include "platform/vxwsock2.h"
#include "platform/ztosleep.h"
#include "platform/ztosproc.h"

std::uint32_t CpuSlot = 1;

void* tty1pram[376 / sizeof(void*)] = {};
void* VXpram1 = nullptr;
void* Sockpram2 = nullptr;
void* Sockpram3 = nullptr;
void* Sockpram4 = nullptr;
void* Sockpram5 = nullptr;
void* Sockpram6 = nullptr;
void* Sockpram7 = nullptr;
void* Sockpram8 = nullptr;
void* Sockpram9 = nullptr;

namespace {

// The devices' own status and fault words, used until the executive binds the
// application's variables.
std::int32_t g_own_status[ndevs] = {};
std::int32_t g_own_fault[ndevs] = {};

// Binding words the table points at.
std::int32_t* g_status[ndevs] = {&g_own_status[0], &g_own_status[1], &g_own_status[2], &g_own_status[3],
                                 &g_own_status[4], &g_own_status[5], &g_own_status[6], &g_own_status[7],
                                 &g_own_status[8], &g_own_status[9]};
std::int32_t* g_fault[ndevs] = {&g_own_fault[0], &g_own_fault[1], &g_own_fault[2], &g_own_fault[3],
                                &g_own_fault[4], &g_own_fault[5], &g_own_fault[6], &g_own_fault[7],
                                &g_own_fault[8], &g_own_fault[9]};

const DeviceEntry* g_table = devtab;

const DeviceEntry* entry_of(std::int32_t dev) { return (dev >= 0 && dev < ndevs) ? &g_table[dev] : nullptr; }

}  // namespace

#define TTY_ROW(id, cb, st, ft)                                                                            \
  {                                                                                                        \
    id, xttyinit_VxCpu, xttyopen_VxCpu, xttyclose_VxCpu, xttyread_VxCpu, xttywrite_VxCpu, xttygetc_VxCpu, \
        xttyputc_VxCpu, xionullblock_VxCpu, xionull_VxCpu, xttycntl_VxCpu, 0, cb, st, ft, 0                \
  }
#define TCP_ROW(id, cb, st, ft)                                                                             \
  {                                                                                                         \
    id, vxtcpinit_WSock, vxtcpopen_WSock, vxtcpclose_WSock, vxtcpread_WSock, vxtcpwrite_WSock,             \
        vxtcpgetc_WSock, vxtcpputc_WSock, vxtcprecv_WSock, vxtcpsend_WSock, vxtcpcntl_WSock, 0, cb, st, ft, 0 \
  }
#define UDP_ROW(id, cb, ft, port)                                                                                \
  {                                                                                                              \
    id, vxudpinit_WSock, vxudpopen_WSock, vxudpclose_WSock, vxudpread_WSock, vxudpwrite_WSock,                  \
        vxudpgetc_WSock, vxudpputc_WSock, vxudprecvfrom_WSock, vxudpsendto_WSock, vxudpcntl_WSock, 0, cb,         \
        nullptr, ft, port                                                                                        \
  }

const DeviceEntry devtab[ndevs] = {
    {0x00000000u, xionull_VxCpu, xionull_VxCpu, xionull_VxCpu, xionull_VxCpu, xionull_VxCpu, xionull_VxCpu,
     xionull_VxCpu, xionullblock_VxCpu, xionull_VxCpu, xionull_VxCpu, 0, &tty1pram[0], nullptr, nullptr, 0},
    TTY_ROW(0x00013101u, &VXpram1, &g_status[1], &g_fault[1]),          // COMM1_PORT
    TCP_ROW(0x00026601u, &Sockpram2, &g_status[2], &g_fault[2]),        // NETADDR_1
    TCP_ROW(0x00037101u, &Sockpram3, nullptr, nullptr),                 // Modbus TCP listener
    UDP_ROW(0x00046301u, &Sockpram4, &g_fault[4], 5001),                // PORT_5001
    TCP_ROW(0x00056601u, &Sockpram5, &g_status[5], &g_fault[5]),        // NETADDR_2
    UDP_ROW(0x00066301u, &Sockpram6, &g_fault[6], 5002),                // PORT_5002
    UDP_ROW(0x00076301u, &Sockpram7, &g_fault[7], 5005),                // PORT5005_TO_SIM
    TCP_ROW(0x00086601u, &Sockpram8, &g_status[8], &g_fault[8]),        // synchronizer/load-control link
    TCP_ROW(0x00096601u, &Sockpram9, &g_status[9], &g_fault[9]),        // protection-device link
};

#undef TTY_ROW
#undef TCP_ROW
#undef UDP_ROW

void ZTIO_bindStatus(std::int32_t dev, std::int32_t* var) {
  if (dev < 0 || dev >= ndevs || !devtab[dev].status) return;
  g_status[dev] = var ? var : &g_own_status[dev];
}

void ZTIO_bindFault(std::int32_t dev, std::int32_t* var) {
  if (dev < 0 || dev >= ndevs || !devtab[dev].fault) return;
  g_fault[dev] = var ? var : &g_own_fault[dev];
}

void ZTIO_useTable(const DeviceEntry* table) { g_table = table ? table : devtab; }

std::uint32_t ZTIO_devInit(std::int32_t dev) {
  const DeviceEntry* e = entry_of(dev);
  return e ? e->init(e) : ZTIO_ERROR;
}

std::uint32_t ZTIO_devOpen(std::int32_t dev) {
  const DeviceEntry* e = entry_of(dev);
  return e ? e->open(e) : ZTIO_ERROR;
}

std::uint32_t ZTIO_devClose(std::int32_t dev) {
  const DeviceEntry* e = entry_of(dev);
  return e ? e->close(e) : ZTIO_ERROR;
}

std::uint32_t ZTIO_devRead(std::int32_t dev, void* buf, std::int32_t len) {
  const DeviceEntry* e = entry_of(dev);
  return e ? e->read(e, buf, len) : 0;
}

std::uint32_t ZTIO_devWrite(std::int32_t dev, const void* buf, std::int32_t len) {
  const DeviceEntry* e = entry_of(dev);
  if (!e || ApplicationRunning == 0) return ZTIO_ERROR;
  return e->write(e, buf, len);
}

std::uint32_t ZTIO_devGetc(std::int32_t dev) {
  const DeviceEntry* e = entry_of(dev);
  return e ? e->getc(e) : ZTIO_ERROR;
}

std::uint32_t ZTIO_devPutc(std::int32_t dev, std::int32_t ch) {
  const DeviceEntry* e = entry_of(dev);
  return e ? e->putc(e, ch) : ZTIO_ERROR;
}

std::uint32_t ZTIO_devRecvfrom(std::int32_t dev, void* buf, std::int32_t len, std::int32_t flags, void* addr,
                               std::int32_t* addrlen) {
  const DeviceEntry* e = entry_of(dev);
  return e ? e->recvfrom(e, buf, len, flags, addr, addrlen) : ZTIO_ERROR;
}

std::uint32_t ZTIO_devSendto(std::int32_t dev, const void* buf, std::int32_t len, std::int32_t flags,
                             const void* addr, std::int32_t addrlen) {
  const DeviceEntry* e = entry_of(dev);
  if (!e || ApplicationRunning == 0) return ZTIO_ERROR;
  return e->sendto(e, buf, len, flags, addr, addrlen);
}

std::uint32_t ZTIO_devControl(std::int32_t dev, std::int32_t code, std::intptr_t value, std::intptr_t value2) {
  const DeviceEntry* e = entry_of(dev);
  return e ? e->control(e, code, value, value2) : ZTIO_ERROR;
}

std::int32_t init_devs() {
  for (std::int32_t dev = 0; dev < ndevs; ++dev) ZTIO_devInit(dev);
  return 0;
}

std::int32_t DeleteDevs() {
  for (std::int32_t dev = 0; dev < ndevs; ++dev) {
    const DeviceEntry* e = &g_table[dev];
    if (dev_slot(e) != CpuSlot) continue;
    switch (dev_kind(e)) {
      case DEV_KIND_SERIAL:
      case DEV_KIND_SERIAL2: xttyKill_VxCpu(e); break;
      case DEV_KIND_UDP: vxudpKill_WSock(e); break;
      case DEV_KIND_TCP_LINK:
      case DEV_KIND_TCP_LISTEN: vxtcpKill_WSock(e); break;
      default: break;
    }
  }
  return 0;
}

std::uint32_t xionull_VxCpu(const DeviceEntry*) {
  ZTOS_SleepMillisec(100);
  return ZTIO_TIMEOUT;
}

std::uint32_t xionullblock_VxCpu(const DeviceEntry*, void*, std::int32_t, std::int32_t, void*, std::int32_t*) {
  ZTOS_SuspendProcess(0);
  return 0;
}

std::uint32_t xionullblock_WSock(const DeviceEntry* dev, void* buf, std::int32_t len, std::int32_t flags,
                                 void* addr, std::int32_t* addrlen) {
  return xionullblock_VxCpu(dev, buf, len, flags, addr, addrlen);
}

std::uint32_t ioerr(const DeviceEntry*) {
  ZTOS_SleepMillisec(500);
  return ZTIO_ERROR;
}

std::uint32_t ionull(const DeviceEntry*) { return 0; }
std::uint32_t ttygetc(const DeviceEntry*) { return 0; }
std::uint32_t ttyputc(const DeviceEntry*, std::int32_t) { return 0; }

std::uint32_t vxionull_WSock(const DeviceEntry*) {
  ZTOS_SleepSeconds(1);
  return 0;
}
