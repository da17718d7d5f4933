// The whole registered application linked with the runtime code of every
// folder: each runtime pin reaches the cell of its declared pin in the
// application memory; none keeps a cell of its own and none is left a stub.
#include <gtest/gtest.h>

#include <set>
#include <string>

#include "board/VantaChassis.h"
#include "board/VantaCommPorts.h"
#include "board/VantaHwDepend.h"
#include "board/VantaTssProcess.h"
#include "canopen/canopen.h"
#include "executive/io_gather.h"
#include "executive/link.h"
#include "executive/master_clock.h"
#include "executive/net_b_unpack.h"
#include "executive/registry.h"
#include "executive/runtime_pins.h"
#include "executive/startup_list.h"
#include "executive/task_times.h"
#include "service/TwControl.h"
#include "storage/datalog_block.h"
#include "storage/datalog_cfg.h"
#include "storage/datalog_fast.h"

namespace {

// The runtime code whose pins this program must hold (a static library's file
// is linked only when something refers to it).
const void* const volatile kRuntimeCode[] = {
    reinterpret_cast<const void*>(&MasterClockSched), reinterpret_cast<const void*>(&task_load_step),
    reinterpret_cast<const void*>(&R10_iogather),     reinterpret_cast<const void*>(&net_b_unpack),
    reinterpret_cast<const void*>(&init_blks),        reinterpret_cast<const void*>(&VantaChassisPinsOfApp),
    reinterpret_cast<const void*>(&VantaTssPinsOfApp), reinterpret_cast<const void*>(&init_local),
    reinterpret_cast<const void*>(&bind_trend_dlog_pins), reinterpret_cast<const void*>(&bind_fast_dlog_pins),
    reinterpret_cast<const void*>(&LoadStaticDATA_LOG_M_Configuration),
    reinterpret_cast<const void*>(&SetPortDevices),    reinterpret_cast<const void*>(&ShowCanVersion),
    reinterpret_cast<const void*>(&TwSetIdentificationTexts),
};

TEST(RuntimePins, EveryOneReachesItsDeclaredPin) {
  for (const void* code : kRuntimeCode) ASSERT_NE(code, nullptr);
  const LinkReport r = link_application(declare_sheets(all_sheets()), {.allow_stubs = true});
  for (const std::string& e : r.errors) ADD_FAILURE() << e;
  ASSERT_TRUE(r.ok());

  AppDecl declared;
  declare_runtime_pins(declared);
  ASSERT_FALSE(declared.runtime().empty());
  std::set<std::string> stubbed;
  for (const RuntimeAccess& a : declared.runtime()) {
    SCOPED_TRACE(a.pin + " (" + a.who + ", " + where_text(a.at) + ")");
    ASSERT_NE(a.slot, nullptr);
    // The pin points where the link's name lookup finds the pin or its stub.
    CellRef c{};
    ASSERT_TRUE(find_cell(a.pin, c));
    EXPECT_EQ(*a.slot, c.address);
    const auto stub = std::find_if(r.stubs.begin(), r.stubs.end(), [&](const StubCell& s) { return s.source == a.pin; });
    if (stub == r.stubs.end()) continue;
    stubbed.insert(a.pin);
    EXPECT_EQ(stub->address, c.address);
    const std::string listed = a.who + " (" + where_text(a.at) + ")";
    EXPECT_NE(std::find(stub->readers.begin(), stub->readers.end(), listed), stub->readers.end())
        << "not listed as " << listed;
  }
  EXPECT_TRUE(stubbed.empty()) << *stubbed.begin() << " is read or written by the runtime but declared by no sheet";
}

}  // namespace
