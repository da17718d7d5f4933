/*
 * Looks pins up by name through find_cell and answers the caller's fallback whenever the name, the
 * address or the type does not fit.
 */
#include "executive/exec_pins.h"

#include "executive/io_gather.h"
#include "executive/link.h"
#include "executive/master_clock.h"
#include "executive/net_b_unpack.h"
#include "executive/task_times.h"

namespace {

bool same_kind(VarType a, VarType b) {
  auto kind = [](VarType t) { return t == VarType::Unsigned ? VarType::Int : t; };
  return kind(a) == kind(b);
}

}  // namespace

void* bind_app_cell(std::string_view name, VarType type, void* fallback) {
  CellRef c{};
  if (find_cell(name, c) && c.address && same_kind(c.type, type)) return c.address;
  return fallback;
}

bool app_has_cell(std::string_view name, VarType type) {
  static char none;
  // A private static's address is a fallback that no application cell has, so getting it back
  // means the pin was not found.
  return bind_app_cell(name, type, &none) != &none;
}

void bind_executive_pins() {
  bind_master_clock_pins();
  bind_load_pins();
  bind_gather_pins();
  bind_unpack_pins();
}
