// Sheet KORV_OUTS, the per-channel lists of the two analog I/O nodes' inputs
// (160 ms): element n is node 1 channel n for n = 1 .. 8 and node 2 channel
// n - 8 for n = 9 .. 16, the order of the 20 ms value list. Each list runs
// after all sixteen of its sources in the same pass.
#include <string>

#include "application/can_nodes/node_analog_inputs.h"
#include "blocks/device_link.h"
#include "blocks/int_list.h"
#include "blocks/texts.h"
#include "executive/registry.h"

namespace {

template <class T> void node_list(SheetDecl& s, const char* name, PassSeq at, const std::string& pin) {
  auto& list = s.add<T>(name, at);
  for (int i = 1; i <= 16; ++i)
    s.wire(list.IN[static_cast<std::size_t>(i - 1)], node_ai_detail::channel_path(i) + "." + pin);
}

void declare_KORV_OUTS(AppDecl& app) {
  using namespace node_ai_detail;
  SheetDecl& s = app.sheet("KORV_OUTS");
  node_list<IntList<16>>(s, "KO_AI_DECIM", kDecimList, "QT_DECIMALS.I_NAME");
  node_list<IntList<16>>(s, "KO_AI_FUNCT", kFunctList, "FORCE_NOT_CONFIG.I_SW");
  node_list<RealList<16>>(s, "KO_AI_MAXS", kMaxsList, "MAX.SAMP_TUNE");
  node_list<RealList<16>>(s, "KO_AI_MINS", kMinsList, "MIN.SAMP_TUNE");
  node_list<TextList<16>>(s, "KO_AI_UNITS", kUnitsList, "ENG_UNIT.S_NAME");
}

}  // namespace

TC_REGISTER_SHEET(KORV_OUTS, "can_nodes", declare_KORV_OUTS);
