#include "executive/symbol_table.h"

#include <cstdio>
#include <cstring>

DbugHdr* _dbug_hdr = nullptr;
DbugVar* _dbug_var = nullptr;
AnTune* _an_tune = nullptr;
IntTune* _int_tune = nullptr;
TmrTune* _tmr_tune = nullptr;
SampTune* _samp_tunes = nullptr;
std::int32_t num_samp_tunes = 0;
const char** UserBlockNames = nullptr;
std::int32_t numUserBlockNames = 0;
const char** UserBlockOutputMappings = nullptr;
std::int32_t numUserBlockOutputMappings = 0;
std::int32_t NUM_dbug_hdr = 0, NUM_dbug_var = 0, NUM_an_tune = 0, NUM_int_tune = 0, NUM_tmr_tune = 0;
std::uint16_t FIRST_DBUG_HDR_INDEX = 0;

namespace {

// Copies n characters and a zero into a buffer of size cap; false if they do not fit.
bool copy_part(char* dst, int cap, const char* src, std::size_t n) {
  if (n >= static_cast<std::size_t>(cap)) return false;
  std::memcpy(dst, src, n);
  dst[n] = '\0';
  return true;
}

// Alias right parts are split at their first dot within this many characters.
constexpr std::size_t ALIAS_SPLIT_SPAN = 128;

}  // namespace

std::int32_t parseCatBlkFld(const char* name, char* category, char* rest) {
  const std::size_t len = std::strlen(name);

  // 1. Interface pin of a user-block instance: "<path>.<pin> <category>.<block.pin>".
  for (std::int32_t k = 0; k < numUserBlockOutputMappings; ++k) {
    const char* text = UserBlockOutputMappings[k];
    if (std::strncmp(text, name, len) != 0 || text[len] != ' ') continue;
    const char* right = text + len + 1;
    std::size_t dot = 0;
    while (dot < ALIAS_SPLIT_SPAN && right[dot] != '\0' && right[dot] != '.') ++dot;
    if (dot == ALIAS_SPLIT_SPAN || right[dot] != '.') continue;
    if (!copy_part(category, CATEGORY_BUF, right, dot)) return 0;
    const char* after = right + dot + 1;
    if (!copy_part(rest, REST_BUF, after, std::strlen(after))) return 0;
    return 1;
  }

  // 2. A name inside a user-block instance: "<path>.<block.pin>".
  for (std::int32_t k = 0; k < numUserBlockNames; ++k) {
    const char* path = UserBlockNames[k];
    const std::size_t plen = std::strlen(path);
    if (std::strncmp(name, path, plen) != 0 || name[plen] != '.') continue;
    std::snprintf(category, CATEGORY_BUF, "_ub%d", static_cast<int>(k + 1));
    const char* after = name + plen + 1;
    if (!copy_part(rest, REST_BUF, after, std::strlen(after))) return 0;
    return 1;
  }

  // 3. Plain name: category up to the first dot, the rest after it.
  const char* dot = std::strchr(name, '.');
  if (dot == nullptr || dot == name || dot[1] == '\0') return 0;
  if (!copy_part(category, CATEGORY_BUF, name, static_cast<std::size_t>(dot - name))) return 0;
  if (!copy_part(rest, REST_BUF, dot + 1, std::strlen(dot + 1))) return 0;
  return 1;
}

std::int32_t get_dbug_address(const char* name, char* type, std::int32_t tunable_only, void** address,
                              const char** rate_group) {
  if (_dbug_hdr == nullptr || _dbug_var == nullptr) return -2;
  char category[CATEGORY_BUF];
  char rest[REST_BUF];
  if (parseCatBlkFld(name, category, rest) != 1) return -2;

  // Categories from entry 1 up to the closing sentinel, whose name is empty.
  const DbugHdr* hdr = nullptr;
  for (std::int32_t k = 1; k < NUM_dbug_hdr && _dbug_hdr[k].name[0] != '\0'; ++k) {
    if (std::strcmp(_dbug_hdr[k].name, category) == 0) {
      hdr = &_dbug_hdr[k];
      break;
    }
  }
  if (hdr == nullptr || hdr->first > hdr->last) return -2;

  const DbugVar* var = nullptr;
  for (std::uint32_t k = hdr->first; k <= hdr->last; ++k) {
    if (std::strcmp(_dbug_var[k].name, rest) == 0) {
      var = &_dbug_var[k];
      break;
    }
  }
  if (var == nullptr) return -2;

  if (*type == 0) *type = static_cast<char>(var->type);
  if (static_cast<std::uint8_t>(*type) != var->type) return -3;
  if (tunable_only != 0 && (var->flags & 1u) == 0) return -4;

  switch (var->mode) {
    case ' ':
      *address = var->address;
      *rate_group = var->rate_group;
      return 1;
    case '*':
      switch (var->type) {
        case 'A': *address = static_cast<AnTune*>(var->address)->value; break;
        case 'I': *address = static_cast<IntTune*>(var->address)->value; break;
        case 'T': *address = static_cast<TmrTune*>(var->address)->value; break;
        case 'B':
        case 'C': *address = var->address; break;
        default: return -3;
      }
      *rate_group = var->rate_group;
      return 1;
    default:
      return -3;
  }
}
