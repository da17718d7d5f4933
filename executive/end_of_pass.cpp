#include "executive/end_of_pass.h"

#include <cstring>
#include <memory>

#include "executive/loaded_app.h"
#include "platform/numeric.h"

float* _zblock = nullptr;
std::int32_t* _zblockb = nullptr;
std::int32_t* _zblocki = nullptr;
std::int32_t NUM_zblock = 0, NUM_zblockb = 0, NUM_zblocki = 0;

namespace {

std::unique_ptr<float[]> real_store;
std::unique_ptr<std::int32_t[]> bool_store, int_store;

template <class T> T* alloc(std::unique_ptr<T[]>& owner, std::int32_t n) {
  owner = std::make_unique<T[]>(n > 0 ? static_cast<std::size_t>(n) : 1u);
  return owner.get();
}

}  // namespace

void layout_unit_delay_stores(std::int32_t reals, std::int32_t booleans, std::int32_t integers) {
  _zblock = alloc(real_store, reals);
  _zblockb = alloc(bool_store, booleans);
  _zblocki = alloc(int_store, integers);
  NUM_zblock = reals;
  NUM_zblockb = booleans;
  NUM_zblocki = integers;
}

void end_of_pass(RateGroup g) {
  const LoadedApp* app = loaded_app();
  if (!app || g == RateGroup::None) return;
  const GroupEndOfPass& e = app->end_of_pass[static_cast<std::size_t>(g)];
  float* const reals = _zblock + e.real.first;
  std::int32_t* const booleans = _zblockb + e.boolean.first;
  std::int32_t* const integers = _zblocki + e.integer.first;
  const std::size_t nr = e.real_wires.size(), nb = e.bool_wires.size(), ni = e.int_wires.size();

  // 1. Sample: plain 32-bit copies, no test. Each delay writes only its own
  // store element, so the stores may be sampled one after the other.
  for (std::size_t k = 0; k < nr; ++k) std::memcpy(reals + k, e.real_wires[k].input, 4);
  for (std::size_t k = 0; k < nb; ++k) std::memcpy(booleans + k, e.bool_wires[k].input, 4);
  for (std::size_t k = 0; k < ni; ++k) std::memcpy(integers + k, e.int_wires[k].input, 4);

  // 2. Commit the chart steps. Only stay flags and TRAN words are read, and
  // neither is written here, so the order of the steps does not matter.
  const std::int32_t* const* tran = e.tran_words.data();
  for (const ChartCommit& s : e.commits) {
    bool on = *s.stay != 0;
    for (std::uint32_t k = 0; k < s.count; ++k) on = on || *tran[s.first + k] != 0;
    *s.state = on ? 1 : 0;
  }

  // 3. Present; a non-finite real presents +0.0.
  for (std::size_t k = 0; k < nr; ++k) {
    const float v = reals[k];
    if (is_finite_real(v))
      std::memcpy(e.real_wires[k].output, reals + k, 4);
    else
      *static_cast<float*>(e.real_wires[k].output) = 0.0f;
  }
  for (std::size_t k = 0; k < nb; ++k) std::memcpy(e.bool_wires[k].output, booleans + k, 4);
  for (std::size_t k = 0; k < ni; ++k) std::memcpy(e.int_wires[k].output, integers + k, 4);
}
