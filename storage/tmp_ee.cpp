/*
 * Turns the linked application's saved values into one flat table that ties each initial value to
 * its saved copy and live address, in file order. build_eeinittab walks the list twice: it first
 * fills the vectors of initial values and sizes the saved copies to match, then stores pointers to
 * their elements. Growing or reassigning one of those vectors afterwards leaves the table with
 * dangling pointers. The layout digest is taken from the same list, so it describes the same order
 * as the table.
 */
#include "storage/tmp_ee.h"

#include <algorithm>
#include <cstring>

#include <zlib.h>

#include "executive/link.h"
#include "platform/kernel.h"

std::vector<EEInitEntry> _eeinittab;
std::vector<float> _eeREAL;
std::vector<std::int32_t> _eeINTEGER;
std::vector<std::int32_t> _eeZTBOOLEAN;
std::vector<std::int32_t> _eeZTTIMER;
std::vector<Text40> _eeSTRNG;
char _eeMOEDATE[EE_DATE_LEN];
std::int32_t NumEEREAL, NumEEINTEGER, NumEEZTBOOLEAN, NumEEZTTIMER, NumEESTRNG;
EELayout _eeLayout;

namespace {

// Signed and unsigned integers share one kind, so the range of an unsigned value has to be told
// from s.type, not from the kind.
EEKind kind_of(VarType t) {
  switch (t) {
    case VarType::Real: return EE_REAL;
    case VarType::Int:
    case VarType::Unsigned: return EE_INTEGER;
    case VarType::Bool: return EE_ZTBOOLEAN;
    case VarType::Timer: return EE_ZTTIMER;
    case VarType::Text: break;
  }
  return EE_STRNG;
}

// Each value contributes its name, a zero byte and its type letter: a name
// holds no zero byte, so no two lists give the same bytes.
EELayout layout_of(const std::vector<SavedValue>& saved) {
  // This call yields zlib's start value, so an empty list gives digest 0 and count 0.
  uLong crc = crc32(0L, Z_NULL, 0);
  for (const SavedValue& s : saved) {
    crc = crc32(crc, reinterpret_cast<const Bytef*>(s.name.c_str()), static_cast<uInt>(s.name.size() + 1));
    const Bytef type = static_cast<Bytef>(s.type);
    crc = crc32(crc, &type, 1);
  }
  return {static_cast<std::uint32_t>(crc), static_cast<std::uint32_t>(saved.size())};
}

// Limits first, because converting a double outside the integer's range is undefined: 3e9 becomes
// 2147483647, and 2.7 is cut to 2.
std::int32_t clamp_init(double v) {
  return static_cast<std::int32_t>(std::clamp(v, -2147483648.0, 2147483647.0));
}

}  // namespace

// The word 0x000C0006 is a structure of 12 bytes. The end mark has kind 0xFFFF, so it falls to the
// default and counts 0 bytes.
std::uint32_t ee_entry_bytes(std::uint32_t word) {
  switch (ee_kind(word)) {
    case EE_REAL:
    case EE_INTEGER:
    case EE_ZTBOOLEAN:
    case EE_ZTTIMER: return 4;
    case EE_STRNG: return TEXT_LEN;
    case EE_MOEDATE: return EE_DATE_LEN;
    case EE_STRUCT: return (word >> 16) & 0xFFu;
    default: return 0;
  }
}

void build_eeinittab() {
  const LoadedApp* app = loaded_app();
  _uvREAL.clear();
  _uvINTEGER.clear();
  _uvZTBOOLEAN.clear();
  _uvZTTIMER.clear();
  _uvSTRNG.clear();
  const std::vector<SavedValue> none;
  // The empty list must outlive this reference, so it is a named local.
  const std::vector<SavedValue>& saved = app ? app->saved : none;
  _eeLayout = layout_of(saved);
  // Built at start-up, before any task that saves or loads values runs, while
  // the clock and the platform's tasks run: they get the CPU between entries.
  platform::preempt_point();

  // Initial values first, so that the vectors no longer move when the table
  // points into them.
  for (const SavedValue& s : saved) {
    platform::preempt_point();
    switch (kind_of(s.type)) {
      case EE_REAL: _uvREAL.push_back(static_cast<float>(s.init)); break;
      case EE_INTEGER:
        // The bit pattern of an unsigned value is kept in the signed cell: 4294967295 is stored as
        // -1.
        _uvINTEGER.push_back(s.type == VarType::Unsigned
                                 ? static_cast<std::int32_t>(static_cast<std::uint32_t>(std::clamp(s.init, 0.0, 4294967295.0)))
                                 : clamp_init(s.init));
        break;
      case EE_ZTBOOLEAN: _uvZTBOOLEAN.push_back(s.init != 0.0 ? 1 : 0); break;
      case EE_ZTTIMER: _uvZTTIMER.push_back(clamp_init(s.init)); break;
      default: {
        // The text starts all zero and at most TEXT_LEN - 1 bytes are copied, so a longer text is
        // cut and still ends in a zero.
        Text40 t{};
        std::memcpy(t.c, s.init_text.data(), std::min<std::size_t>(s.init_text.size(), TEXT_LEN - 1));
        _uvSTRNG.push_back(t);
      }
    }
  }
  NumEEREAL = static_cast<std::int32_t>(_uvREAL.size());
  NumEEINTEGER = static_cast<std::int32_t>(_uvINTEGER.size());
  NumEEZTBOOLEAN = static_cast<std::int32_t>(_uvZTBOOLEAN.size());
  NumEEZTTIMER = static_cast<std::int32_t>(_uvZTTIMER.size());
  NumEESTRNG = static_cast<std::int32_t>(_uvSTRNG.size());
  _eeREAL.assign(_uvREAL.size(), 0.0f);
  _eeINTEGER.assign(_uvINTEGER.size(), 0);
  _eeZTBOOLEAN.assign(_uvZTBOOLEAN.size(), 0);
  _eeZTTIMER.assign(_uvZTTIMER.size(), 0);
  _eeSTRNG.assign(_uvSTRNG.size(), Text40{});
  std::memset(_eeMOEDATE, 0, sizeof _eeMOEDATE);

  _eeinittab.clear();
  _eeinittab.push_back({EE_MOEDATE, _uvMOEDATE, _eeMOEDATE, nullptr});
  // One counter per kind, because the table follows file order while the values lie grouped by
  // kind: Real, Int, Real takes r = 0, i = 0, r = 1. This holds while both walks visit the list in
  // the same order.
  std::size_t r = 0, i = 0, b = 0, t = 0, c = 0;
  for (const SavedValue& s : saved) {
    platform::preempt_point();
    switch (kind_of(s.type)) {
      case EE_REAL: _eeinittab.push_back({EE_REAL, &_uvREAL[r], &_eeREAL[r], s.address}), ++r; break;
      case EE_INTEGER: _eeinittab.push_back({EE_INTEGER, &_uvINTEGER[i], &_eeINTEGER[i], s.address}), ++i; break;
      case EE_ZTBOOLEAN:
        _eeinittab.push_back({EE_ZTBOOLEAN, &_uvZTBOOLEAN[b], &_eeZTBOOLEAN[b], s.address}), ++b;
        break;
      case EE_ZTTIMER: _eeinittab.push_back({EE_ZTTIMER, &_uvZTTIMER[t], &_eeZTTIMER[t], s.address}), ++t; break;
      default: _eeinittab.push_back({EE_STRNG, &_uvSTRNG[c], &_eeSTRNG[c], s.address}), ++c;
    }
  }
  _eeinittab.push_back({EE_TABLE_END, nullptr, nullptr, nullptr});
}
