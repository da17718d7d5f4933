#include "service/TwDataTypeIO.h"

#include <cmath>
#include <cstring>
#include <ctime>
#include <string>
#include <unordered_map>
#include <vector>

#include "executive/app_memory.h"
#include "executive/link.h"
#include "executive/symbol_table.h"
#include "platform/kernel.h"
#include "platform/rtc.h"
#include "platform/byte_order.h"
#include "service/Tarnwick.h"
#include "service/TarnwickSupport.h"
#include "service/TwPeerCheck.h"
#include "service/TwSessions.h"
#include "service/TwSid.h"

const HmiDataVal* HmiDataVals = nullptr;
std::int32_t sizeofHMIValueArray = 0;
const std::uint32_t* HmiDataHandles = nullptr;
const TWStructData* StructData = nullptr;
std::int32_t StructDataCount = 0;
std::uint32_t ChangeTokenHandle = 0xFFFFFFFFu;
TWEventRecord TWEvent = {};

namespace {

const HmiDataVal kEndEntry = {-1, -1, nullptr};

std::vector<HmiDataVal> dictionary;
std::vector<std::uint32_t> handles;
std::unordered_map<std::string, std::uint32_t> handle_by_name;
std::int32_t symbol_var_count = -1;  // counted on first use, kept until the next build

// Value reads and writes run with interrupts locked, which keeps the clock tick
// and every rate-group task out.
struct IntLock {
  int key = platform::int_lock();
  ~IntLock() { platform::int_unlock(key); }
  IntLock() = default;
  IntLock(const IntLock&) = delete;
  IntLock& operator=(const IntLock&) = delete;
};

std::uint32_t type_bits_of(VarType t) {
  switch (t) {
    case VarType::Bool: return TW_TYPE_BOOL;
    case VarType::Real: return TW_TYPE_FLOAT;
    case VarType::Int:
    case VarType::Unsigned: return TW_TYPE_INT32;
    case VarType::Timer: return TW_TYPE_DATETIME;
    case VarType::Text: return TW_TYPE_TEXT;
  }
  return 0;
}

// Whether the tool may write a variable: a tunable, or a saved boolean or text
// input (a saved switch or command). A real or an integer is writable only
// with its tunable descriptor, which carries its limits. Everything else the
// tool only reads: the outputs of the blocks, and the inputs that the runtime
// writes (device numbers and statuses, network and node states, the
// scheduler's status words, the identification texts). A saved output is
// read-only too: it holds what its block last took, as a configuration list's
// LIST_n holds the copy of its tunable taken in configuration mode; a write to
// it would put a configuration change in force while the unit runs, around
// that gate. The tool writes the list's tunable, which takes effect the next
// time the list is taken.
bool writable(const VarInfo& v) {
  if (!v.pin) return false;
  if (v.pin->tunable) return true;
  return v.pin->saved && v.pin->role == PinRole::Input && (v.type == VarType::Bool || v.type == VarType::Text);
}

// Whether a variable is the tunable of a sampled-tunable block, real or integer.
bool sampled_tunable(const VarInfo& v) {
  if (!v.block) return false;
  for (const int k : {v.block->sampled_tune, v.block->sampled_itune})
    if (k >= 0 && v.pin == &v.block->pins[static_cast<std::size_t>(k)]) return true;
  return false;
}

// Access pattern of a variable: values the tool only reads are 110; writable
// values are 100, the tunables of the sampled-tunable blocks (real and
// integer) 101, and those whose write must be re-derived 001. Only a real
// sampled tunable has an enter flag that lifts the step rule; an integer one
// has no step rule to lift.
std::uint32_t access_of(const VarInfo& v) {
  if (!writable(v)) return TW_ACCESS_READ_ONLY;
  if (sampled_tunable(v)) return TW_ACCESS_SAMPLED;
  if (v.pin->rederive) return TW_ACCESS_REDERIVE;
  return TW_ACCESS_TUNABLE;
}

// Slot index of an address in its array of the application memory, for the
// system messages; all ones for a value outside the array.
template <class T>
std::uint32_t slot_of(const void* address, const T* base, std::int32_t count) {
  const auto* p = static_cast<const T*>(address);
  if (!base || p < base || p >= base + count) return 0xFFFFFFFFu;
  return static_cast<std::uint32_t>(p - base);
}

std::size_t text_length(const char* text, std::size_t max) {
  const void* z = std::memchr(text, 0, max);
  return z ? static_cast<std::size_t>(static_cast<const char*>(z) - text) : max;
}

std::int32_t count_symbol_vars() {
  if (symbol_var_count < 0) {
    std::int32_t n = 0;
    if (_dbug_var)
      while (n + 1 < NUM_dbug_var && _dbug_var[n + 1].type != 0) ++n;
    symbol_var_count = n;
  }
  return symbol_var_count;
}

bool level_met(std::int32_t required) { return required <= static_cast<std::int32_t>(TwSessionAccessLevel()); }

// The tunable descriptor of a value in one of the descriptor tables; none for
// a value that is not tunable.
template <class Tune>
const Tune* tune_of(const Tune* table, std::int32_t count, const void* address) {
  for (std::int32_t k = 0; table && k < count; ++k)
    if (table[k].value == address) return &table[k];
  return nullptr;
}

// A sampled tunable whose enter flag is set may change by any step.
bool sampled_enter_set(const void* address) {
  for (std::int32_t k = 1; _samp_tunes && k <= num_samp_tunes; ++k) {
    const SampTune& s = _samp_tunes[k];
    if (s.tunable && s.tunable->value == address) return s.enter_flag && *s.enter_flag != 0;
  }
  return false;
}

// Announces a written value to the system (message, slot, value word), stores
// it where the system agrees and, for a handle that asks for it, re-derives its
// dependants (`rederive_code` names the value's kind). Runs under the caller's
// interrupt lock.
template <class T>
void announce_and_store(std::uint32_t access, std::uint32_t message, std::uint32_t rederive_code, void* address,
                        std::uint32_t slot, std::uint32_t word, T value) {
  if (TwSendSysMessage(message, slot, word, 0)) *static_cast<T*>(address) = value;
  if ((access & TW_ACCESS_REDERIVE) && TwSendSysMessage(0x7710, rederive_code, slot, 0)) TwSpecialCaseTune(address);
}

std::uint8_t write_boolean(std::uint32_t handle, std::uint32_t access, void* address, std::uint8_t received) {
  const std::int32_t value = received != 0 ? 1 : 0;
  const std::uint32_t slot = slot_of(address, mr_b, NUM_mr_b);
  IntLock lock;
  announce_and_store(access, 0x9002, 0x1223, address, slot, static_cast<std::uint32_t>(value), value);
  if (handle == ChangeTokenHandle) {
    if (value) {
      AllowChangeForAll(0);
      TwSetSessionTokenState(TW_TOKEN_HOLDER);
    } else {
      AllowChangeForAll(1);
    }
  }
  return 0;
}

std::uint8_t write_real(std::uint32_t access, void* address, float value) {
  float current;
  {
    IntLock lock;
    current = *static_cast<const float*>(address);
  }
  if (IsControlRunning() && !(access == TW_ACCESS_SAMPLED && sampled_enter_set(address))) {
    float step = std::fabs(current) * 0.101f;
    if (step < 0.0101f) step = 0.0101f;
    const float lo = current - step;
    const float hi = current + step;
    if (!(lo <= value && value <= hi)) return 3;
  }
  if (const AnTune* t = tune_of(_an_tune, NUM_an_tune, address)) {
    if (std::isnan(value) || value > t->max || value < t->min) return 2;
  } else if (value != 0.0f) {
    return 2;
  }
  const std::uint32_t slot = slot_of(address, mr_r, NUM_mr_r);
  IntLock lock;
  announce_and_store(access, 0x9001, 0x1221, address, slot, real_bits(value), value);
  return 0;
}

std::uint8_t write_integer(std::uint32_t access, void* address, std::int32_t value) {
  if (const IntTune* t = tune_of(_int_tune, NUM_int_tune, address))
    if (value > t->max || value < t->min) return 2;
  const std::uint32_t slot = slot_of(address, mr_i, NUM_mr_i);
  IntLock lock;
  announce_and_store(access, 0x9000, 0x1222, address, slot, static_cast<std::uint32_t>(value), value);
  return 0;
}

std::uint8_t write_datetime(void* address, std::uint32_t sec, std::uint32_t usec) {
  const std::uint32_t slot = slot_of(address, mr_t, NUM_mr_t);
  IntLock lock;
  if (const TmrTune* t = tune_of(_tmr_tune, NUM_tmr_tune, address))
    if (sec > static_cast<std::uint32_t>(t->max) || sec < static_cast<std::uint32_t>(t->min)) return 2;
  if (TwSendSysMessage(0x9005, slot, sec, usec) == 1) {
    auto* tv = static_cast<TimerValue*>(address);
    tv->sec = static_cast<std::int32_t>(sec);
    tv->usec = usec;
  }
  return 0;
}

// A written text keeps at most 38 characters; the last two bytes of the 40-byte
// slot are never written by the tool. A text longer than the value holds (39
// characters) is refused.
std::uint8_t write_text(void* address, const char* text) {
  if (!text) return 1;
  const std::size_t len = text_length(text, TEXT_LEN);
  if (len >= TEXT_LEN) return 1;
  std::uint8_t first40[TEXT_LEN] = {};
  std::memcpy(first40, text, len);
  const auto word = [&first40](int k) { return be_get32(first40 + 4 * k); };
  Text40* base = mr_c;
  const std::uint32_t slot = slot_of(address, base, NUM_mr_c);
  IntLock lock;
  std::uint32_t answer = 0;
  for (int m = 0; m < 5; ++m) answer = TwSendSysMessage(0x9007 + m, slot, word(2 * m), word(2 * m + 1));
  if (answer) {
    char* dst = static_cast<Text40*>(address)->c;
    const std::size_t n = len < 38 ? len : 38;
    std::memcpy(dst, text, n);
    std::memset(dst + n, 0, 38 - n);
  }
  return 0;
}

}  // namespace

void TwBuildValueDictionary() {
  dictionary.clear();
  handles.clear();
  // Built again at each start (the change token's handle asks for it first):
  // the names of the last build are freed a piece at a time, not all at once.
  platform::clear_gradually(handle_by_name);
  symbol_var_count = -1;
  if (const LoadedApp* app = loaded_app()) {
    // Built at start-up before the service's tasks exist, with the clock and
    // the platform's tasks running: sized once, a value at a time between
    // preemption points (none of those reads the dictionary).
    dictionary.reserve(app->vars.size() + 1);
    handles.reserve(app->vars.size() + 1);
    handle_by_name.reserve(app->vars.size());
    platform::preempt_point();
    for (std::size_t k = 1; k + 1 < app->vars.size(); ++k) {
      platform::preempt_point();
      const VarInfo& v = app->vars[k];
      std::int16_t rl = 0, wl = 0;
      if (v.pin && v.pin->extra) {
        rl = v.pin->extra->service.read_level;
        wl = v.pin->extra->service.write_level;
      }
      const auto index = static_cast<std::uint32_t>(dictionary.size());
      dictionary.push_back({rl, wl, v.value});
      const std::uint32_t h = TwMakeHandle(access_of(v), type_bits_of(v.type), TW_CLASS_DICT, index);
      handles.push_back(h);
      handle_by_name.emplace(v.full_name, h);
    }
  }
  sizeofHMIValueArray = static_cast<std::int32_t>(dictionary.size());
  dictionary.push_back(kEndEntry);
  handles.push_back(0);
  HmiDataVals = dictionary.data();
  HmiDataHandles = handles.data();
  TwBuildPeerRules();
}

std::uint32_t TwHandleOfName(std::string_view name) {
  const auto it = handle_by_name.find(std::string(name));
  return it == handle_by_name.end() ? 0 : it->second;
}

std::uint32_t GetValueType(std::uint32_t handle) {
  switch (TwHandleType(handle)) {
    case TW_TYPE_BOOL: return TW_BOOLEAN;
    case TW_TYPE_FLOAT: return TW_REAL;
    case TW_TYPE_INT32: return TW_INT32;
    case TW_TYPE_WORD: return TW_WORD32;
    case TW_TYPE_DATETIME: return TW_DATETIME;
    case TW_TYPE_STRUCT: return TW_STRUCT;
    case TW_TYPE_TEXT: return TW_STRING;
    case TW_TYPE_TEXT_HASH: return TW_STRING_HASH;
    default: return TW_NONE;
  }
}

std::uint32_t GetDataPacketBytes(std::uint32_t handle) {
  switch (GetValueType(handle)) {
    case TW_DATETIME: return 8;
    case TW_STRING: return 128;
    case TW_BOOLEAN: return 1;
    default: return 4;
  }
}

std::int32_t GetValueIndex(std::uint32_t handle) {
  if (handle == 0) return -1;
  const auto index = static_cast<std::int32_t>(TwHandleIndex(handle));
  switch (TwHandleClass(handle)) {
    case TW_CLASS_DICT:
    case TW_CLASS_VIEW:
    case TW_CLASS_DICT_READ: return index < sizeofHMIValueArray ? index : -1;
    case TW_CLASS_STRUCT: return index < StructDataCount ? index : -1;
    case TW_CLASS_SYMBOL: return index < count_symbol_vars() ? index : -1;
    default: return index;
  }
}

std::int32_t ReadStringHash(std::int32_t index, std::uint32_t* hash) {
  std::uint32_t h = 0;
  const auto* text = static_cast<const unsigned char*>(HmiDataVals[index].address);
  for (int k = 0; text && k < TEXT_LEN && text[k] != 0; ++k) h = h * 31u + text[k];
  *hash = h;
  return 0;
}

std::uint8_t ReadValForHandle(std::uint32_t handle, ValueRecord* out) {
  const std::uint32_t cls = TwHandleClass(handle);
  const std::int32_t index = GetValueIndex(handle);
  if (index < 0) return 1;
  if (cls != TW_CLASS_DICT && cls != TW_CLASS_VIEW && cls != TW_CLASS_SPECIAL && cls != TW_CLASS_STRUCT &&
      cls != TW_CLASS_DICT_READ)
    return 1;

  if (cls == TW_CLASS_SPECIAL) {
    if (SecurityReadControlInfo > TwSessionAccessLevel()) return 254;
    if (index != 0) return 1;
    out->type = TW_DATETIME;
    timespec now{};
    if (platform::rtc_gettime(&now) == 0) {
      out->sec = static_cast<std::uint32_t>(now.tv_sec);
      out->usec = static_cast<std::uint32_t>(now.tv_nsec / 1000);
    } else {
      out->sec = out->usec = 0;
    }
    return 0;
  }

  const std::int32_t required = cls == TW_CLASS_STRUCT ? StructData[index].read_level : HmiDataVals[index].read_level;
  if (!level_met(required) && (cls == TW_CLASS_STRUCT || !TwPeerGrantsRead(index))) return 254;
  out->type = GetValueType(handle);
  void* address = cls == TW_CLASS_STRUCT ? StructData[index].bytes : HmiDataVals[index].address;
  if (!address) return 1;

  IntLock lock;
  switch (out->type) {
    case TW_BOOLEAN: out->b = static_cast<std::uint8_t>(*static_cast<const std::int32_t*>(address)); break;
    case TW_REAL: out->r = *static_cast<const float*>(address); break;
    case TW_INT32: out->w = *static_cast<const std::uint32_t*>(address); break;
    case TW_DATETIME: {
      const auto* tv = static_cast<const TimerValue*>(address);
      out->sec = static_cast<std::uint32_t>(tv->sec);
      out->usec = tv->usec;
      break;
    }
    case TW_STRING: out->text = static_cast<const char*>(address); break;
    case TW_STRING_HASH: ReadStringHash(index, &out->w); break;
    case TW_STRUCT:
      if (cls != TW_CLASS_STRUCT || !out->st || !out->st->bytes) return 1;
      std::memcpy(out->st->bytes, address, StructData[index].byte_count);
      break;
    default: return 1;
  }
  return 0;
}

std::uint8_t WriteValue(std::uint32_t handle, const ValueRecord* value) {
  const std::uint32_t cls = TwHandleClass(handle);
  const std::uint32_t access = TwHandleAccess(handle);
  if (cls == TW_CLASS_VIEW) return 6;
  const std::int32_t index = GetValueIndex(handle);
  if (index < 0) return 1;
  if (cls == TW_CLASS_SPECIAL) {
    if (SecurityWriteControlInfo > TwSessionAccessLevel()) return 254;
    if (!TwSessionMayChange()) return 254;
    return index == 0 ? 6 : 1;
  }
  if ((access & 6) == 6) return 6;
  if ((access & 2) && IsControlRunning()) return 4;
  if (value->type != GetValueType(handle)) return 5;

  std::int32_t required;
  void* address;
  if (cls == TW_CLASS_STRUCT) {
    required = StructData[index].write_level;
    address = StructData[index].bytes;
  } else if (cls == TW_CLASS_DICT) {
    required = HmiDataVals[index].write_level;
    address = HmiDataVals[index].address;
  } else {
    return 1;
  }
  if (!level_met(required)) return 254;
  if (cls == TW_CLASS_DICT && TwPeerRefusesWrite(index)) return 254;
  if (!pCurTWSerialPort && !pCurTWTcpPort) return 4;
  if (!TwSessionMayChange() && !(handle == ChangeTokenHandle && TwSessionAccessLevel() == 15)) return 4;
  if (!address) return 1;

  switch (value->type) {
    case TW_BOOLEAN: return write_boolean(handle, access, address, value->b);
    case TW_REAL: return write_real(access, address, value->r);
    case TW_INT32: return write_integer(access, address, static_cast<std::int32_t>(value->w));
    case TW_DATETIME: return write_datetime(address, value->sec, value->usec);
    case TW_STRING: return write_text(address, value->text);
    case TW_STRUCT: {
      if (cls != TW_CLASS_STRUCT || !value->st || !value->st->bytes) return 1;
      IntLock lock;
      std::memcpy(address, value->st->bytes, StructData[index].byte_count);
      return 0;
    }
    case TW_STRING_HASH: return 6;
    default: return 1;
  }
}

std::uint32_t GetArraySize(std::uint32_t handle) {
  if (GetValueIndex(handle) < 0) return 0;
  if (TwHandleClass(handle) == TW_CLASS_LATCH) return tw_port.latch_size ? tw_port.latch_size(handle) : 0;
  const std::int32_t index = GetValueIndex(handle);
  if (index < 1 || index > numHMIblocks) return 0;
  return static_cast<std::uint32_t>(ArrayValuesHMI0[index - 1].count) & 0xFFFF;
}

std::uint8_t ReadArrayItem(std::uint32_t handle, ValueRecord* out, std::uint32_t item) {
  if (TwHandleClass(handle) == TW_CLASS_LATCH) {
    out->type = TW_LATCH_ITEM;
    out->ev = &TWEvent;
    const auto level = static_cast<std::int32_t>((handle >> 16) & 0xF);
    if (!level_met(level)) return 254;
    std::uint16_t number = 0;
    TimerValue time{};
    if (!tw_port.latch_item || tw_port.latch_item(handle, item, &number, &time) == 0) return 2;
    TWEvent.number = number;
    TWEvent.seconds = static_cast<std::uint32_t>(time.sec);
    TWEvent.microseconds = time.usec;
    return 0;
  }
  out->type = GetValueType(handle);
  const std::int32_t index = GetValueIndex(handle);
  if (index < 1 || index > numHMIblocks) return 1;
  const HmiArray& a = ArrayValuesHMI0[index - 1];
  if (!level_met(a.read_level)) return 254;
  if (out->type != TW_REAL) return 1;
  IntLock lock;
  out->r = a.values[item];
  return 0;
}

std::uint8_t WriteValueRed(std::uint32_t handle, std::uint32_t type, std::uint32_t word) {
  ValueRecord r;
  r.type = type;
  r.b = static_cast<std::uint8_t>(word);
  r.w = word;
  r.r = real_of_bits(word);
  return WriteValue(handle, &r);
}

void* SidGetTuneAddressReal(std::int32_t index) { return HmiDataVals[index].address; }

namespace {

// The dictionary value at `index`, read under the interrupt lock.
template <class T>
std::int32_t read_locked(std::int32_t index, T* out) {
  IntLock lock;
  *out = *static_cast<const T*>(HmiDataVals[index].address);
  return 0;
}

}  // namespace

std::int32_t SVP_LL_MW_I_READ(std::int32_t index, std::uint32_t* out) { return read_locked(index, out); }
std::int32_t SVP_LL_MW_R_READ(std::int32_t index, float* out) { return read_locked(index, out); }
