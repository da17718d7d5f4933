/*
 * Moves values between the board hooks of exec_port and application cells reached through pins
 * bound by name. Each gather is one straight pass over fixed channel ranges. The SYNC timing lives
 * in the application's own accumulator cells, so this code keeps no counters itself.
 */
#include "executive/io_gather.h"

#include <cstdint>
#include <string>

#include "executive/exec_port.h"
#include "executive/runtime_pin_array.h"

namespace {

constexpr int kDiscreteInputs = 20;
constexpr int kAnalogOutputs = 6;
constexpr int kAnalogInputs = 8;
constexpr int kRelays = 8;
constexpr std::uint32_t kSyncCobId = 0x80;

// Pads to two digits: 7 gives "07", 12 gives "12".
std::string two_digits(int n) { return (n < 10 ? "0" : "") + std::to_string(n); }

// The name of channel i's pin (channels numbered from 1, in two digits):
// `head`, the number, `tail`.
auto channel_pin(const char* head, const char* tail) {
  // Turns a zero-based index into a one-based name: index 0 with the first head and tail below
  // gives "CNFG_BI.BI_01_VANTA.RAW_IN".
  return [=](int i) { return head + two_digits(i + 1) + tail; };
}

constexpr const char* kWho = "I/O gather";

using BoolOut = AppWriter<VarType::Bool>;

const RuntimePins<BoolOut, kDiscreteInputs> bi_state{channel_pin("CNFG_BI.BI_", "_VANTA.RAW_IN"), kWho};
const RuntimePins<AppWriter<VarType::Int>, kDiscreteInputs> bi_lo{channel_pin("CNFG_BI.BI_", "_VANTA.LO_EVT"), kWho};
const RuntimePins<AppWriter<VarType::Int>, kDiscreteInputs> bi_hi{channel_pin("CNFG_BI.BI_", "_VANTA.HI_EVT"), kWho};
const RuntimePins<AppReader<VarType::Real>, kAnalogOutputs> ao_counts{channel_pin("CNFG_AO.AO_", "_VANTA.COUNTS"),
                                                                      kWho};
const RuntimePins<BoolOut, kRelays> relay_readback{channel_pin("VANTAT92_IO.RELAY_", ".READBACK"), kWho};
const RuntimePins<AppReader<VarType::Bool>, kRelays> relay_display{channel_pin("VANTAT92_IO.RELAY_", ".DISPLAY"), kWho};
const RuntimePins<AppWriter<VarType::Real>, kAnalogInputs> ai_current{channel_pin("CNFG_AI.AI_", "_VANTA.RAW_MA"),
                                                                       kWho};
const RuntimePins<BoolOut, kAnalogInputs> ai_fault{channel_pin("CNFG_AI.AI_", "_VANTA.FAULT"), kWho};
const BoolOut fpga_adc_flt{"VANTAT92_IO.CHASS_STATUS.FPGA_ADC_FLT", kWho};
const BoolOut estop{"VANTAT92_IO.KEYPAD_T92.ESTOP", kWho};

// The SYNC producers of networks A, B and C.
const char* const kNetworks[3] = {"CNFG_CAN1.NETWORK1.", "CNFG_CAN2.CAN2_NTW1.", "CNFG_CAN3.NETWORK3."};
// Indexed like kNetworks, and the same index is the network number handed to the CAN send, so the
// three orders must agree.
const RuntimePins<AppReader<VarType::Int>, 3> nmt_mstr{
    [](int n) { return std::string(kNetworks[n]) + "NMT_MSTR"; }, kWho};
const RuntimePins<AppWriter<VarType::Int>, 3> sync_acc{
    [](int n) { return std::string(kNetworks[n]) + "SYNC_ACC"; }, kWho};
const AppReader<VarType::Int> sync_rate_c{"CNFG_CAN3.NETWORK3.SYNC_RATE", kWho};

// Adds the gather's period to the network's accumulator and sends the SYNC
// when the accumulator reaches `due`.
void sync(int n, std::int32_t period_ms, std::int32_t due, void* frame) {
  if (*nmt_mstr[n] != 2) return;
  std::int32_t& acc = *sync_acc[n];
  acc += period_ms;
  // The excess over `due` is dropped by the reset, so the real period rounds up to whole passes:
  // with 10 ms passes a rate of 25 sends at 30, on every third pass.
  if (acc < due) return;
  exec_port.can.CanOpenSendNmtNow(n, kSyncCobId, frame, 0);
  acc = 0;
}

// The two latch words carry no channel index, so they are copied right after this channel's read
// and before the next one.
void discrete_input(int channel) {
  ExecutivePort::Board& b = exec_port.board;
  *bi_state[channel] = b.ReadBooleanInput(channel);
  *bi_lo[channel] = static_cast<std::int32_t>(*b.LoEventLatch);
  *bi_hi[channel] = static_cast<std::int32_t>(*b.HiEventLatch);
}

}  // namespace

void R10_iogather() {
  ExecutivePort::Board& b = exec_port.board;
  for (int channel = 1; channel < kDiscreteInputs; ++channel) discrete_input(channel);
  discrete_input(0);
  // For both output kinds the source/return readback is gathered before the new output value is
  // written.
  for (std::int32_t channel = 6; channel <= 7; ++channel) {
    b.GatherVantaSrcRetReadback(channel);
    b.WriteVantaActOut(channel, b.VantaActDrive(channel));
  }
  for (std::int32_t channel = 0; channel < kAnalogOutputs; ++channel) {
    b.GatherVantaSrcRetReadback(channel);
    // The readback counts channels from 0 but the analog write counts from 1: ao_counts[0], pin
    // AO_01, goes to output 1.
    b.WriteAnalogOut(channel + 1, *ao_counts[channel]);
  }
  sync(0, 10, 10, exec_port.can.NmtCanMessageBufferA);
  sync(2, 10, *sync_rate_c, exec_port.can.NmtCanMessageBufferC);
  // Relay k reads back on boolean input 24 + k, so relays 0 to 7 use inputs 24 to 31. Reading
  // before writing means the readback reflects the state before this pass's command.
  for (std::int32_t k = 0; k < kRelays; ++k) {
    *relay_readback[k] = b.ReadBooleanInput(24 + k);
    b.WriteBooleanOutput(k, *relay_display[k]);
  }
}

void R20_iogather() {
  ExecutivePort::Board& b = exec_port.board;
  // The fault cell is passed by address, so the board call delivers current and fault for the
  // channel together.
  for (std::int32_t channel = 0; channel < kAnalogInputs; ++channel)
    *ai_current[channel] = b.ReadVantaAnalogIn(channel, ai_fault[channel].get());
  // With `due` at 0, an accumulator starting from 0 becomes 20 and is due at once, giving one SYNC
  // per pass.
  sync(1, 20, 0, exec_port.can.NmtCanMessageBufferB);
  *fpga_adc_flt = b.GetFpgaAdcFault();
}

void R80_iogather() { *estop = exec_port.board.ReadVantaEstop(); }
