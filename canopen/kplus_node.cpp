/*
 * Takes a distributed I/O node through reset, identification, configuration and a final verdict,
 * one small action per call. Each call builds a Machine that picks its action by the step number;
 * the progress lives behind the pointers of the node's record, so nothing is lost between calls.
 * Transfers go through the SDO client, settle turns their result into a 4-bit field of a result
 * word, advance moves the step, and verdict finally compares the words with the patterns of a
 * complete run. Steps such as 13, 15, 17 and 38 change nothing here, so the caller has to move the
 * step on.
 */
#include "canopen/kplus_node.h"

#include <algorithm>
#include <cstring>

#include "canopen/canopen_nmt.h"
#include "platform/byte_order.h"

// Four bytes per configuration object, as channels reads them: index high, index low, a byte it
// does not use, and the data size. The sub-index is the channel number.
const std::uint8_t ko_rtd_8c_sdo_index[8] = {0x22, 0x69, 0, 1, 0x64, 0x30, 0, 4};
const std::uint8_t ko_tc_8c_sdo_index[12] = {0x22, 0x69, 0, 1, 0x64, 0x30, 0, 4, 0x22, 0x66, 0, 1};
const KPlusModule ko_rtd_8c_module{ko_rtd_8c_sdo_index, 2, 1};
const KPlusModule ko_tc_8c_module{ko_tc_8c_sdo_index, 3, 2};
const KPlusModule ko_bo_16c_module{nullptr, 0, 4};
const KPlusModule ko_bi_16c_module{nullptr, 0, 5};
const KPlusModule ko_aio_10c_module{nullptr, 0, 6};
// Indexed by the module number in bits 12-19 of the function code. Numbers 2 and 3 share one
// module; a null entry or a module without an object table gives the channel loop nothing to
// write.
const KPlusModule* const k_plus_modules[8] = {nullptr,           &ko_rtd_8c_module, &ko_tc_8c_module,
                                              &ko_tc_8c_module,  &ko_bo_16c_module, &ko_bi_16c_module,
                                              &ko_aio_10c_module, nullptr};
// Five bytes per transmit PDO, as message_rate reads them: index high, index low, a byte it does
// not use, data size, sub-index.
const std::uint8_t ht_msg_info_sdo_index[20] = {0x18, 0x00, 0, 2, 5, 0x18, 0x01, 0, 2, 5,
                                                0x18, 0x02, 0, 2, 5, 0x18, 0x03, 0, 2, 5};

namespace {

constexpr std::uint32_t kSegmentBits = KPLUS_SEGMENT_PHASE | KPLUS_TOGGLE | KPLUS_SEGMENT_COUNT_MASK;
constexpr std::uint32_t kSdoAbortTimeout = 0x05040000u;

// The step machine's view of one call.
class Machine {
 public:
  // st_ refers to the status word itself, not to a copy, so changes the SDO client makes through
  // the record are seen here at once.
  Machine(KPlusNodeRecord* r, int* busy) : r_(r), busy_(busy), st_(*r->Node_Status) {}
  int run();

 private:
  std::int32_t& step() { return *r_->Current_SDO; }
  int port() const { return static_cast<int>((st_ >> KPLUS_PORT_SHIFT) & KPLUS_PORT_MASK); }
  int objects() const { return static_cast<int>((st_ >> KPLUS_OBJECTS_SHIFT) & 7u); }
  int function_class() const { return static_cast<int>((r_->Node_Func_Code >> 12) & 0xFu); }
  bool function_matches() const { return static_cast<std::uint32_t>(*r_->NODE_FUNC) == r_->Node_Func_Code; }

  static std::uint32_t field(std::uint32_t word, int shift) { return (word >> shift) & 0xFu; }
  // v must fit in four bits, or it spills into the neighbouring field.
  static void set_field(std::uint32_t& word, int shift, std::uint32_t v) {
    word = (word & ~(0xFu << shift)) | (v << shift);
  }

  // The busy bit makes this node count once in the caller's counter, however many busy calls
  // follow, and lets end_busy take back only what was added. With a null counter just the bit is
  // kept.
  void begin_busy() {
    if ((st_ & KPLUS_BUSY) == 0) {
      st_ |= KPLUS_BUSY;
      if (busy_) ++*busy_;
    }
  }
  void end_busy() {
    if ((st_ & KPLUS_BUSY) != 0) {
      st_ &= ~KPLUS_BUSY;
      if (busy_) --*busy_;
    }
  }

  // How one call on a transfer item ended, for the item's field in `word`.
  enum class Outcome { Busy, Done, Stay, Next };
  Outcome settle(int result, std::uint32_t& word, int shift);
  int advance(Outcome o, int next);

  int upload(std::uint16_t index, std::uint8_t sub, std::uint8_t size, CanFrame& f) {
    return CO_K_PLUS_ExpeditedUpload(r_, static_cast<std::uint8_t>(index & 0xFF),
                                     static_cast<std::uint8_t>(index >> 8), sub, size, &f);
  }
  int download(std::uint16_t index, std::uint8_t sub, std::uint8_t size, std::uint32_t value) {
    CanFrame f{};
    le_put32(f.Data + 4, value);
    return CO_K_PLUS_ExpeditedDownload(r_, static_cast<std::uint8_t>(index & 0xFF),
                                       static_cast<std::uint8_t>(index >> 8), sub, size, &f);
  }
  static std::uint32_t value_of(const CanFrame& f, int size) {
    std::uint32_t v = 0;
    // Lowest byte first: data bytes 0x34, 0x12 with size 2 give 0x1234. Shorter values are
    // zero-extended, not sign-extended.
    for (int i = 0; i < size; ++i) v |= static_cast<std::uint32_t>(f.Data[4 + i]) << (8 * i);
    return v;
  }

  int start();
  int reset_node();
  int read_item(std::uint16_t index, std::uint8_t sub, std::uint8_t size, std::int32_t* into, std::uint32_t& word,
                int shift, int next, bool retry);
  int write_item(std::uint16_t index, std::uint8_t sub, std::uint8_t size, std::uint32_t value, std::uint32_t& word,
                 int shift, int next);
  int serial_check();
  int deadline();
  int channels();
  int channel_loop(std::uint16_t index, std::uint8_t size, int j);
  int text(std::uint16_t index, Text40& into, int shift, int next);
  int sync_rate();
  int message_rate();
  int verdict();

  KPlusNodeRecord* r_;
  int* busy_;
  std::uint32_t& st_;
};

// Records the result of one client call in the item's field. Stay asks for the same item again and
// Next gives it up; an item is repeated once at most, and only if the retry bit is set.
Machine::Outcome Machine::settle(int result, std::uint32_t& word, int shift) {
  switch (result) {
    case SDO_CLIENT_DONE:
      set_field(word, shift, KPLUS_FIELD_DONE);
      end_busy();
      return Outcome::Done;
    case SDO_CLIENT_TIMED_OUT:
    case SDO_CLIENT_ABORTED: {
      // Must be read before set_field overwrites the mark of the first attempt.
      const bool failed_before = (field(word, shift) & (KPLUS_FIELD_ABORTED | KPLUS_FIELD_TIMED_OUT)) != 0;
      st_ |= KPLUS_FAILED;
      set_field(word, shift, result == SDO_CLIENT_TIMED_OUT ? KPLUS_FIELD_TIMED_OUT : KPLUS_FIELD_ABORTED);
      end_busy();
      return (st_ & KPLUS_RETRY) != 0 && !failed_before ? Outcome::Stay : Outcome::Next;
    }
    default:
      // ORed in rather than set, so that the failure mark of a first attempt survives while the
      // retry runs. Replacing the field would make each failure look like the first and repeat the
      // item without end.
      word |= KPLUS_FIELD_BUSY << shift;
      begin_busy();
      return Outcome::Busy;
  }
}

// DONE means that this call ended, not that the item succeeded; a failed item gives it too and
// shows in KPLUS_FAILED and its field.
int Machine::advance(Outcome o, int next) {
  if (o == Outcome::Busy) return SDO_CLIENT_BUSY;
  if (o != Outcome::Stay) step() = next;
  return SDO_CLIENT_DONE;
}

// Waits at step 0 until the start bit is set, then consumes it, so one request gives one run. The
// configuration fault is raised here and stays up until verdict clears it.
int Machine::start() {
  if ((st_ & KPLUS_START) == 0) return SDO_CLIENT_DONE;
  st_ &= ~KPLUS_START;
  *r_->VENDOR_ID = 0;
  *r_->PART_NUM = 0;
  *r_->REV_NUM = 0;
  *r_->SERIAL_NUM = 0;
  *r_->NODE_FUNC = 0;
  *r_->Cnfg_Sdo_Stat = 0;
  *r_->Id_Sdo_Stat = 0;
  *r_->Msg_Sdo_Stat = 0;
  std::memset(r_->DEVICE_NM->c, 0, sizeof r_->DEVICE_NM->c);
  std::memset(r_->SW_VER->c, 0, sizeof r_->SW_VER->c);
  *r_->CFG_FAULT = 1;
  *r_->ID_FAULT = 0;
  // Channels without a value are skipped here and in the later steps, so their result pointer is
  // not used.
  for (int c = 0; c < r_->Chan_Total; ++c)
    if (r_->Chan_Vars && r_->Chan_Vars[c].Value) *r_->Chan_Vars[c].Result = 0;
  step() = 14;
  return reset_node();
}

// Reset node: NMT reset, then wait for the boot-up and 2000 ms.
int Machine::reset_node() {
  std::uint32_t& word = *r_->Cnfg_Sdo_Stat;
  if ((st_ & KPLUS_OUTSTANDING) == 0) {
    CanFrame f{};
    f.Data[0] = 0x81;
    f.Data[1] = static_cast<std::uint8_t>(*r_->NODE_ID & 0xFF);
    CanOpenSendNmtNow(port(), 0, &f, 2);
    *r_->Sdo_Timer = 0;
    // Borrows the client's outstanding bit to mark that the reset was sent. It has to be cleared
    // before the step changes, or the next SDO call would wait for a reply to a request it never
    // sent.
    st_ |= KPLUS_OUTSTANDING;
    return SDO_CLIENT_BUSY;
  }
  // The boot-up alone does not end the step; the full 2000 ms must pass as well. As it is tested
  // before the timeout, a boot-up seen at the deadline still counts.
  if (r_->Nmt_Err_Cntrl->BootUpCount != 0) {
    if (*r_->Sdo_Timer <= SDO_CLIENT_TIMEOUT_MS) return SDO_CLIENT_BUSY;
    set_field(word, 0, KPLUS_FIELD_DONE);
    st_ &= ~KPLUS_OUTSTANDING;
    step() = 15;
    return SDO_CLIENT_DONE;
  }
  word |= KPLUS_FIELD_BUSY;
  if (*r_->Sdo_Timer <= SDO_CLIENT_TIMEOUT_MS + 1) return SDO_CLIENT_BUSY;
  const bool timed_out_before = (field(word, 0) & KPLUS_FIELD_TIMED_OUT) != 0;
  st_ |= KPLUS_FAILED;
  set_field(word, 0, KPLUS_FIELD_TIMED_OUT);
  st_ &= ~KPLUS_OUTSTANDING;
  // A first timeout with the retry bit set sends the reset again. Otherwise the run goes on to
  // step 15 even without a boot-up, and the field keeps the failure.
  step() = (st_ & KPLUS_RETRY) != 0 && !timed_out_before ? 14 : 15;
  return SDO_CLIENT_BUSY;
}

int Machine::read_item(std::uint16_t index, std::uint8_t sub, std::uint8_t size, std::int32_t* into,
                       std::uint32_t& word, int shift, int next, bool retry) {
  CanFrame f{};
  const int result = upload(index, sub, size, f);
  // Written on success only; after a failure the target keeps its earlier value, for the identity
  // values the 0 set by start.
  if (result == SDO_CLIENT_DONE) *into = static_cast<std::int32_t>(value_of(f, size));
  const Outcome o = settle(result, word, shift);
  // With retry false a failure moves on at once, whatever the retry bit says.
  return advance(!retry && o == Outcome::Stay ? Outcome::Next : o, next);
}

int Machine::write_item(std::uint16_t index, std::uint8_t sub, std::uint8_t size, std::uint32_t value,
                        std::uint32_t& word, int shift, int next) {
  return advance(settle(download(index, sub, size, value), word, shift), next);
}

// Step 12: the serial number right after the reset; a second reply means a
// second device on the id.
int Machine::serial_check() {
  // Bypasses settle: this read has no result field and no retry, and the step becomes 13 whether
  // it worked or not.
  CanFrame f{};
  const int result = upload(0x1018, 4, 4, f);
  if (result == SDO_CLIENT_BUSY) {
    begin_busy();
    return SDO_CLIENT_BUSY;
  }
  if (result == SDO_CLIENT_DONE) *r_->Serial_Num_Tmp = value_of(f, 4);
  else st_ |= KPLUS_FAILED;
  end_busy();
  // Looked at once, when the transfer ends, so a second reply counts only if it has arrived by
  // then.
  if (r_->Client_Sdo->ResponseBuffer->Count > 1) *r_->ID_FAULT = 1;
  step() = 13;
  return SDO_CLIENT_DONE;
}

// Step 19: the node's receive deadline (analog and relay nodes).
int Machine::deadline() {
  std::uint32_t& word = *r_->Cnfg_Sdo_Stat;
  const int fc = function_class();
  if (!function_matches() || (fc != 6 && fc != 4)) {
    // An item that does not apply is still marked done, because verdict expects this field to be
    // complete.
    set_field(word, 16, KPLUS_FIELD_DONE);
    step() = 20;
    return SDO_CLIENT_DONE;
  }
  // The node's deadline is the output message period plus 100 ms: a period of 200 gives 300.
  const auto value = static_cast<std::uint32_t>(*r_->Node_Tx_Msg_Info + 100);
  return write_item(fc == 6 ? 0x1403 : 0x1400, 5, 2, value, word, 16, 20);
}

// Step 20: every configuration object of every configurable channel.
int Machine::channels() {
  const int n = objects();
  std::int32_t& j = *r_->Chan_Cnfg_Sdo_Count;
  // A node with the wrong function code gets no configuration. Its configurable channels then lack
  // their done fields, and the check below marks the item as aborted.
  if (!function_matches()) j = n;
  const std::uint32_t module_no = (r_->Node_Func_Code >> 12) & 0xFFu;
  const KPlusModule* module = module_no < 8 ? k_plus_modules[module_no] : nullptr;
  // The number of objects comes from the status word, not from the module, so it must not exceed
  // the rows of the module's table.
  if (j < n && module && module->Sdo_Index) {
    const std::uint8_t* item = module->Sdo_Index + 4 * j;
    const auto index = static_cast<std::uint16_t>(item[0] << 8 | item[1]);
    // Done here means that all channels have been through object j. Objects form the outer loop
    // and channels the inner one.
    if (channel_loop(index, item[3], j) == SDO_CLIENT_DONE) ++j;
    return SDO_CLIENT_BUSY;
  }
  j = 0;
  std::uint32_t& word = *r_->Cnfg_Sdo_Stat;
  set_field(word, 24, KPLUS_FIELD_DONE);
  std::uint32_t all_done = 0;
  // One done mark per object: with n = 3 the fields at bits 0, 4 and 8. A single channel that
  // differs turns the whole item from done to aborted.
  for (int k = 0; k < n; ++k) all_done |= KPLUS_FIELD_DONE << (4 * k);
  for (int c = 0; c < r_->Chan_Total; ++c) {
    const KPlusChanVars* v = r_->Chan_Vars ? &r_->Chan_Vars[c] : nullptr;
    if (v && v->Value && *v->Result != all_done) set_field(word, 24, KPLUS_FIELD_ABORTED);
  }
  step() = 21;
  return SDO_CLIENT_DONE;
}

// One call of the channel loop for configuration object j.
int Machine::channel_loop(std::uint16_t index, std::uint8_t size, int j) {
  std::int32_t& c = *r_->Chan_Count;
  // Running past the last channel ends the object and sets the counter back to 1 for the next. The
  // counter must therefore be 1 when step 20 begins; with 0 the first object would be passed over.
  if (c <= 0 || c > r_->Chan_Total) {
    c = 1;
    return SDO_CLIENT_DONE;
  }
  const KPlusChanVars& v = r_->Chan_Vars[c - 1];
  if (!v.Value) {
    ++c;
    return SDO_CLIENT_BUSY;
  }
  // With 3 objects, channel 2 and j = 1 this reads entry (2 - 1) * 3 + 1 = 4.
  const std::uint32_t value = *r_->Chan_Config_Data[(c - 1) * objects() + j];
  const Outcome o = settle(download(index, static_cast<std::uint8_t>(c), size, value), *v.Result, 4 * j);
  // On Stay the counter holds, so the next call writes the same channel again.
  if (o == Outcome::Done || o == Outcome::Next) ++c;
  return SDO_CLIENT_BUSY;
}

// Steps 25 and 26: a text read segment by segment, kept to its first 39 bytes.
int Machine::text(std::uint16_t index, Text40& into, int shift, int next) {
  std::uint32_t& word = *r_->Id_Sdo_Stat;
  CanFrame f{};
  const auto lo = static_cast<std::uint8_t>(index & 0xFF);
  const auto hi = static_cast<std::uint8_t>(index >> 8);
  const int result = CO_K_PLUS_SegmentedUpload(r_, lo, hi, 0, &f);
  // Cleared when the node accepts the upload, so a retry does not append to the text of a broken
  // attempt.
  if (result == SDO_CLIENT_SEGMENTED) std::memset(into.c, 0, sizeof into.c);
  if (result == SDO_CLIENT_SEGMENT || result == SDO_CLIENT_DONE) {
    // Bits 1-3 hold the number of unused bytes of seven: command 0x09 gives 4 unused and 3 text
    // bytes, and its bit 0 marks the last segment.
    const int bytes = 7 - ((f.Data[0] >> 1) & 7);
    // The text stored so far tells where this segment goes. Bytes beyond the limit are still
    // fetched but dropped, which keeps the closing zero.
    std::size_t len = strnlen(into.c, sizeof into.c);
    for (int i = 0; i < bytes && len < static_cast<std::size_t>(KPLUS_TEXT_MAX); ++i) into.c[len++] = static_cast<char>(f.Data[1 + i]);
  }
  if (result == SDO_CLIENT_TIMED_OUT) {
    CanFrame abort{};
    le_put32(abort.Data + 4, kSdoAbortTimeout);
    CO_K_PLUS_Abort_Sdo(r_, lo, hi, 0, &abort);
  }
  // Ends the segment phase on every final result. Otherwise the next text, or the retry, would ask
  // for a segment instead of starting with an initiate.
  if (result == SDO_CLIENT_DONE || result == SDO_CLIENT_TIMED_OUT || result == SDO_CLIENT_ABORTED)
    st_ &= ~kSegmentBits;
  const int as_item = result == SDO_CLIENT_SEGMENTED || result == SDO_CLIENT_SEGMENT ? SDO_CLIENT_BUSY : result;
  return advance(settle(as_item, word, shift), next);
}

// Step 28: the communication cycle period, only for nodes that ask for it.
int Machine::sync_rate() {
  std::uint32_t& word = *r_->Cnfg_Sdo_Stat;
  if ((static_cast<std::uint32_t>(*r_->NODE_FUNC) & 0x80000000u) == 0) {
    set_field(word, 4, KPLUS_FIELD_DONE);
    step() = 29;
    return SDO_CLIENT_DONE;
  }
  const Outcome o = settle(download(0x1006, 0, 4, *r_->Sync_Rate), word, 4);
  // A node that finally fails to take the period is not held to it: the field becomes done and the
  // failure bit is cleared, so verdict can still pass.
  if (o == Outcome::Next) {
    set_field(word, 4, KPLUS_FIELD_DONE);
    st_ &= ~KPLUS_FAILED;
  }
  return advance(o, 29);
}

// Steps 29-36: the event timers of the node's transmit PDOs.
int Machine::message_rate() {
  std::uint32_t& word = *r_->Msg_Sdo_Stat;
  const int k = step() - 29;
  const int fc = function_class();
  // Classes 1-3 have no timer at step 29, class 6 uses PDO 4 there and the others PDO 1. Steps 30
  // and 31 serve PDOs 2 and 3, except for classes 4 and 5. Steps 32-36 have no PDO and just mark
  // their fields done.
  int pdo = -1;  // 0-3: transmit PDO 1-4
  if (function_matches()) {
    if (k == 0 && fc != 1 && fc != 2 && fc != 3) pdo = fc == 6 ? 3 : 0;
    if ((k == 1 || k == 2) && fc != 4 && fc != 5) pdo = k;
  }
  if (pdo < 0) {
    set_field(word, 4 * k, KPLUS_FIELD_DONE);
    ++step();
    return SDO_CLIENT_DONE;
  }
  const std::uint8_t* item = ht_msg_info_sdo_index + 5 * pdo;
  const auto index = static_cast<std::uint16_t>(item[0] << 8 | item[1]);
  // k is at most 2 here, which stays within the three intervals. Longer ones are capped: 2500 is
  // written as 1000.
  const std::int32_t interval = std::min<std::int32_t>(*r_->Node_Msg_Info[k], 1000);
  return write_item(index, item[4], item[3], static_cast<std::uint32_t>(interval), word, 4 * k, step() + 1);
}

int Machine::verdict() {
  // The configuration word needs an 8 in each field except those at bits 8 and 12, which must
  // still be 0. Step 5 writes the field at bit 8, so it must not run between start and this check.
  const bool good = function_matches() && *r_->Cnfg_Sdo_Stat == 0x88880088u && *r_->Id_Sdo_Stat == 0x88888888u &&
                    *r_->Msg_Sdo_Stat == *r_->Id_Sdo_Stat;
  *r_->CFG_FAULT = good ? 0 : 1;
  step() = 38;
  return SDO_CLIENT_DONE;
}

int Machine::run() {
  const int s = step();
  const bool transfer = s == 1 || s == 5 || s == 12 || s == 14 || (s >= 16 && s <= 36 && s != 17);
  // Cleared at each call of a transfer step, so that afterwards the bit tells how this call went.
  // Other steps leave it readable.
  if (transfer) st_ &= ~KPLUS_FAILED;
  switch (s) {
    case 0: return start();
    case 14: return reset_node();
    case 12: return serial_check();
    case 16: return read_item(0x2264, 2, 1, r_->This_Port, *r_->Cnfg_Sdo_Stat, 28, 17, true);
    case 18: return read_item(0x2000, 0, 4, r_->NODE_FUNC, *r_->Id_Sdo_Stat, 20, 19, true);
    case 19: return deadline();
    case 20: return channels();
    case 21: return read_item(0x1018, 1, 4, r_->VENDOR_ID, *r_->Id_Sdo_Stat, 0, 22, true);
    case 22: return read_item(0x1018, 2, 4, r_->PART_NUM, *r_->Id_Sdo_Stat, 4, 23, true);
    case 23: return read_item(0x1018, 3, 4, r_->REV_NUM, *r_->Id_Sdo_Stat, 8, 24, true);
    case 24: return read_item(0x1018, 4, 4, r_->SERIAL_NUM, *r_->Id_Sdo_Stat, 12, 25, true);
    case 25: return text(0x1008, *r_->DEVICE_NM, 16, 26);
    case 26: return text(0x100A, *r_->SW_VER, 24, 27);
    // Writing 0 to the producer heartbeat time turns the node's heartbeat off.
    case 27: return write_item(0x1017, 0, 2, 0, *r_->Cnfg_Sdo_Stat, 20, 28);
    case 28: return sync_rate();
    case 37: return verdict();
    // Steps 1 and 5 read with a single attempt. Step 1 reuses the field of step 36 in the message
    // word, so it belongs after the verdict.
    case 1: return read_item(0x1001, 0, 1, r_->Node_Diag, *r_->Msg_Sdo_Stat, 28, 2, false);
    case 5: return read_item(0x2212, 0, 1, r_->Node_Temp, *r_->Cnfg_Sdo_Stat, 8, 6, false);
    default:
      if (s >= 29 && s <= 36) return message_rate();
      if (s >= 39) step() = 0;
      return SDO_CLIENT_DONE;
  }
}

}  // namespace

int Process_CO_K_PLUS_Sdo(KPlusNodeRecord* node, int* busy) { return Machine(node, busy).run(); }
