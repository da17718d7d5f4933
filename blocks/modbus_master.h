// Modbus master block: the application half of one Modbus master port. It
// feeds the port's transaction words (slave address, reply time-out, cycle
// clock), supervises the link group by group, turns the registers the port
// read into real values and latches the port's error statuses.
//
// The block owns the port's exchange tables and status table; the loader hands
// them, with the transaction records the sheet lists, to the master port
// process of the block's instance (ModbusMasterTables, modbus_master_tables).
//
// A group is one status pair of the transaction table. Pins of group n:
//   TIMEOUT_n  reply time-out (s)         I_MOD_n   holds the group's values at 0
//   E_RST_n    clears the error latch     L_ERR_1_n link error, every pass
//   E_ERR_1_n, E_NUM_1_n  latched error flag and last error status
//   E_ERR_2_n, E_NUM_2_n  the same for the second status slot (unused: 0)
//   L_ERR_2_n  constant 1 (no second port)
//   AR_V_n_k   register k of the group, signed 16 bits times its multiplier
//   BR_V_n_1   bit value of the group (not filled: the devices send no bits)
// Each register also has a multiplier MULT_k (1) and a link-loss value LOSS_k
// (0), numbered over the whole table; the sheet wires or sets them.
#pragma once
#include <array>
#include <cstdint>
#include <vector>

#include "blocks/block_support.h"

// One transaction record of a master block, as the sheet lists it: function
// code, Modbus data address in the device, first index in the block's table
// (registers for functions 3 and 4, coils for 15) and element count, and the
// group whose status pair the record files into (from 1).
struct MasterRecord {
  std::uint8_t function;
  std::int32_t start;
  std::int32_t first_index;
  std::int32_t count;
  int group;
};

// What the master port process of one instance is handed.
struct ModbusMasterTables {
  std::int32_t instance = -1;
  std::int32_t* device = nullptr;       // socket device number (the TCP_P pin)
  std::int32_t* protocol = nullptr;     // ASCII_RTU
  std::uint32_t* bw = nullptr;          // coils written to the device
  std::uint32_t* br = nullptr;          // bits read from the device
  std::uint16_t* ar = nullptr;          // registers read from the device
  std::uint16_t* aw = nullptr;          // registers written to the device
  std::uint32_t* status = nullptr;      // two words per group
  std::int32_t* cycle_clock_ms = nullptr;
  std::int32_t* min_cycle_ms = nullptr;
  std::vector<std::int32_t*> slave_address;  // per group
  std::vector<std::int32_t*> time_out_ms;    // per group
  std::array<std::int32_t*, 4> octet{};      // the device's IPv4 octets, most significant first
  std::vector<MasterRecord> records;
  // Progress counter of the instance's master port, set by whoever starts the
  // port; while null no progress is seen.
  const std::int32_t* progress = nullptr;
};

// Master instances a block can take (0 ... kMasterBlockInstances - 1).
inline constexpr int kMasterBlockInstances = 8;

// The tables of the master block of `instance` in the application started last
// (set by the block's initialisation), or null.
ModbusMasterTables* modbus_master_tables(int instance);

namespace modbus_master_detail {

// Pins of one group.
struct Group {
  PinR TIMEOUT;
  PinB I_MOD, E_RST, L_ERR_1, E_ERR_1;
  PinI E_NUM_1;
  PinB E_ERR_2;
  PinI E_NUM_2;
  PinB L_ERR_2, BR_V;
  PinI SLAVE_ADDR, TIMEOUT_MS;  // hidden: the words the transaction records point to
  int first = 0, count = 0;      // registers of the group in the table
};

// The pieces of a block that its pass and initialisation work on, whatever its size.
struct View {
  std::int32_t period_ms;
  float stall_step;
  Group* groups;
  int n_groups;
  PinR* ar_v;
  PinR* mult;
  PinR* loss;
  std::uint16_t* ar;
  std::uint32_t* status;
  PinI *slv_addr, *cycle_clock;
  PinB *reset, *bw_in;
  std::uint32_t* bw;
  PinR* stall_t;
  PinI* last_count;
  const std::int32_t* progress;
};

void list_pins(PinList& p, PinI& ascii_rtu, Group* groups, int n_groups, PinR* ar_v, PinR* mult, PinR* loss);
void init(const View& v, ModbusMasterTables& t, int instance, std::int32_t min_cycle_ms);
void pass(const View& v);
// Forgets the tables of a block that goes away.
void forget(const ModbusMasterTables& t);

}  // namespace modbus_master_detail

// Regs...: the register count of each group, in group order.
template <int... Regs> struct ModbusMasterBlock {
  static constexpr const char* type_name = "MBUS_M_TCP";
  static constexpr int kGroups = sizeof...(Regs);
  static constexpr int kRegs = (Regs + ...);

  PinI ASCII_RTU;
  std::array<modbus_master_detail::Group, kGroups> group;
  std::array<PinR, kRegs> AR_V, MULT, LOSS;
  PinI SLV_ADDR, DEVICE;
  std::array<PinI, 4> IP;
  PinB TCP_RSET, BW_1;
  PinI CYCLE_CLOCK, MIN_CYCLE, LAST_COUNT;
  PinR STALL_T;

  // Set by the sheet.
  int instance = -1;
  std::int32_t min_cycle_ms = 0;
  std::vector<MasterRecord> records;

  // The port's tables (one bit and one written register are unused: the
  // devices send no bits and take no registers).
  std::array<std::uint16_t, kRegs> ar{};
  std::array<std::uint32_t, 1> bw{}, br{};
  std::array<std::uint16_t, 1> aw{};
  std::array<std::uint32_t, 2 * kGroups> status{};
  ModbusMasterTables tables;
  std::int32_t period_ms = 0;

  ~ModbusMasterBlock() { modbus_master_detail::forget(tables); }
  ModbusMasterBlock(const ModbusMasterBlock&) = delete;
  ModbusMasterBlock& operator=(const ModbusMasterBlock&) = delete;

  ModbusMasterBlock() {
    int first = 0, g = 0;
    for (int n : {Regs...}) {
      group[static_cast<std::size_t>(g)].first = first;
      group[static_cast<std::size_t>(g)].count = n;
      first += n;
      ++g;
    }
  }

  void pins(PinList& p) {
    modbus_master_detail::list_pins(p, ASCII_RTU, group.data(), kGroups, AR_V.data(), MULT.data(), LOSS.data());
    p.in(TC_PINS(SLV_ADDR, DEVICE));
    in_list(p, IP, "IP_");
    p.in(TC_PINS(TCP_RSET, BW_1));
    p.hidden(TC_PINS(CYCLE_CLOCK, MIN_CYCLE, LAST_COUNT, STALL_T));
  }

  modbus_master_detail::View view() {
    return {period_ms, static_cast<float>(period_ms) / 2000.0f, group.data(), kGroups, AR_V.data(), MULT.data(),
            LOSS.data(), ar.data(), status.data(), &SLV_ADDR, &CYCLE_CLOCK, &TCP_RSET, &BW_1, bw.data(),
            &STALL_T, &LAST_COUNT, tables.progress};
  }

  void init() {
    period_ms = static_cast<std::int32_t>(block_period(this) * 1000.0f + 0.5f);
    tables.device = DEVICE.get();
    tables.protocol = ASCII_RTU.get();
    tables.bw = bw.data();
    tables.br = br.data();
    tables.ar = ar.data();
    tables.aw = aw.data();
    tables.status = status.data();
    tables.cycle_clock_ms = CYCLE_CLOCK.get();
    tables.min_cycle_ms = MIN_CYCLE.get();
    for (int k = 0; k < 4; ++k) tables.octet[static_cast<std::size_t>(k)] = IP[static_cast<std::size_t>(k)].get();
    tables.records = records;
    tables.progress = nullptr;
    modbus_master_detail::init(view(), tables, instance, min_cycle_ms);
  }
  void pass() { modbus_master_detail::pass(view()); }
};
