// The master port process and its start and stop.
#include "modbus/modmstr.h"

#include <algorithm>
#include <cstdio>
#include <cstring>

#include "executive/appmain.h"
#include "platform/net.h"
#include "modbus/modbus_port.h"
#include "modbus/modbus_slave.h"
#include "modbus/modbus_support.h"
#include "modbus/moddev.h"
#include "modbus/modread.h"
#include "modbus/modtcp.h"
#include "modbus/modutil.h"
#include "modbus/modwrite.h"
#include "platform/app_running.h"
#include "platform/vxwsock2.h"
#include "platform/ztiodev.h"
#include "platform/ztosleep.h"
#include "platform/ztosmem.h"
#include "platform/ztosproc.h"
#include "platform/ztossem.h"

namespace {

constexpr std::uint32_t kStartDelayMs = 2000;
constexpr std::uint32_t kIdleMs = 100;
constexpr std::uint32_t kNoDeviceMs = 1000;
constexpr std::int32_t kLooperWrap = 65535;
constexpr std::uint32_t kLastAnswerCode = 8;  // statuses up to 8: the device answered
constexpr std::uint32_t kLastExceptionCode = 15;
constexpr std::int32_t kCodeBits = 1;
constexpr std::int32_t kCodeFraming = 15;
constexpr std::int32_t kCodeFlush = 16;
constexpr std::int32_t kCodeTimeOut = 20;
constexpr std::int32_t kCodeUnitAddress = 26;

enum class Link : std::uint8_t { ascii, rtu, tcp, udp };

struct Transport {
  Link link;
  ModReader read;
  ModWriter write;
  std::int32_t bit_limit;
  std::int32_t reg_limit;
};

struct MasterState {
  ModbusMasterPort port;
  std::int32_t device = -1;  // device number the link was chosen for
  bool have_device = false;
  std::int32_t protocol = 0;
  Transport t{Link::ascii, asc_modread, asc_modwrite, kModMstrAscBits, kModMstrAscRegs};
  ModbusMessage request{};
  ModbusMessage reply{};
  int record = 0;
  bool device_lost = false;
  bool skip_progress = false;
  bool retry_used = false;
  bool multiple_write = true;
  bool success = false;          // some record succeeded in this cycle
  bool no_success_last = false;  // no record succeeded in the previous cycle
  bool removal_allowed = false;  // one back-off removal allowed in this cycle
  ModQueue queue{};
  std::int32_t redundant_last = -1, force = 0, countdown = 10;
};

// ---- Device and link --------------------------------------------------------------

Transport transport_for(std::uint8_t kind, std::int32_t protocol) {
  if (kind & 0x40) {
    if ((kind & 0x65) == 0x64)
      return {Link::tcp, tcp_client_modread, tcp_client_modwrite, kModMstrNetBits, kModMstrNetRegs};
    return {Link::udp, udp_modread, udp_modwrite, kModMstrNetBits, kModMstrNetRegs};
  }
  if (protocol == 2) return {Link::rtu, rtu_modread, rtu_modwrite, kModMstrRtuBits, kModMstrRtuRegs};
  return {Link::ascii, asc_modread, asc_modwrite, kModMstrAscBits, kModMstrAscRegs};
}

bool fault_clear(std::int32_t dev) {
  const std::int32_t* fault = ModDevFault(dev);
  return !fault || *fault == 0;
}

// Chooses the device and link for the port's present variables; false (after
// a pause) while the device number names no usable device.
bool select_device(MasterState* s) {
  const std::int32_t device = *s->port.device;
  const std::int32_t protocol = *s->port.protocol;
  bool reconfigure = device != s->device || protocol != s->protocol;
  if (s->device_lost && (!s->have_device || fault_clear(s->device))) {
    s->device_lost = false;
    reconfigure = true;
  }
  if (!reconfigure) return s->have_device;
  if (s->have_device) MOD_ShutdownTCPSocket(s->device, 1);
  s->device = device;
  s->protocol = protocol;
  if (device <= 0 || device >= ndevs) {
    s->have_device = false;
    s->device_lost = true;
    s->skip_progress = true;
    ZTOS_SleepMillisec(kNoDeviceMs);
    return false;
  }
  s->have_device = true;
  s->t = transport_for(ModDevKind(device), protocol);
  if (s->t.link == Link::ascii || s->t.link == Link::rtu) {
    const std::intptr_t mode = s->t.link == Link::ascii ? 1 : 2;
    ModDevControl(device, kCodeFlush, 0);
    ModDevControl(device, kCodeBits, mode);
    ModDevControl(device, kCodeFraming, mode);
  }
  return true;
}

// ---- Progress and statuses ------------------------------------------------------------

void advance_looper(const MasterState& s) {
  const std::int32_t instance = s.port.instance;
  if (!ModOffer(kModMsgLooper, static_cast<std::uint32_t>(instance), 0, 0)) return;
  if (instance < 0 || instance >= kModLooperCount) return;
  const std::int32_t before = ModbusLooper[instance];
  ModbusLooper[instance] = before > kLooperWrap ? 0 : before + 1;
}

std::uint32_t* status_word_of(const MasterState& s, const ModbusTransaction& rec) {
  return rec.status_pair + (s.port.status_slot == 1 ? 0 : 1);
}

void file_status(const MasterState& s, const ModbusTransaction& rec, std::uint32_t status) {
  MOD_SetErrorValue(status_word_of(s, rec), &rec, s.device, s.port.instance, status);
}

// ---- Requests ---------------------------------------------------------------------------

bool is_write(std::uint8_t fc) { return fc == 5 || fc == 6 || fc == 15 || fc == 16; }

// Reads one reply and classifies it against the request (statuses of the
// master).
std::uint32_t exchange(MasterState* s) {
  ModbusMessage& q = s->request;
  ModbusMessage& r = s->reply;
  s->t.write(s->device, &q);
  r.status = kModNothing;
  s->t.read(s->device, &r);
  if (r.status != kModReceived) {
    if (r.status == kModNothing) s->skip_progress = true;
    return r.status;
  }
  // Every reply carries address, function and one byte more.
  if (r.length < 3) return kModTooShort;
  if (r.frame[1] & 0x80) {
    const std::uint8_t code = r.frame[2];
    if (code == kModIllegalFunction && is_write(q.frame[1])) s->multiple_write = false;
    // Code 0 is no exception at all: the reply is not an answer.
    return code == 0 || code > kLastExceptionCode ? kModTimeOut : code;
  }
  if (r.frame[0] != q.frame[0]) return kModOtherSlave;
  if (r.frame[1] != q.frame[1]) {
    ModbusMessage discard{};
    s->t.read(s->device, &discard);
    return kModOtherFunction;
  }
  // A read reply may answer more or fewer elements than asked for, but the
  // bytes its count announces must all be there.
  if (q.frame[1] <= 4 && r.frame[2] > r.length - 3) return kModTooShort;
  return kModReceived;
}

// The elements an accepted read reply answers: its byte count in bits or
// registers, no more than the chunk asked for.
std::int32_t answered(const ModbusMessage& r, std::int32_t chunk, bool bits) {
  const std::int32_t bytes = r.frame[2];
  return std::min(chunk, bits ? 8 * bytes : bytes / 2);
}

void put_head(ModbusMessage* q, std::uint8_t fc, std::int32_t address, std::int32_t field) {
  q->frame[1] = fc;
  ModPut16(q->frame + 2, static_cast<std::uint16_t>(address));
  ModPut16(q->frame + 4, static_cast<std::uint16_t>(field));
  q->length = 6;
}

// Builds the next request of a write record; answers the elements it carries.
std::int32_t build_write(MasterState* s, std::uint8_t fc, std::int32_t address, std::int32_t index,
                         std::int32_t remaining) {
  ModbusMessage* q = &s->request;
  const bool coils = fc == 15;
  if (s->multiple_write && remaining > 1) {
    const std::int32_t chunk = std::min(remaining, coils ? s->t.bit_limit : s->t.reg_limit);
    put_head(q, fc, address, chunk);
    const std::int32_t n = coils ? fetchdig(s->port.bw + index, chunk, q->frame + 7, chunk)
                                 : fetchreg(s->port.aw + index, chunk, q->frame + 7, chunk);
    q->frame[6] = static_cast<std::uint8_t>(n);
    q->length = static_cast<std::uint32_t>(n + 7);
    return chunk;
  }
  if (coils)
    put_head(q, 5, address, s->port.bw[index] == 1u ? 0xFF00 : 0x0000);
  else
    put_head(q, 6, address, s->port.aw[index]);
  return 1;
}

// Runs the requests of one record; answers the status of the last request.
// A failed request ends the record, so that its status is the transaction's.
std::uint32_t serve_record(MasterState* s, const ModbusTransaction& rec) {
  const auto fc = static_cast<std::uint8_t>(rec.function >> 24);
  const bool read = fc >= 1 && fc <= 4;
  if (!read && fc != 15 && fc != 16) return kModNotSupported;
  const bool bits = fc == 1 || fc == 2 || fc == 15;
  std::int32_t address = rec.start;
  std::int32_t index = rec.first_index;
  std::uint32_t status = kModReceived;
  for (std::int32_t remaining = rec.count; remaining > 0;) {
    std::int32_t chunk;
    if (read) {
      chunk = std::min(remaining, bits ? s->t.bit_limit : s->t.reg_limit);
      put_head(&s->request, fc, address, chunk);
    } else {
      chunk = build_write(s, fc, address, index, remaining);
    }
    if (s->t.link == Link::udp) ModMstr_SetIp(&rec, &s->request);
    status = exchange(s);
    if (status != kModReceived) break;
    if (read) {
      if (!s->skip_progress) advance_looper(*s);
      // A short reply fills the start of its chunk; the table index keeps in
      // step with the address, so each element stays at its own address.
      const std::int32_t n = answered(s->reply, chunk, bits);
      if (bits)
        storedig(s->port.br + index, n, s->reply.frame + 3, s->port.instance, index, s->force);
      else
        storereg(s->port.ar + index, n, s->reply.frame + 3, s->port.instance, index, s->force);
    }
    address += chunk;
    index += chunk;
    remaining -= chunk;
  }
  return status;
}

// ---- One record ---------------------------------------------------------------------------

enum class Outcome { next, again };

// Back-off: a queued slave runs only when its entry is the oldest, its delay
// has run out and no other removal happened in this cycle; it then has no retry.
bool backed_off(MasterState* s, const ModbusTransaction& rec) {
  ModQueue& q = s->queue;
  if (q.read == q.write || !modqon(&q, rec.slave_address)) return false;
  const ModQueueEntry& oldest = q.entry[q.read];
  if (!s->removal_allowed || oldest.delay != 0 || oldest.id != rec.slave_address) return true;
  modqrmv(&q);
  s->removal_allowed = false;
  s->retry_used = true;
  return false;
}

Outcome decide(MasterState* s, const ModbusTransaction& rec, std::uint32_t status) {
  const bool tcp = s->t.link == Link::tcp;
  const std::uint32_t before = *status_word_of(*s, rec);
  if (status == kModOtherSlave && tcp) MOD_ShutdownTCPSocket(s->device, 0);
  if (status == kModDeviceError) s->device_lost = true;
  if (status <= kLastAnswerCode) s->success = true;
  if (before == kModTimeOut ? status == kModReceived : status != kModTimeOut) file_status(*s, rec, status);
  if (status <= kLastAnswerCode) return Outcome::next;
  if (status != kModTimeOut) ZTOS_SleepMillisec(static_cast<std::uint32_t>(*rec.time_out_ms));
  s->skip_progress = true;
  if (!s->retry_used) {
    s->retry_used = true;
    return Outcome::again;
  }
  file_status(*s, rec, kModTimeOut);
  if (tcp)
    MOD_ShutdownTCPSocket(s->device, 0);
  else
    modqput(&s->queue, s->no_success_last ? 0 : kModBackOffMs, rec.slave_address);
  return Outcome::next;
}

Outcome run_record(MasterState* s, const ModbusTransaction& rec) {
  ModDevControl(s->device, kCodeTimeOut, *rec.time_out_ms);
  ModDevControl(s->device, kCodeUnitAddress, *rec.slave_address);
  s->request.frame[0] = static_cast<std::uint8_t>(*rec.slave_address);
  if (backed_off(s, rec)) return Outcome::next;
  if (s->t.link == Link::tcp) {
    const std::uint32_t address = ModMstr_Address(&rec);
    if (address != PentEthPortIP[s->device]) {
      MOD_ShutdownTCPSocket(s->device, 1);
      PentEthPortIP[s->device] = address;
    }
  }
  const std::uint32_t status = serve_record(s, rec);
  if (status == kModNotSupported) {
    file_status(*s, rec, status);
    return Outcome::next;
  }
  return decide(s, rec, status);
}

void finish_cycle(MasterState* s) {
  if (s->countdown-- <= 0) s->force = 0;
  const std::int32_t clock = *s->port.cycle_clock_ms;
  if (clock < *s->port.min_cycle_ms) ZTOS_SleepMillisec(static_cast<std::uint32_t>(*s->port.min_cycle_ms - clock));
  ModQueue& q = s->queue;
  const bool pending = q.read != q.write;
  if (s->success) {
    if (pending) q.entry[q.read].delay = std::max(0, q.entry[q.read].delay - *s->port.cycle_clock_ms);
    s->no_success_last = false;
  } else {
    if (pending) q.entry[q.read].delay = 0;
    s->no_success_last = true;
  }
  *s->port.cycle_clock_ms = 0;
  s->removal_allowed = true;
  s->success = false;
}

void next_record(MasterState* s) {
  ++s->record;
  s->retry_used = s->t.link == Link::tcp;
  if (ModTabIsEnd(s->port.transactions[s->record])) {
    finish_cycle(s);
    s->record = 0;
  }
}

}  // namespace

// ---- Back-off queue -------------------------------------------------------------------------

int modqput(ModQueue* q, std::int32_t delay, const void* id) {
  const int next = (q->write + 1) % kModQueueSize;
  if (next == q->read) return -1;
  std::int32_t pending = 0;
  for (int i = q->read; i != q->write; i = (i + 1) % kModQueueSize) pending += q->entry[i].delay;
  q->entry[q->write] = {delay - pending, id};
  q->write = next;
  return 1;
}

int modqon(const ModQueue* q, const void* id) {
  for (int i = q->read; i != q->write; i = (i + 1) % kModQueueSize)
    if (q->entry[i].id == id) return 1;
  return 0;
}

int modqrmv(ModQueue* q) {
  if (q->read == q->write) return -1;
  q->read = (q->read + 1) % kModQueueSize;
  return 1;
}

// ---- Addresses and statuses -------------------------------------------------------------------

std::uint32_t ModMstr_Address(const ModbusTransaction* record) {
  std::uint32_t address = 0;
  for (std::int32_t** octet : record->octet) {
    const std::uint32_t v = octet && *octet ? static_cast<std::uint32_t>(**octet) : 0u;
    address = (address << 8) + v;
  }
  return address;
}

void ModMstr_SetIp(const ModbusTransaction* record, ModbusMessage* msg) {
  const std::int32_t port = record->udp_port && *record->udp_port ? **record->udp_port : 0;
  const platform::NetAddr peer = platform::net_ipv4(ModMstr_Address(record), static_cast<std::uint16_t>(port & 0xFFFF));
  static_assert(sizeof peer == kModPeerSize);
  std::memcpy(msg->peer, &peer, sizeof peer);
}

void MOD_SetErrorValue(std::uint32_t* status_word, const ModbusTransaction* record, std::int32_t device,
                       std::int32_t instance, std::uint32_t status) {
  const std::uint32_t slot = device >= 0 && device < ndevs ? dev_slot(&devtab[device]) : 0u;
  if (slot != CpuSlot && slot != 0 && status != 0) return;
  if (ModOffer(kModMsgStatus, static_cast<std::uint32_t>(instance), status,
               static_cast<std::uint32_t>(record->index)))
    *status_word = status;
}

// ---- Process --------------------------------------------------------------------------------

void modmstr(std::int32_t* device, std::int32_t* protocol, const void* modbus_read, std::uint32_t* bw,
             std::uint32_t* br, std::uint16_t* ar, std::uint16_t* aw, const ModbusTransaction* transactions,
             std::uint32_t* status_table, std::int32_t* cycle_clock_ms, std::int32_t* min_cycle_ms,
             std::int32_t status_slot, std::int32_t instance, std::int32_t reserved) {
  if (!transactions || ModTabIsEnd(transactions[0])) return;
  if (!ModPortInstanceInRange("Master", instance)) return;
  auto* block = static_cast<ModbusMasterPort*>(ZTOS_GetMem(sizeof(ModbusMasterPort)));
  if (!block) return;
  *block = ModbusMasterPort{device,       protocol,       modbus_read,  bw,          br,
                            ar,           aw,             transactions, status_table, cycle_clock_ms,
                            min_cycle_ms, status_slot,    instance,     reserved};
  ModRunPortProcess(block, sizeof *block, do_modmstr, kModMasterStack, kModMasterPriority, kModMasterProcessName,
                    _modMPid[instance]);
}

void do_modmstr(std::intptr_t arg) {
  auto* block = reinterpret_cast<ModbusMasterPort*>(arg);
  MasterState s;
  s.port = *block;
  ZTOS_FreeMem(block, sizeof *block);
  if (app_inited != 0) ZTOS_WaitSemaphore(app_inited, -1);
  ModTaskEnable();
  ZTOS_SleepMillisec(kStartDelayMs);
  *s.port.cycle_clock_ms = 0;
  s.record = 0;

  for (;;) {
    while (ApplicationRunning == 0) ZTOS_SleepMillisec(kIdleMs);
    CheckRedundantCpusModbusSlave(&s.redundant_last, &s.force, &s.countdown, 1);
    if (s.skip_progress)
      s.skip_progress = false;
    else
      advance_looper(s);
    if (!select_device(&s)) continue;
    if (run_record(&s, s.port.transactions[s.record]) == Outcome::again) continue;
    next_record(&s);
  }
}

void modmstr_stop() {
  for (std::int32_t& pid : _modMPid) {
    if (pid > 0) ZTOS_KillProcess(pid);
    pid = -1;
  }
}
