// The valve positioners of network A: the device block that decodes a
// positioner's eight messages and sends it its demand every 10 ms, the
// forced-demand return of the positioner channel, and the decoding of a 16-bit
// status-error word into flags. The device block reaches the stack through
// the block port's part positioners, which the loader points at network A's
// buffers.
#pragma once
#include <array>
#include <cmath>
#include <cstdint>
#include <cstring>

#include "application/common/word_bits.h"
#include "blocks/ao_channel.h"
#include "blocks/block_port.h"  // block_port.positioners: network A's buffers
#include "blocks/block_support.h"

// Demand count of the demand message: 600 counts per percent with 0 % at 2500
// counts; 0xFFFF above 105 %, 0 below -4.16 %.
inline std::uint16_t qkt_demand_count(float d) {
  if (d > 105.0f) return 0xFFFF;
  if (d < -4.16f) return 0;
  const float sum = d + 4.1666665f;
  const float count = sum * 600.0f;
  return static_cast<std::uint16_t>(static_cast<std::int32_t>(count));
}

// Device block of one positioner (instances QKT1 and QKT2). Received messages
// 1-8 are slots `first_slot` ... `first_slot + 7`; the demand goes out as TPDO
// `demand_pdo`, and RES_ER_MD is kept in the record of TPDO `demand_pdo + 4`.
struct QktNode {
  static constexpr const char* type_name = "QKT_NODE";
  static constexpr int kMessages = 8;
  // Settings.
  PinI TIMEOUT1, TIMEOUT2, RES_ER_MD;
  PinB AUTODET_RQ;
  PinR TRK_ALM_LM, TRK_ALM_TM, TRK_SD_LIM, TRK_SD_TM, RES_MX_DF1, RES_MX_DF2;
  PinB RD_ID_TRG;
  // Process values.
  PinR POS_FDBK, CUR_FDBK;
  PinB QKT_SD, QKT_SD_POS, QKT_SD_SYS, QKT_SD_INT, QKT_AL, PWRUPRST;
  PinR DRVR_TEMP, INPUT_CUR, INPT1_VOLT, INPT2_VOLT, POS_RDBK_1, POS_RDBK_2, CUR_FDBK_F;
  std::array<PinI, 11> STERR;
  // Message supervision.
  std::array<PinB, kMessages> NEW_MSG;
  std::array<PinI, kMessages> ODATA;
  std::array<PinR, kMessages> DRATE;
  PinB MSG_TO1, MSG_TO2;
  PinR QKT;
  // Written by the network set-up and reset and by the identity process.
  std::array<PinI, 16> MSG_ID;
  PinI RD_ID_STAT, VENDOR_ID, QKT_PRODCD, QKT_REV, QKT_SER, VLV_PRODCD, VLV_REV, VLV_SER;
  PinI ID_READ_REQ, ID_READ_DONE;
  // Wired: the gate, the demand and the command bits.
  PinB NTW_USED, NTW_EN;
  PinR DEMAND;
  PinB SD_POS, RESET, A_PRIM, USE_ABKUP;
  // Time-out mask of messages 2-8 (bit k-1 for message k).
  PinI TO_MASK;

  int first_slot = 0;
  int demand_pdo = 1;

  void pins(PinList& p) {
    p.in(TC_PINS(TIMEOUT1, TIMEOUT2, RES_ER_MD, AUTODET_RQ, TRK_ALM_LM, TRK_ALM_TM, TRK_SD_LIM, TRK_SD_TM,
        RES_MX_DF1, RES_MX_DF2, RD_ID_TRG));
    p.out(TC_PINS(POS_FDBK, CUR_FDBK, QKT_SD, QKT_SD_POS, QKT_SD_SYS, QKT_SD_INT, QKT_AL, PWRUPRST, DRVR_TEMP,
        INPUT_CUR, INPT1_VOLT, INPT2_VOLT, POS_RDBK_1, POS_RDBK_2, CUR_FDBK_F));
    static constexpr const char* sterr[11] = {"STERR0", "STERR1", "STERR2", "STERR3", "STERR4", "STERR5",
                                              "STERR6", "STERR7", "STERR8", "STERR9", "STERR10"};
    for (int k = 0; k < 11; ++k) p.out(STERR[k], sterr[k]);
    static constexpr const char* new_msg[kMessages] = {"NEW_MSG1", "NEW_MSG2", "NEW_MSG3", "NEW_MSG4",
                                                       "NEW_MSG5", "NEW_MSG6", "NEW_MSG7", "NEW_MSG8"};
    static constexpr const char* odata[kMessages] = {"MSG1ODATA", "MSG2ODATA", "MSG3ODATA", "MSG4ODATA",
                                                     "MSG5ODATA", "MSG6ODATA", "MSG7ODATA", "MSG8ODATA"};
    static constexpr const char* drate[kMessages] = {"MSG1DRATE", "MSG2DRATE", "MSG3DRATE", "MSG4DRATE",
                                                     "MSG5DRATE", "MSG6DRATE", "MSG7DRATE", "MSG8DRATE"};
    for (int k = 0; k < kMessages; ++k) p.out(NEW_MSG[k], new_msg[k]);
    for (int k = 0; k < kMessages; ++k) p.out(ODATA[k], odata[k]);
    for (int k = 0; k < kMessages; ++k) p.out(DRATE[k], drate[k]);
    p.out(TC_PINS(MSG_TO1, MSG_TO2, QKT));
    static constexpr const char* ids[16] = {"MSG1IDOUT",  "MSG2IDOUT",  "MSG3IDOUT",  "MSG4IDOUT",
                                            "MSG5IDOUT",  "MSG6IDOUT",  "MSG7IDOUT",  "MSG8IDOUT",
                                            "MSG9IDOUT",  "MSG10IDOUT", "MSG11IDOUT", "MSG12IDOUT",
                                            "MSG13IDOUT", "MSG14IDOUT", "MSG15IDOUT", "MSG16IDOUT"};
    for (int k = 0; k < 16; ++k) p.in(MSG_ID[k], ids[k]);
    p.in(TC_PINS(RD_ID_STAT, VENDOR_ID, QKT_PRODCD, QKT_REV, QKT_SER, VLV_PRODCD, VLV_REV, VLV_SER,
        ID_READ_REQ, ID_READ_DONE, NTW_USED, NTW_EN, DEMAND, SD_POS, RESET, A_PRIM, USE_ABKUP));
    p.hidden(TO_MASK, "TO_MASK");
  }

  static std::uint32_t word(const std::uint8_t* b) {
    return static_cast<std::uint32_t>(b[0]) | static_cast<std::uint32_t>(b[1]) << 8 |
           static_cast<std::uint32_t>(b[2]) << 16 | static_cast<std::uint32_t>(b[3]) << 24;
  }
  static float real(std::uint32_t w) {
    float f;
    std::memcpy(&f, &w, sizeof f);
    return f;
  }

  // The values of message k (0-based) from its two words.
  void decode(int k, std::uint32_t a, std::uint32_t b) {
    switch (k) {
      case 0: {
        const auto pos = static_cast<std::int32_t>(a & 0xFFFFu);
        const auto cur = static_cast<float>(a >> 16);
        *POS_FDBK = static_cast<float>(pos - 2500) * 0.0016667f;
        const float scaled = cur * 0.0013333f;
        *CUR_FDBK = scaled - 43.333332f;
        *QKT_SD = bit((b & 0x01u) != 0);
        *QKT_SD_POS = bit((b & 0x02u) != 0);
        *QKT_SD_SYS = bit((b & 0x04u) != 0);
        *QKT_SD_INT = bit((b & 0x08u) != 0);
        *QKT_AL = bit((b & 0x10u) != 0);
        *PWRUPRST = bit((b & 0x20u) != 0);
        break;
      }
      case 1:
        *DRVR_TEMP = real(a);
        *INPUT_CUR = real(b);
        break;
      case 2:
        *INPT1_VOLT = real(a);
        *INPT2_VOLT = real(b);
        break;
      case 3:
        *POS_RDBK_1 = real(a);
        *POS_RDBK_2 = real(b);
        break;
      case 4:
        *CUR_FDBK_F = real(a);
        break;
      default: {
        const int w = 4 * (k - 5);  // first status-error word of messages 6, 7, 8
        *STERR[w] = static_cast<std::int32_t>(a & 0xFFFFu);
        *STERR[w + 1] = static_cast<std::int32_t>(a >> 16);
        *STERR[w + 2] = static_cast<std::int32_t>(b & 0xFFFFu);
        if (w + 3 < 11) *STERR[w + 3] = static_cast<std::int32_t>(b >> 16);
        break;
      }
    }
  }
  // A timed-out message's values read 0.
  void clear(int k) {
    if (k != 0) {
      decode(k, 0u, 0u);
      return;
    }
    *POS_FDBK = 0.0f;
    *CUR_FDBK = 0.0f;
    *QKT_SD = *QKT_SD_POS = *QKT_SD_SYS = *QKT_SD_INT = *QKT_AL = *PWRUPRST = 0;
  }

  void receive(int k) {
    std::uint8_t data[8] = {};
    const bool fresh = block_port.positioners.TakeRxPdo(first_slot + k, data);
    *NEW_MSG[k] = bit(fresh);
    if (fresh) {
      decode(k, word(data), word(data + 4));
      const float interval = static_cast<float>(wrap_add(*ODATA[k], 10));
      const float weighted = 9.0f * *DRATE[k];
      *DRATE[k] = (weighted + interval) / 10.0f;
      *ODATA[k] = 0;
      if (k == 0)
        *MSG_TO1 = 0;
      else
        *TO_MASK = static_cast<std::int32_t>(static_cast<std::uint32_t>(*TO_MASK) & ~(1u << k));
      return;
    }
    *ODATA[k] = wrap_add(*ODATA[k], 10);
    const bool timed_out =
        k == 0 ? on(*MSG_TO1) : (static_cast<std::uint32_t>(*TO_MASK) & (1u << k)) != 0;
    if (timed_out || *ODATA[k] < (k == 0 ? *TIMEOUT1 : *TIMEOUT2)) return;
    if (k == 0)
      *MSG_TO1 = 1;
    else
      *TO_MASK = static_cast<std::int32_t>(static_cast<std::uint32_t>(*TO_MASK) | (1u << k));
    clear(k);
  }

  void transmit() {
    const float d = *DEMAND;
    *QKT = d;
    const std::uint16_t count = qkt_demand_count(d);
    std::uint8_t* out = block_port.positioners.TxData(demand_pdo);
    out[0] = static_cast<std::uint8_t>(count & 0xFFu);
    out[1] = static_cast<std::uint8_t>(count >> 8);
    out[2] = static_cast<std::uint8_t>((on(*SD_POS) ? 0x01u : 0u) | (on(*RESET) ? 0x04u : 0u) |
                                       (on(*A_PRIM) ? 0x08u : 0u) | (on(*USE_ABKUP) ? 0x10u : 0u));
    out[3] = static_cast<std::uint8_t>(on(*AUTODET_RQ) ? 1 : 0);
    block_port.positioners.SendPdoNow(demand_pdo, 4);
    std::uint8_t* res = block_port.positioners.TxData(demand_pdo + 4);
    const auto mode = static_cast<std::uint16_t>(*RES_ER_MD);
    res[0] = static_cast<std::uint8_t>(mode & 0xFFu);
    res[1] = static_cast<std::uint8_t>(mode >> 8);
  }

  void pass() {
    if (!on(*NTW_USED) || !on(*NTW_EN)) return;
    for (int k = 0; k < kMessages; ++k) receive(k);
    *MSG_TO2 = bit((static_cast<std::uint32_t>(*TO_MASK) & 0x3Eu) != 0);
    transmit();
  }
};

// Forcing and return of a positioner channel: while forcing is enabled and
// not inhibited the output is the force set point; afterwards it returns to
// the selected demand IN at RATE per second, and follows IN once there.
struct QktForce {
  static constexpr const char* type_name = "AO_FORCE";
  PinR AO_FORCE;
  PinB FRC;
  PinR IN;
  PinB ENBL, INH;
  PinR SETPT, RATE;
  PinR FORCED;
  PinI DIR;
  float T = 0.01f;
  void pins(PinList& p) {
    p.out(TC_PINS(AO_FORCE, FRC));
    p.in(TC_PINS(IN, ENBL, INH, SETPT, RATE));
    p.hidden(TC_PINS(FORCED, DIR));
  }
  void init() { T = block_period(this); }
  void pass() {
    *AO_FORCE = forcing_pass(on(*ENBL) && !on(*INH), *SETPT, *IN, std::fabs(T * *RATE), FRC, DIR, FORCED);
  }
};
