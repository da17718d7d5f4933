#include "canopen/canopen_obj_dctn.h"

namespace {

enum class OdSearch { Found, Absent, BelowFirst };

// Binary search over positions 0 .. size - 1 with 16-bit bounds. It fails either with
// hi < lo (the index lies between two entries, or above the last) or with hi wrapped
// below 0 and so beyond the size (the index lies below the first entry, or the
// dictionary is empty); the two failures answer differently.
OdSearch FindOdEntry(const OdEntry* dictionary, std::uint16_t index, std::uint16_t size, std::uint16_t& position) {
  std::uint16_t lo = 0;
  std::uint16_t hi = static_cast<std::uint16_t>(size - 1);
  for (;;) {
    if (hi >= size) return OdSearch::BelowFirst;
    if (hi < lo) return OdSearch::Absent;
    std::uint16_t mid = static_cast<std::uint16_t>((lo + hi) / 2);
    std::uint16_t found = dictionary[mid].Index;
    if (found > index) {
      hi = static_cast<std::uint16_t>(mid - 1);
    } else if (found < index) {
      lo = static_cast<std::uint16_t>(mid + 1);
    } else {
      position = mid;
      return OdSearch::Found;
    }
  }
}

// Answer of a byte-valued search: the field when found, 255 when absent, 0 below.
template <typename Field>
std::uint8_t OdByteField(const OdEntry* dictionary, std::uint16_t index, std::uint16_t size, Field field) {
  std::uint16_t position = 0;
  switch (FindOdEntry(dictionary, index, size, position)) {
    case OdSearch::Found:
      return field(dictionary[position]);
    case OdSearch::Absent:
      return OD_END;
    case OdSearch::BelowFirst:
      break;
  }
  return 0;
}

}  // namespace

void* GetOdEntryObjectByOdIndex(const OdEntry* dictionary, std::uint16_t index, std::uint16_t size) {
  std::uint16_t position = 0;
  switch (FindOdEntry(dictionary, index, size, position)) {
    case OdSearch::Found:
      return dictionary[position].Object;
    case OdSearch::Absent:
      return OdNoObject();
    case OdSearch::BelowFirst:
      break;
  }
  return nullptr;
}

std::uint8_t GetOdEntryTypeByOdIndex(const OdEntry* dictionary, std::uint16_t index, std::uint16_t size) {
  return OdByteField(dictionary, index, size, [](const OdEntry& e) { return e.DataType; });
}

std::uint8_t GetOdEntryAttributeByOdIndex(const OdEntry* dictionary, std::uint16_t index, std::uint16_t size) {
  return OdByteField(dictionary, index, size, [](const OdEntry& e) { return e.Access; });
}

std::uint8_t GetOdEntryObjectNameByOdIndex(const OdEntry* dictionary, std::uint16_t index, std::uint16_t size) {
  return OdByteField(dictionary, index, size, [](const OdEntry& e) { return e.ObjectCode; });
}

std::uint8_t DoesOdEntryExist(const OdEntry* dictionary, std::uint16_t index, std::uint16_t size) {
  std::uint16_t position = 0;
  return FindOdEntry(dictionary, index, size, position) == OdSearch::Found ? 1 : 0;
}

std::uint16_t GetIndex2OdEntry(const OdEntry* dictionary, std::uint16_t index, std::uint16_t size) {
  std::uint16_t position = 0;
  return FindOdEntry(dictionary, index, size, position) == OdSearch::Found ? position : 0;
}

void* GetOdEntryObjectByIndex(const OdEntry* dictionary, std::uint16_t position) {
  return dictionary[position].Object;
}
