/*
 * Provides the single table of function and data addresses through which the blocks reach the
 * runtime, filled at first with functions that do nothing or report zeros. One builder serves both
 * the initial value and the reset, so the two cannot drift apart. The data addresses in the table
 * point to static records here, which outlive each rebuild and so have to be cleared separately.
 */
#include "blocks/block_port.h"

#include <cstring>

namespace {

// The stand-ins' own records: the speed channels' driver records, network A's
// 16 positioner transmit records, and the discrete inputs' latch words and
// stamps.
TssRecord own_tss_records[2] = {};
// One row of eight data bytes per transmit record. TxData counts PDOs from 1 and masks the index,
// so 1 gives row 0, 16 gives row 15 and 17 wraps to row 0 instead of leaving the array.
std::uint8_t own_tx_records[16][8];
std::uint32_t own_lo_latch = 0, own_hi_latch = 0;
// The low and high edge stamps can share this array because it is constant and readers get it as
// pointers to const.
const TimerValue own_stamps[20] = {};
// The port holds a pointer to the length, so the zero needs an object with a lasting address.
constexpr int kNoIdBytes = 0;

// The lambdas capture nothing, which is what lets them convert to plain function pointers; any
// state they need must live at namespace scope.
BlockPort standins() {
  // The initializers must follow the field order of the header, and a field left out becomes null
  // without an error. Calls that answer false leave the caller's buffer untouched, so the answer
  // must be checked before the data is used.
  return {
      .analog_in = {.SetLoopPower = [](std::int32_t, std::int32_t) {}, .cal_data = nullptr},
      .analog_out =
          {
              .CalcVantaSrcRetReadback = [](std::int32_t) {},
              .CheckVantaSrcRetReadbackFaults = [](std::int32_t) {},
              .Readbacks = [](std::int32_t, BoardAoReadbacks* out) { *out = {}; },
              .SetDemand = [](std::int32_t, float, std::uint32_t) {},
              .CalPair =
                  [](std::int32_t, float* gain, float* offset) {
                    *gain = 1.0f;
                    *offset = 0.0f;
                  },
          },
      .actuators =
          {
              .CalcVantaSrcRetReadback = [](std::int32_t) {},
              .CheckVantaSrcRetReadbackFaults = [](std::int32_t) {},
              .Readbacks = [](std::int32_t, BoardAoReadbacks* out) { *out = {}; },
              .SetCommand = [](std::int32_t, std::uint16_t) {},
              .SetDemand = [](std::int32_t, float, float, float, std::uint32_t) {},
              .CalcVantaActOutput = [](std::int32_t) {},
          },
      .edge_latches =
          {
              .lo_latch = &own_lo_latch,
              .hi_latch = &own_hi_latch,
              .lo_stamps = own_stamps,
              .hi_stamps = own_stamps,
          },
      .keypad =
          {
              .SetVantaDisplayBrightness = [](std::int32_t) {},
              .YVReadBacklightPercent = [] { return 0.0f; },
              .GetBacklightFault = [] { return std::int32_t{0}; },
              .ReadKeypad = [](std::int32_t* const*) {},
              .ResetVantaEstop = [](std::int32_t) {},
              .vantaKeypad = nullptr,
          },
      .latch_events = [](const TimerValue*, const char*) {},
      .sessions =
          {
              .session = [](int, ServiceSessionView* out) { *out = {}; },
              .control_id = []() -> const char* { return nullptr; },
              .config_id = []() -> const char* { return nullptr; },
              .id_bytes = &kNoIdBytes,
          },
      .speed_channels =
          {
              .records = own_tss_records,
              .ConfigVantaTss = [](std::int32_t) {},
              .RunVantaTss = [](std::int32_t) {},
              .ReadToothCount = [](std::int32_t) {},
              .ReadVantaSpeedPhase = [](std::int32_t) { return 0.0f; },
              .SetOpenWireTest = [](std::int32_t, std::int32_t) {},
          },
      .can_network =
          {
              .GoOperational = [](int) {},
              .NodeGoOperational = [](int, std::uint8_t) {},
              .ProcessTimers = [](int) {},
              .ReadImage = [](int, CanPortView* view) { *view = CanPortView{}; },
              .ReadTraffic =
                  [](int, std::uint16_t* frames, std::uint16_t* bytes) {
                    *frames = 0;
                    *bytes = 0;
                  },
              .RxMsgCount = [](int) { return std::uint16_t{0}; },
              .TakeRxPdo = [](int, int, std::uint8_t*) { return false; },
          },
      .positioners =
          {
              .TakeRxPdo = [](int, std::uint8_t*) { return false; },
              .TxData = [](int pdo) { return own_tx_records[(pdo - 1) & 15]; },
              .SendPdoNow = [](int, int) { return 0; },
          },
      .device_sdo =
          {
              .Send = [](int, std::uint32_t, const std::uint8_t*) {},
              .TakeReply = [](int, int, std::uint8_t*) { return false; },
          },
      .nv_mem_log = [](const NvMemLogCells&) {},
  };
}

}  // namespace

// Set by a function call during static initialisation, so static initialisers in other source
// files must not count on it being filled yet.
BlockPort block_port = standins();

// Clears the records in place, so addresses taken from them earlier stay valid, then replaces the
// whole table, which drops every hook installed since.
void block_port_reset() {
  own_tss_records[0] = {};
  own_tss_records[1] = {};
  std::memset(own_tx_records, 0, sizeof own_tx_records);
  own_lo_latch = own_hi_latch = 0;
  block_port = standins();
}
