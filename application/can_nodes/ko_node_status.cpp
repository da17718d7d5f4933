/*
 * Supervises one CAN node per template instance, in a pass that counts its timers in 20 ms steps.
 * A reinitialise clears the record, startup_checks then judges the boot-up and reply counts until
 * the start-up is marked finished, and from there periodic_reads asks for diagnosis and
 * temperature. CURRENT_SDO is the step number these methods share. Order inside pass matters:
 * received flags are copied to NEW_MSG before supervise clears them, and supervise can set
 * COMM_LOST before the comm faults, the output message and ACTIVE read it.
 */
#include "application/can_nodes/ko_node_status.h"

#include <algorithm>
#include <cstring>

#include "executive/master_clock.h"

namespace {

constexpr int kPort = 1;  // network B
// The timers add this amount instead of reading a clock, so calling pass at another period would
// stretch or shrink the timeouts.
constexpr std::int32_t kPass = 20;  // ms a pass

// Stand-ins: private areas and counts, nothing sent.
std::uint8_t standin_tx[3][28];
std::uint8_t standin_boot[5];
std::uint8_t standin_reply[5];

// The lambdas return pointers into static arrays, which stay valid between passes. The message
// number is clamped to 1 to 3, but the node index is not and must be 0 to 4; pass gives N - 1.
KoNodeStack standins() {
  return {
      [](int, int, int) { return 0; },
      [](int pdo) { return standin_tx[std::clamp(pdo, 1, 3) - 1]; },
      [](int node) { return &standin_boot[node]; },
      [](int node) { return &standin_reply[node]; },
  };
}

std::int32_t add_ms(std::int32_t t) { return wrap_add(t, kPass); }

void clear_text(Text40& t) { std::memset(t.c, 0, sizeof t.c); }

// Low byte first, upper 16 bits dropped: 0x1234 is stored as 34 12, and -2 as FE FF.
void put16(std::uint8_t* at, std::int32_t v) {
  at[0] = static_cast<std::uint8_t>(v & 0xFF);
  at[1] = static_cast<std::uint8_t>((v >> 8) & 0xFF);
}

}  // namespace

KoNodeStack ko_node_stack = standins();
// Two words per RTD channel: channel n starts at index 2 * (n - 1), so channel 3 has words 4 and
// 5.
std::uint32_t ko3_rtd_setup_words[16] = {};

void ko_node_stack_reset() {
  std::memset(standin_tx, 0, sizeof standin_tx);
  std::memset(standin_boot, 0, sizeof standin_boot);
  std::memset(standin_reply, 0, sizeof standin_reply);
  ko_node_stack = standins();
}

template <int N> void KoNodeStatus<N>::pins(PinList& p) {
  p.in(TC_PINS(NODE_ID, HT_SCAN_RT, INIT_PERM));
  if constexpr (kind.temperature) p.in(NODE_T_EN, "NODE_T_EN");
  p.in(TC_PINS(KO_RST, INIT_OS, ENABLE, NTW_USED));
  if constexpr (kind.tpdo == 1 || kind.tpdo == 2) {
    p.in(TC_PINS(AO_1, AO_2));
  }
  if constexpr (kind.tpdo == 3)
    for (int i = 0; i < 16; ++i) p.in(BOUT[i], kKoBoutPins[i]);

  p.out(TC_PINS(ACTIVE, COMM_FLT_1, COMM_FLT_2, NODE_FLT, NODE_T_ALM, NODE_TEMP));
  for (int k = 0; k < M; ++k) {
    const KoMessagePinNames& n = kKoMessagePins[k];
    p.out(NEW_MSG[k], n.new_msg);
    p.out(MSG_RATE[k], n.rate);
    p.out(LAST_MSG[k], n.last);
    p.preset(LAST_MSG[k], KO_NONE_YET);
    p.out(DBS_P1[k], n.p1);
    p.out(DBS_P2[k], n.p2);
  }

  p.in(CFG_FAULT, "CFG_FAULT");
  // Starts as a fault, which holds back the periodic reads, the slip supervision and sending until
  // it is cleared.
  p.preset(CFG_FAULT, 1);
  p.in(TC_PINS(ID_FAULT, VENDOR_ID, PART_NUM, REV_NUM, SERIAL_NUM, NODE_FUNC, DEVICE_NM, SW_VER));

  for (int k = 0; k < M; ++k) {
    const KoMessagePinNames& n = kKoMessagePins[k];
    p.in(RX_FLAG[k], n.rx_flag);
    p.in(RX_1[k], n.rx_1);
    if (kind.words[k] == 2) p.in(RX_2[k], n.rx_2);
  }
  p.in(TC_PINS(COMM_LOST, STARTED, GO_OP_DONE, ENA_SEEN, SDO_SLIP));
  for (int k = 0; k < M; ++k) p.in(PDO_SLIP[k], kKoMessagePins[k].pdo_slip);

  p.in(TC_PINS(SDO_TIMER, REC_NODE_ID, SCAN_RATE, NODE_STATUS));
  p.preset(NODE_STATUS, kind.start_status);
  p.in(TC_PINS(SERIAL_TMP, CNFG_STAT, ID_STAT, MSG_STAT, CHAN_COUNT, CHAN_SDO_COUNT, THIS_PORT, NODE_DIAG,
      CURRENT_SDO, NODE_TEMP_RAW));

  p.hidden(TC_PINS(RST_SEEN, INIT_SEEN));
  for (int k = 0; k < M; ++k) {
    const KoMessagePinNames& n = kKoMessagePins[k];
    p.hidden(SINCE[k], n.since, KO_NONE_YET);
    p.hidden(SLIP_T[k], n.slip_t);
    p.hidden(FILT[k], n.filt);
  }
  p.hidden(TC_PINS(DIAG_T, TEMP_T, TX_T));
  p.in(BOOT_SUB, "BOOT_SUB");
}

// The record's node id and scan rate start from the settings.
template <int N> void KoNodeStatus<N>::init() {
  if constexpr (N == 3)
    for (int c = 0; c < 8; ++c) {
      ko3_rtd_setup_words[2 * c] = 0;
      ko3_rtd_setup_words[2 * c + 1] = 0x002D0000u;
    }
  *REC_NODE_ID = *NODE_ID;
  *SCAN_RATE = std::clamp(*HT_SCAN_RT / 100 * 100, 100, 1000);
}

// The scan rate is cut down to whole hundreds and then clamped: 250 gives 200, and 50 gives 0 and
// so 100.
template <int N> void KoNodeStatus<N>::reinitialise() {
  std::uint32_t& st = status();
  *SCAN_RATE = std::clamp(*HT_SCAN_RT / 100 * 100, 100, 1000);
  // A changed NODE_ID is taken over only on a KO_REINIT request; an INIT_OS pulse alone keeps the
  // recorded id. The test must therefore come before the bit is cleared.
  if ((st & KO_REINIT) != 0) *REC_NODE_ID = *NODE_ID;
  st &= ~KO_REINIT;

  *THIS_PORT = 0;
  *NODE_DIAG = 0;
  *SERIAL_TMP = 0;
  *CHAN_COUNT = 1;
  *CHAN_SDO_COUNT = 0;
  *VENDOR_ID = 0;
  *PART_NUM = 0;
  *REV_NUM = 0;
  *SERIAL_NUM = 0;
  *NODE_FUNC = 0;
  clear_text(*DEVICE_NM);
  clear_text(*SW_VER);
  *CFG_FAULT = 1;
  *ID_FAULT = 0;
  st &= ~KO_FINISHED;

  *STARTED = 0;
  *GO_OP_DONE = 0;
  for (int k = 0; k < M; ++k) {
    *RX_FLAG[k] = 0;
    *SINCE[k] = KO_NONE_YET;
    *FILT[k] = 0.0f;
    *SLIP_T[k] = 0;
    *RX_1[k] = (N == 5) ? 0x0000FFFF : 0;
    if (kind.words[k] == 2) *RX_2[k] = 0;
    *PDO_SLIP[k] = 0;
  }
  *BOOT_SUB = 0;
  *DIAG_T = 0;
  *TEMP_T = 0;
  *NODE_TEMP = 0;
  *COMM_LOST = 0;
  *COMM_FLT_1 = 0;
  *COMM_FLT_2 = 0;
  *SDO_SLIP = 0;
  *ko_node_stack.BootUpCount(N - 1) = 0;
  st &= ~KO_FAILED;
  *CURRENT_SDO = 0;
  st &= ~(KO_OUTSTANDING | KO_BUSY);
  st |= KO_START;
  // Node 3's channel set-up words are rebuilt here by its RTD channels' code,
  // which the start-up machine then sends.
}

// RST_SEEN limits this to one run for as long as KO_RST stays on. ID_FAULT, CFG_FAULT and STARTED
// are left as they are, so a node refused at start-up needs a reinitialise, not this reset.
template <int N> void KoNodeStatus<N>::fault_reset() {
  *RST_SEEN = 1;
  *GO_OP_DONE = 0;
  *COMM_LOST = 0;
  *COMM_FLT_1 = 0;
  *COMM_FLT_2 = 0;
  for (int k = 0; k < M; ++k) {
    *SLIP_T[k] = 0;
    *PDO_SLIP[k] = 0;
    *FILT[k] = 0.0f;
  }
  *SDO_SLIP = 0;
  status() &= ~KO_FAILED;
  *DIAG_T = 0;
  *TEMP_T = 0;
}

template <int N> void KoNodeStatus<N>::periodic_reads() {
  // A periodic read may start once the start-up has finished and the node is
  // accepted, while neither read (1 diagnosis, 5 temperature) is asked for.
  const auto may_read = [&] {
    return finished() && *CURRENT_SDO != 1 && *CURRENT_SDO != 5 && !on(*CFG_FAULT) && !on(*ID_FAULT);
  };
  if (*CURRENT_SDO == 2) {
    *DIAG_T = 0;
    *CURRENT_SDO = 0;
  }
  if (may_read()) {
    *DIAG_T = add_ms(*DIAG_T);
    // Reached on the 50th counted pass, at 1000 ms. Setting 1 here makes the later may_read fail,
    // so a temperature read due in the same pass waits with its timer stopped.
    if (*DIAG_T > 999) *CURRENT_SDO = 1;
  }
  *NODE_FLT = bit((*NODE_DIAG & 0x01) != 0);
  *NODE_T_ALM = bit((*NODE_DIAG & 0x08) != 0);
  // The raw temperature carries an offset of 40: raw 65 gives 25.
  if (*CURRENT_SDO == 6) {
    *TEMP_T = 0;
    *CURRENT_SDO = 0;
    *NODE_TEMP = *NODE_TEMP_RAW - 40;
  }
  if constexpr (kind.temperature) {
    if (on(*NODE_T_EN) && may_read()) {
      *TEMP_T = add_ms(*TEMP_T);
      if (*TEMP_T > 999) *CURRENT_SDO = 5;
    }
  }
}

template <int N> void KoNodeStatus<N>::supervise(int k) {
  if (on(*RX_FLAG[k])) {
    *RX_FLAG[k] = 0;
    if (*PDO_SLIP[k] > 0) *PDO_SLIP[k] = *PDO_SLIP[k] - 1;
    // The first message has no earlier one to measure from, so it only starts the age. This pass
    // has not been aged yet, hence + kPass: messages 100 ms apart find SINCE at 80, and FILT goes
    // from 0 to 10, then 19.
    if (*SINCE[k] != KO_NONE_YET)
      *FILT[k] = (9.0f * *FILT[k] + static_cast<float>(*SINCE[k] + kPass)) / 10.0f;
    *SINCE[k] = 0;
    *SLIP_T[k] = 0;
    return;
  }
  if (*SINCE[k] != KO_NONE_YET) *SINCE[k] = add_ms(*SINCE[k]);
  if (on(*STARTED) && !on(*COMM_LOST) && !on(*CFG_FAULT)) {
    *SLIP_T[k] = add_ms(*SLIP_T[k]);
    const std::int32_t limit = std::clamp(*SCAN_RATE, 100, 1000);
    // At a 100 ms limit a slip is counted on the sixth silent pass, at 120 ms. Three slips in a
    // row give 64, 128 and 192, so the link is lost after 360 ms; each message received takes back
    // only 1.
    if (*SLIP_T[k] > limit) {
      *PDO_SLIP[k] = *PDO_SLIP[k] + 64;
      *SLIP_T[k] = 0;
    }
    if (*PDO_SLIP[k] > 128) *COMM_LOST = 1;
  } else {
    *PDO_SLIP[k] = 0;
    *SLIP_T[k] = 0;
  }
}

template <int N> void KoNodeStatus<N>::startup_checks(std::uint8_t* boot, std::uint8_t* reply) {
  std::uint32_t& st = status();
  // Refusing the node also ends the start-up, so pass stops calling these checks. Step 0 leaves
  // ID_FAULT to block the periodic reads.
  auto fail = [&] {
    *CURRENT_SDO = 0;
    st |= KO_FINISHED;
    *ID_FAULT = 1;
  };
  switch (*CURRENT_SDO) {
    // Exactly one boot-up leads to step 12. More than one earns a single second try through step
    // 14, and none means a lost link. The count is zeroed afterwards because pass takes a non-zero
    // count after the start-up as an ID_FAULT.
    case 15:
      if (*BOOT_SUB == 0) {
        if (*boot > 1) {
          *boot = 0;
          *CURRENT_SDO = 14;
          *BOOT_SUB = 1;
        } else if (*boot == 1) {
          *BOOT_SUB = 2;
          *reply = 0;
          *CURRENT_SDO = 12;
        } else {
          *COMM_LOST = 1;
          fail();
        }
      } else if (*BOOT_SUB == 1) {
        if (*boot > 1) {
          fail();
        } else if (*boot == 1) {
          *reply = 0;
          *CURRENT_SDO = 12;
        } else {
          *COMM_LOST = 1;
          fail();
        }
      }
      *boot = 0;
      break;
    case 13:
      if (*reply > 1) {
        fail();
        *reply = 0;
      }
      if (!on(*ID_FAULT)) *CURRENT_SDO = 16;
      break;
    // Port value 1 becomes 17 here, one of the values for which pass reports a lost link as
    // COMM_FLT_1.
    case 17:
      if (on(*COMM_LOST)) {
        *CURRENT_SDO = 18;
      } else if (*THIS_PORT == 1) {
        *CURRENT_SDO = 10;
        *ID_STAT = (*ID_STAT & 0x0FFFFFFFu) | 0x80000000u;
        *THIS_PORT = (*THIS_PORT & 15) | 16;
      } else {
        fail();
      }
      break;
    case 10:
      *CURRENT_SDO = 18;
      break;
    case 38:
      *CURRENT_SDO = 0;
      st |= KO_FINISHED;
      break;
    default:
      break;
  }
  if ((st & KO_FAILED) != 0) *COMM_LOST = 1;
}

template <int N> void KoNodeStatus<N>::output_message() {
  if constexpr (kind.tpdo != 0) {
    std::uint8_t* area = ko_node_stack.TxArea(kind.tpdo);
    if constexpr (kind.tpdo == 3) {
      std::int32_t bits = 0;
      for (int i = 0; i < 16; ++i)
        if (on(*BOUT[i])) bits |= 1 << i;
      put16(area, bits);
    } else {
      put16(area, *AO_1);
      put16(area + 2, *AO_2);
    }
    // The timer restarts even when sending is held back, so a released output waits for the next
    // expiry. After a restart it leaves this pass at 20, which makes a 100 ms rate exactly five
    // passes.
    if (*TX_T >= *SCAN_RATE) {
      *TX_T = 0;
      if (!on(*CFG_FAULT) && !on(*COMM_LOST) && on(*ENABLE) && on(*STARTED)) {
        // The last byte is written just before sending, so it carries the current watchdog value.
        area[kind.tx_length - 1] = ko_R20_watchdog;
        ko_node_stack.SendPdoNow(kPort, kind.tpdo, kind.tx_length);
      }
    }
    *TX_T = add_ms(*TX_T);
  }
}

template <int N> void KoNodeStatus<N>::pass() {
  std::uint32_t& st = status();
  std::uint8_t* boot = ko_node_stack.BootUpCount(N - 1);
  std::uint8_t* reply = ko_node_stack.ReplyCount(N - 1);

  // 1. The record's millisecond counter.
  *SDO_TIMER = add_ms(*SDO_TIMER);

  // 2. Fault reset, once the start-up has finished.
  if (on(*KO_RST) && !on(*RST_SEEN) && finished()) fault_reset();
  if (!on(*KO_RST)) *RST_SEEN = 0;

  // 3-4. (Re)initialisation.
  if (!on(*INIT_PERM)) st &= ~KO_REINIT;
  if (on(*NTW_USED)) {
    if (on(*INIT_PERM)) {
      const bool pulse = on(*INIT_OS) && !on(*INIT_SEEN);
      // Node 3's set-up word block in sheet KO3_RTD runs earlier in the pass and watches the same
      // inputs to decide on its rebuild, so a change to this condition must be matched there.
      if (pulse || (st & KO_REINIT) != 0) {
        if (on(*INIT_OS)) *INIT_SEEN = 1;
        reinitialise();
      }
    }
    if (!on(*INIT_OS)) *INIT_SEEN = 0;
  }

  // 5. New messages.
  for (int k = 0; k < M; ++k) *NEW_MSG[k] = *RX_FLAG[k];

  // 6. Diagnosis and temperature while the link holds.
  if (!on(*COMM_FLT_1)) periodic_reads();

  // 7. Message supervision.
  for (int k = 0; k < M; ++k) supervise(k);

  // 8. Comm faults.
  if (finished() && *CURRENT_SDO != 12 && *CURRENT_SDO != 13 && on(*COMM_LOST)) {
    const std::int32_t port = *THIS_PORT;
    if (port == 0 || port == 16 || port == 17 || port == 34)
      *COMM_FLT_1 = 1;
    else
      *COMM_FLT_2 = 1;
  }

  // 9. Slip counts.
  for (int k = 0; k < M; ++k) *DBS_P1[k] = *PDO_SLIP[k];

  // 10. Output message.
  output_message();

  // 11. Start-up checks.
  if (!finished()) startup_checks(boot, reply);

  // 12. Rates and ages.
  for (int k = 0; k < M; ++k) {
    if (on(*COMM_LOST)) *FILT[k] = KO_LOST_RATE;
    *MSG_RATE[k] = *FILT[k];
    *LAST_MSG[k] = *SINCE[k];
  }

  // 13. Activity.
  const std::int64_t window = 3 * static_cast<std::int64_t>(*SCAN_RATE);
  *ACTIVE = bit(!on(*COMM_LOST) && on(*STARTED) && window > *LAST_MSG[kind.activity]);
  // While node 5 is inactive its received word is overwritten in each pass with the value
  // reinitialise gives it, so the last message does not linger.
  if constexpr (N == 5) {
    if (!on(*ACTIVE)) *RX_1[0] = 0x0000FFFF;
  }

  // 14. A boot-up after the start-up.
  if (finished() && *boot != 0) *ID_FAULT = 1;
}

// The member templates are defined in this source file, so other sources can link only against the
// nodes instantiated here.
template struct KoNodeStatus<1>;
template struct KoNodeStatus<2>;
template struct KoNodeStatus<3>;
template struct KoNodeStatus<4>;
template struct KoNodeStatus<5>;
