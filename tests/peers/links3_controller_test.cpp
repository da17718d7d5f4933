// The network C device links in the running controller: a service tool reads
// the relay's ratio-read settings inside its nested instance, the breaker-control
// device's settings and both links' faults over TCP.
#include <gtest/gtest.h>

#include <map>
#include <string>

#include "support/service_reads.h"

namespace {

TEST(Links3Controller, ServesTheDeviceLinksSettingsAndFaults) {
  const test_support::ServedController* s = nullptr;
  ASSERT_NO_FATAL_FAILURE(test_support::shared_controller(&s));
  // Values named by their full dotted path: namespaces, then the item.
  const std::string pt = "IFACE_VQR.VQR300.VQR_SDO_PT.", ct = "IFACE_VQR.VQR300.VQR_SDO_CT.";
  std::map<std::string, long> v;
  ASSERT_NO_FATAL_FAILURE(s->read_integers(
      {pt + "INDEX", pt + "SUB_INDEX", pt + "ENABLE", pt + "DN_TRIG", ct + "INDEX", "IFACE_VQR.VQR300.DELTA",
       "IFACE_VQR.RANGE_FLT.IN_2", "IFACE_VQR.COMM_FLT.B_NAME", "IFACE_VQR.ENA_VQR300_TO.AND",
       "CNFG_CAN3.USE_VQR.B_NAME", "CNFG_CAN3.USE_KB7.B_NAME", "IFACE_KB7.KB7_UB.MSG_TM_OUT",
       "IFACE_KB7.COMM_FLT.B_NAME", "IFACE_KB7.SYS_A_DUMMY.B_NAME", "IFACE_KB7.KB7_UB.SYS_A_DELTA"},
      &v));
  EXPECT_EQ(v.at(pt + "INDEX"), 9993);
  EXPECT_EQ(v.at(pt + "SUB_INDEX"), 1);
  EXPECT_EQ(v.at(pt + "ENABLE"), 1);
  EXPECT_EQ(v.at(pt + "DN_TRIG"), 0);
  EXPECT_EQ(v.at(ct + "INDEX"), 9998);
  EXPECT_EQ(v.at("IFACE_VQR.VQR300.DELTA"), 0);
  EXPECT_EQ(v.at("IFACE_VQR.RANGE_FLT.IN_2"), 1);
  EXPECT_EQ(v.at("IFACE_KB7.SYS_A_DUMMY.B_NAME"), 1);
  EXPECT_EQ(v.at("IFACE_KB7.KB7_UB.SYS_A_DELTA"), 0);
  EXPECT_EQ(v.at("IFACE_VQR.COMM_FLT.B_NAME"), v.at("CNFG_CAN3.USE_VQR.B_NAME") && v.at("IFACE_VQR.ENA_VQR300_TO.AND"));
  EXPECT_EQ(v.at("IFACE_KB7.COMM_FLT.B_NAME"),
            v.at("CNFG_CAN3.USE_KB7.B_NAME") && v.at("IFACE_KB7.KB7_UB.MSG_TM_OUT"));
}

}  // namespace
