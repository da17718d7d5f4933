// Latched event list: a fixed set of boolean conditions turned into an ordered,
// time-stamped record that survives the conditions going away.
//
// Each entry n (1 ... N) latches when its condition IN_n is exactly 1: it takes
// the next order number ALM_NO_n, the time of its source TS_n (EV_TM_n) and
// SEL_n = 1, and stays latched until a pass with the reset input RST at 1 finds
// its condition 0 (or, with an override input, OVRD exactly 1). The list keeps
// the anything-latched flag LATCH_AE, the horn, the first-out entry, the times
// of the three operator commands (reset, all events cleared, acknowledge), a
// change counter for the service tool, and hands every new entry and command to
// the event log. The readers latch_list_size and latch_list_item serve the
// lists by number to the service protocol.
//
// The options (template parameter Opts) choose the pins a list has:
//   LATCH_ACK        acknowledge input ACK and the acknowledge command
//   LATCH_OVERRIDE   override input OVRD (removes at reset, blocks latching)
//   LATCH_FIRST_RST  first-out reset tunable FA_RST
//   LATCH_EVENT_LOG  new entries and commands go to the event log
#pragma once
#include <array>
#include <cstdint>
#include <string>
#include <utility>
#include <vector>

#include "blocks/block_port.h"  // block_port.latch_events: the event log
#include "blocks/block_support.h"

enum LatchListOpt : unsigned {
  LATCH_ACK = 1u << 0,
  LATCH_OVERRIDE = 1u << 1,
  LATCH_FIRST_RST = 1u << 2,
  LATCH_EVENT_LOG = 1u << 3,
};

inline constexpr int LATCH_LIST_COUNT = 5;  // lists 1 ... 5 of the service readers

// The cells of one list, as the readers and the pass see them (no template).
struct LatchListCells {
  int capacity = 0;         // N
  int list_number = 0;      // 1 ... 5, 0 when not served
  int command_count = 3;    // command items the readers serve (2 without acknowledge)
  unsigned opts = 0;
  // Per entry (index 0 = entry 1).
  std::int32_t* const* in = nullptr;
  TimerValue* const* ts = nullptr;
  std::int32_t* const* sel = nullptr;
  std::int32_t* const* alm_no = nullptr;
  TimerValue* const* ev_tm = nullptr;
  std::int32_t* const* latched = nullptr;
  std::int32_t* const* order = nullptr;  // N + 2 positions
  // Single cells.
  std::int32_t *latch_ae = nullptr, *logical_or = nullptr, *horn = nullptr, *first_alm = nullptr;
  std::int32_t *rst = nullptr, *ack = nullptr, *ovrd = nullptr, *fa_rst = nullptr;
  TimerValue* clock = nullptr;
  std::int32_t *count = nullptr, *hold = nullptr, *changes = nullptr, *changed = nullptr;
  std::int32_t *rst_prev = nullptr, *ack_prev = nullptr;
  TimerValue *rst_tm = nullptr, *clr_tm = nullptr, *ack_tm = nullptr;
  // Event texts: entries 1 ... N, then reset, all cleared, acknowledge.
  const std::string* texts = nullptr;
  // The list's path ("SHEET.BLOCK") and its entries' texts, for its description.
  const std::string* path = nullptr;
  const std::vector<std::string>* entry_texts = nullptr;
};

// One pass of a list over its cells.
[[gnu::hot]] void latch_list_pass(const LatchListCells& c);
// Serves the list under its number (1 ... 5) to the readers; a list object
// that goes away withdraws itself.
void latch_list_publish(const LatchListCells* c);
void latch_list_withdraw(const LatchListCells* c);

// Readers of the service tool, each under the interrupt lock. Only the low 8
// bits of the list number count; any list number but 1 ... 5 (or a list not
// built) answers 0.
// Items a list shows now: its latched entries (up to the first empty order
// position) plus one per command that has happened.
std::int32_t latch_list_size(std::int32_t list);
// Item `item` (from 0): the commands that have happened (reset, all cleared,
// acknowledge), then the latched entries oldest first. Answers 1 and fills id
// and time, or 0 leaving them unchanged.
std::int32_t latch_list_item(std::uint32_t list, std::uint32_t item, std::uint16_t* id, TimerValue* time);

// What the service tool's interface definition says of a served list.
struct LatchListInfo {
  int number;                            // 1 ... 5
  std::string path;                      // "SHEET.BLOCK"; the change counter is path + ".CHANGES"
  std::vector<std::string> entry_texts;  // entries 1 ... N; the command ids follow (N+1 ... N+3)
};
// The lists served now, by number.
std::vector<LatchListInfo> latch_list_infos();

// The event texts of a list at `path` ("SHEET.BLOCK"): for each entry
// "path.SEL_n,text,,500" (an empty text gives an empty event text), then
// "path,Reset command activated,,1", "path,All events cleared,,1" and
// "path,Acknowledge command activated,,1".
std::vector<std::string> latch_list_texts(const std::string& path, const std::vector<std::string>& entry_texts);

template <int N, unsigned Opts> struct LatchList {
  static constexpr const char* type_name = "LATCH_AE";
  static constexpr int capacity = N;
  PinB LATCH_AE, LOGICAL_OR, HORN;
  PinI FIRST_ALM;
  std::array<PinB, N> SEL;
  std::array<PinI, N> ALM_NO;
  std::array<PinT, N> EV_TM;
  std::array<PinB, N> IN;
  std::array<PinT, N> TS;
  PinB RST, ACK, OVRD, FA_RST;
  PinT CLOCK;
  std::array<PinB, N> LATCHED;
  std::array<PinI, N + 2> ORDER;
  PinI CHANGES;
  PinI COUNT, HOLD;
  PinB CHANGED, RST_PREV, ACK_PREV;
  PinT RST_TM, CLR_TM, ACK_TM;

  int list_number = 0;             // the readers' number of the list
  std::string path;                // "SHEET.BLOCK"
  std::vector<std::string> entry_texts;
  std::vector<std::string> texts;  // event texts (latch_list_texts)

  // Names the list for the readers and the event log: its number, its path and
  // its entries' texts.
  void name(int number, std::string list_path, std::vector<std::string> entries) {
    list_number = number;
    path = std::move(list_path);
    entry_texts = std::move(entries);
    entry_texts.resize(static_cast<std::size_t>(N));
    texts = latch_list_texts(path, entry_texts);
  }

  void pins(PinList& p) {
    p.out(TC_PINS(LATCH_AE, LOGICAL_OR, HORN, FIRST_ALM));
    p.out(CHANGES, "CHANGES");  // the change counter the service tool watches
    out_list(p, SEL, "SEL_");
    out_list(p, ALM_NO, "ALM_NO_");
    out_list(p, EV_TM, "EV_TM_");
    in_list(p, IN, "IN_");
    in_list(p, TS, "TS_");
    p.in(RST, "RST");
    if constexpr ((Opts & LATCH_ACK) != 0) p.in(ACK, "ACK");
    if constexpr ((Opts & LATCH_OVERRIDE) != 0) p.in(OVRD, "OVRD");
    if constexpr ((Opts & LATCH_FIRST_RST) != 0) p.in(FA_RST, "FA_RST");
    p.in(CLOCK, "CLOCK");
    hidden_list(p, LATCHED, "LATCHED_");
    hidden_list(p, ORDER, "ORDER_");
    p.hidden(TC_PINS(COUNT, HOLD, CHANGED, RST_PREV));
    if constexpr ((Opts & LATCH_ACK) != 0) p.hidden(ACK_PREV, "ACK_PREV");
    p.hidden(TC_PINS(RST_TM, CLR_TM));
    if constexpr ((Opts & LATCH_ACK) != 0) p.hidden(ACK_TM, "ACK_TM");
  }

  void init() {
    for (int k = 0; k < N; ++k) {
      in_[k] = IN[k].get();
      ts_[k] = TS[k].get();
      sel_[k] = SEL[k].get();
      alm_no_[k] = ALM_NO[k].get();
      ev_tm_[k] = EV_TM[k].get();
      latched_[k] = LATCHED[k].get();
    }
    for (int k = 0; k < N + 2; ++k) order_[k] = ORDER[k].get();
    cells_.capacity = N;
    cells_.list_number = list_number;
    cells_.command_count = (Opts & LATCH_ACK) != 0 ? 3 : 2;
    cells_.opts = Opts;
    cells_.in = in_.data();
    cells_.ts = ts_.data();
    cells_.sel = sel_.data();
    cells_.alm_no = alm_no_.data();
    cells_.ev_tm = ev_tm_.data();
    cells_.latched = latched_.data();
    cells_.order = order_.data();
    cells_.latch_ae = LATCH_AE.get();
    cells_.logical_or = LOGICAL_OR.get();
    cells_.horn = HORN.get();
    cells_.first_alm = FIRST_ALM.get();
    cells_.rst = RST.get();
    cells_.ack = ACK.get();
    cells_.ovrd = OVRD.get();
    cells_.fa_rst = FA_RST.get();
    cells_.clock = CLOCK.get();
    cells_.count = COUNT.get();
    cells_.hold = HOLD.get();
    cells_.changes = CHANGES.get();
    cells_.changed = CHANGED.get();
    cells_.rst_prev = RST_PREV.get();
    cells_.ack_prev = ACK_PREV.get();
    cells_.rst_tm = RST_TM.get();
    cells_.clr_tm = CLR_TM.get();
    cells_.ack_tm = ACK_TM.get();
    texts.resize(static_cast<std::size_t>(N + 3));
    cells_.texts = texts.data();
    cells_.path = &path;
    cells_.entry_texts = &entry_texts;
    latch_list_publish(&cells_);
  }
  void pass() { latch_list_pass(cells_); }

  LatchList() = default;
  LatchList(const LatchList&) = delete;
  LatchList& operator=(const LatchList&) = delete;
  ~LatchList() { latch_list_withdraw(&cells_); }

  const LatchListCells& cells() const { return cells_; }

 private:
  std::array<std::int32_t*, N> in_{}, sel_{}, alm_no_{}, latched_{};
  std::array<TimerValue*, N> ts_{}, ev_tm_{};
  std::array<std::int32_t*, N + 2> order_{};
  LatchListCells cells_;
};

