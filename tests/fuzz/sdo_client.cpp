// Fuzz target: the replies of a distributed I/O node to the controller's SDO
// client, as the node start-up step machine drives it: reset, serial-number
// check, port and function reads, deadline, channel configuration, identity,
// the segmented reads of device name and software version, heartbeat, SYNC
// period and message rates, the verdict, then error-register and temperature
// reads. The client runs on CANopen port 0 on the host's simulated bus; the
// node is a test node on the same bus whose replies reach the client through
// the port's receive cycle and reply capture.
//
// Input: a first byte choosing the node's module (bits 0-2: function class
// 1-6, others a class without a module; bits 3-7: the channels that take
// configuration), then records of an operation byte and eight data bytes, one
// per 20 ms pass of the machine:
// * bits 0-1: the node sends nothing (0); the proper reply to the last request
//   it saw, its value from the data bytes (1); the data bytes as they are,
//   with bits 4-6 + 1 as the length (2); an abort of the last request with the
//   data bytes 4-7 as the code (3);
// * bit 2: the node reports a boot-up; bit 3: the reply comes twice (a second
//   device on the id);
// * bits 4-5 shape a proper upload reply's size field (the object's own, four
//   bytes, not indicated, one byte); a segment's count of unused bytes and its
//   last-segment flag are bits 1-3 and 0 of the first data byte;
// * bit 6: a proper reply of the port or function read carries the value the
//   controller expects; bit 7: 2 s pass before the machine's call (timeouts).
// The rest steps move on as the node status block moves them.
#include <array>
#include <cstddef>
#include <cstdint>
#include <cstring>
#include <vector>

#include "../canopen/canopen_port_fixture.h"
#include "canopen/canopen_obj_dctn.h"
#include "canopen/canopen_pdo.h"
#include "canopen/kplus_node.h"

namespace {

[[noreturn]] void fault() { __builtin_trap(); }

constexpr std::uint32_t kToNode = 0x603;
constexpr std::uint32_t kFromNode = 0x583;
constexpr int kNodeId = 3;
constexpr int kChannels = 8;

// The variables a node record points at.
struct NodeVars {
  NmtErrCntrlRecord nmt{};
  std::int32_t sdo_timer = 0;
  std::uint32_t status = 0;
  std::int32_t msg_info[3] = {100, 200, 5000};
  std::int32_t tx_msg_info = 50;
  std::int32_t vendor = 0, part = 0, rev = 0, serial = 0, node_func = 0;
  std::uint32_t serial_tmp = 0, cnfg_stat = 0, id_stat = 0, msg_stat = 0;
  std::int32_t node_id = kNodeId;
  std::uint32_t config_words[kChannels * 3] = {};
  const std::uint32_t* config[kChannels * 3] = {};
  std::uint32_t results[kChannels] = {};
  std::int32_t chan_fault = 0;
  float chan_value = 0;
  KPlusChanVars chan_vars[kChannels] = {};
  std::uint32_t sync_rate = 10000;
  Text40 sw_ver{}, device_nm{};
  std::int32_t cfg_fault = 0, id_fault = 0, chan_count = 0, chan_sdo_count = 0, this_port = 0, diag = 0, step = 0,
               temp = 0;
};

KPlusNodeRecord record_of(NodeVars& v, std::uint8_t shape) {
  const std::uint32_t fc = shape & 7u;
  const KPlusModule* module = k_plus_modules[fc];
  KPlusNodeRecord r{&cSdoA[1], &v.nmt, &v.sdo_timer, &v.status};
  for (int k = 0; k < 3; ++k) r.Node_Msg_Info[k] = &v.msg_info[k];
  r.Node_Tx_Msg_Info = &v.tx_msg_info;
  r.VENDOR_ID = &v.vendor;
  r.PART_NUM = &v.part;
  r.REV_NUM = &v.rev;
  r.SERIAL_NUM = &v.serial;
  r.Serial_Num_Tmp = &v.serial_tmp;
  r.NODE_FUNC = &v.node_func;
  r.Cnfg_Sdo_Stat = &v.cnfg_stat;
  r.Id_Sdo_Stat = &v.id_stat;
  r.Msg_Sdo_Stat = &v.msg_stat;
  r.NODE_ID = &v.node_id;
  for (int k = 0; k < kChannels * 3; ++k) {
    v.config_words[k] = 0x100u + static_cast<std::uint32_t>(k);
    v.config[k] = &v.config_words[k];
  }
  r.Chan_Config_Data = v.config;
  // Bits 3-7 of the shape byte: which of the channels take configuration.
  for (int c = 0; c < kChannels; ++c) {
    const bool configured = ((shape >> 3) >> (c % 5) & 1u) != 0;
    v.chan_vars[c] = KPlusChanVars{configured ? &v.chan_value : nullptr, &v.results[c], &v.chan_fault};
  }
  r.Chan_Vars = v.chan_vars;
  r.Sync_Rate = &v.sync_rate;
  r.SW_VER = &v.sw_ver;
  r.DEVICE_NM = &v.device_nm;
  r.CFG_FAULT = &v.cfg_fault;
  r.ID_FAULT = &v.id_fault;
  r.Node_Func_Code = fc << 12 | 0x0101u | (fc == 6 ? 0x80000000u : 0u);
  r.Chan_Total = module && module->Sdo_Index ? kChannels : 0;
  r.Chan_Count = &v.chan_count;
  r.Chan_Cnfg_Sdo_Count = &v.chan_sdo_count;
  r.This_Port = &v.this_port;
  r.Node_Diag = &v.diag;
  r.Current_SDO = &v.step;
  r.Node_Temp = &v.temp;
  // Port 0, the module's objects per channel, and the start request.
  v.status = KPLUS_START | static_cast<std::uint32_t>(module ? module->Objects : 0) << KPLUS_OBJECTS_SHIFT;
  return r;
}

// The node's proper reply to a request, with value bytes from the record.
bool proper_reply(const host::CanBusFrame& request, std::uint8_t op, const std::uint8_t* d,
                  const KPlusNodeRecord& r, std::uint8_t out[8]) {
  const std::uint8_t cmd = request.data[0];
  const std::uint16_t index = static_cast<std::uint16_t>(request.data[2] << 8 | request.data[1]);
  const int shape = (op >> 4) & 3;
  std::memcpy(out, d, 8);
  if ((cmd & 0xE0) != 0x60) std::memcpy(out + 1, request.data + 1, 3);  // an initiate names its object
  if (cmd == 0x40) {  // initiate upload
    if (index == 0x1008 || index == 0x100A) {
      out[0] = 0x41;  // segmented, size indicated
      return true;
    }
    // The size field: the object's own (one byte for the port, error
    // register and temperature), four bytes, not indicated, or one byte.
    const bool one_byte = index == 0x2264 || index == 0x1001 || index == 0x2212;
    static constexpr std::uint8_t kUpload[4] = {0x43, 0x43, 0x42, 0x4F};
    out[0] = shape == 0 && one_byte ? 0x4F : kUpload[shape];
    if (op & 0x40) {
      std::uint32_t v = 0;
      if (index == 0x2000) v = r.Node_Func_Code;
      if (index == 0x2264) v = 1;
      for (int i = 0; i < 4; ++i) out[4 + i] = static_cast<std::uint8_t>(v >> (8 * i));
    }
    return true;
  }
  if ((cmd & 0xE0) == 0x20) {  // initiate download
    out[0] = 0x60;
    return true;
  }
  if ((cmd & 0xEF) == 0x60) {  // upload segment: toggle echoed, bytes not used and last flag from d[0]
    out[0] = static_cast<std::uint8_t>((cmd & 0x10) | (d[0] & 0x0F));
    return true;
  }
  return false;  // an abort: no reply
}

// The port's COB-ID table as a network reset builds it: the client SDOs'
// replies, each routed to its record's dictionary entry.
std::vector<PdoIdEntry> id_table;
void build_id_table(CanOpenImage& im) {
  id_table.clear();
  for (std::uint16_t p = 0; p < im.DictionarySize; ++p) {
    const OdEntry& e = im.Dictionary[p];
    if (e.Index >= 0x1280 && e.Index <= 0x129F)
      id_table.push_back({static_cast<SdoParameterRecord*>(e.Object)->CobIdServerToClient, p, 0});
  }
  id_table.push_back({0xFFFFFFFFu, 255, 255});
  can_sort(static_cast<std::uint16_t>(id_table.size()), id_table.data());
  im.IdTable = id_table.data();
  im.IdTableSize = static_cast<std::uint16_t>(id_table.size());
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  if (size < 1) return 0;
  std::array<CanOpenImage, 3> images{};
  FifoStorage rx, tx;
  const int node = canopen_test_port_open(images, rx, tx, 32, 300);
  cSdoA[1].CobIdClientToServer = kToNode;
  cSdoA[1].CobIdServerToClient = kFromNode;
  ResponseDataSdoA = {};
  if (CanOpenOpen(0) != 0) fault();
  build_id_table(images[0]);
  CanOpen(0, 10);
  host::can_bus_run();

  NodeVars v;
  KPlusNodeRecord r = record_of(v, data[0]);
  int busy = 0;
  std::size_t at = 1;
  for (int pass = 0; at < size && pass < 400; ++pass) {
    std::uint8_t d[8] = {};
    const std::uint8_t op = data[at++];
    for (int i = 0; i < 8 && at < size; ++i) d[i] = data[at++];

    // What the node sends before the pass.
    std::vector<std::uint8_t> reply;
    if ((op & 3) == 1 || (op & 3) == 3) {
      host::CanBusFrame last{};
      bool seen = false;
      for (const host::CanBusFrame& f : host::can_test_node_received(node))
        if (f.id == kToNode) {
          last = f;
          seen = true;
        }
      std::uint8_t out[8];
      if (seen && (op & 3) == 1 && proper_reply(last, op, d, r, out)) reply.assign(out, out + 8);
      if (seen && (op & 3) == 3) {
        reply = {0x80, last.data[1], last.data[2], last.data[3], d[4], d[5], d[6], d[7]};
      }
    } else if ((op & 3) == 2) {
      reply.assign(d, d + 1 + ((op >> 4) & 7));
    }
    host::can_test_node_clear(node);
    for (int copies = (op & 8) ? 2 : 1; !reply.empty() && copies > 0; --copies)
      canopen_test_node_send(node, kFromNode, reply.data(), reply.size());
    if (op & 4) ++v.nmt.BootUpCount;
    if (op & 0x80) v.sdo_timer += 2000;

    // The pass: the port's receive cycle, the machine, the bus.
    CanOpen(0, 10);
    host::can_bus_run();
    Process_CO_K_PLUS_Sdo(&r, &busy);
    host::can_bus_run();
    v.sdo_timer += 20;

    // A transfer in progress counts once; texts keep their end.
    if (busy != ((v.status & KPLUS_BUSY) ? 1 : 0)) fault();
    if (strnlen(v.device_nm.c, sizeof v.device_nm.c) > KPLUS_TEXT_MAX) fault();
    if (strnlen(v.sw_ver.c, sizeof v.sw_ver.c) > KPLUS_TEXT_MAX) fault();
    if (v.step < 0 || v.step > 39) fault();

    // The rest steps, moved on as the node status block does.
    switch (v.step) {
      case 15: v.step = v.nmt.BootUpCount > 0 ? 12 : 0; v.nmt.BootUpCount = 0; break;
      case 13: v.step = v.id_fault ? 0 : 16; break;
      case 17:
        if (v.this_port == 1) {
          v.step = 10;
          v.id_stat = (v.id_stat & 0x0FFFFFFFu) | 0x80000000u;
          v.this_port = (v.this_port & 15) | 16;
        } else {
          v.step = 18;
        }
        break;
      case 10: v.step = 18; break;
      case 38: v.step = (op & 0x10) ? 5 : 1; break;
      case 2:
      case 6: v.step = 38; break;
      default: break;
    }
    if (v.step == 0) v.status |= KPLUS_START;
  }
  canopen_test_port_close();
  return 0;
}
