#include "executive/declare.h"

#include <utility>

PinDecl& PinList::add(PinBase& p, const char* name, VarType t, PinRole role, unsigned opts) {
  PinDecl d{};
  d.name = name;
  d.handle = &p;
  d.type = t;
  d.role = role;
  d.rederive = (opts & PIN_REDERIVE) != 0;
  b_.pins.push_back(std::move(d));
  return b_.pins.back();
}

int PinList::index_of(const PinBase& p) const {
  for (std::size_t k = 0; k < b_.pins.size(); ++k)
    if (b_.pins[k].handle == &p) return static_cast<int>(k);
  throw std::logic_error(std::string("block type ") + b_.type_name + ": pin not listed before use");
}

void PinList::preset(PinBase& p, double value) { b_.pins[static_cast<std::size_t>(index_of(p))].init = value; }

void PinList::sampled_tune(PinR& tune, PinB& enter) {
  b_.sampled_tune = index_of(tune);
  b_.sampled_enter = index_of(enter);
}

void PinList::sampled_itune(PinI& tune) { b_.sampled_itune = index_of(tune); }

void PinList::set_unit_delay(PinBase& in, PinBase& out) {
  const int i = index_of(in), o = index_of(out);
  if (b_.pins[static_cast<std::size_t>(i)].role != PinRole::Input ||
      b_.pins[static_cast<std::size_t>(o)].role != PinRole::Output)
    throw std::logic_error(std::string("block type ") + b_.type_name + ": a unit delay runs from an input to an output");
  b_.delay_in = i;
  b_.delay_out = o;
}

void PinList::chart_step(PinB& state, PinB& stay, std::span<PinB> tran) {
  if (tran.empty()) throw std::logic_error(std::string("block type ") + b_.type_name + ": a step has no transition");
  b_.step_state = index_of(state);
  b_.step_stay = index_of(stay);
  b_.step_tran.clear();
  for (PinB& t : tran) b_.step_tran.push_back(index_of(t));
}

SheetDecl::SheetDecl(AppDecl& app, std::string name, SheetDecl* parent)
    : app_(app), path_(std::move(name)), parent_(parent) {}

BlockDecl& SheetDecl::add_block(std::string name, RateGroup g, const char* type_name, std::shared_ptr<void> obj) {
  auto b = std::make_unique<BlockDecl>();
  b->name = std::move(name);
  b->group = g;
  b->type_name = type_name;
  b->cpp_type = nullptr;
  b->sheet = this;
  b->object = std::move(obj);
  blocks_.push_back(std::move(b));
  return *blocks_.back();
}

void SheetDecl::register_pins(BlockDecl& b) {
  for (std::size_t k = 0; k < b.pins.size(); ++k)
    app_.pins_[b.pins[k].handle] = {&b, static_cast<int>(k)};
  app_.blocks_by_object_[b.object.get()] = &b;
}

PinDecl& SheetDecl::pin_of(PinBase& p, BlockDecl** block) {
  auto it = app_.pins_.find(&p);
  if (it == app_.pins_.end() || it->second.block->sheet != this)
    throw std::logic_error("sheet " + path_ + ": pin handle of a block not declared on this sheet");
  if (block) *block = it->second.block;
  return it->second.block->pins[static_cast<std::size_t>(it->second.index)];
}

SheetDecl& SheetDecl::instance(const std::string& name) {
  // Pieces of one instance are declared in several places (each task function
  // that runs part of it): the second and later calls find the first.
  const std::string path = path_ + "." + name;
  for (const auto& c : app_.categories_)
    if (c->path() == path) return *c;
  app_.categories_.push_back(std::make_unique<SheetDecl>(app_, path, this));
  return *app_.categories_.back();
}

void SheetDecl::wire(PinBase& in, std::string source) {
  PinDecl& d = pin_of(in);
  if (d.role != PinRole::Input) throw std::logic_error("sheet " + path_ + ": only an input can be wired");
  d.binding = Binding::Wired;
  d.direct = false;
  d.named = false;
  d.tunable = false;
  d.source = std::move(source);
}

void SheetDecl::wire_direct(PinBase& in, std::string source) {
  wire(in, std::move(source));
  pin_of(in).direct = true;
}

void SheetDecl::tune(PinBase& in, const Tune& t) {
  PinDecl& d = pin_of(in);
  if (d.role != PinRole::Input) throw std::logic_error("sheet " + path_ + ": only an input can be a tunable");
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
}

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
  named(p);
  saved(p);
  preset(p, value);
}
void SheetDecl::preset(PinBase& p, double value) { pin_of(p).init = value; }
void SheetDecl::preset_text(PinBase& p, std::string text) { pin_of(p).more().init_text = std::move(text); }
void SheetDecl::service(PinBase& p, ServiceInfo info) { pin_of(p).more().service = std::move(info); }

void SheetDecl::external(PinBase& p, void* address) {
  PinDecl& d = pin_of(p);
  d.binding = Binding::External;
  d.more().external = address;
}

void SheetDecl::alias(std::string pin, PinBase& inner) {
  if (!is_instance()) throw std::logic_error("sheet " + path_ + ": interface pins belong to user-block instances");
  BlockDecl* b = nullptr;
  PinDecl& d = pin_of(inner, &b);
  aliases_.push_back({std::move(pin), &d, b});
}

void SheetDecl::run_block(const void* object, int task_fn, int position) {
  auto it = app_.blocks_by_object_.find(object);
  if (it == app_.blocks_by_object_.end() || it->second->sheet != this)
    throw std::logic_error("sheet " + path_ + ": run() of a block not declared on this sheet");
  BlockDecl& b = *it->second;
  if (!b.pass) throw std::logic_error(std::string("block type ") + b.type_name + " has no pass()");
  if (b.group == RateGroup::None) throw std::logic_error("sheet " + path_ + ": block " + b.name + " has no rate group");
  app_.steps_.push_back({b.group, task_fn, position, b.pass, path_ + "." + b.name});
}

void SheetDecl::step_block(const void* object, bool initial, std::vector<std::string> enters) {
  auto it = app_.blocks_by_object_.find(object);
  if (it == app_.blocks_by_object_.end() || it->second->sheet != this)
    throw std::logic_error("sheet " + path_ + ": step() of a block not declared on this sheet");
  BlockDecl& b = *it->second;
  if (b.step_state < 0) throw std::logic_error(std::string("block type ") + b.type_name + " is not a chart step");
  b.step_declared = true;
  b.step_initial = initial;
  b.step_enters = std::move(enters);
  b.pins[static_cast<std::size_t>(b.step_state)].init = initial ? 1.0 : 0.0;
}

void SheetDecl::code(RateGroup g, int task_fn, int position, std::function<void()> fn, std::string what) {
  app_.steps_.push_back({g, task_fn, position, std::move(fn), path_ + (what.empty() ? "" : "." + what)});
}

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

void AppDecl::writer(std::string pin, std::string who) { writers_.push_back({std::move(pin), std::move(who)}); }
