/*
 * Runs two endless processes for the positioners on port 0. The identity process polls every 200
 * ms, turns a trigger or a pending request into seven SDO reads, and writes values and result
 * codes to the identity pins. The slow-message process copies sheet settings into transmit PDO
 * buffers and sends them, one positioner at a time. Both wait through qkt_process_sleep, and both
 * look at the network's used and enabled pins before they touch the bus.
 */
#include "canopen/qkt_processes.h"

#include <cstring>
#include <string>

#include "canopen/can_networks.h"
#include "canopen/canopen_mscan.h"
#include "canopen/canopen_nmt.h"
#include "canopen/canopen_obj_dctn.h"
#include "canopen/canopen_pdo.h"
#include "executive/appmain.h"
#include "executive/runtime_pin_array.h"
#include "platform/ztosleep.h"
#include "platform/ztosproc.h"

CanFrame ClientSDOMessageBuffer1A{};
CanFrame ClientSDOMessageBuffer2A{};

// A captureless lambda, so that it converts to the plain function pointer a test can replace.
void (*qkt_process_sleep)(std::uint32_t ms) = [](std::uint32_t ms) { ZTOS_SleepMillisec(ms); };

namespace {

constexpr const char* kIdentityWho = "positioner identity process";
constexpr const char* kSlowWho = "positioner slow-message process";
constexpr int kPort = 0;

std::string qkt_pin(int k, const char* pin) { return "CNFG_CAN1.QKT" + std::to_string(k + 1) + "." + pin; }

template <VarType K>
struct QktPins : RuntimePins<AppReader<K>, 2> {
  QktPins(const char* pin, const char* who, SrcLoc loc = SrcLoc::current())
      : RuntimePins<AppReader<K>, 2>([pin](int k) { return qkt_pin(k, pin); }, who, loc) {}
};

const AppReader<VarType::Bool> ntw_used{"CNFG_CAN1.NETWORK1.NTW_USED", kIdentityWho};
const AppReader<VarType::Bool> ntw_en{"CNFG_CAN1.NETWORK1.CAN_NTW_EN", kIdentityWho};
const AppReader<VarType::Int> ntw_state{"CNFG_CAN1.NETWORK1.STATE", kIdentityWho};
const QktPins<VarType::Bool> rd_id_trg{"RD_ID_TRG", kIdentityWho};
const RuntimePins<AppWriter<VarType::Int>, 2> id_read_done{[](int k) { return qkt_pin(k, "ID_READ_DONE"); },
                                                             kIdentityWho};

const QktPins<VarType::Real> trk_alm_lm{"TRK_ALM_LM", kSlowWho};
const QktPins<VarType::Real> trk_sd_lim{"TRK_SD_LIM", kSlowWho};
const QktPins<VarType::Real> res_mx_df1{"RES_MX_DF1", kSlowWho};
const QktPins<VarType::Real> res_mx_df2{"RES_MX_DF2", kSlowWho};
const QktPins<VarType::Real> trk_alm_tm{"TRK_ALM_TM", kSlowWho};
const QktPins<VarType::Real> trk_sd_tm{"TRK_SD_TM", kSlowWho};
// The same two pins as above, bound again under the slow process's name.
const AppReader<VarType::Bool> slow_ntw_used{"CNFG_CAN1.NETWORK1.NTW_USED", kSlowWho};
const AppReader<VarType::Bool> slow_ntw_en{"CNFG_CAN1.NETWORK1.CAN_NTW_EN", kSlowWho};

// Identity pins shared with network A's reset (can_networks).
constexpr int kIdReadReq = 0;
// Sub-index s keeps its value at pin kRdIdStat + s, so the values occupy pins 2 to 8, after the
// request and the status.
constexpr int kRdIdStat = 1;

CanFrame* request_frame(int k) { return k == 0 ? &ClientSDOMessageBuffer1A : &ClientSDOMessageBuffer2A; }

// bound() comes first so that the pins are not read when the sheet is not linked.
bool network_ready() {
  return ntw_used.bound() && *ntw_used == 1 && *ntw_en == 1 && VmeMasterController == 1;
}

// Reads sub-index s (1-7) of object 0x1018 of positioner k: the value into its
// pin and the field code (1 read, 2 wrong or refused reply, 3 no reply within
// 2 s) into its four bits of RD_ID_STAT.
void read_sub_index(int k, int s) {
  SdoResponseBuffer& reply = ResponseDataSdoA[static_cast<std::size_t>(k)];
  // Cleared before the request goes out; otherwise a reply left from an earlier read would end the
  // wait at once.
  reply.Count = 0;
  CanFrame* frame = request_frame(k);
  // 0x40 is the SDO upload request; the index 0x1018 follows with its low byte first, then the
  // sub-index.
  frame->Data[0] = 0x40;
  frame->Data[1] = 0x18;
  frame->Data[2] = 0x10;
  frame->Data[3] = static_cast<std::uint8_t>(s);
  CanOpenSendNmtNow(kPort, cSdoA[static_cast<std::size_t>(k)].CobIdClientToServer, frame, 8);
  qkt_process_sleep(50);
  // One wait of 50 ms plus up to 39 more makes the 2 s limit; the loop ends early once a reply has
  // arrived.
  for (int n = 0; n < 39 && reply.Count == 0; ++n) qkt_process_sleep(50);
  std::int32_t value = 0;
  std::uint32_t code = 3;
  if (reply.Count != 0) {
    const std::uint8_t* d = reply.Data;
    // 0x43 marks an expedited reply carrying four bytes. The echoed index and sub-index must match
    // too, so an abort or a late answer to another sub-index gives code 2 and the value 0.
    if (d[0] == 0x43 && d[1] == 0x18 && d[2] == 0x10 && d[3] == s) {
      // Low byte first: 12 34 56 78 (hex) reads as 0x78563412. The shifts are unsigned so that a
      // high top byte does not shift into a sign bit.
      value = static_cast<std::int32_t>(static_cast<std::uint32_t>(d[4]) | static_cast<std::uint32_t>(d[5]) << 8 |
                                        static_cast<std::uint32_t>(d[6]) << 16 |
                                        static_cast<std::uint32_t>(d[7]) << 24);
      code = 1;
    } else {
      code = 2;
    }
  }
  *QktIdentityPin(k, kRdIdStat + s) = value;
  // Sub-index 1 lands in bits 24-27 and sub-index 7 in bits 0-3.
  const int shift = 4 * (7 - s);
  std::int32_t& stat = *QktIdentityPin(k, kRdIdStat);
  // Clears this field and also the unused top four bits. Seven good reads leave 0x01111111.
  const std::uint32_t mask = ~(0xF0000000u | (0xFu << shift));
  stat = static_cast<std::int32_t>((static_cast<std::uint32_t>(stat) & mask) | code << shift);
}

// One positioner of a round: a trigger (network A operational) requests a
// read; a request is served once, then cleared; a new request needs a round
// with the trigger at 0 after that.
void identity_of(int k) {
  std::int32_t& req = *QktIdentityPin(k, kIdReadReq);
  std::int32_t& done = *id_read_done[static_cast<std::size_t>(k)];
  // With the trigger held at 1, the first round reads, the next finds done set and clears the
  // request, and later rounds set and clear it again without reading. Only a round with no trigger
  // and no request puts done back to 0.
  if (*rd_id_trg[static_cast<std::size_t>(k)] == 1 && *ntw_state == 2) {
    req = 1;
  } else if (req == 0) {
    done = 0;
    return;
  } else if (req != 1) {
    return;
  }
  // A request made elsewhere, as by the network's reset, stays pending until the network is
  // operational.
  if (*ntw_state != 2) return;
  if (done != 0) {
    req = 0;
    return;
  }
  // Set before the reads, so refused or unanswered sub-indices also count as served and are not
  // repeated. With no answers at all the seven reads take about 14 s.
  done = 1;
  for (int s = 1; s <= 7; ++s) read_sub_index(k, s);
}

void put_f32(std::uint8_t* out, float v) { std::memcpy(out, &v, 4); }

// x 1000 in single precision, truncated toward zero, saturated to 0 ... 65535.
std::uint16_t millis(float seconds) {
  const float ms = seconds * 1000.0f;
  // Written as a negated test so that a NaN also gives 0, as negative times do.
  if (!(ms > 0.0f)) return 0;
  // Checked before the conversion, which is undefined for a float beyond the integer's range; 70 s
  // gives 65535.
  if (ms >= 65535.0f) return 0xFFFF;
  return static_cast<std::uint16_t>(static_cast<std::int32_t>(ms));
}

}  // namespace

void QktIdentityRound() {
  for (int k = 0; k < 2; ++k) {
    // Tested again for the second positioner, since the reads of the first can last many seconds.
    if (!network_ready()) return;
    identity_of(k);
  }
}

bool QktSlowMessages(int k) {
  if (!slow_ntw_used.bound() || *slow_ntw_used != 1 || *slow_ntw_en != 1) return false;
  const auto i = static_cast<std::size_t>(k);
  // Positioner 0 uses TPDOs 2-8 and positioner 1 uses 10-16; the buffers are indexed from 0, hence
  // the pdo - 1 below.
  const int first = 8 * k + 2;  // TPDO 2 or 10
  const auto data = [](int pdo) { return COAFifoTx[static_cast<std::size_t>(pdo - 1)].data(); };
  put_f32(data(first), *trk_alm_lm[i]);
  put_f32(data(first) + 4, *trk_sd_lim[i]);
  put_f32(data(first + 1), *res_mx_df1[i]);
  put_f32(data(first + 1) + 4, *res_mx_df2[i]);
  const std::uint16_t alarm_ms = millis(*trk_alm_tm[i]);
  const std::uint16_t shutdown_ms = millis(*trk_sd_tm[i]);
  std::uint8_t* times = data(first + 2);
  // Low byte first: 1.5 s is 1500 ms, 0x05DC, sent as DC 05.
  times[0] = static_cast<std::uint8_t>(alarm_ms & 0xFFu);
  times[1] = static_cast<std::uint8_t>(alarm_ms >> 8);
  times[2] = static_cast<std::uint8_t>(shutdown_ms & 0xFFu);
  times[3] = static_cast<std::uint8_t>(shutdown_ms >> 8);
  for (int pdo = first + 4; pdo <= first + 6; ++pdo) std::memset(data(pdo), 0, 8);
  // The RES_ER_MD bytes of TPDO first + 3 are the 10 ms sheet's.
  const int lengths[7] = {8, 8, 4, 2, 8, 8, 8};
  // Entry j is the length of TPDO first + j: the two times fill 4 bytes, and first + 3 goes out
  // with the 2 bytes another sheet put there.
  for (int j = 0; j < 7; ++j)
    CanOpenSendPdoNow(kPort, static_cast<std::uint16_t>(first + j), static_cast<std::uint16_t>(lengths[j]));
  return true;
}

void QKT_Tx_Rcv_Identity0() {
  qkt_process_sleep(2000);
  std::memset(&ClientSDOMessageBuffer1A, 0, sizeof ClientSDOMessageBuffer1A);
  for (;;) {
    qkt_process_sleep(200);
    QktIdentityRound();
  }
}

void CANOPEN_QKTSlowMsg0() {
  qkt_process_sleep(2000);
  for (;;) {
    // After a send the wait is 375 ms, so each positioner's turn comes every 750 ms or so. When
    // nothing was sent the wait is just 10 ms, and an enabled network is noticed quickly.
    for (int k = 0; k < 2; ++k) qkt_process_sleep(QktSlowMessages(k) ? 375 : 10);
  }
}

void StartQktProcesses() {
  CANOPEN_QKTSlowMsgPid0 =
      ZTOS_CreateProcess([](std::intptr_t) { CANOPEN_QKTSlowMsg0(); }, 8192, 39, "_CANOPEN_QKTSlowMsg", 0);
  // Resumed after its id is stored, so the id word is already set when the process begins to run.
  ZTOS_ResumeProcess(CANOPEN_QKTSlowMsgPid0);
  QKT_Tx_Rcv_IdentityPid0 =
      ZTOS_CreateProcess([](std::intptr_t) { QKT_Tx_Rcv_Identity0(); }, 8192, 39, "_QKT_Tx_Rcv_Identity", 0);
  ZTOS_ResumeProcess(QKT_Tx_Rcv_IdentityPid0);
}
