#include "canopen/can_networks.h"

#include <array>

#include "canopen/kplus_nodes_b.h"
#include "executive/app_memory.h"
#include "executive/runtime_pin_array.h"
#include "platform/platform_services.h"

// The board's CAN LEDs (the "off" calls come with the platform services).
void ZTCanLed1Red();
void ZTCanLed1Green();
void ZTCanLed2Red();
void ZTCanLed2Green();
void ZTCan4Enable();

std::int32_t COisused[3] = {0, 0, 0};

std::array<PdoIdEntry, 44> IdTableA{};
std::array<PdoIdEntry, 37> IdTableB{};
std::array<PdoIdEntry, 19> IdTableC{};

std::array<NmtErrCntrlRecord, 2> NmtErrCntrlStA{};
std::array<NmtErrCntrlRecord, 5> NmtErrCntrlStB{};
std::array<NmtErrCntrlRecord, 2> NmtErrCntrlStC{};

namespace {

constexpr const char* kWho = "CAN network check";
constexpr int kNetworks = 3;
constexpr const char* kBlock[kNetworks] = {"CNFG_CAN1.NETWORK1.", "CNFG_CAN2.CAN2_NTW1.", "CNFG_CAN3.NETWORK3."};
constexpr const char* kResetOneShot[kNetworks] = {"CNFG_CAN1.CAN1_RST_OS.ONE_SHOT", "CNFG_CAN2.CAN2_RST_OS.ONE_SHOT",
                                                   "CNFG_CAN3.CAN3_RST_OS.ONE_SHOT"};

using IntOut = AppWriter<VarType::Int>;
using BoolOut = AppWriter<VarType::Bool>;
using IntIn = AppReader<VarType::Int>;
using BoolIn = AppReader<VarType::Bool>;

template <class Pin>
struct BlockPins : RuntimePins<Pin, kNetworks> {
  BlockPins(const char* pin, SrcLoc loc = SrcLoc::current())
      : RuntimePins<Pin, kNetworks>([pin](int n) { return std::string(kBlock[n]) + pin; }, kWho, loc) {}
};

// The network blocks' pins and working state that the set-up and the check use.
const BlockPins<BoolOut> ntw_used{"NTW_USED"};
const BlockPins<BoolOut> ntw_open{"NTW_OPEN"};
const BlockPins<BoolOut> ntw_rst_done{"NTW_RST_DONE"};
const BlockPins<IntOut> state{"STATE"};
const BlockPins<IntOut> nmt_status{"NMT_STATUS"};
const BlockPins<IntOut> rcv_mask{"RCV_MASK"};
const BlockPins<IntOut> prev_frames{"PREV_IRQ"};
const BlockPins<IntOut> prev_bytes{"PREV_BYTES"};
const BlockPins<IntIn> node_id{"NODE_ID"};
// Bit-rate code: the block's CAN_BAUD on networks A and B, the baud search's
// stored code on network C.
const RuntimePins<IntIn, kNetworks> can_baud{
    [](int n) { return n == 2 ? std::string("CNFG_CAN3.PWR_MGMT_BAUD.SAMP_ITUNE") : std::string(kBlock[n]) + "CAN_BAUD"; },
    kWho};
const BlockPins<IntIn> hb_pdcr_rt{"HB_PDCR_RT"};
const BlockPins<BoolIn> grn_led{"GRN_LED"};
const BlockPins<BoolIn> red_led{"RED_LED"};
const BoolIn can_ntw_en{"CNFG_CAN1.NETWORK1.CAN_NTW_EN", kWho};
const RuntimePins<BoolIn, kNetworks> reset_one_shot{[](int n) { return kResetOneShot[n]; }, kWho};

// Network A: the positioners' node ids and the pins of their blocks.
const RuntimePins<IntIn, 2> qkt_node_id{
    [](int k) { return "CNFG_CAN1.QKT" + std::to_string(k + 1) + "_NOD_ID.I_NAME"; }, kWho};
constexpr int kQktIdentityPins = 9;
constexpr const char* kQktIdentity[kQktIdentityPins] = {"ID_READ_REQ", "RD_ID_STAT", "VENDOR_ID",
                                                        "QKT_PRODCD",  "QKT_REV",    "QKT_SER",
                                                        "VLV_PRODCD",  "VLV_REV",    "VLV_SER"};
const RuntimePins<IntOut, 2 * kQktIdentityPins> qkt_identity{
    [](int i) {
      return "CNFG_CAN1.QKT" + std::to_string(i / kQktIdentityPins + 1) + "." + kQktIdentity[i % kQktIdentityPins];
    },
    kWho};
const RuntimePins<IntOut, 32> qkt_msg_id{
    [](int i) { return "CNFG_CAN1.QKT" + std::to_string(i / 16 + 1) + ".MSG" + std::to_string(i % 16 + 1) + "IDOUT"; },
    kWho};

// Network B: the distributed I/O nodes' ids.
constexpr const char* kKoNode[5] = {"KO_NODE1_AIO", "KO_NODE2_AIO", "KO_NODE3_RTD_8C", "KO_NODE4_BI", "KO_NODE5_BO"};
const RuntimePins<IntIn, 5> ko_node_id{[](int k) { return std::string("CNFG_CAN2.") + kKoNode[k] + ".NODE_ID"; },
                                       kWho};

// Network C: the devices' node ids and the message pins of the device links.
const IntIn vqr_node_id{"CNFG_CAN3.VQR_NOD_ID.I_NAME", kWho};
const IntIn kb7_node_id{"CNFG_CAN3.KB7_NOD_ID.I_NAME", kWho};
constexpr const char* kDeviceMessage[3] = {"IFACE_VQR.VQR300.RD_01", "IFACE_VQR.VQR300.RD_03", "IFACE_KB7.KB7_UB.RD_00"};
const RuntimePins<IntOut, 3> device_msg_id{[](int k) { return std::string(kDeviceMessage[k]) + ".CAN_ID_OUT"; },
                                           kWho};
const RuntimePins<BoolOut, 3> device_msg_to{[](int k) { return std::string(kDeviceMessage[k]) + ".MSG_TO"; }, kWho};
const IntOut vqr_sdo_pt{"IFACE_VQR.VQR300.VQR_SDO_PT.CAN_ID_OUT", kWho};
const IntOut vqr_sdo_ct{"IFACE_VQR.VQR300.VQR_SDO_CT.CAN_ID_OUT", kWho};

// ---- Storage of the three ports ------------------------------------------------

struct PortStorage {
  std::uint16_t rx_count, tx_count, hb_count;  // counts the stack is given
};

template <std::size_t RxSlots, std::size_t TxSlots, std::size_t RxTimers, std::size_t TxTimers, std::size_t HbTimers,
          std::size_t Consumers>
struct PortTables {
  std::array<std::uint8_t, RxSlots * CANOPEN_RX_RECORD_SIZE> fifo_rx{};
  std::array<std::uint8_t*, RxSlots> fifo_rx_slots{};
  std::array<std::uint8_t, TxSlots * CANOPEN_TX_RECORD_BYTES> fifo_tx{};
  std::array<std::uint8_t*, TxSlots> fifo_tx_slots{};
  std::array<RxPdoTimer, RxTimers> rx_timers{};
  std::array<TxPdoTimer, TxTimers> tx_timers{};
  std::array<ConsumerHeartbeatTimer, HbTimers> hb_timers{};
  RxPdoTimerArray rx_timer_array{};
  TxPdoTimerArray tx_timer_array{};
  ConsumerHeartbeatTimerArray hb_timer_array{};
  CanOpenTimerRecord timers{};
  RxPdoBufferArray rx_buffers{};
  std::array<NmtErrEntry, Consumers> consumers{};

  static constexpr std::uint16_t rx_slots = RxSlots;
  static constexpr std::uint16_t tx_slots = TxSlots;
  static constexpr std::uint16_t consumer_count = Consumers;
};

// Network A: receive FIFO 253 x 14, transmit 21 x 28, timers 16 / 21 / 16.
PortTables<253, 21, 16, 21, 16, 3> tables_a;
PortTables<15, 11, 13, 11, 13, 6> tables_b;
PortTables<253, 5, 4, 5, 4, 3> tables_c;

int CallbackAltHandlerRxA(int, const CanFrame*) { return 0; }
int CallbackAltHandlerRxB(int, const CanFrame*) { return 0; }
int CallbackAltHandlerRxC(int, const CanFrame*) { return 0; }

// Step 1 of the set-up for one network.
template <class T>
void prepare_tables(T& t, std::uint32_t& sync_cob_id, RxPdoSlot* slots, std::uint16_t slot_count, std::uint8_t rx,
                    std::uint8_t tx, std::uint8_t hb, NmtErrCntrlRecord* records) {
  sync_cob_id = 0x80;
  t.rx_buffers = {slot_count, slots};
  t.rx_timer_array = {rx, t.rx_timers.data()};
  t.timers.RxPdoTimers = &t.rx_timer_array;
  t.tx_timer_array = {tx, t.tx_timers.data()};
  t.timers.TxPdoTimers = &t.tx_timer_array;
  t.hb_timer_array = {hb, t.hb_timers.data()};
  t.timers.ConsumerHeartbeatTimers = &t.hb_timer_array;
  for (std::uint16_t k = 0; k + 1 < T::consumer_count; ++k) t.consumers[k] = {k, {0, 0}, &records[k]};
  t.consumers[T::consumer_count - 1] = {0xFFFF, {0, 0}, nullptr};
}

template <class T>
void fill_image(CanOpenImage& im, T& t, int controller, OdEntry* od, std::uint16_t od_size, PdoIdEntry* ids,
                PdoCallbackFn callback, CanOpenAltRxHandler alt) {
  im.DriverMemory = &CANControllerMemory[static_cast<std::size_t>(controller)];
  im.Timers = &t.timers;
  im.RxPdoBuffers = &t.rx_buffers;
  im.Dictionary = od;
  im.DictionarySize = od_size;
  im.HeartbeatConsumers = t.consumers.data();
  im.HeartbeatConsumerCount = T::consumer_count;
  im.IdTable = ids;
  im.PdoCallback = callback;
  im.AltRxHandler = alt;
  im.RemotePort = 0;
  im.FifoParamsRx = Fifo{t.fifo_rx.data(), t.fifo_rx_slots.data(), T::rx_slots, CANOPEN_RX_RECORD_SIZE, 0, 0, 0,
                         nullptr};
  im.FifoParamsTx = Fifo{t.fifo_tx.data(), t.fifo_tx_slots.data(), T::tx_slots, CANOPEN_TX_RECORD_BYTES, 0, 0, 0,
                         nullptr};
}

// ---- Reset routines ------------------------------------------------------------

// The base of an SDO COB-ID is kept; its low seven bits take the node id.
std::uint32_t sdo_cob_id(std::uint32_t cob_id, std::int32_t node) {
  return (cob_id & 0x780u) | (static_cast<std::uint32_t>(node) & 0x7Fu);
}
void sdo_take(SdoParameterRecord& r, std::int32_t node) {
  r.CobIdClientToServer = sdo_cob_id(r.CobIdClientToServer, node);
  r.CobIdServerToClient = sdo_cob_id(r.CobIdServerToClient, node);
}
void client_take(SdoParameterRecord& r, std::int32_t node) {
  sdo_take(r, node);
  r.NodeId = static_cast<std::uint8_t>(node);
}

// A PDO whose COB-ID the application sets: the record takes it directly (the
// request to the stack is dropped while the port is closed).
void set_pdo(PdoCommunicationRecord& r, std::uint32_t cob_id, int port, std::int32_t node, std::uint16_t pdo,
             int direction) {
  r.CobId = cob_id;
  r.CobIdSet = 1;
  r.TransmissionType = 254;
  CanOpenChangeCobId(port, static_cast<std::uint8_t>(node), pdo, direction, cob_id);
}

// Steps 1-3 of a reset: the server SDO, RCV_MASK 0, and the port's image.
std::int32_t reset_begin(int n, SdoParameterRecord& server, std::uint32_t tick_us) {
  const std::int32_t own = *node_id[n];
  sdo_take(server, own);
  *rcv_mask[n] = 0;
  CanOpenImage& im = COImagesApp[static_cast<std::size_t>(n)];
  im.ControllerId = static_cast<std::uint8_t>(n);
  im.TickPeriod = tick_us;
  static constexpr std::uint16_t kRates[4] = {125, 250, 500, 1000};
  const std::int32_t code = *can_baud[n];
  if (code >= 0 && code <= 3) im.BaudRate = kRates[code];
  im.NmtState = NMT_INITIALISING;
  im.NodeId = static_cast<std::uint8_t>(own);
  im.Errors = 0;
  im.BusOff = 0;
  return own;
}

// Steps 5-6: the COB-ID table from the records as they now stand, sorted.
template <std::size_t N, std::size_t C, std::size_t R, std::size_t T>
void reset_end(int n, std::array<PdoIdEntry, N>& table, std::uint32_t sync_cob_id, const SdoParameterRecord& server,
               const std::array<SdoParameterRecord, C>& clients, const std::array<PdoCommunicationRecord, R>& rx,
               std::uint16_t rx_count, const std::array<PdoCommunicationRecord, T>& tx, std::uint16_t tx_count) {
  std::uint16_t k = 0;
  table[k++] = {sync_cob_id, 6, 0};
  table[k++] = {server.CobIdClientToServer, 11, 0};
  for (std::uint16_t i = 0; i < C; ++i) table[k++] = {clients[i].CobIdServerToClient, static_cast<std::uint16_t>(12 + i), 0};
  const auto rx_pos = static_cast<std::uint16_t>(12 + C);
  const auto tx_pos = static_cast<std::uint16_t>(rx_pos + 2 * R);
  for (std::uint16_t i = 0; i < rx_count; ++i) table[k++] = {rx[i].CobId, static_cast<std::uint16_t>(rx_pos + i), 1};
  for (std::uint16_t i = 0; i < tx_count; ++i) table[k++] = {tx[i].CobId, static_cast<std::uint16_t>(tx_pos + i), 2};
  table[k++] = {0xFFFFFFFFu, 255, 255};
  can_sort(k, table.data());
  COImagesApp[static_cast<std::size_t>(n)].IdTableSize = k;
  *rcv_mask[n] = -1;
}

constexpr std::uint32_t kQktRx[8] = {0x180, 0x280, 0x380, 0x480, 0x1E0, 0x2E0, 0x3E0, 0x4E0};
constexpr std::uint32_t kQktTx[8] = {0x200, 0x300, 0x400, 0x500, 0x260, 0x360, 0x460, 0x560};

// ---- Network check -------------------------------------------------------------

struct NetworkPort {
  void (*reset)();
  std::uint16_t* heartbeat_time;
  IdentityRecord* identity;
  bool heartbeat;  // the port produces a heartbeat (HB_PDCR_RT); network B never
};
const NetworkPort kPorts[kNetworks] = {
    {CNFG_CAN1_NETWORK1_11188_InitForCopenReset, &ProducerHeartbeatTimeA, &IdentityA, true},
    {CNFG_CAN2_CAN2_NTW1_4827_InitForCopenReset, &ProducerHeartbeatTimeB, &IdentityB, false},
    {CNFG_CAN3_NETWORK3_11339_InitForCopenReset, &ProducerHeartbeatTimeC, &IdentityC, true},
};

// Closes the port, rebuilds its identifiers and opens it; true when it opened.
bool reopen(int n) {
  const NetworkPort& p = kPorts[n];
  CanOpenClose(n);
  *p.heartbeat_time = p.heartbeat ? static_cast<std::uint16_t>(*hb_pdcr_rt[n]) : 0;
  p.identity->VendorId = CANOPEN_VENDOR_ID;
  p.reset();
  CanOpenImage* im = GetCanOpenImage(n);
  if (!im) return false;
  im->Errors = 0;
  im->BusOff = 0;
  p.identity->ProductCode = ZTGetCanOpenPartNumber();
  p.identity->SerialNumber = ZTGetCanOpenSerialNumber();
  p.identity->RevisionNumber = ZTGetCanOpenRevision();
  const int result = CanOpenOpen(n);
  *nmt_status[n] = result;
  return result == 0;
}

// A port that did not open stays marked closed (STATE 1), so the next cycle
// tries again.
void check(int n) {
  if (*ntw_used[n] != 1) return;
  const bool all_run = AllRgExecutedwMMM != 0;
  if (*ntw_open[n] == 0 && all_run) {
    *state[n] = 1;
    if (reopen(n)) {
      *ntw_open[n] = 1;
      *state[n] = 2;
    }
    return;
  }
  if (*reset_one_shot[n] == 1 && all_run) {
    if (*ntw_rst_done[n] == 1) return;
    *ntw_open[n] = 0;
    *state[n] = 1;
    *prev_frames[n] = 0;
    *prev_bytes[n] = 0;
    const bool opened = reopen(n);
    *ntw_rst_done[n] = 1;
    if (opened) {
      *ntw_open[n] = 1;
      *state[n] = 2;
    }
    return;
  }
  *ntw_rst_done[n] = 0;
}

// Last LED pair passed to the board per network (-1: none yet).
int led_pair[kNetworks] = {-1, -1, -1};

}  // namespace

void init_can_protocols() {
  for (std::int32_t& w : COisused) w = 0;
  prepare_tables(tables_a, SyncCobIdA, RxPdoBufferA.data(), 12, 12, 6, 12, NmtErrCntrlStA.data());
  prepare_tables(tables_b, SyncCobIdB, RxPdoBufferB.data(), 13, 13, 8, 13, NmtErrCntrlStB.data());
  prepare_tables(tables_c, SyncCobIdC, RxPdoBufferC.data(), 4, 4, 4, 4, NmtErrCntrlStC.data());

  ZTCan4Enable();
  MSCANShutdown();
  MSCANInit(3, CANControllerMemory.data());
  ZTCanLed1Off();
  ZTCanLed2Off();
  for (int& p : led_pair) p = -1;

  for (CanOpenImage& im : COImagesApp) {
    im.ControllerId = CANOPEN_NO_CONTROLLER;
    im.NodeId = CANOPEN_NO_CONTROLLER;
  }
  if (*can_ntw_en == 1) {
    COisused[0] = 1;
    *ntw_used[0] = 1;
    fill_image(COImagesApp[0], tables_a, 0, CANOpenACommProfileArea.data(), CANOPEN_A_OD_SIZE, IdTableA.data(),
               CallBackAHandler, CallbackAltHandlerRxA);
  }
  COisused[1] = 1;
  *ntw_used[1] = 1;
  fill_image(COImagesApp[1], tables_b, 1, CANOpenBCommProfileArea.data(), CANOPEN_B_OD_SIZE, IdTableB.data(),
             CallBackBHandler, CallbackAltHandlerRxB);
  COisused[2] = 1;
  *ntw_used[2] = 1;
  fill_image(COImagesApp[2], tables_c, 2, CANOpenCCommProfileArea.data(), CANOPEN_C_OD_SIZE, IdTableC.data(),
             CallBackCHandler, CallbackAltHandlerRxC);

  CanOpenInit(COImagesApp.data(), 3);
}

void CNFG_CAN1_NETWORK1_11188_InitForCopenReset() {
  constexpr int port = 0;
  const std::int32_t own = reset_begin(port, Sdo1A, 10000);
  for (int k = 0; k < 2; ++k) {
    const std::int32_t node = *qkt_node_id[k];
    client_take(cSdoA[static_cast<std::size_t>(k)], node);
    *qkt_identity[static_cast<std::size_t>(k * kQktIdentityPins)] = 1;  // ID_READ_REQ
    for (int i = 1; i < kQktIdentityPins; ++i) *qkt_identity[static_cast<std::size_t>(k * kQktIdentityPins + i)] = 0;
    for (int j = 0; j < 8; ++j) {
      const auto pdo = static_cast<std::uint16_t>(8 * k + j + 1);
      const std::uint32_t rx = static_cast<std::uint32_t>(node) + kQktRx[j];
      const std::uint32_t tx = static_cast<std::uint32_t>(node) + kQktTx[j];
      set_pdo(RxPdoCommunicationTableA[pdo - 1u], rx, port, own, pdo, 0);
      *qkt_msg_id[static_cast<std::size_t>(16 * k + j)] = static_cast<std::int32_t>(rx);
      set_pdo(TxPdoCommunicationTableA[pdo - 1u], tx, port, own, pdo, 1);
      *qkt_msg_id[static_cast<std::size_t>(16 * k + 8 + j)] = static_cast<std::int32_t>(tx);
    }
  }
  reset_end(port, IdTableA, SyncCobIdA, Sdo1A, cSdoA, RxPdoCommunicationTableA, 16, TxPdoCommunicationTableA, 16);
}

std::int32_t* QktIdentityPin(int k, int i) {
  return qkt_identity[static_cast<std::size_t>(k * kQktIdentityPins + i)].get();
}

namespace {

// The PDOs of KO nodes 1 ... 5 on network B: the node's transmit PDO (0: none)
// with its COB-ID base and mapped count, the receive PDO left at transmission
// type 254 (0: none), and the receive PDOs from `first_rx` on with their COB-ID
// bases (0 ends the list).
struct KoNodePdos {
  std::uint16_t tx;
  std::uint32_t tx_base;
  std::uint8_t tx_mapped;
  std::uint16_t sync_rx;
  std::uint16_t first_rx;
  std::array<std::uint32_t, 3> rx_bases;
};
constexpr KoNodePdos kKoNodePdos[5] = {
    {1, 0x500, 5, 1, 2, {0x280, 0x380, 0x480}},
    {2, 0x500, 5, 5, 6, {0x280, 0x380, 0x480}},
    {0, 0, 0, 9, 10, {0x280, 0x380}},
    {0, 0, 0, 0, 12, {0x180}},
    {3, 0x200, 3, 0, 13, {0x180}},
};

}  // namespace

void CNFG_CAN2_CAN2_NTW1_4827_InitForCopenReset() {
  constexpr int port = 1;
  const std::int32_t own = reset_begin(port, Sdo1B, 20000);
  auto& rx = RxPdoCommunicationTableB;
  auto& tx = TxPdoCommunicationTableB;
  auto rx_pdo = [&](std::uint16_t pdo, std::int32_t node, std::uint32_t base) {
    set_pdo(rx[pdo - 1u], static_cast<std::uint32_t>(node) + base, port, own, pdo, 0);
  };
  auto tx_pdo = [&](std::uint16_t pdo, std::int32_t node, std::uint32_t base, std::uint8_t mapped) {
    set_pdo(tx[pdo - 1u], static_cast<std::uint32_t>(node) + base, port, node, pdo, 1);
    TxPdoMappingParmsB[pdo - 1u].NumMapped = mapped;
  };
  for (std::size_t k = 0; k < 5; ++k) {
    const std::int32_t node = *ko_node_id[k];
    client_take(cSdoB[k], node);
    NmtErrCntrlStB[k].CobId = 0x700u + static_cast<std::uint32_t>(node);
    *CO_K_PLUS_NodeRecordB(static_cast<int>(k)).Node_Status |= KPLUS_NEW_NODE_ID;
    const KoNodePdos& pdos = kKoNodePdos[k];
    if (pdos.tx != 0) tx_pdo(pdos.tx, node, pdos.tx_base, pdos.tx_mapped);
    if (pdos.sync_rx != 0) rx[pdos.sync_rx - 1u].TransmissionType = 254;
    for (std::size_t i = 0; i < pdos.rx_bases.size() && pdos.rx_bases[i] != 0; ++i)
      rx_pdo(static_cast<std::uint16_t>(pdos.first_rx + i), node, pdos.rx_bases[i]);
  }
  reset_end(port, IdTableB, SyncCobIdB, Sdo1B, cSdoB, rx, 13, tx, 4);
}

void CNFG_CAN3_NETWORK3_11339_InitForCopenReset() {
  constexpr int port = 2;
  const std::int32_t own = reset_begin(port, Sdo1C, 10000);
  const std::int32_t v = *vqr_node_id;
  const std::int32_t k = *kb7_node_id;
  const std::uint32_t cob[3] = {static_cast<std::uint32_t>(v) + 0x180, static_cast<std::uint32_t>(v) + 0x380,
                                static_cast<std::uint32_t>(k) + 0x180};
  for (std::size_t i = 0; i < 3; ++i) {
    set_pdo(RxPdoCommunicationTableC[i], cob[i], port, own, static_cast<std::uint16_t>(i + 1), 0);
    *device_msg_id[i] = static_cast<std::int32_t>(cob[i]);
    *device_msg_to[i] = 0;
  }
  client_take(cSdoC[0], v);
  *vqr_sdo_pt = v + 0x600;
  client_take(cSdoC[1], v);
  *vqr_sdo_ct = v + 0x600;
  reset_end(port, IdTableC, SyncCobIdC, Sdo1C, cSdoC, RxPdoCommunicationTableC, 4, TxPdoCommunicationTableC, 4);
}

void COpenNtwCheckCNFG_CAN1_NETWORK1_11188() { check(0); }
void COpenNtwCheckCNFG_CAN2_CAN2_NTW1_4827() { check(1); }
void COpenNtwCheckCNFG_CAN3_NETWORK3_11339() { check(2); }

void CanNetworkLedUpdate(int n) {
  const int pair = 2 * (*grn_led[n] != 0) + (*red_led[n] != 0);
  if (pair == led_pair[n]) return;
  led_pair[n] = pair;
  const bool led1 = n == 0;
  if (pair & 1)
    led1 ? ZTCanLed1Red() : ZTCanLed2Red();
  else if (pair & 2)
    led1 ? ZTCanLed1Green() : ZTCanLed2Green();
  else
    led1 ? ZTCanLed1Off() : ZTCanLed2Off();
}

std::uint32_t ZTGetCanOpenPartNumber() { return ZTGetIdentityPartNumber(); }
std::uint32_t ZTGetCanOpenRevision() { return ZTGetIdentityRevision(); }
std::uint32_t ZTGetCanOpenSerialNumber() { return ZTGetIdentitySerialNumber(); }
