#include "loader/device_links.h"

#include <array>
#include <vector>

#include "blocks/device_link.h"
#include "blocks/modbus_master.h"
#include "board/VantaChassis.h"
#include "canopen/canopen_mscan.h"
#include "canopen/canopen_nmt.h"
#include "canopen/canopen_obj_dctn.h"
#include "canopen/rx_take.h"
#include "modbus/modbus_ports.h"
#include "modbus/modmstr.h"

namespace loader {

namespace {

// Per instance: the transaction records handed to its port and the pointer
// words to the device's address octets that the records point at. They live
// until the instance is started again (the port was stopped by then).
struct MasterRecords {
  std::vector<ModbusTransaction> records;
  std::array<std::int32_t*, 4> octet{};
};
std::array<MasterRecords, kMasterBlockInstances> g_records;

}  // namespace

// The network C devices' SDO reads: requests sent at once on the port, replies
// taken from network C's client SDO reply buffers.
DeviceSdoStack device_sdo_binding() {
  return {
      .Send =
          [](int port, std::uint32_t cob_id, const std::uint8_t* data) {
            CanFrame frame{};
            for (int k = 0; k < 8; ++k) frame.Data[k] = data[k];
            CanOpenSendNmtNow(port, cob_id, &frame, 8);
          },
      .TakeReply =
          [](int port, int channel, std::uint8_t* data) {
            if (port != 2 || channel < 0 || static_cast<std::size_t>(channel) >= ResponseDataSdoC.size()) return false;
            return canopen_rx::take_sdo_reply(ResponseDataSdoC[static_cast<std::size_t>(channel)], data);
          },
  };
}

void start_modbus_master(std::int32_t instance) {
  ModbusMasterTables* t = modbus_master_tables(instance);
  if (t == nullptr || t->records.empty()) return;
  MasterRecords& m = g_records[static_cast<std::size_t>(instance)];
  m.octet = t->octet;
  m.records.clear();
  std::int32_t index = 0;
  for (const MasterRecord& r : t->records) {
    const auto g = static_cast<std::size_t>(r.group - 1);
    if (g >= t->slave_address.size()) continue;
    ModbusTransaction x{};
    x.slave_address = t->slave_address[g];
    x.function = static_cast<std::uint32_t>(r.function) << 24;
    x.status_pair = t->status + 2 * g;
    x.start = r.start;
    x.first_index = r.first_index;
    x.count = r.count;
    x.time_out_ms = t->time_out_ms[g];
    for (std::size_t k = 0; k < 4; ++k) x.octet[k] = &m.octet[k];
    x.udp_port = nullptr;
    x.index = index++;
    m.records.push_back(x);
  }
  ModbusTransaction end{};
  end.slave_address = ModTabEnd();
  m.records.push_back(end);
  if (instance < kModLooperCount) t->progress = &ModbusLooper[instance];
  // Status in the first word of each pair.
  modmstr(t->device, t->protocol, nullptr, t->bw, t->br, t->ar, t->aw, m.records.data(), t->status,
          t->cycle_clock_ms, t->min_cycle_ms, 1, instance, 0);
}

void bind_device_links() {
  ChassisStatus::temperature = &VANTAT92_IO_CHASS_STATUS_4460TemperatureValue;
}

}  // namespace loader
