#include "application/local_io/vantat92_tss.h"

namespace {

TssRecord own_records[2] = {};

void no_channel_call(std::int32_t) {}
float no_phase(std::int32_t) { return 0.0f; }
void no_open_wire(std::int32_t, std::int32_t) {}

}  // namespace

TssCalls tss_calls = {own_records, no_channel_call, no_channel_call, no_channel_call, no_phase, no_open_wire};

void tss_calls_reset() {
  own_records[0] = {};
  own_records[1] = {};
  tss_calls = {own_records, no_channel_call, no_channel_call, no_channel_call, no_phase, no_open_wire};
}
