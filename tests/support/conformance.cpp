/*
 * Compares tables of expected structure, given by the caller row by row, with the application that
 * loaded_app() returns. Listed pin names are resolved to memory addresses, and slots and
 * connections are then matched by address, so a name serves only to find a pin and to word a
 * message. Each difference becomes one line in the report's missing or wrong list, and each match
 * adds one to as_listed. The checks only add to the report and keep no state between calls, so
 * they can share one report in any order. With no application loaded they return and leave the
 * report as it was.
 */
#include "support/conformance.h"

#include <algorithm>
#include <cstring>
#include <map>
#include <set>

#include "executive/link.h"

namespace {

// Relies on category_names running parallel to categories(): entry k of one names entry k of the
// other. Null covers both an unknown category and an unknown block, which the callers report as
// missing.
const BlockDecl* find_block(const LoadedApp& app, const std::string& category, const std::string& block) {
  const auto& cats = app.decl->categories();
  for (std::size_t k = 0; k < cats.size(); ++k) {
    if (app.category_names[k] != category) continue;
    for (const auto& b : cats[k]->blocks())
      if (b->name == block) return b.get();
  }
  return nullptr;
}

// The reverse of find_block's lookup, by the identity of the block's sheet. A sheet that is not
// among the categories is shown by its path, so a message still says where the block comes from.
std::string category_of(const LoadedApp& app, const BlockDecl& b) {
  const auto& cats = app.decl->categories();
  for (std::size_t k = 0; k < cats.size(); ++k)
    if (cats[k].get() == b.sheet) return app.category_names[k];
  return b.sheet->path();
}

// The pin a name designates, within `category` when it has one dot.
const void* pin_address(const std::string& category, const std::string& name) {
  CellRef c{};
  // Exactly one dot means "BLOCK.PIN": with category "MPU", "TURB_SPD.A_NAME" becomes
  // "MPU.TURB_SPD.A_NAME". A name with two dots is used as it stands, which is why callers with
  // full names can pass an empty category.
  const std::string full = std::count(name.begin(), name.end(), '.') == 1 ? category + "." + name : name;
  if (!find_cell(full, c)) return nullptr;
  // A stub is not a built pin.
  const LoadedApp* app = loaded_app();
  // Without this test a pin whose sheet is not linked would resolve to its stub cell and could
  // pass as built. The application is not checked for null here, so callers must have done that
  // first.
  if (app->stub_index.count(full)) return nullptr;
  return c.address;
}

// Looks for the slot whose own storage lies at the address, not the slot that carries a pin from
// there. Null therefore means that the address is not a slot.
const TransferSlot* slot_at(const LoadedApp& app, const void* address) {
  for (const TransferSlot& s : app.slots)
    if (s.slot == address) return &s;
  return nullptr;
}

std::string group_text(RateGroup g) { return rate_group_text(g); }

// Too few is work still to be done, too many is an error: with 5 listed, 3 built goes to missing
// as "3 of 5" and 6 built goes to wrong as "6, listed 5". Zero listed and zero built counts as
// listed.
void count_row(ConformanceReport& r, const std::string& what, int listed, int built) {
  if (built == listed)
    ++r.as_listed;
  else if (built < listed)
    r.missing.push_back(what + ": " + std::to_string(built) + " of " + std::to_string(listed));
  else
    r.wrong.push_back(what + ": " + std::to_string(built) + ", listed " + std::to_string(listed));
}

}  // namespace

// One row yields ten comparisons, one per array, so a fully matching row adds ten to as_listed.
void check_slot_matrix(const SlotMatrixRow* rows, int n, ConformanceReport& report) {
  const LoadedApp* app = loaded_app();
  if (!app) return;
  for (int k = 0; k < n; ++k) {
    const SlotMatrixRow& row = rows[k];
    int pair = -1;
    for (int p = 0; p < NUM_TRANSFER_PAIRS; ++p)
      if (std::strcmp(transfer_pairs[p].name, row.function) == 0) pair = p;
    if (pair < 0) {
      report.wrong.push_back(std::string("no transfer function ") + row.function);
      continue;
    }
    std::map<std::string, int> built;
    for (const TransferSlot* s : app->pair_slots[static_cast<std::size_t>(pair)])
      ++built[slot_array_name(s->dir, s->type)];
    // The rows have no column for up_t and up_c; their fixed 0 makes a slot built in either of
    // them wrong.
    const std::pair<const char*, int> listed[] = {{"dn_b", row.dn_b}, {"dn_r", row.dn_r}, {"dn_i", row.dn_i},
                                                  {"dn_t", row.dn_t}, {"dn_c", row.dn_c}, {"up_b", row.up_b},
                                                  {"up_r", row.up_r}, {"up_i", row.up_i}, {"up_t", 0},
                                                  {"up_c", 0}};
    for (const auto& [array, count] : listed)
      count_row(report, std::string(row.function) + " " + array, count, built[array]);
  }
}

void check_slot_sources(const SlotSourceRow* rows, int n, ConformanceReport& report) {
  const LoadedApp* app = loaded_app();
  if (!app) return;
  for (int k = 0; k < n; ++k) {
    const SlotSourceRow& row = rows[k];
    const void* source = pin_address("", row.source);
    if (!source) {
      report.missing.push_back(std::string("source ") + row.source);
      continue;
    }
    // As sets, the two sides compare without regard to the order of the row's slots, and several
    // slots of one source with the same direction and reading group count once.
    std::set<std::pair<SlotDir, RateGroup>> built, listed(row.slots.begin(), row.slots.end());
    for (const TransferSlot& s : app->slots)
      if (s.source == source) built.insert({s.dir, s.reader_group});
    if (built == listed) {
      ++report.as_listed;
      continue;
    }
    std::string text = std::string("slots of ") + row.source + ":";
    for (const auto& [dir, g] : listed)
      if (!built.count({dir, g})) text += std::string(" no ") + (dir == SlotDir::Dn ? "dn" : "up") + " to " + group_text(g);
    for (const auto& [dir, g] : built)
      if (!listed.count({dir, g}))
        text += std::string(" extra ") + (dir == SlotDir::Dn ? "dn" : "up") + " to " + group_text(g);
    // A reading group that is not built yet is missing, anything else wrong.
    bool extra = false;
    for (const auto& b : built) extra = extra || !listed.count(b);
    (extra ? report.wrong : report.missing).push_back(text);
  }
}

// Element n is the number of sources with n slots: sources with 1, 1 and 3 slots give {0, 2, 0,
// 1}. Sources without a slot are not seen, so element 0 stays 0; with no slots at all the result
// is empty.
std::vector<int> slots_per_source_histogram() {
  std::vector<int> h;
  const LoadedApp* app = loaded_app();
  if (!app) return h;
  std::map<const void*, int> per_source;
  for (const TransferSlot& s : app->slots) ++per_source[s.source];
  for (const auto& [source, n] : per_source) {
    if (h.size() < static_cast<std::size_t>(n) + 1) h.resize(static_cast<std::size_t>(n) + 1);
    ++h[static_cast<std::size_t>(n)];
  }
  return h;
}

void check_direct_reads(const DirectReadRow* rows, int n, ConformanceReport& report) {
  const LoadedApp* app = loaded_app();
  if (!app) return;
  for (int k = 0; k < n; ++k) {
    const DirectReadRow& row = rows[k];
    const std::string what = std::string("direct read of ") + row.source + " by " + group_text(row.reader_group);
    const void* source = pin_address("", row.source);
    bool direct = false, slot = false;
    for (const Connection& w : app->connections) {
      if (!w.source || w.source->handle->address() != source || w.reader->group != row.reader_group) continue;
      (w.slot ? slot : direct) = true;
    }
    // One direct read by the group is enough, even if another of its blocks reads the same pin
    // through a slot.
    if (direct)
      ++report.as_listed;
    else if (slot)
      report.wrong.push_back(what + ": read through a transfer slot");
    else
      report.missing.push_back(what);
  }
}

void check_unit_delays(const UnitDelayRow* rows, int n, ConformanceReport& report) {
  const LoadedApp* app = loaded_app();
  if (!app) return;
  std::set<const BlockDecl*> listed;
  for (int k = 0; k < n; ++k) {
    const UnitDelayRow& row = rows[k];
    const std::string name = std::string(row.category) + "." + row.block + "." + row.pin;
    const BlockDecl* b = find_block(*app, row.category, row.block);
    if (!b) {
      report.missing.push_back("unit delay " + name);
      continue;
    }
    // Entered before the wiring is checked, so that a delay found wrong below is not reported a
    // second time as not listed.
    listed.insert(b);
    if (b->delay_in < 0) {
      report.wrong.push_back(name + ": not a unit delay");
      continue;
    }
    if (std::strcmp(b->pins[static_cast<std::size_t>(b->delay_out)].name, row.pin) != 0 || b->group != row.group) {
      report.wrong.push_back(name + ": output " + b->pins[static_cast<std::size_t>(b->delay_out)].name + " in " +
                             group_text(b->group) + ", listed in " + group_text(row.group));
      continue;
    }
    const void* source = pin_address(row.category, row.input);
    if (!source) {
      report.missing.push_back(name + ": input " + row.input);
      continue;
    }
    // The input's handle gives the address the delay really samples: a slot's storage or the
    // source pin itself. A slot must carry the listed source and belong to the delay's own group;
    // without one, the addresses must be equal and the row must not ask for a slot.
    const void* input = b->pins[static_cast<std::size_t>(b->delay_in)].handle->address();
    const TransferSlot* slot = slot_at(*app, input);
    const bool ok = slot ? slot->source == source && slot->reader_group == b->group : input == source && !row.via_slot;
    if (ok)
      ++report.as_listed;
    else
      report.wrong.push_back(name + ": does not sample " + row.input + (row.via_slot ? " through a transfer slot" : ""));
  }
  // The opposite direction, from the built delays to the rows. The set covers this call only, so
  // one call must be given the rows of all groups together.
  for (const GroupEndOfPass& e : app->end_of_pass)
    for (const UnitDelay& d : e.delays)
      if (!listed.count(d.block))
        report.wrong.push_back("unit delay " + category_of(*app, *d.block) + "." + d.block->name + " not listed");
}

void check_store_ranges(const StoreRangeRow* rows, int n, ConformanceReport& report) {
  const LoadedApp* app = loaded_app();
  if (!app) return;
  for (int k = 0; k < n; ++k) {
    const StoreRangeRow& row = rows[k];
    const GroupEndOfPass& e = app->end_of_pass[static_cast<std::size_t>(row.group)];
    const std::string g = group_text(row.group);
    const std::pair<const char*, std::pair<StoreRange, StoreRange>> stores[] = {
        {"_zblock", {row.real, e.real}}, {"_zblockb", {row.boolean, e.boolean}}, {"_zblocki", {row.integer, e.integer}}};
    for (const auto& [store, ranges] : stores) {
      const auto& [listed, built] = ranges;
      // The start is compared only when the counts agree and are not zero. With 4 elements listed
      // from 0, 4 built from 2 is wrong, while 3 built from 2 is reported just as "3 of 4".
      if (built.count == listed.count && built.count > 0 && built.first != listed.first)
        report.wrong.push_back(g + " " + store + ": starts at " + std::to_string(built.first) + ", listed " +
                               std::to_string(listed.first));
      else
        count_row(report, g + " " + store, listed.count, built.count);
    }
    count_row(report, g + " chart steps", row.chart_steps, static_cast<int>(e.steps.size()));
  }
}

void check_chart_steps(const ChartStepRow* rows, int n, ConformanceReport& report) {
  const LoadedApp* app = loaded_app();
  if (!app) return;
  for (int k = 0; k < n; ++k) {
    const ChartStepRow& row = rows[k];
    const std::string name = std::string(row.category) + "." + row.step;
    const BlockDecl* b = find_block(*app, row.category, row.step);
    if (!b) {
      report.missing.push_back("chart step " + name);
      continue;
    }
    std::vector<std::string> enters(row.enters.begin(), row.enters.end());
    std::vector<std::string> built;
    // Keeps the part after the last dot, since rows name steps within their category. A name
    // without a dot stays whole, because npos + 1 wraps round to 0.
    for (const std::string& t : b->step_enters) built.push_back(t.substr(t.rfind('.') + 1));
    // The entered steps are compared as vectors, so their order, which is the transitions'
    // priority, must match too. A negative step_state marks a block that is no chart step.
    if (b->step_state < 0 || b->group != row.group || b->step_initial != row.initial || built != enters)
      report.wrong.push_back("chart step " + name + ": not as listed");
    else
      ++report.as_listed;
  }
}

void check_task_functions(const int (&counts)[NUM_RATE_GROUPS], ConformanceReport& report) {
  const LoadedApp* app = loaded_app();
  if (!app) return;
  for (int g = 0; g < NUM_RATE_GROUPS; ++g) {
    const auto& fns = app->tasks[static_cast<std::size_t>(g)];
    int complete = 0;  // task functions 1 ... complete all present
    // Counts the unbroken run from 1 and, like the last number below, relies on ascending order.
    // Functions 1, 2 and 4 give a run of 2 and a last number of 4: with 4 listed that is missing
    // "2 of 4", with 3 listed it is wrong, since 4 lies beyond the list.
    while (complete < static_cast<int>(fns.size()) && fns[static_cast<std::size_t>(complete)].number == complete + 1)
      ++complete;
    const int last = fns.empty() ? 0 : fns.back().number;
    const std::string what = std::string(rate_group_text(static_cast<RateGroup>(g))) + " task functions";
    if (last > counts[g])
      report.wrong.push_back(what + ": up to " + std::to_string(last) + ", listed " + std::to_string(counts[g]));
    else
      count_row(report, what, counts[g], complete);
  }
}
