#include "executive/io_gather.h"

#include <cstdint>
#include <string>

#include "executive/exec_pins.h"
#include "executive/exec_seams.h"

namespace {

constexpr int kDiscreteInputs = 20;
constexpr int kAnalogOutputs = 6;
constexpr int kAnalogInputs = 8;
constexpr int kRelays = 8;
constexpr std::uint32_t kSyncCobId = 0x80;

struct Network {
  std::int32_t port;
  std::int32_t* NMT_MSTR;
  std::int32_t* SYNC_ACC;
};

struct GatherCells {
  std::int32_t* bi_state[kDiscreteInputs];
  std::int32_t* bi_lo[kDiscreteInputs];
  std::int32_t* bi_hi[kDiscreteInputs];
  float* ao_counts[kAnalogOutputs];
  std::int32_t* relay_readback[kRelays];
  std::int32_t* relay_display[kRelays];
  float* ai_current[kAnalogInputs];
  std::int32_t* ai_fault[kAnalogInputs];
  std::int32_t* fpga_adc_flt;
  std::int32_t* estop;
  Network net[3];
  std::int32_t* sync_rate_c;
};

struct OwnCells {
  std::int32_t bi_state[kDiscreteInputs], bi_lo[kDiscreteInputs], bi_hi[kDiscreteInputs];
  float ao_counts[kAnalogOutputs];
  std::int32_t relay_readback[kRelays], relay_display[kRelays];
  float ai_current[kAnalogInputs];
  std::int32_t ai_fault[kAnalogInputs];
  std::int32_t fpga_adc_flt, estop;
  std::int32_t nmt[3], acc[3];
  std::int32_t sync_rate_c;
} own;

GatherCells own_cells() {
  GatherCells c{};
  for (int i = 0; i < kDiscreteInputs; ++i) {
    c.bi_state[i] = &own.bi_state[i];
    c.bi_lo[i] = &own.bi_lo[i];
    c.bi_hi[i] = &own.bi_hi[i];
  }
  for (int i = 0; i < kAnalogOutputs; ++i) c.ao_counts[i] = &own.ao_counts[i];
  for (int i = 0; i < kRelays; ++i) {
    c.relay_readback[i] = &own.relay_readback[i];
    c.relay_display[i] = &own.relay_display[i];
  }
  for (int i = 0; i < kAnalogInputs; ++i) {
    c.ai_current[i] = &own.ai_current[i];
    c.ai_fault[i] = &own.ai_fault[i];
  }
  c.fpga_adc_flt = &own.fpga_adc_flt;
  c.estop = &own.estop;
  for (int n = 0; n < 3; ++n) c.net[n] = {n, &own.nmt[n], &own.acc[n]};
  c.sync_rate_c = &own.sync_rate_c;
  return c;
}

GatherCells cells = own_cells();

std::string two_digits(int n) { return (n < 10 ? "0" : "") + std::to_string(n); }

template <typename T>
T* cell(const std::string& name, VarType type, T* fallback) {
  return static_cast<T*>(bind_app_cell(name, type, fallback));
}

// Adds the gather's period to the network's accumulator and sends the SYNC
// when the accumulator reaches `due`.
void sync(Network& n, std::int32_t period_ms, std::int32_t due, void* frame) {
  if (*n.NMT_MSTR != 2) return;
  *n.SYNC_ACC += period_ms;
  if (*n.SYNC_ACC < due) return;
  exec_can_io.CanOpenSendNmtNow(n.port, kSyncCobId, frame, 0);
  *n.SYNC_ACC = 0;
}

void discrete_input(int channel) {
  BoardIoSeam& b = exec_board_io;
  *cells.bi_state[channel] = b.ReadBooleanInput(channel);
  *cells.bi_lo[channel] = static_cast<std::int32_t>(*b.LoEventLatch);
  *cells.bi_hi[channel] = static_cast<std::int32_t>(*b.HiEventLatch);
}

}  // namespace

void bind_gather_pins() {
  const GatherCells o = own_cells();
  for (int i = 0; i < kDiscreteInputs; ++i) {
    const std::string block = "CNFG_BI.BI_" + two_digits(i + 1) + "_VANTA.";
    cells.bi_state[i] = cell(block + "RAW_IN", VarType::Bool, o.bi_state[i]);
    cells.bi_lo[i] = cell(block + "LO_EVT", VarType::Int, o.bi_lo[i]);
    cells.bi_hi[i] = cell(block + "HI_EVT", VarType::Int, o.bi_hi[i]);
  }
  for (int i = 0; i < kAnalogOutputs; ++i)
    cells.ao_counts[i] = cell("CNFG_AO.AO_" + two_digits(i + 1) + "_VANTA.COUNTS", VarType::Real, o.ao_counts[i]);
  for (int i = 0; i < kRelays; ++i) {
    const std::string block = "VANTAT92_IO.RELAY_" + two_digits(i + 1) + ".";
    cells.relay_readback[i] = cell(block + "READBACK", VarType::Bool, o.relay_readback[i]);
    cells.relay_display[i] = cell(block + "DISPLAY", VarType::Bool, o.relay_display[i]);
  }
  for (int i = 0; i < kAnalogInputs; ++i) {
    const std::string block = "CNFG_AI.AI_" + two_digits(i + 1) + "_VANTA.";
    cells.ai_current[i] = cell(block + "RAW_MA", VarType::Real, o.ai_current[i]);
    cells.ai_fault[i] = cell(block + "FAULT", VarType::Bool, o.ai_fault[i]);
  }
  cells.fpga_adc_flt = cell("VANTAT92_IO.CHASS_STATUS.FPGA_ADC_FLT", VarType::Bool, o.fpga_adc_flt);
  cells.estop = cell("VANTAT92_IO.KEYPAD_T92.ESTOP", VarType::Bool, o.estop);
  const char* blocks[3] = {"CNFG_CAN1.NETWORK1.", "CNFG_CAN2.CAN2_NTW1.", "CNFG_CAN3.NETWORK3."};
  for (int n = 0; n < 3; ++n)
    cells.net[n] = {n, cell(std::string(blocks[n]) + "NMT_MSTR", VarType::Int, o.net[n].NMT_MSTR),
                    cell(std::string(blocks[n]) + "SYNC_ACC", VarType::Int, o.net[n].SYNC_ACC)};
  cells.sync_rate_c = cell("CNFG_CAN3.NETWORK3.SYNC_RATE", VarType::Int, o.sync_rate_c);
}

void R10_iogather() {
  BoardIoSeam& b = exec_board_io;
  for (int channel = 1; channel < kDiscreteInputs; ++channel) discrete_input(channel);
  discrete_input(0);
  for (std::int32_t channel = 6; channel <= 7; ++channel) {
    b.GatherVantaSrcRetReadback(channel);
    b.WriteVantaActOut(channel, b.VantaActDrive(channel));
  }
  for (std::int32_t channel = 0; channel < kAnalogOutputs; ++channel) {
    b.GatherVantaSrcRetReadback(channel);
    b.WriteAnalogOut(channel + 1, *cells.ao_counts[channel]);
  }
  sync(cells.net[0], 10, 10, exec_can_io.NmtCanMessageBufferA);
  sync(cells.net[2], 10, *cells.sync_rate_c, exec_can_io.NmtCanMessageBufferC);
  for (std::int32_t k = 0; k < kRelays; ++k) {
    *cells.relay_readback[k] = b.ReadBooleanInput(24 + k);
    b.WriteBooleanOutput(k, *cells.relay_display[k]);
  }
}

void R20_iogather() {
  BoardIoSeam& b = exec_board_io;
  for (std::int32_t channel = 0; channel < kAnalogInputs; ++channel)
    *cells.ai_current[channel] = b.ReadVantaAnalogIn(channel, cells.ai_fault[channel]);
  sync(cells.net[1], 20, 0, exec_can_io.NmtCanMessageBufferB);
  *cells.fpga_adc_flt = b.GetFpgaAdcFault();
}

void R80_iogather() { *cells.estop = exec_board_io.ReadVantaEstop(); }
