#include "executive/link.h"

#include <algorithm>
#include <cstring>
#include <functional>
#include <limits>
#include <map>
#include <unordered_set>

#include "executive/app_memory.h"
#include "executive/runtime_pins.h"
#include "platform/kernel.h"

namespace {

std::unique_ptr<LoadedApp> loaded;

// The link's own indexes (tens of thousands of entries) live on until the next
// link. Freeing them at the end of a start holds the CPU for milliseconds while
// the platform's tasks run (the entries, then the allocator merging their
// memory at its next large free); the next link frees them, in a reset while
// nothing runs, or the program's end does.
std::vector<std::shared_ptr<void>>& kept_indexes() {
  static std::vector<std::shared_ptr<void>> kept;
  return kept;
}

template <class T> void keep_until_next_link(T& index) {
  kept_indexes().push_back(std::make_shared<T>(std::move(index)));
}

const char kEmpty[] = "";
const char kSysVars[] = "_SYS_VARS";
const char kAppVars[] = "_APP_VARS";
constexpr int kMaxWireChain = 64;

constexpr RateGroup kInitOrder[] = {RateGroup::R10, RateGroup::R20, RateGroup::R40,
                                    RateGroup::R80, RateGroup::R160, RateGroup::None};

bool byte_less(const std::string& a, const std::string& b) { return std::strcmp(a.c_str(), b.c_str()) < 0; }

std::string pin_path(const BlockDecl& b, const PinDecl& p) { return b.sheet->path() + "." + b.name + "." + p.name; }

std::string type_letter(VarType t) { return std::string(1, static_cast<char>(t)); }

// " (file:line)" of a declaration.
std::string at(const Where& w) { return " (" + where_text(w) + ")"; }
std::string at(const BlockDecl& b, const PinDecl& p) { return at(p.at.line ? p.at : b.at); }

// The same kind of cell: an unsigned pin counts as an integer.
bool same_kind(VarType a, VarType b) {
  auto kind = [](VarType t) { return t == VarType::Unsigned ? VarType::Int : t; };
  return kind(a) == kind(b);
}

using PinRef = std::pair<BlockDecl*, PinDecl*>;

class Linker {
 public:
  Linker(AppDecl& decl, const LinkOptions& opt, LinkReport& report, LoadedApp& app)
      : decl_(decl), opt_(opt), report_(report), app_(app) {}

  // The link runs at start-up while the platform's tasks and the clock run:
  // it gives them the CPU between its steps and between the categories of the
  // long ones (it writes nothing they read until it installs the result).
  void check_and_resolve() {
    for (void (Linker::*step)() : {&Linker::number_instances, &Linker::index_pins, &Linker::index_aliases,
                                   &Linker::resolve_inputs, &Linker::check_runtime, &Linker::check_end_of_pass,
                                   &Linker::check_rederive, &Linker::order_steps, &Linker::check_read_order,
                                   &Linker::assign_slots}) {
      (this->*step)();
      platform::preempt_point();
    }
  }

  void install();
  // Hands the link's own indexes over to be kept until the next link.
  void release();

 private:
  void error(std::string text) { report_.errors.push_back(std::move(text)); }

  void number_instances();
  void index_pins();
  void index_aliases();
  std::string key_for(const std::string& name, const SheetDecl* ctx) const;
  const PinRef* find_source(const std::string& name, const SheetDecl* ctx, int depth, bool& loop) const;
  void resolve_inputs();
  void check_runtime();
  void check_read_order();
  // The block a misspelt source would belong to: "CATEGORY.BLOCK" of a block
  // that exists, for a name "CATEGORY.BLOCK.PIN" that names no pin of it.
  const BlockDecl* existing_block(const std::string& key) const;
  int stub_for(const std::string& full, VarType type, const std::string& reader);
  void check_end_of_pass();
  void check_rederive();
  void order_steps();
  void assign_slots();
  MemorySizes lay_out_cells();
  void bind_handles();
  void build_end_of_pass();
  void build_tables();
  const char* keep(std::string s) {
    app_.texts.push_back(std::move(s));
    return app_.texts.back().c_str();
  }

  AppDecl& decl_;
  const LinkOptions& opt_;
  LinkReport& report_;
  LoadedApp& app_;
  std::unordered_map<const SheetDecl*, std::string> cat_of_;
  std::vector<SheetDecl*> instances_;  // in number order
  std::unordered_map<const BlockDecl*, bool> duplicate_;
  // Chart step -> (TRAN pin index, step it enters), resolved by check_end_of_pass.
  std::vector<std::pair<BlockDecl*, std::vector<BlockDecl*>>> step_targets_;
  std::unordered_map<std::string, const BlockDecl*> blocks_by_key_;  // "CATEGORY.BLOCK"
  // Runtime accesses resolved to a pin (first) or a stub (second >= 0).
  std::vector<std::pair<const PinDecl*, int>> runtime_targets_;
  // Where each placed block runs: (group, task function, index in it).
  struct Slot {
    RateGroup group;
    int task_fn;
    std::size_t index;
  };
  std::unordered_map<const BlockDecl*, Slot> runs_at_;
  std::unordered_map<const void*, const BlockDecl*> by_object_;  // block object -> its declaration
};

void Linker::number_instances() {
  for (const auto& c : decl_.categories()) {
    platform::preempt_point();
    if (c->is_instance()) instances_.push_back(c.get());
  }
  std::stable_sort(instances_.begin(), instances_.end(),
                   [](const SheetDecl* a, const SheetDecl* b) { return byte_less(a->path(), b->path()); });
  for (std::size_t k = 0; k < instances_.size(); ++k) {
    platform::preempt_point();
    const std::string& path = instances_[k]->path();
    if (k > 0 && instances_[k - 1]->path() == path) error("user-block instance " + path + " declared twice");
    std::string cat = "_ub" + std::to_string(k + 1);
    app_.instance_cats[path] = cat;
    cat_of_[instances_[k]] = std::move(cat);
  }
  for (const auto& c : decl_.categories()) {
    platform::preempt_point();
    if (!c->is_instance()) cat_of_[c.get()] = c->path();
    app_.category_names.push_back(cat_of_[c.get()]);
  }
}

void Linker::index_pins() {
  // The indexes are sized once: growing a map of a hundred thousand names
  // rehashes it whole, far longer than a preemption point may lie apart.
  std::size_t blocks = 0, pins = 0;
  for (const auto& c : decl_.categories()) {
    platform::preempt_point();
    for (const auto& bp : c->blocks()) {
      ++blocks;
      pins += bp->pins.size();
    }
  }
  app_.pins.reserve(app_.pins.size() + pins);
  platform::preempt_point();
  blocks_by_key_.reserve(blocks);
  platform::preempt_point();
  for (const auto& c : decl_.categories()) {
    platform::preempt_point();
    const std::string& cat = cat_of_[c.get()];
    if (!c->is_instance() && (c->path().empty() || c->path().find('.') != std::string::npos))
      error("sheet name \"" + c->path() + "\": empty or holds a dot");
    std::unordered_map<std::string, const BlockDecl*> seen;
    for (const auto& bp : c->blocks()) {
      platform::preempt_point();
      BlockDecl& b = *bp;
      if (b.name.empty() || b.name.find('.') != std::string::npos) {
        error("block name \"" + b.name + "\" on " + c->path() + ": empty or holds a dot");
        duplicate_[&b] = true;
        continue;
      }
      auto [it, fresh] = seen.emplace(b.name, &b);
      if (!fresh) {
        error("second writer: block " + c->path() + "." + b.name + " declared twice (" + it->second->type_name +
              at(it->second->at) + " and " + b.type_name + at(b.at) + ")");
        duplicate_[&b] = true;
        continue;
      }
      blocks_by_key_[cat + "." + b.name] = &b;
      std::unordered_set<std::string> names;
      platform::PointEvery64 point;  // a Modbus slave lists over a thousand pins
      for (PinDecl& p : b.pins) {
        point();
        if (p.role == PinRole::Hidden) continue;
        if (!names.insert(p.name).second) {
          error(std::string("block type ") + b.type_name + " lists pin " + p.name + " twice (" + c->path() + "." +
                b.name + ")");
          continue;
        }
        app_.pins[cat + "." + b.name + "." + p.name] = {&b, &p};
      }
      if (b.sampled_tune >= 0) {
        const PinDecl& t = b.pins[static_cast<std::size_t>(b.sampled_tune)];
        if (!t.tunable || t.type != VarType::Real)
          error("sampled tunable " + pin_path(b, t) + " is not a real tunable");
      }
      if (b.sampled_itune >= 0) {
        const PinDecl& t = b.pins[static_cast<std::size_t>(b.sampled_itune)];
        if (!t.tunable || t.type != VarType::Int)
          error("sampled tunable " + pin_path(b, t) + " is not an integer tunable");
      }
    }
  }
}

void Linker::index_aliases() {
  for (SheetDecl* inst : instances_) {
    platform::preempt_point();
    for (const auto& a : inst->aliases()) {
      std::string outer = inst->path() + "." + a.pin;
      std::string key = cat_of_[inst] + "." + a.block->name + "." + a.inner->name;
      if (!app_.alias_keys.emplace(outer, key).second) error("interface pin " + outer + " declared twice");
    }
  }
}

// Normalises a source name to "CATEGORY.BLOCK.PIN"; "" when it has no such form.
std::string Linker::key_for(const std::string& name, const SheetDecl* ctx) const {
  const std::size_t last = name.rfind('.');
  if (last == std::string::npos || last == 0) return {};
  const std::size_t prev = name.rfind('.', last - 1);
  if (prev == std::string::npos) return ctx ? cat_of_.at(ctx) + "." + name : std::string();
  if (auto a = app_.alias_keys.find(name); a != app_.alias_keys.end()) return a->second;
  const std::string prefix = name.substr(0, prev);
  if (auto i = app_.instance_cats.find(prefix); i != app_.instance_cats.end()) return i->second + name.substr(prev);
  if (prefix.find('.') == std::string::npos) return name;
  return {};
}

// The pin a source name designates, following wired inputs to their own source.
const PinRef* Linker::find_source(const std::string& name, const SheetDecl* ctx, int depth, bool& loop) const {
  auto it = app_.pins.find(key_for(name, ctx));
  if (it == app_.pins.end() && ctx && std::count(name.begin(), name.end(), '.') == 1) {
    // "X.PIN" may also be the interface pin of an instance X on this sheet.
    it = app_.pins.find(key_for(ctx->path() + "." + name, nullptr));
  }
  if (it == app_.pins.end()) return nullptr;
  const PinDecl* p = it->second.second;
  if (p->binding != Binding::Wired) return &it->second;
  if (depth >= kMaxWireChain) {
    loop = true;
    return nullptr;
  }
  return find_source(p->source, it->second.first->sheet, depth + 1, loop);
}

void Linker::resolve_inputs() {
  // The connection list is sized once: moving a hundred thousand wires at a
  // time would hold the CPU far past a preemption point.
  std::size_t wired = 0;
  for (const auto& c : decl_.categories()) {
    platform::preempt_point();
    for (const auto& bp : c->blocks())
      for (const PinDecl& p : bp->pins) wired += p.binding == Binding::Wired ? 1 : 0;
  }
  app_.connections.reserve(app_.connections.size() + wired);
  platform::preempt_point();
  for (const auto& c : decl_.categories()) {
    platform::preempt_point();
    for (const auto& bp : c->blocks()) {
      platform::preempt_point();
      BlockDecl& b = *bp;
      if (duplicate_.count(&b)) continue;
      platform::PointEvery64 point;
      for (PinDecl& p : b.pins) {
        point();
        if (p.binding != Binding::Wired) continue;
        bool loop = false;
        const PinRef* src = find_source(p.source, c.get(), 0, loop);
        if (loop) {
          error("wiring loop: " + pin_path(b, p) + " reads " + p.source + at(b, p));
          continue;
        }
        if (src) {
          if (src->second->type != p.type) {
            error("type mismatch: " + pin_path(b, p) + " (" + type_letter(p.type) + ") reads " + p.source + " (" +
                  type_letter(src->second->type) + ")" + at(b, p));
            continue;
          }
          app_.connections.push_back({&b, &p, src->first, src->second, -1});
          continue;
        }
        std::string full = key_for(p.source, c.get());
        if (const BlockDecl* owner = existing_block(full)) {
          error("no such pin: " + pin_path(b, p) + " reads " + p.source + ", but block " + owner->sheet->path() +
                "." + owner->name + " (" + owner->type_name + ") has no such pin" + at(b, p));
          continue;
        }
        if (!opt_.allow_stubs) {
          error("unresolved: " + pin_path(b, p) + " reads " + p.source + at(b, p));
          continue;
        }
        // Stubs are shared by every reader of the same source.
        if (full.empty()) full = p.source;
        const int stub = stub_for(full, p.type, pin_path(b, p) + at(b, p));
        if (stub < 0) continue;
        app_.connections.push_back({&b, &p, nullptr, nullptr, stub});
      }
    }
  }
}

const BlockDecl* Linker::existing_block(const std::string& key) const {
  const std::size_t last = key.rfind('.');
  if (last == std::string::npos) return nullptr;
  auto it = blocks_by_key_.find(key.substr(0, last));
  return it == blocks_by_key_.end() ? nullptr : it->second;
}

// The stub of `full` (made on first use), or -1 after reporting a type clash.
int Linker::stub_for(const std::string& full, VarType type, const std::string& reader) {
  auto [it, fresh] = app_.stub_index.emplace(full, static_cast<int>(app_.stubs.size()));
  if (fresh) app_.stubs.push_back({full, type, nullptr, {}});
  StubCell& s = app_.stubs[static_cast<std::size_t>(it->second)];
  if (!same_kind(s.type, type)) {
    error("type mismatch: " + reader + " (" + type_letter(type) + ") reads stub " + full + " (" +
          type_letter(s.type) + ")");
    return -1;
  }
  s.readers.push_back(reader);
  return it->second;
}

// Pins that code outside the blocks reads or writes: resolved like inputs, and
// a writer must be the pin's only writer.
void Linker::check_runtime() {
  std::unordered_map<const PinDecl*, const RuntimeAccess*> claimed;  // pin -> its writer
  std::unordered_map<int, const RuntimeAccess*> claimed_stubs;      // stub -> its writer
  for (const RuntimeAccess& r : decl_.runtime()) {
    platform::preempt_point();
    const std::string who = r.who + at(r.at);
    runtime_targets_.push_back({nullptr, -1});
    bool loop = false;
    const std::string key = key_for(r.pin, nullptr);
    auto direct = app_.pins.find(key);
    const PinRef* src = find_source(r.pin, nullptr, 0, loop);
    // A hidden cell of a built block (state the runtime keeps in the block, a
    // saved value without a name) is reached by its name too.
    PinRef hidden{};
    if (BlockDecl* owner = src ? nullptr : const_cast<BlockDecl*>(existing_block(key)))
      for (PinDecl& p : owner->pins)
        if (p.role == PinRole::Hidden && key.compare(key.rfind('.') + 1, std::string::npos, p.name) == 0) {
          hidden = {owner, &p};
          src = &hidden;
          break;
        }
    if (src) {
      if (r.slot && !same_kind(src->second->type, r.type)) {
        error("type mismatch: " + who + " (" + type_letter(r.type) + ") " + (r.writes ? "writes " : "reads ") + r.pin +
              " (" + type_letter(src->second->type) + ")");
        continue;
      }
      if (r.writes) {
        const BlockDecl* b = src->first;
        const PinDecl* p = src->second;
        if (direct != app_.pins.end() && direct->second.second->binding == Binding::Wired) {
          error("writer " + who + ": " + r.pin + " is a wired input (reads " + direct->second.second->source + ")");
          continue;
        }
        if (p->role == PinRole::Output) {
          error("second writer of " + r.pin + ": block " + b->sheet->path() + "." + b->name + " (" + b->type_name +
                ")" + at(b->at) + " and " + who);
          continue;
        }
        if (auto [c, fresh] = claimed.emplace(p, &r); !fresh) {
          error("second writer of " + r.pin + ": " + c->second->who + at(c->second->at) + " and " + who);
          continue;
        }
      }
      runtime_targets_.back().first = src->second;
      continue;
    }
    if (const BlockDecl* owner = existing_block(key)) {
      error("no such pin: " + r.who + (r.writes ? " writes " : " reads ") + r.pin + ", but block " +
            owner->sheet->path() + "." + owner->name + " (" + owner->type_name + ") has no such pin" + at(r.at));
      continue;
    }
    if (!opt_.allow_stubs && !opt_.allow_runtime_stubs) {
      error("unresolved: " + r.who + (r.writes ? " writes " : " reads ") + r.pin + at(r.at));
      continue;
    }
    const std::string full = key.empty() ? r.pin : key;
    const int stub = stub_for(full, r.type, who);
    if (stub < 0) continue;
    if (r.writes) {
      if (auto [c, fresh] = claimed_stubs.emplace(stub, &r); !fresh) {
        error("second writer of " + r.pin + ": " + c->second->who + at(c->second->at) + " and " + who);
        continue;
      }
    }
    runtime_targets_.back().second = stub;
  }
}

void Linker::check_end_of_pass() {
  std::unordered_map<std::string, BlockDecl*> steps;  // "SHEET.BLOCK" of every chart step
  for (const auto& c : decl_.categories())
    for (const auto& b : c->blocks())
      if (b->step_state >= 0 && !duplicate_.count(b.get())) steps[c->path() + "." + b->name] = b.get();
  for (const auto& c : decl_.categories()) {
    platform::preempt_point();
    for (const auto& bp : c->blocks()) {
      platform::preempt_point();
      BlockDecl& b = *bp;
      if (duplicate_.count(&b)) continue;
      const std::string where = c->path() + "." + b.name;
      if (b.delay_in >= 0 && b.group == RateGroup::None) error("unit delay " + where + " has no rate group");
      if (b.step_state < 0) continue;
      if (b.group == RateGroup::None) {
        error("chart step " + where + " has no rate group");
        continue;
      }
      if (!b.step_declared) {
        error("chart step " + where + ": transitions not declared (SheetDecl::step)");
        continue;
      }
      if (b.step_enters.size() != b.step_tran.size()) {
        error("chart step " + where + ": " + std::to_string(b.step_tran.size()) + " transitions, " +
              std::to_string(b.step_enters.size()) + " steps entered");
        continue;
      }
      std::vector<BlockDecl*> targets;
      for (const std::string& name : b.step_enters) {
        const std::string full = name.find('.') == std::string::npos ? c->path() + "." + name : name;
        auto it = steps.find(full);
        if (it == steps.end()) {
          error("chart step " + where + ": transition enters " + name + ", which is no chart step");
          continue;
        }
        if (it->second->group != b.group) {
          error("chart step " + where + ": transition enters " + name + " of another rate group");
          continue;
        }
        targets.push_back(it->second);
      }
      if (targets.size() == b.step_enters.size()) step_targets_.push_back({&b, std::move(targets)});
    }
  }
}

void Linker::check_rederive() {
  for (const auto& c : decl_.categories())
    for (const auto& b : c->blocks()) {
      platform::preempt_point();
      for (const PinDecl& p : b->pins)
        if (p.rederive && !b->rederive) {
          error(std::string("block type ") + b->type_name + " re-derives after a write of " + p.name +
                " but has no rederive()");
          break;
        }
    }
}

// One slot per (source pin, reading group) where the reader's group differs
// from the source's, made in the order the wires are met.
void Linker::assign_slots() {
  std::map<std::pair<const PinDecl*, RateGroup>, int> made;
  for (Connection& w : app_.connections) {
    platform::preempt_point();
    if (!w.writer || w.input->direct) continue;
    const RateGroup from = w.writer->group, to = w.reader->group;
    const int pair = transfer_pair_index(from, to);
    if (pair < 0) continue;
    auto [it, fresh] = made.emplace(std::make_pair(w.source, to), static_cast<int>(app_.slots.size()));
    if (fresh) {
      const SlotDir dir = from < to ? SlotDir::Dn : SlotDir::Up;
      // The element is chosen with the cells (lay_out_cells).
      app_.slots.push_back({dir, w.source->type, -1, pair, from, to, w.writer, w.source, nullptr, nullptr});
    }
    w.slot_id = it->second;
  }
  keep_until_next_link(made);
}

// Task functions of each group numbered 1..N (keys within a task function are
// sparse: several files place into one task function).
std::vector<std::string> pass_order_gaps(const std::array<std::vector<TaskFunction>, NUM_RATE_GROUPS>& tasks) {
  std::vector<std::string> gaps;
  for (int g = 0; g < NUM_RATE_GROUPS; ++g) {
    const std::string group = rate_group_text(static_cast<RateGroup>(g));
    int expect = 1;
    for (const TaskFunction& f : tasks[static_cast<std::size_t>(g)]) {
      if (f.number != expect)
        gaps.push_back(group + ": task function" + (f.number - expect > 1 ? "s " : " ") + std::to_string(expect) +
                       (f.number - expect > 1 ? " to " + std::to_string(f.number - 1) : "") + " missing");
      expect = f.number + 1;
    }
  }
  return gaps;
}

std::string task_text(RateGroup g, int task_fn) {
  return std::string(rate_group_text(g)) + "_TASK_" + std::to_string(task_fn);
}

// Pass order: the steps with a number sorted by (group, task function, key);
// a sequence placed after a step follows it directly, in its own key order.
void Linker::order_steps() {
  const auto& steps = decl_.steps();
  std::vector<const PassStep*> numbered;
  std::map<std::string, std::vector<const PassStep*>> chains;  // anchor -> steps following it
  std::unordered_map<std::string, const PassStep*> by_name;
  std::unordered_set<const PassStep*> emitted;
  // Sized once: rehashing an index of every step holds the CPU for
  // milliseconds, with no point between.
  by_name.reserve(steps.size());
  platform::preempt_point();
  emitted.reserve(steps.size());
  platform::preempt_point();
  runs_at_.reserve(steps.size());
  platform::preempt_point();
  numbered.reserve(steps.size());
  for (const PassStep& s : steps) {
    platform::preempt_point();
    if (s.group == RateGroup::None) {
      error("pass step " + s.what + " has no rate group" + at(s.at));
      continue;
    }
    by_name.emplace(s.what, &s);
    if (s.anchor.empty())
      numbered.push_back(&s);
    else
      chains[s.anchor].push_back(&s);
  }
  const auto by_key = [](const PassStep* a, const PassStep* b) {
    if (a->group != b->group) return a->group < b->group;
    if (a->task_fn != b->task_fn) return a->task_fn < b->task_fn;
    return a->position < b->position;
  };
  // Sixteen thousand steps sort in about a millisecond: in pieces.
  platform::stable_sort_gradually(numbered, by_key);
  for (auto& [anchor, chain] : chains) {
    platform::preempt_point();
    std::stable_sort(chain.begin(), chain.end(), by_key);
    const auto anchor_step = by_name.find(anchor);
    if (anchor_step == by_name.end()) {
      error("pass step " + chain.front()->what + at(chain.front()->at) + " placed after " + anchor +
            ", which runs nowhere");
      continue;
    }
    for (const PassStep* s : chain)
      if (s->group != anchor_step->second->group)
        error("pass step " + s->what + at(s->at) + " placed after " + anchor + " of another rate group");
  }
  const std::function<void(const PassStep*, int)> emit = [&](const PassStep* s, int task_fn) {
    if (!emitted.insert(s).second) return;
    auto& fns = app_.tasks[static_cast<std::size_t>(s->group)];
    if (fns.empty() || fns.back().number != task_fn) fns.push_back({task_fn, {}, {}});
    runs_at_[s->block] = {s->group, task_fn, fns.back().steps.size()};
    fns.back().steps.push_back(s);
    fns.back().calls.push_back({s->fn, s->object});
    auto chain = chains.find(s->what);
    if (chain == chains.end()) return;
    const PassStep* before = nullptr;
    for (const PassStep* c : chain->second) {
      platform::preempt_point();
      if (before && before->position == c->position) {
        error("pass order: key " + std::to_string(c->position) + " after " + s->what + " used twice: " +
              before->what + at(before->at) + " and " + c->what + at(c->at));
        continue;
      }
      before = c;
      if (c->group == s->group) emit(c, task_fn);
    }
  };
  for (std::size_t k = 0; k < numbered.size(); ++k) {
    platform::preempt_point();
    const PassStep* s = numbered[k];
    if (k > 0 && numbered[k - 1]->group == s->group && numbered[k - 1]->task_fn == s->task_fn &&
        numbered[k - 1]->position == s->position) {
      error("pass order: " + task_text(s->group, s->task_fn) + " key " + std::to_string(s->position) +
            " used twice: " + numbered[k - 1]->what + at(numbered[k - 1]->at) + " and " + s->what + at(s->at));
      continue;
    }
    if (s->task_fn < 1) {
      error("pass step " + s->what + at(s->at) + ": task function " + std::to_string(s->task_fn));
      continue;
    }
    emit(s, s->task_fn);
  }
  runs_at_.erase(nullptr);
  keep_until_next_link(by_name);
  keep_until_next_link(emitted);
  keep_until_next_link(chains);
  for (std::string& gap : pass_order_gaps(app_.tasks)) {
    if (opt_.complete_pass_order)
      error("pass order: " + gap);
    else
      report_.warnings.push_back("pass order: " + gap);
  }
}

// A block that reads a pin of its own group written by a block later in the
// same task function sees the previous pass's value: reported unless the read
// is marked as intended. Unit delays and chart steps publish at the end of the
// pass, so reading them is never early.
void Linker::check_read_order() {
  // Both indexes are sized once and filled a category or a block at a time.
  std::size_t blocks = 0;
  for (const auto& c : decl_.categories()) blocks += c->blocks().size();
  std::unordered_map<const void*, const BlockDecl*>& by_object = by_object_;
  by_object.reserve(blocks);
  for (const auto& c : decl_.categories()) {
    platform::preempt_point();
    for (const auto& b : c->blocks()) by_object[b->object.get()] = b.get();
  }
  // A block run by a group block runs where the group runs.
  std::unordered_map<const BlockDecl*, Slot> runs;
  runs.reserve(blocks);
  for (const auto& [block, slot] : runs_at_) {
    platform::preempt_point();
    runs.emplace(block, slot);
  }
  for (const auto& [block, slot] : runs_at_) {
    platform::preempt_point();
    std::vector<const BlockDecl*> todo{block};
    while (!todo.empty()) {
      const BlockDecl* g = todo.back();
      todo.pop_back();
      if (g->members)
        for (const auto& m : g->members->members)
          if (auto it = by_object.find(m.second); it != by_object.end() && runs.emplace(it->second, slot).second)
            todo.push_back(it->second);
    }
  }
  for (const Connection& w : app_.connections) {
    platform::preempt_point();
    if (!w.writer || w.input->previous_pass || w.writer->group != w.reader->group) continue;
    const int src = static_cast<int>(w.source - w.writer->pins.data());
    if (src == w.writer->delay_out || src == w.writer->step_state) continue;
    const auto r = runs.find(w.reader), s = runs.find(w.writer);
    if (r == runs.end() || s == runs.end() || r->second.task_fn != s->second.task_fn) continue;
    if (s->second.index <= r->second.index) continue;
    report_.warnings.push_back("read before write: " + pin_path(*w.reader, *w.input) + at(*w.reader, *w.input) +
                               " reads " + pin_path(*w.writer, *w.source) + ", written later in " +
                               task_text(w.reader->group, r->second.task_fn) + at(w.writer->at));
  }
  keep_until_next_link(runs);
}

// Element index of every cell in its array. A pass touches its own group's
// cells, so the cells are kept by the rate group of the block that writes
// them, 10 ... 160 ms, each group's in the order its pass first touches them:
// its steps in pass order (a group block's members where it runs them), then
// its unit delays and chart steps, each block's pins in their order, a wired
// input standing for its source. Then the cells of blocks of no group (read
// by the passes directly) in the order the passes first read them, then every
// cell no pass reaches, in declaration order; stubs last. The transfer slots
// of each pair of groups lie together, in the order the reading group's pass
// first reads them (slots it never reads last, in the order they were made).
MemorySizes Linker::lay_out_cells() {
  MemorySizes m;
  auto next = [&m](VarType t) -> std::int32_t {
    switch (t) {
      case VarType::Bool: return m.mr_b++;
      case VarType::Real: return m.mr_r++;
      case VarType::Int:
      case VarType::Unsigned: return m.mr_i++;
      case VarType::Timer: return m.mr_t++;
      case VarType::Text: return m.mr_c++;
    }
    return -1;
  };
  // The wire of every input that has a source or a slot.
  std::unordered_map<const PinDecl*, const Connection*> wire_of;
  wire_of.reserve(app_.connections.size());
  platform::preempt_point();
  {
    platform::PointEvery64 point;
    for (const Connection& w : app_.connections) {
      point();
      wire_of.emplace(w.input, &w);
    }
  }
  std::vector<const PinDecl*> unowned;  // cells of blocks of no group, in first-touch order
  std::vector<int> slot_order;          // slots in first-read order
  std::vector<char> slot_seen(app_.slots.size(), 0);
  // The sources of transfer slots get their cells after every group's run,
  // in the order the transfer functions read them (below).
  std::unordered_set<const PinDecl*> slot_sources;
  slot_sources.reserve(app_.slots.size());
  platform::preempt_point();
  {
    platform::PointEvery64 point;
    for (const TransferSlot& t : app_.slots) {
      point();
      slot_sources.insert(t.source_pin);
    }
  }
  // The cells block b's pins reach, for a pass of group g.
  const std::function<void(const BlockDecl&, RateGroup)> visit = [&](const BlockDecl& b, RateGroup g) {
    platform::preempt_point();
    platform::PointEvery64 point;
    for (const PinDecl& p : b.pins) {
      point();
      const BlockDecl* owner = &b;
      const PinDecl* cell = &p;
      if (p.binding == Binding::Wired) {
        auto it = wire_of.find(&p);
        if (it == wire_of.end()) continue;
        const Connection& w = *it->second;
        if (w.slot_id >= 0) {
          if (!slot_seen[static_cast<std::size_t>(w.slot_id)]) {
            slot_seen[static_cast<std::size_t>(w.slot_id)] = 1;
            slot_order.push_back(w.slot_id);
          }
          continue;
        }
        if (!w.writer) continue;  // a stub
        owner = w.writer;
        cell = w.source;
      }
      if (cell->binding != Binding::Cell || cell->cell >= 0) continue;
      if (owner->group == g) {
        if (!slot_sources.contains(cell)) const_cast<PinDecl*>(cell)->cell = next(cell->type);
      } else if (owner->group == RateGroup::None)
        unowned.push_back(cell);
    }
    if (b.members)
      for (const auto& member : b.members->members)
        if (auto it = by_object_.find(member.second); it != by_object_.end()) visit(*it->second, g);
  };
  for (int gi = 0; gi < NUM_RATE_GROUPS; ++gi) {
    const auto g = static_cast<RateGroup>(gi);
    for (const TaskFunction& f : app_.tasks[static_cast<std::size_t>(gi)])
      for (const PassStep* step : f.steps)
        if (step->block) visit(*step->block, g);
    for (const auto& c : decl_.categories())
      for (const auto& b : c->blocks())
        if (b->group == g && (b->delay_in >= 0 || b->step_state >= 0)) visit(*b, g);
  }
  // Slots: pair by pair, each in first-read order, then the ones no pass reads.
  for (std::size_t k = 0; k < app_.slots.size(); ++k)
    if (!slot_seen[k]) slot_order.push_back(static_cast<int>(k));
  // The slots' sources together, in the order the pairs' transfer functions
  // read them, so that a transfer reads a few lines of its sources rather
  // than a line a source; a source read by several pairs lies where the
  // first pair reads it.
  for (int pair = 0; pair < NUM_TRANSFER_PAIRS; ++pair) {
    platform::PointEvery64 point;
    for (int k : slot_order) {
      point();
      const TransferSlot& t = app_.slots[static_cast<std::size_t>(k)];
      auto* source = const_cast<PinDecl*>(t.source_pin);
      if (t.pair == pair && source->binding == Binding::Cell && source->cell < 0) source->cell = next(source->type);
    }
  }
  keep_until_next_link(slot_sources);
  for (const PinDecl* p : unowned)
    if (p->cell < 0) const_cast<PinDecl*>(p)->cell = next(p->type);
  for (const auto& c : decl_.categories())
    for (const auto& b : c->blocks()) {
      platform::preempt_point();
      for (PinDecl& p : b->pins)
        if (p.binding == Binding::Cell && p.cell < 0) p.cell = next(p.type);
    }
  keep_until_next_link(wire_of);

  std::map<std::pair<SlotDir, VarType>, std::int32_t> slot_next;
  for (int pair = 0; pair < NUM_TRANSFER_PAIRS; ++pair)
    for (int k : slot_order) {
      TransferSlot& t = app_.slots[static_cast<std::size_t>(k)];
      if (t.pair != pair) continue;
      const VarType array_type = t.type == VarType::Unsigned ? VarType::Int : t.type;
      t.index = slot_next[{t.dir, array_type}]++;
      app_.pair_slots[static_cast<std::size_t>(pair)].push_back(&t);
    }
  std::vector<std::int32_t> stub_cells;
  for (const StubCell& s : app_.stubs) stub_cells.push_back(next(s.type));
  for (const TransferSlot& t : app_.slots) {
    platform::preempt_point();
    const bool dn = t.dir == SlotDir::Dn;
    switch (t.type) {
      case VarType::Bool: ++(dn ? m.dn_b : m.up_b); break;
      case VarType::Real: ++(dn ? m.dn_r : m.up_r); break;
      case VarType::Int:
      case VarType::Unsigned: ++(dn ? m.dn_i : m.up_i); break;
      case VarType::Timer: ++(dn ? m.dn_t : m.up_t); break;
      case VarType::Text: ++(dn ? m.dn_c : m.up_c); break;
    }
  }
  // No slot carries a timer or a text from a slower group to a faster one, yet
  // the clearing at start covers one element of each: keep one-element arrays.
  m.up_t = std::max(m.up_t, 1);
  m.up_c = std::max(m.up_c, 1);
  layout_app_memory(m);
  for (TransferSlot& t : app_.slots) {
    platform::preempt_point();
    const bool dn = t.dir == SlotDir::Dn;
    switch (t.type) {
      case VarType::Bool: t.slot = &(dn ? dn_b : up_b)[t.index]; break;
      case VarType::Real: t.slot = &(dn ? dn_r : up_r)[t.index]; break;
      case VarType::Int:
      case VarType::Unsigned: t.slot = &(dn ? dn_i : up_i)[t.index]; break;
      case VarType::Timer: t.slot = &(dn ? dn_t : up_t)[t.index]; break;
      case VarType::Text: t.slot = &(dn ? dn_c : up_c)[t.index]; break;
    }
  }
  for (Connection& w : app_.connections) {
    platform::preempt_point();
    if (w.slot_id >= 0) w.slot = app_.slots[static_cast<std::size_t>(w.slot_id)].slot;
  }
  for (std::size_t k = 0; k < app_.stubs.size(); ++k) {
    platform::preempt_point();
    const std::int32_t i = stub_cells[k];
    void* a = nullptr;
    switch (app_.stubs[k].type) {
      case VarType::Bool: a = &mr_b[i]; break;
      case VarType::Real: a = &mr_r[i]; break;
      case VarType::Int:
      case VarType::Unsigned: a = &mr_i[i]; break;
      case VarType::Timer: a = &mr_t[i]; break;
      case VarType::Text: a = &mr_c[i]; break;
    }
    app_.stubs[k].address = a;
  }
  return m;
}

void Linker::bind_handles() {
  for (const auto& c : decl_.categories()) {
    platform::preempt_point();
    for (const auto& b : c->blocks()) {
      platform::preempt_point();
      for (PinDecl& p : b->pins) {
        if (p.binding == Binding::External) {
          p.handle->bind(p.extra ? p.extra->external : nullptr);
        } else if (p.binding == Binding::Cell) {
          switch (p.type) {
            case VarType::Bool: p.handle->bind(&mr_b[p.cell]); break;
            case VarType::Real: p.handle->bind(&mr_r[p.cell]); break;
            case VarType::Int:
            case VarType::Unsigned: p.handle->bind(&mr_i[p.cell]); break;
            case VarType::Timer: p.handle->bind(&mr_t[p.cell]); break;
            case VarType::Text: p.handle->bind(&mr_c[p.cell]); break;
          }
        }
      }
    }
  }
  for (const Connection& w : app_.connections) {
    platform::preempt_point();
    void* source = w.stub >= 0 ? app_.stubs[static_cast<std::size_t>(w.stub)].address : w.source->handle->address();
    w.input->handle->bind(w.slot ? w.slot : source);
  }
  for (TransferSlot& t : app_.slots) t.source = t.source_pin->handle->address();
  // Each pair's moves: the slots of one array (direction and type) in element
  // order, a range for each run of consecutive elements, the arrays in the
  // order the pair's slots first reach them.
  for (std::size_t k = 0; k < app_.pair_slots.size(); ++k) {
    platform::preempt_point();
    PairMoves& moves = app_.pair_moves[k];
    moves.sources.reserve(app_.pair_slots[k].size());
    const auto array_of = [](const TransferSlot& t) {
      return std::make_pair(t.dir, t.type == VarType::Unsigned ? VarType::Int : t.type);
    };
    std::vector<std::pair<SlotDir, VarType>> arrays;
    for (const TransferSlot* t : app_.pair_slots[k])
      if (std::find(arrays.begin(), arrays.end(), array_of(*t)) == arrays.end()) arrays.push_back(array_of(*t));
    for (const auto& array : arrays) {
      std::vector<const TransferSlot*> slots;
      for (const TransferSlot* t : app_.pair_slots[k])
        if (array_of(*t) == array) slots.push_back(t);
      std::stable_sort(slots.begin(), slots.end(),
                       [](const TransferSlot* a, const TransferSlot* b) { return a->index < b->index; });
      for (std::size_t i = 0; i < slots.size(); ++i) {
        const TransferSlot& t = *slots[i];
        if (i == 0 || t.index != slots[i - 1]->index + 1)
          moves.ranges.push_back({array.second, 0, t.slot});
        ++moves.ranges.back().count;
        moves.sources.emplace_back().bind(t.source);
      }
    }
  }
  for (std::size_t k = 0; k < runtime_targets_.size(); ++k) {
    platform::preempt_point();
    const RuntimeAccess& r = decl_.runtime()[k];
    const auto [pin, stub] = runtime_targets_[k];
    if (r.stubbed) *r.stubbed = !pin;
    if (!r.slot) continue;
    *r.slot = pin ? pin->handle->address() : stub >= 0 ? app_.stubs[static_cast<std::size_t>(stub)].address : nullptr;
  }
}

// Store elements: groups 10 ... 160 ms in consecutive ranges, delays of a group
// in declaration order.
void Linker::build_end_of_pass() {
  std::int32_t next_r = 0, next_b = 0, next_i = 0;
  std::vector<std::pair<RateGroup, BlockDecl*>> delays;
  for (int g = 0; g < NUM_RATE_GROUPS; ++g) {
    platform::preempt_point();
    GroupEndOfPass& e = app_.end_of_pass[static_cast<std::size_t>(g)];
    e.real.first = next_r;
    e.boolean.first = next_b;
    e.integer.first = next_i;
    for (const auto& c : decl_.categories()) {
      platform::preempt_point();
      for (const auto& b : c->blocks()) {
        platform::preempt_point();
        if (b->delay_in < 0 || static_cast<int>(b->group) != g || duplicate_.count(b.get())) continue;
        const PinDecl& in = b->pins[static_cast<std::size_t>(b->delay_in)];
        const PinDecl& out = b->pins[static_cast<std::size_t>(b->delay_out)];
        std::int32_t store = 0;
        switch (in.type) {
          case VarType::Real: store = next_r++; break;
          case VarType::Bool: store = next_b++; break;
          default: store = next_i++; break;
        }
        e.delays.push_back({in.type, store, nullptr, in.handle->address(), out.handle->address(), b.get()});
      }
    }
    e.real.count = next_r - e.real.first;
    e.boolean.count = next_b - e.boolean.first;
    e.integer.count = next_i - e.integer.first;
  }
  layout_unit_delay_stores(next_r, next_b, next_i);
  for (GroupEndOfPass& e : app_.end_of_pass) {
    platform::preempt_point();
    for (UnitDelay& d : e.delays) {
      switch (d.type) {
        case VarType::Real: d.element = &_zblock[d.store]; break;
        case VarType::Bool: d.element = &_zblockb[d.store]; break;
        default: d.element = &_zblocki[d.store]; break;
      }
    }
  }
  // Chart steps: each step collects the TRAN words of the transitions entering it.
  std::unordered_map<const BlockDecl*, ChartStep*> by_block;
  for (auto& [b, targets] : step_targets_) {
    platform::preempt_point();
    (void)targets;
    GroupEndOfPass& e = app_.end_of_pass[static_cast<std::size_t>(b->group)];
    e.steps.push_back({static_cast<std::int32_t*>(b->pins[static_cast<std::size_t>(b->step_state)].handle->address()),
                       static_cast<const std::int32_t*>(b->pins[static_cast<std::size_t>(b->step_stay)].handle->address()),
                       {},
                       b});
  }
  for (GroupEndOfPass& e : app_.end_of_pass)
    for (ChartStep& s : e.steps) by_block[s.block] = &s;
  for (auto& [b, targets] : step_targets_)
    for (std::size_t k = 0; k < targets.size(); ++k)
      by_block.at(targets[k])
          ->entering.push_back(
              static_cast<const std::int32_t*>(b->pins[static_cast<std::size_t>(b->step_tran[k])].handle->address()));
  // The packed forms the end of pass reads.
  for (GroupEndOfPass& e : app_.end_of_pass) {
    platform::preempt_point();
    for (const UnitDelay& d : e.delays) {
      switch (d.type) {
        case VarType::Real: e.real_wires.push_back({d.input, d.output}); break;
        case VarType::Bool: e.bool_wires.push_back({d.input, d.output}); break;
        default: e.int_wires.push_back({d.input, d.output}); break;
      }
    }
    for (const ChartStep& s : e.steps) {
      e.commits.push_back({s.state, s.stay, static_cast<std::uint32_t>(e.tran_words.size()),
                           static_cast<std::uint32_t>(s.entering.size())});
      e.tran_words.insert(e.tran_words.end(), s.entering.begin(), s.entering.end());
    }
  }
}

void Linker::build_tables() {
  // Categories in byte order of their names; empty ones have no entry.
  std::vector<std::size_t> order;
  for (std::size_t k = 0; k < decl_.categories().size(); ++k) order.push_back(k);
  std::stable_sort(order.begin(), order.end(), [this](std::size_t a, std::size_t b) {
    return byte_less(app_.category_names[a], app_.category_names[b]);
  });

  // The variable list is sized once: moving tens of thousands of entries at a
  // time would hold the CPU far past a preemption point.
  app_.vars.reserve(app_.pins.size() + decl_.sys_vars().size() + decl_.app_vars().size() + 2);
  app_.var.reserve(app_.vars.capacity());
  platform::preempt_point();
  app_.hdr.push_back({0, 0, kEmpty});
  app_.vars.push_back({"", nullptr, nullptr, nullptr, -1});
  for (std::size_t k : order) {
    platform::preempt_point();
    const SheetDecl& c = *decl_.categories()[k];
    const std::string& cat = app_.category_names[k];
    std::vector<BlockDecl*> blocks;
    for (const auto& b : c.blocks())
      if (!duplicate_.count(b.get())) blocks.push_back(b.get());
    std::stable_sort(blocks.begin(), blocks.end(),
                     [](const BlockDecl* a, const BlockDecl* b) { return byte_less(a->name, b->name); });
    const auto first = static_cast<std::uint32_t>(app_.vars.size());
    for (BlockDecl* b : blocks)
      for (PinDecl& p : b->pins)
        if (p.named && p.role != PinRole::Hidden)
          app_.vars.push_back({cat + "." + b->name + "." + p.name, b, &p, p.handle->address(), -1, p.type});
    if (app_.vars.size() > first)
      app_.hdr.push_back({first, static_cast<std::uint32_t>(app_.vars.size() - 1), keep(cat)});
  }
  const auto info = [this](const char* cat, const std::vector<InfoVar>& list) {
    if (list.empty()) return;
    const auto first = static_cast<std::uint32_t>(app_.vars.size());
    for (const InfoVar& v : list)
      app_.vars.push_back({std::string(cat) + "." + v.name, nullptr, nullptr, v.address, -1, v.type});
    app_.hdr.push_back({first, static_cast<std::uint32_t>(app_.vars.size() - 1), cat});
  };
  info(kSysVars, decl_.sys_vars());
  info(kAppVars, decl_.app_vars());
  const auto ncat = static_cast<std::uint32_t>(app_.hdr.size() - 1);
  app_.hdr[0].last = ncat;
  app_.hdr.push_back({0, ncat, kEmpty});
  app_.vars.push_back({"", nullptr, nullptr, nullptr, -1});

  // Tunable descriptors in variable order.
  for (VarInfo& v : app_.vars) {
    platform::preempt_point();
    if (!v.pin || !v.pin->tunable) continue;
    const PinDecl& p = *v.pin;
    const double lo = p.extra ? p.extra->min : 0.0;
    const double hi = p.extra ? p.extra->max : 0.0;
    switch (p.type) {
      case VarType::Real:
        v.descriptor = static_cast<int>(app_.an.size());
        app_.an.push_back({static_cast<float*>(v.value), static_cast<float>(lo), static_cast<float>(hi)});
        break;
      case VarType::Int:
        v.descriptor = static_cast<int>(app_.in.size());
        app_.in.push_back({static_cast<std::int32_t*>(v.value), static_cast<std::int32_t>(lo),
                           static_cast<std::int32_t>(hi)});
        break;
      case VarType::Timer:
        v.descriptor = static_cast<int>(app_.tmr.size());
        app_.tmr.push_back({static_cast<TimerValue*>(v.value), static_cast<std::int32_t>(lo),
                            static_cast<std::int32_t>(hi)});
        break;
      default: break;
    }
  }
  if (app_.tmr.empty()) app_.tmr.push_back({nullptr, -1, -1});

  // Variable entries.
  for (std::size_t k = 0; k < app_.vars.size(); ++k) {
    platform::preempt_point();
    const VarInfo& v = app_.vars[k];
    if (k == 0 || k + 1 == app_.vars.size()) {
      app_.var.push_back({0, 0, 0, 0, nullptr, kEmpty, kEmpty});
      continue;
    }
    if (!v.pin) {  // _SYS_VARS / _APP_VARS
      const std::string name = v.full_name.substr(v.full_name.find('.') + 1);
      app_.var.push_back({static_cast<std::uint8_t>(v.type), ' ', 0, 0, v.value, keep(name), kEmpty});
      continue;
    }
    const PinDecl& p = *v.pin;
    const std::uint8_t mode = p.rederive ? 'S' : p.tunable ? '*' : ' ';
    void* address = v.value;
    if (v.descriptor >= 0) {
      const auto d = static_cast<std::size_t>(v.descriptor);
      if (p.type == VarType::Real) address = &app_.an[d];
      if (p.type == VarType::Int) address = &app_.in[d];
      if (p.type == VarType::Timer) address = &app_.tmr[d];
    }
    app_.var.push_back({static_cast<std::uint8_t>(p.type), mode, 0, 0, address,
                        keep(v.block->name + "." + p.name), rate_group_text(v.block->group)});
  }

  // Re-derivation rows: one per 'S' entry, groups 10 ... 160 ms in this order.
  for (RateGroup g : kInitOrder)
    for (const VarInfo& v : app_.vars) {
      platform::preempt_point();
      if (v.pin && v.pin->rederive && v.block->group == g) app_.rederive_rows.push_back({v.value, v.block, g});
    }

  // Sampled real tunables, in variable order of their TUNE pins.
  app_.samp.push_back({'[', {0, 0, 0}, nullptr, nullptr});
  for (const VarInfo& v : app_.vars) {
    platform::preempt_point();
    if (!v.block || v.block->sampled_tune < 0 || v.descriptor < 0) continue;
    if (v.pin != &v.block->pins[static_cast<std::size_t>(v.block->sampled_tune)]) continue;
    const PinDecl& enter = v.block->pins[static_cast<std::size_t>(v.block->sampled_enter)];
    app_.samp.push_back({'D', {0, 0, 0}, &app_.an[static_cast<std::size_t>(v.descriptor)],
                         static_cast<std::int32_t*>(enter.handle->address())});
  }
  app_.samp.push_back({']', {0, 0, 0}, nullptr, nullptr});

  // User-block names and interface-pin aliases.
  for (SheetDecl* inst : instances_) {
    platform::preempt_point();
    app_.ub_names.push_back(keep(inst->path()));
    for (const auto& a : inst->aliases())
      app_.ub_mappings.push_back(keep(inst->path() + "." + a.pin + " " + cat_of_[inst] + "." + a.block->name + "." +
                                      a.inner->name));
  }

  // Saved values, in declaration order.
  for (const auto& c : decl_.categories())
    for (const auto& b : c->blocks()) {
      platform::preempt_point();
      for (const PinDecl& p : b->pins)
        if (p.saved)
          app_.saved.push_back({cat_of_[c.get()] + "." + b->name + "." + p.name, p.type, p.handle->address(), p.init,
                                p.extra ? p.extra->init_text : std::string(), &p});
    }
}

void Linker::install() {
  lay_out_cells();
  platform::preempt_point();
  bind_handles();
  platform::preempt_point();
  build_end_of_pass();
  platform::preempt_point();
  build_tables();
  platform::preempt_point();
}

void Linker::release() {
  keep_until_next_link(cat_of_);
  keep_until_next_link(duplicate_);
  keep_until_next_link(blocks_by_key_);
  keep_until_next_link(runs_at_);
  keep_until_next_link(by_object_);
  keep_until_next_link(step_targets_);
}

void write_init(VarType type, void* address, double init, const std::string& text) {
  if (address == nullptr) return;
  switch (type) {
    case VarType::Real: *static_cast<float*>(address) = static_cast<float>(init); break;
    case VarType::Bool: *static_cast<std::int32_t*>(address) = init != 0.0 ? 1 : 0; break;
    case VarType::Int: {
      const double lo = std::numeric_limits<std::int32_t>::min(), hi = std::numeric_limits<std::int32_t>::max();
      *static_cast<std::int32_t*>(address) = static_cast<std::int32_t>(std::clamp(init, lo, hi));
      break;
    }
    case VarType::Unsigned: {
      const double hi = std::numeric_limits<std::uint32_t>::max();
      *static_cast<std::uint32_t*>(address) = static_cast<std::uint32_t>(std::clamp(init, 0.0, hi));
      break;
    }
    case VarType::Timer:
      *static_cast<TimerValue*>(address) = {static_cast<std::int32_t>(init), 0};
      break;
    case VarType::Text: {
      Text40& t = *static_cast<Text40*>(address);
      std::memset(t.c, 0, sizeof t.c);
      std::memcpy(t.c, text.data(), std::min<std::size_t>(text.size(), TEXT_LEN - 1));
      break;
    }
  }
}

}  // namespace

LinkReport link_application(std::unique_ptr<AppDecl> decl, const LinkOptions& options) {
  LinkReport report;
  kept_indexes().clear();
  if (options.runtime_pins) declare_runtime_pins(*decl);
  auto app = std::make_unique<LoadedApp>();
  Linker linker(*decl, options, report, *app);
  linker.check_and_resolve();
  if (!report.ok()) {
    linker.release();
    return report;
  }

  linker.install();
  linker.release();
  if (!options.runtime_pins) unbind_runtime_pins();
  app->decl = std::move(decl);
  report.stubs = app->stubs;
  loaded = std::move(app);

  _dbug_hdr = loaded->hdr.data();
  _dbug_var = loaded->var.data();
  _an_tune = loaded->an.data();
  _int_tune = loaded->in.data();
  _tmr_tune = loaded->tmr.data();
  _samp_tunes = loaded->samp.data();
  num_samp_tunes = static_cast<std::int32_t>(loaded->samp.size() - 2);
  UserBlockNames = loaded->ub_names.data();
  numUserBlockNames = static_cast<std::int32_t>(loaded->ub_names.size());
  UserBlockOutputMappings = loaded->ub_mappings.data();
  numUserBlockOutputMappings = static_cast<std::int32_t>(loaded->ub_mappings.size());
  NUM_dbug_hdr = static_cast<std::int32_t>(loaded->hdr.size());
  NUM_dbug_var = static_cast<std::int32_t>(loaded->var.size());
  NUM_an_tune = static_cast<std::int32_t>(loaded->an.size());
  NUM_int_tune = static_cast<std::int32_t>(loaded->in.size());
  NUM_tmr_tune = static_cast<std::int32_t>(loaded->tmr.size());
  return report;
}

const LoadedApp* loaded_app() { return loaded.get(); }

void init_saved_values() {
  if (!loaded) return;
  for (const SavedValue& s : loaded->saved) write_init(s.type, s.address, s.init, s.init_text);
}

static void init_block(const BlockDecl& b) {
  for (const PinDecl& p : b.pins)
    if (p.binding == Binding::Cell && !p.saved)
      write_init(p.type, p.handle->address(), p.init, p.extra ? p.extra->init_text : std::string());
  if (b.init) b.init(b.object.get());
}

void init_block_values() {
  if (!loaded) return;
  // 0: integer sampled tunables, 1: real sampled tunables, 2: every other block.
  const auto phase = [](const BlockDecl& b) { return b.sampled_itune >= 0 ? 0 : b.sampled_tune >= 0 ? 1 : 2; };
  // Start-up runs this while the clock and the platform's tasks run; no rate
  // group passes before the start gate opens, so between two blocks they get
  // the CPU: each block's cells are whole at every point.
  for (int ph = 0; ph < 3; ++ph)
    for (RateGroup g : kInitOrder)
      for (const auto& c : loaded->decl->categories()) {
        platform::preempt_point();
        for (const auto& b : c->blocks())
          if (b->group == g && phase(*b) == ph) {
            init_block(*b);
            platform::preempt_point();
          }
      }
}

bool find_cell(std::string_view name, CellRef& out) {
  if (!loaded) return false;
  const std::string n(name);
  std::string key;
  if (auto a = loaded->alias_keys.find(n); a != loaded->alias_keys.end()) {
    key = a->second;
  } else {
    const std::size_t last = n.rfind('.');
    const std::size_t prev = last == std::string::npos || last == 0 ? std::string::npos : n.rfind('.', last - 1);
    if (prev != std::string::npos) {
      const std::string prefix = n.substr(0, prev);
      auto i = loaded->instance_cats.find(prefix);
      key = i != loaded->instance_cats.end() ? i->second + n.substr(prev) : n;
    }
  }
  if (auto it = loaded->pins.find(key); it != loaded->pins.end()) {
    out = {it->second.second->type, it->second.second->handle->address()};
    return true;
  }
  // A stub read inside a user-block instance is kept under the instance's
  // category; the instance path finds it too.
  for (const std::string* k : {&n, static_cast<const std::string*>(&key)}) {
    if (auto s = loaded->stub_index.find(*k); s != loaded->stub_index.end()) {
      const StubCell& c = loaded->stubs[static_cast<std::size_t>(s->second)];
      out = {c.type, c.address};
      return true;
    }
  }
  // A hidden cell of a block, as the runtime's pins reach it.
  const std::size_t last = key.rfind('.');
  const std::size_t prev = last == std::string::npos || last == 0 ? std::string::npos : key.rfind('.', last - 1);
  if (prev == std::string::npos) return false;
  const auto& cats = loaded->decl->categories();
  for (std::size_t k = 0; k < cats.size(); ++k) {
    if (key.compare(0, prev, loaded->category_names[k]) != 0 || loaded->category_names[k].size() != prev) continue;
    for (const auto& b : cats[k]->blocks()) {
      if (key.compare(prev + 1, last - prev - 1, b->name) != 0) continue;
      for (const PinDecl& p : b->pins)
        if (p.role == PinRole::Hidden && key.compare(last + 1, std::string::npos, p.name) == 0) {
          out = {p.type, p.handle->address()};
          return true;
        }
    }
  }
  return false;
}

bool run_task_function(RateGroup g, int number) {
  if (!loaded || g == RateGroup::None) return false;
  for (const TaskFunction& f : loaded->tasks[static_cast<std::size_t>(g)]) {
    if (f.number != number) continue;
    for (const StepCall& c : f.calls) c.fn(c.object);
    return true;
  }
  return false;
}

void run_rate_group_pass(RateGroup g) {
  if (!loaded || g == RateGroup::None) return;
  for (const TaskFunction& f : loaded->tasks[static_cast<std::size_t>(g)])
    for (const StepCall& c : f.calls) c.fn(c.object);
  end_of_pass(g);
}

std::string link_listing_pins() {
  std::string out;
  if (!loaded) return out;
  for (const auto& c : loaded->decl->categories())
    for (const auto& b : c->blocks()) {
      for (const PinDecl& p : b->pins) {
        if (p.role == PinRole::Hidden) continue;
        out += c->path() + "." + b->name + "." + p.name + "\t" + type_letter(p.type) + "\t" +
               rate_group_text(b->group) + "\t" + where_text(p.at.line ? p.at : b->at) + "\n";
      }
      platform::preempt_point();  // the listing is written while the platform's tasks run
    }
  return out;
}

std::string link_listing_pass_order() {
  std::string out;
  if (!loaded) return out;
  for (int g = 0; g < NUM_RATE_GROUPS; ++g)
    for (const TaskFunction& f : loaded->tasks[static_cast<std::size_t>(g)]) {
      for (std::size_t k = 0; k < f.steps.size(); ++k)
        out += task_text(static_cast<RateGroup>(g), f.number) + "\t" + std::to_string(k + 1) + "\t" +
               f.steps[k]->what + "\t" + where_text(f.steps[k]->at) + "\n";
      platform::preempt_point();
    }
  return out;
}
