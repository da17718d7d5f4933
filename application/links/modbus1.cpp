// Sheet MODBUS1: the alarm pulses of the network ports 2 and 3 of Modbus
// link 1, each armed by an error-free pass and disarmed by an error that
// pulsed in the previous pass, so an error lasting many passes pulses once.
#include <string>

#include "blocks/latches.h"
#include "blocks/logic.h"
#include "blocks/unit_delay.h"
#include "executive/registry.h"

TC_SHEET(MODBUS1, "links") {
  for (const std::string d : {"2", "3"}) {
    // _R160_TASK_119, right after the port's error flag.
    PassSeq q = PassSeq::after(RateGroup::R160, "MOD_LNK_STAT.LNK" + d + "_ERR");
    const std::string err = "MOD_LNK_STAT.LNK" + d + "_ERR.AND";
    s.add<Not>("N_LNK" + d + "_ERR", q, {err});
    s.add<Latch>("LNK" + d + "_OK_LAT", q, {"N_LNK" + d + "_ERR.NOT", "LNK" + d + "_Z.ZMINUS1_B"});
    s.add<And<2>>("LNK" + d + "_ALM", q, {err, "LNK" + d + "_OK_LAT.LATCH"});
    s.wire(s.block<ZMinus1B>("LNK" + d + "_Z", RateGroup::R160).IN, "MOD_LNK_STAT.LNK" + d + "_ALM.B_NAME");
  }
}
