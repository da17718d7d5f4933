// Sheet MOD_LNK_STAT: link status of the three ports of Modbus link 1. Per
// port, a link-error flag (port used and no message within its time-out) and
// an alarm pulse of one pass at the start of each error, re-armed by one
// error-free pass (ports 2 and 3 arm in MODBUS1); the pass in which all three
// pulse together; and the Modbus reset request for the display.
#include <string>

#include "blocks/latches.h"
#include "blocks/logic.h"
#include "blocks/names.h"
#include "blocks/unit_delay.h"
#include "executive/registry.h"

TC_SHEET(MOD_LNK_STAT, "links") {
  // _R160_TASK_119: the error flags of the network ports; MODBUS1 arms their
  // pulses right after each.
  PassSeq q{RateGroup::R160, 119, 3000};
  s.add<And<2>>("LNK2_ERR", q, {"MOD.PORT2_USED.B_NAME", "MOD.MOD1.LNK_ERR_2"});
  q = {RateGroup::R160, 119, 3010};
  s.add<And<2>>("LNK3_ERR", q, {"MOD.PORT3_USED.B_NAME", "MOD.MOD1.LNK_ERR_3"});

  // _R160_TASK_123: the serial port, the pulse outputs and all ports failed.
  q = {RateGroup::R160, 123, 500};
  s.add<And<2>>("LNK_ERR", q, {"MOD.PORT1_USED.B_NAME", "MOD.MOD1.LNK_ERR_1"});
  s.add<Not>("N_LNK_ERR", q, {"LNK_ERR.AND"});
  // Armed by an error-free pass, disarmed by an error that pulsed last pass.
  s.add<Latch>("MOD_OK_LAT", q, {"N_LNK_ERR.NOT", "FLD_Z.ZMINUS1_B"});
  s.add<And<2>>("MOD1_ALM", q, {"LNK_ERR.AND", "MOD_OK_LAT.LATCH"});
  s.add<BName>("SIO_LNK1_ALM", q, {"MOD1_ALM.AND"});
  s.add<BName>("LNK2_ALM", q, {"MODBUS1.LNK2_ALM.AND"});
  s.add<BName>("LNK3_ALM", q, {"MODBUS1.LNK3_ALM.AND"});
  s.add<And<3>>("MOD1_ALL_LNK_FLD", q, {"MOD1_ALM.AND", "LNK2_ALM.B_NAME", "LNK3_ALM.B_NAME"});
  s.add<BName>("ALL_LNK_FAIL", q, {"MOD1_ALL_LNK_FLD.AND"});
  s.wire(s.block<ZMinus1B>("FLD_Z", RateGroup::R160).IN, "SIO_LNK1_ALM.B_NAME");

  // _R80_TASK_44: the Modbus reset request.
  q = {RateGroup::R80, 44, 500};
  s.add<Or<2>>("RST_MODBUS", q, {"RESET.RST.ONE_SHOT", "SIO1.DLY_RST_MD.DELAY"});
}
