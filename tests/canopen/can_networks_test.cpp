// The three networks' set-up, reset and network check on the simulated buses.
// The application values they read and write are stubs of an empty linked
// application, driven by name.
#include "canopen/can_networks.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cctype>
#include <filesystem>
#include <string>
#include <unistd.h>

#include "canopen/canopen_mscan.h"
#include "canopen/kplus_nodes_b.h"
#include "canopen_stack_fixture.h"
#include "executive/app_memory.h"
#include "executive/link.h"
#include "host/can_bus.h"
#include "host/platform_services.h"
#include "support/command.h"
#include "support/peers.h"

namespace {

// Returns a reference into the linked application's storage, so assigning to the result changes
// the value the code under test reads. An unknown name throws, which fails the test at that point
// instead of writing through a null address. The cast takes the cell for a 32-bit integer, so use
// it only for names of that width.
std::int32_t& cell(const std::string& name) {
  CellRef c{};
  if (!find_cell(name, c)) throw std::out_of_range(name);
  return *static_cast<std::int32_t*>(c.address);
}

// Objects of the stack that the set-up and the resets write.
struct NetworkGlobals {
  // The initialisers copy the globals when the object is constructed and the destructor writes
  // them back. A global added here therefore needs both a member and a line in the destructor, or
  // its value leaks into the next test.
  decltype(RxPdoCommunicationTableC) rx_c = RxPdoCommunicationTableC;
  decltype(TxPdoCommunicationTableC) tx_c = TxPdoCommunicationTableC;
  decltype(TxPdoMappingParmsB) txm_b = TxPdoMappingParmsB;
  decltype(cSdoC) cs_c = cSdoC;
  SdoParameterRecord s_a = Sdo1A, s_b = Sdo1B, s_c = Sdo1C;
  IdentityRecord id_a = IdentityA, id_b = IdentityB, id_c = IdentityC;
  std::uint16_t hb_c = ProducerHeartbeatTimeC;
  decltype(COImagesApp) images = COImagesApp;
  ~NetworkGlobals() {
    RxPdoCommunicationTableC = rx_c;
    TxPdoCommunicationTableC = tx_c;
    TxPdoMappingParmsB = txm_b;
    cSdoC = cs_c;
    Sdo1A = s_a;
    Sdo1B = s_b;
    Sdo1C = s_c;
    IdentityA = id_a;
    IdentityB = id_b;
    IdentityC = id_c;
    ProducerHeartbeatTimeC = hb_c;
    COImagesApp = images;
  }
};

class CanNetworks : public ::testing::Test {
 protected:
  // Each test starts from reset buses and a freshly linked application, with the group flag at 0.
  // Nothing is set up or opened here: a test changes the cells it needs and then calls
  // init_can_protocols itself.
  void SetUp() override {
    host::can_bus_reset();
    host::reset_all();
    // Without the master flag the ports put no frame on the bus and loop none back.
    VmeMasterController = 1;
    CANControllerMemory = {};
    // cell() finds names only in a linked application, so linking has to come before the
    // assignments below.
    ASSERT_TRUE(link_application(std::make_unique<AppDecl>(), {.allow_stubs = true}).ok());
    AllRgExecutedwMMM = 0;
    cell("CNFG_CAN1.NETWORK1.CAN_NTW_EN") = 1;
    cell("CNFG_CAN1.NETWORK1.NODE_ID") = 31;
    cell("CNFG_CAN2.CAN2_NTW1.NODE_ID") = 100;
    cell("CNFG_CAN3.NETWORK3.NODE_ID") = 55;
    // Code 2 gives 500 kbit/s on networks A and B. Network C takes its rate from SAMP_ITUNE
    // instead, where code 3 gives 1000 kbit/s.
    for (const char* n : {"CNFG_CAN1.NETWORK1", "CNFG_CAN2.CAN2_NTW1"}) cell(std::string(n) + ".CAN_BAUD") = 2;
    cell("CNFG_CAN3.PWR_MGMT_BAUD.SAMP_ITUNE") = 3;
    cell("CNFG_CAN1.NETWORK1.HB_PDCR_RT") = 1000;
    cell("CNFG_CAN3.NETWORK3.HB_PDCR_RT") = 500;
    cell("CNFG_CAN1.QKT1_NOD_ID.I_NAME") = 10;
    cell("CNFG_CAN1.QKT2_NOD_ID.I_NAME") = 11;
    const char* nodes[] = {"KO_NODE1_AIO", "KO_NODE2_AIO", "KO_NODE3_RTD_8C", "KO_NODE4_BI", "KO_NODE5_BO"};
    // The five nodes get the ids 5 to 9 in array order, so node 1 is at id 5 and node 5 at id 9.
    // The identifier checks on network B build on these numbers.
    for (int k = 0; k < 5; ++k) cell(std::string("CNFG_CAN2.") + nodes[k] + ".NODE_ID") = 5 + k;
    cell("CNFG_CAN3.VQR_NOD_ID.I_NAME") = 20;
    cell("CNFG_CAN3.KB7_NOD_ID.I_NAME") = 21;
    // The third bus has to run at network C's rate, because a controller at another rate neither
    // sends nor receives.
    host::can_bus_set_bit_rate(2, 1'000'000);
  }
  // Ports are closed while their images are still bound, and only then are the images taken away
  // from the stack. Closing a port that never opened just returns -1, which is ignored here.
  void TearDown() override {
    for (int port = 0; port < 3; ++port) CanOpenClose(port);
    host::can_bus_reset();
    host::reset_all();
    CanOpenInit(nullptr, 0);
    CanOpenDriverAttachGetCanOpenImageCallBack(nullptr);
    VmeMasterController = 0;
    AllRgExecutedwMMM = 0;
  }

  // One round of the three network checks, in port order. Tests count in these rounds, as a state
  // change may need more than one.
  static void Checks() {
    COpenNtwCheckCNFG_CAN1_NETWORK1_11188();
    COpenNtwCheckCNFG_CAN2_CAN2_NTW1_4827();
    COpenNtwCheckCNFG_CAN3_NETWORK3_11339();
  }
  // Reads one value of a network block, for example "CNFG_CAN1.NETWORK1" and "STATE" give the cell
  // CNFG_CAN1.NETWORK1.STATE.
  static std::int32_t Pin(const std::string& network, const char* pin) { return cell(network + "." + pin); }

  // Both members take their copies before SetUp runs and restore them after TearDown, so the
  // globals are put back once the ports are closed.
  CanOpenGlobalsGuard globals_;
  NetworkGlobals network_globals_;
};

// The position in this array is the port number, which lets one loop index check both the block
// and COImagesApp.
const char* const kBlocks[3] = {"CNFG_CAN1.NETWORK1", "CNFG_CAN2.CAN2_NTW1", "CNFG_CAN3.NETWORK3"};

TEST_F(CanNetworks, SetUpBindsNoPortAndPortsOpenOnceAllGroupsRan) {
  init_can_protocols();
  EXPECT_EQ(std::vector<std::int32_t>(COisused, COisused + 3), (std::vector<std::int32_t>{1, 1, 1}));
  for (int port = 0; port < 3; ++port) {
    // The set-up fills the images but leaves them without a controller id, so the lookup by port
    // finds none and CanOpen returns -1.
    EXPECT_EQ(COImagesApp[static_cast<std::size_t>(port)].ControllerId, CANOPEN_NO_CONTROLLER);
    EXPECT_EQ(CanOpen(port, 10), -1) << "no image is bound yet";
    EXPECT_EQ(Pin(kBlocks[port], "NTW_USED"), 1);
  }
  EXPECT_EQ(COImagesApp[0].FifoParamsRx.SlotCount, 253);
  EXPECT_EQ(COImagesApp[1].FifoParamsTx.SlotCount, 11);
  EXPECT_EQ(COImagesApp[1].HeartbeatConsumerCount, 6);
  EXPECT_EQ(COImagesApp[0].Timers->TxPdoTimers->Count, 6);
  EXPECT_EQ(COImagesApp[2].RxPdoBuffers->NumSlots, 4);

  // A reset request before every group has run is ignored, as is the opening.
  cell("CNFG_CAN3.CAN3_RST_OS.ONE_SHOT") = 1;
  Checks();
  for (const char* b : kBlocks) EXPECT_EQ(Pin(b, "STATE"), 0) << b;
  EXPECT_EQ(COImagesApp[2].Open, 0);
  // The request is withdrawn before the groups count as run, so what follows is the plain first
  // opening and not a reset.
  cell("CNFG_CAN3.CAN3_RST_OS.ONE_SHOT") = 0;

  AllRgExecutedwMMM = 1;
  Checks();
  for (int port = 0; port < 3; ++port) {
    const std::string b = kBlocks[port];
    // State 2 is the open network; 0 is the state before opening and 1 the state while an opening
    // has not yet succeeded.
    EXPECT_EQ(Pin(b, "STATE"), 2) << b;
    EXPECT_EQ(Pin(b, "NTW_OPEN"), 1) << b;
    EXPECT_EQ(Pin(b, "NMT_STATUS"), 0) << b;
    EXPECT_EQ(Pin(b, "RCV_MASK"), -1) << b;
    EXPECT_EQ(COImagesApp[static_cast<std::size_t>(port)].Open, 1) << b;
  }
  EXPECT_EQ(COImagesApp[1].TickPeriod, 20000u);
  EXPECT_EQ(COImagesApp[2].NodeId, 55);
  // Bit-rate code 3 from the baud search: 1000 kbit/s on the controller.
  EXPECT_EQ(COImagesApp[2].BaudRate, 1000);
  EXPECT_EQ(host::can_controller_bit_rate(2), 1'000'000u);
  EXPECT_EQ(host::can_controller_bit_rate(0), 500'000u);
  EXPECT_EQ(ProducerHeartbeatTimeA, 1000);
  // SetUp gives heartbeat times to networks A and C only, so network B's stays 0.
  EXPECT_EQ(ProducerHeartbeatTimeB, 0);
  EXPECT_EQ(ProducerHeartbeatTimeC, 500);
  EXPECT_EQ(IdentityB.VendorId, CANOPEN_VENDOR_ID);
  EXPECT_EQ(IdentityB.ProductCode, host::platform_config().identity_part_number);
  EXPECT_EQ(IdentityC.RevisionNumber, host::platform_config().identity_revision);
  EXPECT_EQ(IdentityA.SerialNumber, host::platform_config().identity_serial_number);
}

TEST_F(CanNetworks, NetworkADisabledAtStartIsNeverOpened) {
  cell("CNFG_CAN1.NETWORK1.CAN_NTW_EN") = 0;
  init_can_protocols();
  EXPECT_EQ(COisused[0], 0);
  EXPECT_EQ(Pin(kBlocks[0], "NTW_USED"), 0);
  // This holds only if no earlier test left its set-up in image 0, which NetworkGlobals takes care
  // of by restoring COImagesApp.
  EXPECT_EQ(COImagesApp[0].Dictionary, nullptr);
  cell("CNFG_CAN1.NETWORK1.CAN_NTW_EN") = 1;  // too late: read only at start
  AllRgExecutedwMMM = 1;
  cell("CNFG_CAN1.CAN1_RST_OS.ONE_SHOT") = 1;
  // Several rounds with a reset request pending show that neither the opening nor the reset path
  // picks up a network that was disabled at set-up.
  for (int i = 0; i < 3; ++i) Checks();
  EXPECT_EQ(Pin(kBlocks[0], "STATE"), 0);
  EXPECT_EQ(COImagesApp[0].Open, 0);
  EXPECT_EQ(host::can_controller_bit_rate(0), 0u);
  EXPECT_EQ(Pin(kBlocks[1], "STATE"), 2);
  EXPECT_EQ(Pin(kBlocks[2], "STATE"), 2);
}

TEST_F(CanNetworks, HeldResetReopensOnceAndAgainOnlyAfterItFell) {
  init_can_protocols();
  AllRgExecutedwMMM = 1;
  Checks();
  const std::string b = kBlocks[2];
  // A marker value that the reset has to clear.
  cell(b + ".PREV_IRQ") = 7;
  // The new node id shows that the reset derives identifiers again: 30 + 0x180 is 0x19E, where the
  // first opening used 20.
  cell("CNFG_CAN3.VQR_NOD_ID.I_NAME") = 30;
  const int node = host::can_test_node_add(2, 1'000'000);
  // Each opening sends one boot-up at 0x700 + 55, so counting those frames counts openings. The
  // node's list is not cleared between calls, which makes the count cumulative: 1 after the first
  // reset, 2 after the second.
  const auto boot_ups = [&] {
    host::can_bus_run();
    const auto seen = host::can_test_node_received(node);
    return std::count_if(seen.begin(), seen.end(), [](const host::CanBusFrame& f) { return f.id == 0x700u + 55; });
  };
  cell("CNFG_CAN3.CAN3_RST_OS.ONE_SHOT") = 1;
  for (int i = 0; i < 4; ++i) Checks();
  EXPECT_EQ(Pin(b, "NTW_RST_DONE"), 1);
  EXPECT_EQ(Pin(b, "STATE"), 2);
  EXPECT_EQ(Pin(b, "PREV_IRQ"), 0);
  EXPECT_EQ(RxPdoCommunicationTableC[0].CobId, 30u + 0x180);
  EXPECT_EQ(cell("IFACE_VQR.VQR300.RD_01.CAN_ID_OUT"), 30 + 0x180);
  EXPECT_EQ(boot_ups(), 1) << "one reopening for the held request";

  // The check has to see the request low once; that clears NTW_RST_DONE and lets the next request
  // act.
  cell("CNFG_CAN3.CAN3_RST_OS.ONE_SHOT") = 0;
  Checks();
  EXPECT_EQ(Pin(b, "NTW_RST_DONE"), 0);
  cell("CNFG_CAN3.CAN3_RST_OS.ONE_SHOT") = 1;
  Checks();
  EXPECT_EQ(boot_ups(), 2);
}

TEST_F(CanNetworks, FailedOpenStaysOpeningAndIsRetried) {
  init_can_protocols();
  AllRgExecutedwMMM = 1;
  cell("CNFG_CAN3.NETWORK3.NODE_ID") = 0;  // the stack refuses node id 0
  Checks();
  const std::string b = kBlocks[2];
  EXPECT_EQ(Pin(b, "STATE"), 1);
  EXPECT_EQ(Pin(b, "NTW_OPEN"), 0);
  EXPECT_EQ(Pin(b, "NMT_STATUS"), -1);
  // No reset request is made: the next round reads the node id again and completes the opening
  // from state 1.
  cell("CNFG_CAN3.NETWORK3.NODE_ID") = 55;
  Checks();
  EXPECT_EQ(Pin(b, "STATE"), 2);
  EXPECT_EQ(Pin(b, "NTW_OPEN"), 1);
  EXPECT_EQ(Pin(b, "NMT_STATUS"), 0);
}

TEST_F(CanNetworks, ResetDerivesEveryIdentifierFromTheNodeIds) {
  init_can_protocols();
  AllRgExecutedwMMM = 1;
  Checks();
  // Network A, positioner 1 at node 10.
  EXPECT_EQ(RxPdoCommunicationTableA[0].CobId, 0x18Au);
  // Each identifier is a base plus the node id: 0x1E0 + 10 is 0x1EA, and 0x560 + 10 is 0x56A.
  // Positioner 1 owns entries 0 to 7 of both tables, positioner 2 entries 8 to 15.
  EXPECT_EQ(RxPdoCommunicationTableA[4].CobId, 0x1EAu);
  EXPECT_EQ(TxPdoCommunicationTableA[0].CobId, 0x20Au);
  EXPECT_EQ(TxPdoCommunicationTableA[7].CobId, 0x56Au);
  EXPECT_EQ(RxPdoCommunicationTableA[8].CobId, 0x18Bu);  // positioner 2 at node 11
  EXPECT_EQ(TxPdoCommunicationTableA[15].CobId, 0x56Bu);
  EXPECT_EQ(RxPdoCommunicationTableA[0].TransmissionType, 254);
  EXPECT_EQ(RxPdoCommunicationTableA[0].CobIdSet, 1u);
  // An SDO request goes to 0x600 plus the node id and the reply comes from 0x580 plus it, so node
  // 10 gives 0x60A and 0x58A. The server object below uses the controller's own id, 31.
  EXPECT_EQ(cSdoA[0].CobIdClientToServer, 0x60Au);
  EXPECT_EQ(cSdoA[0].CobIdServerToClient, 0x58Au);
  EXPECT_EQ(cSdoA[0].NodeId, 10);
  EXPECT_EQ(Sdo1A.CobIdClientToServer, 0x600u + 31);
  EXPECT_EQ(cell("CNFG_CAN1.QKT1.MSG1IDOUT"), 0x18A);
  EXPECT_EQ(cell("CNFG_CAN1.QKT1.MSG16IDOUT"), 0x56A);
  // The message outputs number the receive PDOs first, so message 9 is the first transmit PDO:
  // 0x200 + 11.
  EXPECT_EQ(cell("CNFG_CAN1.QKT2.MSG9IDOUT"), 0x20B);
  EXPECT_EQ(cell("CNFG_CAN1.QKT2.ID_READ_REQ"), 1);
  // Network B, node 1 at id 5; receive PDO 1 keeps the COB-ID the opening gave it.
  EXPECT_EQ(TxPdoCommunicationTableB[0].CobId, 0x505u);
  EXPECT_EQ(TxPdoMappingParmsB[0].NumMapped, 5);
  EXPECT_EQ(TxPdoMappingParmsB[2].NumMapped, 3);
  EXPECT_EQ(NmtErrCntrlStB[0].CobId, 0x705u);
  EXPECT_EQ(RxPdoCommunicationTableB[1].CobId, 0x285u);
  EXPECT_EQ(RxPdoCommunicationTableB[2].CobId, 0x385u);
  EXPECT_EQ(RxPdoCommunicationTableB[3].CobId, 0x485u);
  EXPECT_EQ(RxPdoCommunicationTableB[0].CobId, 0x200u + 100);
  EXPECT_EQ(RxPdoCommunicationTableB[12].CobId, 0x180u + 9);
  EXPECT_EQ(TxPdoCommunicationTableB[2].CobId, 0x200u + 9);
  // The record index counts from 0, so 4 is the fifth node, the one at id 9.
  EXPECT_NE(*CO_K_PLUS_NodeRecordB(4).Node_Status & KPLUS_NEW_NODE_ID, 0u);
  // Network C.
  EXPECT_EQ(RxPdoCommunicationTableC[2].CobId, 0x180u + 21);
  EXPECT_EQ(cSdoC[1].CobIdClientToServer, 0x600u + 20);
  EXPECT_EQ(cell("IFACE_VQR.VQR300.VQR_SDO_CT.CAN_ID_OUT"), 0x600 + 20);
  EXPECT_EQ(cell("IFACE_KB7.KB7_UB.RD_00.CAN_ID_OUT"), 0x180 + 21);

  // The COB-ID tables: sizes with the end entry, sorted, ending with it.
  struct Table {
    const CanOpenImage& image;
    std::uint16_t size;
  };
  // The sizes count the end entry, so network A has 36 real identifiers. The end value 0xFFFFFFFF
  // lies above any CAN identifier and therefore sorts last.
  for (const Table& t : {Table{COImagesApp[0], 37}, Table{COImagesApp[1], 25}, Table{COImagesApp[2], 13}}) {
    ASSERT_EQ(t.image.IdTableSize, t.size);
    const PdoIdEntry* e = t.image.IdTable;
    EXPECT_TRUE(std::is_sorted(e, e + t.size, [](const PdoIdEntry& a, const PdoIdEntry& b) { return a.CobId < b.CobId; }));
    EXPECT_EQ(e[t.size - 1].CobId, 0xFFFFFFFFu);
  }
  const PdoIdEntry* a = COImagesApp[0].IdTable;
  // The lookup matches a kind as well as the COB-ID: 1 for a receive PDO such as 0x1EA, 2 for a
  // transmit PDO such as 0x56B, 0 for SYNC and SDO.
  const auto find = [&](std::uint32_t cob, std::uint16_t kind) {
    return GetIndexFromPdoIdTable(a, cob, kind, COImagesApp[0].IdTableSize);
  };
  EXPECT_EQ(find(0x80, 0), 6);
  EXPECT_EQ(find(0x58A, 0), 12);
  EXPECT_EQ(find(0x1EA, 1), 18);
  EXPECT_EQ(find(0x56B, 2), 61);
}

// The traffic after a reset as an independent decoder reads it from the capture:
// network A's positioner at node 10 and network B's node 1 at id 5.
TEST_F(CanNetworks, CaptureShowsTheDerivedIdentifiers) {
  REQUIRE_PEER("command -v tshark", "tshark", "tshark");
  const std::string path =
      (std::filesystem::temp_directory_path() / ("can_networks_" + std::to_string(::getpid()) + ".pcap")).string();
  init_can_protocols();
  AllRgExecutedwMMM = 1;
  Checks();
  host::can_bus_run();
  // The first cycle after an opening takes no frame from the receive FIFO, so it is spent here,
  // before the traffic that counts.
  for (int port = 0; port < 2; ++port) CanOpen(port, 10);
  const int node_a = host::can_test_node_add(0, 500'000);
  const int node_b = host::can_test_node_add(1, 500'000);
  ASSERT_TRUE(host::can_bus_capture_start(0, path));
  ASSERT_TRUE(host::can_bus_capture_start(1, path + "b"));
  CanOpenGoOperational(0);
  CanOpenGoOperational(1);
  host::can_bus_run();
  // The start command reaches the controller's own device by loop-back and takes effect in a
  // cycle. Until the port is operational, receive PDOs such as 0x18A are ignored and NewData would
  // stay 0.
  for (int i = 0; i < 2; ++i) {
    for (int port = 0; port < 2; ++port) CanOpen(port, 10);
    host::can_bus_run();
  }
  // PDO numbers count from 1: on port 0, number 1 is table entry 0 (0x20A) and number 8 is entry 7
  // (0x56A).
  CanOpenSendPdoNow(0, 1, 8);
  CanOpenSendPdoNow(0, 8, 8);
  CanOpenSendPdoNow(1, 1, 5);
  auto send = [](int node, std::uint32_t id) {
    host::CanBusFrame f;
    f.id = id;
    f.length = 8;
    host::can_test_node_send(node, f);
  };
  std::int32_t timer = 0;
  std::uint32_t status = 0;
  KPlusNodeRecord positioner{&cSdoA[0], nullptr, &timer, &status};
  CanFrame request{};
  CO_K_PLUS_ExpeditedUpload(&positioner, 0x18, 0x10, 1, 4, &request);  // client SDO 1 asks on 0x60A
  for (std::uint32_t id : {0x18Au, 0x1EAu, 0x58Au}) send(node_a, id);
  for (std::uint32_t id : {0x705u, 0x285u, 0x385u, 0x485u}) send(node_b, id);
  host::can_bus_run();
  for (int port = 0; port < 2; ++port) CanOpen(port, 10);
  host::can_bus_capture_stop(0);
  host::can_bus_capture_stop(1);
  // Receive buffers share the index of the communication table, so 0x18A lands in entry 0 and
  // 0x1EA in entry 4.
  EXPECT_EQ(RxPdoBufferA[0].NewData, 1);
  EXPECT_EQ(RxPdoBufferA[4].NewData, 1);

  // Decodes one capture into its COB-IDs and deletes the file. Lower-casing comes before sorting
  // because the binary searches below need the order of the final strings.
  const auto ids = [](const std::string& file) {
    const test_support::CommandOutput r = test_support::run_command(
        "tshark -r " + file + " -d can.subdissector,canopen -T fields -e canopen.cob_id 2>/dev/null");
    EXPECT_EQ(r.status, 0);
    std::vector<std::string> lines = r.lines();
    for (std::string& l : lines) std::transform(l.begin(), l.end(), l.begin(), [](unsigned char c) { return std::tolower(c); });
    std::sort(lines.begin(), lines.end());
    std::filesystem::remove(file);
    return lines;
  };
  const std::vector<std::string> a = ids(path);
  const std::vector<std::string> b = ids(path + "b");
  // Only presence is checked; other frames in the capture, such as the NMT start command, do no
  // harm.
  for (const char* id : {"0x0000018a", "0x000001ea", "0x0000020a", "0x0000056a", "0x0000060a", "0x0000058a"})
    EXPECT_TRUE(std::binary_search(a.begin(), a.end(), id)) << id;
  for (const char* id : {"0x00000505", "0x00000705", "0x00000285", "0x00000385", "0x00000485"})
    EXPECT_TRUE(std::binary_search(b.begin(), b.end(), id)) << id;
}

}  // namespace
