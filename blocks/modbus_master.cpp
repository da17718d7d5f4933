#include "blocks/modbus_master.h"

#include <cmath>

namespace {

// The status a master files for a time-out or a lost connection.
constexpr std::uint32_t kLinkLost = 23;

std::array<ModbusMasterTables*, kMasterBlockInstances> g_tables{};

// Value / multiplier as a register: rounded half away from zero, saturated
// to 32 bits, low 16 bits kept.
std::uint16_t register_of(float value, float multiplier) {
  const double x = static_cast<double>(value) / static_cast<double>(multiplier);
  const double r = x >= 0.0 ? x + 0.5 : x - 0.5;
  return static_cast<std::uint16_t>(static_cast<std::uint32_t>(sat_f2i(r)) & 0xFFFFu);
}

}  // namespace

ModbusMasterTables* modbus_master_tables(int instance) {
  return instance >= 0 && instance < kMasterBlockInstances ? g_tables[static_cast<std::size_t>(instance)] : nullptr;
}

namespace modbus_master_detail {

void list_pins(PinList& p, PinI& ascii_rtu, Group* groups, int n_groups, PinR* ar_v, PinR* mult, PinR* loss) {
  p.in(ascii_rtu, "ASCII_RTU");
  for (int n = 1; n <= n_groups; ++n) {
    Group& g = groups[n - 1];
    p.in(g.TIMEOUT, numbered("TIMEOUT_", n));
    p.in(g.I_MOD, numbered("I_MOD_", n));
    p.in(g.E_RST, numbered("E_RST_", n));
    p.out(g.L_ERR_1, numbered("L_ERR_1_", n));
    p.out(g.E_ERR_1, numbered("E_ERR_1_", n));
    p.out(g.E_NUM_1, numbered("E_NUM_1_", n));
    p.out(g.E_ERR_2, numbered("E_ERR_2_", n));
    p.out(g.E_NUM_2, numbered("E_NUM_2_", n));
    p.out(g.L_ERR_2, numbered("L_ERR_2_", n));
    const std::string prefix = "AR_V_" + std::to_string(n) + "_";
    for (int k = 0; k < g.count; ++k) p.out(ar_v[g.first + k], numbered(prefix.c_str(), k + 1));
    p.out(g.BR_V, numbered(("BR_V_" + std::to_string(n) + "_").c_str(), 1));
  }
  const int regs = groups[n_groups - 1].first + groups[n_groups - 1].count;
  for (int k = 0; k < regs; ++k) {
    p.in(mult[k], numbered("MULT_", k + 1));
    p.preset(mult[k], 1.0);
  }
  for (int k = 0; k < regs; ++k) p.in(loss[k], numbered("LOSS_", k + 1));
  for (int n = 1; n <= n_groups; ++n) {
    p.hidden(groups[n - 1].SLAVE_ADDR, numbered("SLAVE_ADDR_", n));
    p.hidden(groups[n - 1].TIMEOUT_MS, numbered("TIMEOUT_MS_", n));
  }
}

void init(const View& v, ModbusMasterTables& t, int instance, std::int32_t min_cycle_ms) {
  const int regs = v.groups[v.n_groups - 1].first + v.groups[v.n_groups - 1].count;
  t.instance = instance;
  t.slave_address.clear();
  t.time_out_ms.clear();
  for (int n = 0; n < v.n_groups; ++n) {
    Group& g = v.groups[n];
    *g.E_ERR_1 = *g.E_ERR_2 = 0;
    *g.E_NUM_1 = *g.E_NUM_2 = 0;
    *g.L_ERR_2 = 1;
    *g.TIMEOUT_MS = sat_f2i(static_cast<double>(*g.TIMEOUT) * 1000.0);
    t.slave_address.push_back(g.SLAVE_ADDR.get());
    t.time_out_ms.push_back(g.TIMEOUT_MS.get());
  }
  for (int k = 0; k < regs; ++k) v.ar[k] = 0;
  for (int k = 0; k < 2 * v.n_groups; ++k) v.status[k] = 0;
  v.bw[0] = 0;
  **v.cycle_clock = 0;
  *t.min_cycle_ms = min_cycle_ms;
  if (instance >= 0 && instance < kMasterBlockInstances) g_tables[static_cast<std::size_t>(instance)] = &t;
}

void forget(const ModbusMasterTables& t) {
  for (ModbusMasterTables*& p : g_tables)
    if (p == &t) p = nullptr;
}

void pass(const View& v) {
  v.bw[0] = static_cast<std::uint32_t>(on(**v.bw_in) ? 1 : 0);
  **v.cycle_clock = wrap_add(**v.cycle_clock, v.period_ms);

  // One stall timer for the block, on its own port's progress counter: it
  // restarts whenever the counter moved since the last pass.
  const std::int32_t count = v.progress ? *v.progress : **v.last_count;
  if (v.progress && count != **v.last_count) {
    **v.stall_t = 0.0f;
    **v.last_count = count;
  } else {
    **v.stall_t = **v.stall_t + v.stall_step;
  }

  const bool reset = on(**v.reset);
  for (int n = 0; n < v.n_groups; ++n) {
    Group& g = v.groups[n];
    *g.SLAVE_ADDR = **v.slv_addr;
    *g.TIMEOUT_MS = sat_f2i(static_cast<double>(*g.TIMEOUT) * 1000.0);

    bool lost = false;
    std::int32_t code = 0;
    const std::uint32_t st = v.status[2 * n];
    if (st == kLinkLost)
      lost = true;
    else if (st != 0)
      code = static_cast<std::int32_t>(st);
    if (**v.stall_t > 2.0f * *g.TIMEOUT) lost = true;

    // Values: the link-loss values while the link was lost in the last pass or
    // the group is held; the table takes them too, so that the next reply
    // replaces them.
    if (on(*g.L_ERR_1) || on(*g.I_MOD)) {
      for (int k = g.first; k < g.first + g.count; ++k) {
        *v.ar_v[k] = *v.loss[k];
        v.ar[k] = register_of(*v.loss[k], *v.mult[k]);
      }
    } else {
      for (int k = g.first; k < g.first + g.count; ++k)
        *v.ar_v[k] = static_cast<float>(static_cast<std::int16_t>(v.ar[k])) * *v.mult[k];
    }
    *g.L_ERR_1 = bit(lost);
    *g.L_ERR_2 = 1;

    if (reset || on(*g.E_RST)) {
      *g.E_ERR_1 = *g.E_ERR_2 = 0;
      *g.E_NUM_1 = *g.E_NUM_2 = 0;
    } else if (code != 0) {
      *g.E_ERR_1 = 1;
      *g.E_NUM_1 = code;
    }
  }
}

}  // namespace modbus_master_detail
