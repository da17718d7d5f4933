/*
 * Fills the tables of an AppDecl from the calls that sheet functions make. For a block,
 * SheetDecl::make takes arena memory, constructs the object, hands it to add_block, lets the
 * type's pins() fill the pin list through PinList, and ends with register_pins, which indexes the
 * block and its pins by address. Wiring, tuning and placing find their declaration through those
 * two indexes, so they need a made block and the sheet that declared it. Placing appends keyed
 * pass steps and sorts nothing. The checks here report failure by throwing std::logic_error.
 */
#include "executive/declare.h"

#include <cstddef>
#include <mutex>
#include <unordered_set>
#include <utility>

#include "platform/kernel.h"

std::string where_text(const Where& w) {
  if (w.line == 0) return "?";
  return std::string(w.file) + ":" + std::to_string(w.line);
}

// The reference answered points into a vector and holds only until the next pin is added; the
// PinList callers use it at once to set named or init.
PinDecl& PinList::add(PinBase& p, const char* name, VarType t, PinRole role, unsigned opts) {
  PinDecl d{};
  d.name = name;
  d.handle = &p;
  d.type = t;
  d.role = role;
  d.rederive = (opts & PIN_REDERIVE) != 0;
  // A boolean whose write re-derives its block is a momentary command input:
  // the service tool writes it, and it is kept with the saved values (false by
  // default; its hold timer starts run out, so a saved true clears in the first
  // pass).
  d.saved = d.rederive && t == VarType::Bool;
  b_.pins.push_back(std::move(d));
  // A block can list hundreds of pins (the Modbus slave blocks): the start-up
  // task gives the CPU up between them as between blocks.
  if (b_.pins.size() % 64 == 0) platform::preempt_point();
  return b_.pins.back();
}

// Finds the pin by the address of its handle. Positions are kept rather than pointers because the
// vector may still move its elements while pins() is adding to it. A pin must therefore be listed
// before preset, a unit delay or a chart step refers to it.
int PinList::index_of(const PinBase& p) const {
  for (std::size_t k = 0; k < b_.pins.size(); ++k)
    if (b_.pins[k].handle == &p) return static_cast<int>(k);
  throw std::logic_error(std::string("block type ") + b_.type_name + ": pin not listed before use");
}

// Runs inside pins(), before the sheet gets the block back, so a value the sheet sets later
// replaces this one.
void PinList::preset(PinBase& p, double value) { b_.pins[static_cast<std::size_t>(index_of(p))].init = value; }

void PinList::sampled_tune(PinR& tune, PinB& enter) {
  b_.sampled_tune = index_of(tune);
  b_.sampled_enter = index_of(enter);
}

void PinList::sampled_itune(PinI& tune) { b_.sampled_itune = index_of(tune); }

// Both roles are checked before either index is stored, so a refused pair leaves the block's delay
// fields as they were.
void PinList::set_unit_delay(PinBase& in, PinBase& out) {
  const int i = index_of(in), o = index_of(out);
  if (b_.pins[static_cast<std::size_t>(i)].role != PinRole::Input ||
      b_.pins[static_cast<std::size_t>(o)].role != PinRole::Output)
    throw std::logic_error(std::string("block type ") + b_.type_name + ": a unit delay runs from an input to an output");
  b_.delay_in = i;
  b_.delay_out = o;
}

// Position k in step_tran is the transition whose target is position k of step_enters, so the
// order of the span matters. The list is cleared first, so a repeated call replaces it instead of
// adding to it.
void PinList::chart_step(PinB& state, PinB& stay, std::span<PinB> tran) {
  if (tran.empty()) throw std::logic_error(std::string("block type ") + b_.type_name + ": a step has no transition");
  b_.step_state = index_of(state);
  b_.step_stay = index_of(stay);
  b_.step_tran.clear();
  for (PinB& t : tran) b_.step_tran.push_back(index_of(t));
}

namespace {

// Every distinct source name any declaration has used, each kept once for the
// life of the program: a Src only refers to its name.
std::string_view kept_name(std::string_view n) {
  // The set is shared by every thread that builds a Src, hence the lock. Its elements stay where
  // they are when it rehashes, so views given out earlier remain valid; a name used twice, such as
  // "X.Y", yields two views of one string.
  static std::mutex lock;
  static std::unordered_set<std::string> names;
  const std::lock_guard<std::mutex> hold(lock);
  return *names.emplace(n).first;
}

}  // namespace

// The text must not be null. An empty name is accepted here and refused later, when wire() uses it
// as a source.
Src::Src(const char* n) : name(kept_name(n)) {}
Src::Src(const std::string& n) : name(kept_name(n)) {}

SheetDecl::SheetDecl(AppDecl& app, std::string name, SheetDecl* parent)
    : app_(app), path_(std::move(name)), parent_(parent) {}

void SheetDecl::fail(const std::string& text, const SrcLoc& loc) const {
  throw std::logic_error(where_text(Where::of(loc)) + ": sheet " + path_ + ": " + text);
}

void* SheetDecl::block_storage(std::size_t size, std::size_t align, RateGroup g, int task_fn) {
  return app_.block_arenas_.allocate(size, align, g, task_fn);
}

namespace {

// Ends a block object with its declaration; the memory stays with the block
// arenas, which are freed as a whole.
struct EndBlockObject {
  // Null for a trivially destructible type, which needs no call at its end.
  void (*destroy)(void*);
  void operator()(void* object) const {
    if (destroy) destroy(object);
  }
};

}  // namespace

// Takes ownership of an object already constructed in arena memory. The pin list and hooks are
// still empty on return, and cpp_type is null until make() sets it. The reference stays valid
// while blocks_ grows, because the vector holds pointers to the declarations.
BlockDecl& SheetDecl::add_block(std::string_view name, RateGroup g, const char* type_name, void* obj,
                                void (*destroy)(void*), Where at) {
  auto b = std::make_unique<BlockDecl>();
  b->name = std::string(name);
  b->group = g;
  b->type_name = type_name;
  b->cpp_type = nullptr;
  b->sheet = this;
  // The shared pointer's control block comes from the application's monotonic buffer, which
  // reclaims nothing until the buffer itself ends.
  b->object = std::shared_ptr<void>(obj, EndBlockObject{destroy},
                                    std::pmr::polymorphic_allocator<std::byte>(&app_.block_memory_));
  b->at = at;
  blocks_.push_back(std::move(b));
  return *blocks_.back();
}

// First sizes of the application's indexes and pass steps. Growing a map of a
// hundred thousand handles rehashes it whole, and growing the step list moves
// every step, far longer than the CPU may be held at start-up: the whole
// application (about 95,000 pins, 17,000 blocks, 16,000 steps) fits below these.
constexpr std::size_t kPinsEstimate = std::size_t{1} << 17;
// 2^15 is 32,768, above both the 17,000 blocks and the 16,000 steps; the 2^17 for pins is 131,072.
// A larger application still works but pays for the growth.
constexpr std::size_t kBlocksEstimate = std::size_t{1} << 15;
constexpr std::size_t kStepsEstimate = std::size_t{1} << 15;

// Needs the finished pin list: the index stores positions in it, and aliases later keep addresses
// of its elements, so no pin may be added afterwards.
void SheetDecl::register_pins(BlockDecl& b) {
  // True only for the first block of the application, since each block enters this map at the end
  // of its registration. The reservations are thus made once.
  if (app_.blocks_by_object_.empty()) {
    app_.pins_.reserve(kPinsEstimate);
    platform::preempt_point();
    app_.blocks_by_object_.reserve(kBlocksEstimate);
    platform::preempt_point();
    app_.steps_.reserve(kStepsEstimate);
  }
  // The hand-over comes after every 64th pin: a block of 130 pins gives way after k = 63 and k =
  // 127, then once more at the end.
  for (std::size_t k = 0; k < b.pins.size(); ++k) {
    app_.pins_[b.pins[k].handle] = {&b, static_cast<int>(k)};
    if (k % 64 == 63) platform::preempt_point();
  }
  app_.blocks_by_object_[b.object.get()] = &b;
  // Sheets are declared at start-up while the platform's tasks and the clock
  // run: a block at a time, they get the CPU.
  platform::preempt_point();
}

// Also refuses a pin of a user-block instance when asked through the parent sheet, because the
// instance is a SheetDecl of its own. The block is stored only if the caller passes a place for
// it.
PinDecl& SheetDecl::pin_of(PinBase& p, BlockDecl** block) {
  auto it = app_.pins_.find(&p);
  if (it == app_.pins_.end() || it->second.block->sheet != this)
    throw std::logic_error("sheet " + path_ + ": pin handle of a block not declared on this sheet");
  if (block) *block = it->second.block;
  return it->second.block->pins[static_cast<std::size_t>(it->second.index)];
}

// The key is the address of the block object itself; `what` only names the attempted action in the
// message.
BlockDecl& SheetDecl::decl_of(const void* object, const char* what) {
  auto it = app_.blocks_by_object_.find(object);
  if (it == app_.blocks_by_object_.end() || it->second->sheet != this)
    throw std::logic_error("sheet " + path_ + ": " + what + " of a block not declared on this sheet");
  return *it->second;
}

// The search compares full paths, so equal names under different sheets stay separate: EXH_PRESS
// on AI_EVENT becomes AI_EVENT.EXH_PRESS.
SheetDecl& SheetDecl::instance(const std::string& name) {
  // Pieces of one instance are declared in several places (each task function
  // that runs part of it): the second and later calls find the first.
  const std::string path = path_ + "." + name;
  for (const auto& c : app_.categories_)
    if (c->path() == path) return *c;
  app_.categories_.push_back(std::make_unique<SheetDecl>(app_, path, this));
  return *app_.categories_.back();
}

// All checks come before the first change, so a refused block takes no key from the sequence and
// stays unplaced.
void SheetDecl::place(const void* object, PassSeq& at, const SrcLoc& loc) {
  BlockDecl& b = decl_of(object, "placing");
  if (!b.pass) fail(std::string("block type ") + b.type_name + " has no pass()", loc);
  if (b.group == RateGroup::None) fail("block " + b.name + " has no rate group", loc);
  // SheetDecl::run passes a sequence without a group, which stands for the block's own group; any
  // other sequence must match it.
  if (at.group != RateGroup::None && at.group != b.group) fail("block " + b.name + " placed in another rate group", loc);
  if (b.placed) fail("block " + b.name + " placed twice", loc);
  b.placed = true;
  // Taking the key advances the caller's sequence: from {R10, 2, 100} the third block placed gets
  // 102. A sequence made by after() counts from 1 and carries its anchor along.
  app_.steps_.push_back(
      {b.group, at.task_fn, at.next(), at.anchor, b.pass, b.object.get(), &b, path_ + "." + b.name, Where::of(loc)});
}

// Adds no pass step, since the group block runs its members from its own pass. Setting placed here
// as well as in place() keeps a block from being run both ways. The group block must be made
// first, because make() gives its BlockGroup the rate group the members take.
void SheetDecl::join(const void* object, BlockGroup& group, const SrcLoc& loc) {
  BlockDecl& b = decl_of(object, "joining a group");
  if (!b.pass) fail(std::string("block type ") + b.type_name + " has no pass()", loc);
  if (b.placed) fail("block " + b.name + " placed twice", loc);
  b.placed = true;
  group.members.emplace_back(b.pass, b.object.get());
}

// Outputs and hidden cells are passed over: for a type listing LAG, DERIV, LAG_TAU, IN with the
// first two as outputs, two sources go to LAG_TAU and IN. With fewer sources the remaining inputs
// keep their settings; with too many, the error comes after the existing inputs are wired.
void SheetDecl::wire_in_order(const void* object, std::initializer_list<Src> sources, const SrcLoc& loc) {
  BlockDecl& b = decl_of(object, "wiring");
  auto src = sources.begin();
  for (std::size_t k = 0; k < b.pins.size() && src != sources.end(); ++k)
    if (b.pins[k].role == PinRole::Input) wire(*b.pins[k].handle, *src++, loc);
  if (src != sources.end())
    fail("block " + b.name + " (" + b.type_name + ") has fewer inputs than the " + std::to_string(sources.size()) +
             " sources given",
         loc);
}

void SheetDecl::wire(PinBase& in, Src source, SrcLoc loc) {
  PinDecl& d = pin_of(in);
  if (d.role != PinRole::Input) fail(std::string("only an input can be wired (") + d.name + ")", loc);
  d.at = Where::of(loc);
  // A constant needs no source element: the input keeps a cell of its own and the value becomes
  // its initial value.
  if (source.kind == Src::Kind::Constant) {
    d.binding = Binding::Cell;
    d.source.clear();
    d.init = source.value;
    return;
  }
  // Constants, whose name is empty, have already returned, so an empty name here is a pin source
  // without text.
  if (source.name.empty()) fail(std::string("empty source for ") + d.name, loc);
  d.binding = Binding::Wired;
  d.direct = false;
  d.previous_pass = source.kind == Src::Kind::Previous;
  // A wired input reads its source's element and has no cell of its own, so it can be neither
  // named nor tuned.
  d.named = false;
  d.tunable = false;
  d.source = std::string(source.name);
}

void SheetDecl::wire_direct(PinBase& in, std::string source, SrcLoc loc) {
  wire(in, Src(std::move(source)), loc);
  // Set after wire(), which clears the flag.
  pin_of(in).direct = true;
}

void SheetDecl::tunable(PinBase& in, double init, double min, double max, ServiceInfo info, SrcLoc loc) {
  if (min > max) fail("tunable with minimum above maximum", loc);
  tune(in,
       {.init = init,
        .min = min,
        .max = max,
        .saved = true,
        .read_level = info.read_level,
        .write_level = info.write_level,
        .item = std::move(info.item),
        .enumeration = std::move(info.enumeration),
        .secret = info.secret},
       loc);
}

// Booleans share the numeric path, as 1.0 or 0.0 with limits 0 and 1.
void SheetDecl::tunable(PinB& in, bool init, ServiceInfo info, SrcLoc loc) {
  tunable(in, init ? 1.0 : 0.0, 0, 1, std::move(info), loc);
}

void SheetDecl::text_tunable(PinC& in, std::string text, SrcLoc loc) {
  tune(in, {.saved = true, .text = std::move(text)}, loc);
}

// Common end of the tunable forms. It moves the input to a cell of its own, even if it was wired
// before. The order of the limits is checked in tunable(), not here.
void SheetDecl::tune(PinBase& in, const Tune& t, SrcLoc loc) {
  PinDecl& d = pin_of(in);
  if (d.role != PinRole::Input) fail(std::string("only an input can be a tunable (") + d.name + ")", loc);
  d.at = Where::of(loc);
  d.binding = Binding::Cell;
  d.named = true;
  d.tunable = true;
  d.saved = t.saved;
  d.init = t.init;
  PinExtra& x = d.more();
  x.min = t.min;
  x.max = t.max;
  x.init_text = t.text;
  x.service.item = t.item;
  x.service.enumeration = t.enumeration;
  x.service.read_level = t.read_level;
  x.service.write_level = t.write_level;
  x.service.secret = t.secret;
}

// Must follow any wire() of the same pin with a constant or come without one: wiring to a pin
// afterwards takes the name away again.
void SheetDecl::named(PinBase& p) {
  PinDecl& d = pin_of(p);
  if (d.role == PinRole::Hidden) throw std::logic_error("sheet " + path_ + ": a hidden cell has no name");
  if (d.binding == Binding::Wired) throw std::logic_error("sheet " + path_ + ": a wired input has no cell to name");
  d.named = true;
  if (d.role == PinRole::Input) d.written_outside = true;
}

void SheetDecl::unnamed(PinBase& p) { pin_of(p).named = false; }
void SheetDecl::saved(PinBase& p) { pin_of(p).saved = true; }

void SheetDecl::constant(PinBase& p, double value) {
  // Comes first because it refuses hidden cells and wired inputs before the saved flag or the
  // value is touched.
  named(p);
  saved(p);
  preset(p, value);
}
void SheetDecl::preset(PinBase& p, double value) { pin_of(p).init = value; }
void SheetDecl::preset_text(PinBase& p, std::string text) { pin_of(p).more().init_text = std::move(text); }
// Replaces the whole record, so an enumeration set earlier is lost unless info carries it.
void SheetDecl::service(PinBase& p, ServiceInfo info) { pin_of(p).more().service = std::move(info); }

// Only the address is stored, so the value behind it must stay in place for as long as the
// application uses the pin.
void SheetDecl::external(PinBase& p, void* address) {
  PinDecl& d = pin_of(p);
  d.binding = Binding::External;
  d.more().external = address;
}

void SheetDecl::enumeration(PinBase& p, const EnumDecl& e) {
  // Registered before the pin refers to it, so a conflicting redeclaration throws and leaves the
  // pin unchanged.
  app_.enumeration(e);
  pin_of(p).more().service.enumeration = e.name;
}

void SheetDecl::alias(std::string pin, PinBase& inner) {
  if (!is_instance()) throw std::logic_error("sheet " + path_ + ": interface pins belong to user-block instances");
  BlockDecl* b = nullptr;
  PinDecl& d = pin_of(inner, &b);
  // Keeps the address of the pin's declaration, which is stable because the block's pin list is
  // complete once make() has returned.
  aliases_.push_back({std::move(pin), &d, b});
}

// A step_state below 0 means that the type's pins() never called chart_step. The starting state is
// the initial value of the state pin, 1.0 for the initial step and 0.0 for others, replacing any
// earlier preset.
void SheetDecl::step_block(const void* object, bool initial, std::vector<std::string> enters) {
  BlockDecl& b = decl_of(object, "step()");
  if (b.step_state < 0) throw std::logic_error(std::string("block type ") + b.type_name + " is not a chart step");
  b.step_declared = true;
  b.step_initial = initial;
  b.step_enters = std::move(enters);
  b.pins[static_cast<std::size_t>(b.step_state)].init = initial ? 1.0 : 0.0;
}

void SheetDecl::code(RateGroup g, int task_fn, int position, std::function<void()> fn, std::string what, SrcLoc loc) {
  // The function sits behind a pointer of its own, so the address given to the step survives
  // growth of code_. The captureless lambda turns that address back into a call, which lets sheet
  // code share the step form of blocks.
  app_.code_.push_back(std::make_unique<std::function<void()>>(std::move(fn)));
  app_.steps_.push_back({g, task_fn, position, {}, [](void* f) { (*static_cast<std::function<void()>*>(f))(); },
                         app_.code_.back().get(), nullptr, path_ + (what.empty() ? "" : "." + what), Where::of(loc)});
}

// References answered earlier stay valid as categories are added, since the vector holds pointers.
SheetDecl& AppDecl::sheet(const std::string& name) {
  auto it = sheets_by_name_.find(name);
  if (it != sheets_by_name_.end()) return *it->second;
  categories_.push_back(std::make_unique<SheetDecl>(*this, name, nullptr));
  sheets_by_name_[name] = categories_.back().get();
  return *categories_.back();
}

void AppDecl::info_var(bool system, std::string name, VarType type, void* address) {
  (system ? sys_vars_ : app_vars_).push_back({std::move(name), type, address});
}

// Only records the access, with true marking a write; the name is not looked up here, so the pin's
// sheet may be declared later.
void AppDecl::writer(std::string pin, std::string who, VarType type, void** slot, SrcLoc loc) {
  runtime_.push_back({std::move(pin), type, true, std::move(who), slot, Where::of(loc)});
}

void AppDecl::reader(std::string pin, std::string who, VarType type, void** slot, SrcLoc loc) {
  runtime_.push_back({std::move(pin), type, false, std::move(who), slot, Where::of(loc)});
}

// An identical repeat is ignored. Elements compare in order, so {0 Off, 1 On} and {1 On, 0 Off}
// under one name count as different and throw.
void AppDecl::enumeration(const EnumDecl& e) {
  for (const EnumDecl& d : enums_) {
    if (d.name != e.name) continue;
    if (d.elements != e.elements || d.else_text != e.else_text)
      throw std::logic_error("enumeration " + e.name + " declared twice with other texts");
    return;
  }
  enums_.push_back(e);
}
