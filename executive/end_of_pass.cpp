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

  // 1. Sample: plain 32-bit copies, no test.
  for (const UnitDelay& d : e.delays) std::memcpy(d.element, d.input, 4);

  // 2. Commit the chart steps. Only stay flags and TRAN words are read, and
  // neither is written here, so the order of the steps does not matter.
  for (const ChartStep& s : e.steps) {
    bool on = *s.stay != 0;
    for (const std::int32_t* t : s.entering) on = on || *t != 0;
    *s.state = on ? 1 : 0;
  }

  // 3. Present; a non-finite real presents +0.0.
  for (const UnitDelay& d : e.delays) {
    if (d.type == VarType::Real) {
      const float v = *static_cast<const float*>(d.element);
      if (is_finite_real(v))
        std::memcpy(d.output, d.element, 4);
      else
        *static_cast<float*>(d.output) = 0.0f;
    } else {
      std::memcpy(d.output, d.element, 4);
    }
  }
}
