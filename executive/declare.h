// Declaration of the application: sheets, blocks, pins, tunables, user blocks.
//
// A sheet (category) is a C++ function that declares its blocks into an
// AppDecl. Nothing about a block is written twice: its name and rate group are
// given once, in SheetDecl::block; every table (variable table, tunable
// descriptors, saved values, aliases, pass order) is derived by the link step
// (executive/link.h).
//
// BLOCK TYPES (the block library) are plain structs holding pin handles
// (executive/pin.h). A type lists its pins once, in its own fixed order, in a
// member `void pins(PinList&)`; that order is the order of the block's entries
// in the variable table. Optional members, found by the declaration:
//
//   struct Lag {
//     static constexpr const char* type_name = "LAG";
//     PinR LAG, DERIV, LAG_TAU, IN;   // pins
//     PinR k, x_prev;                 // hidden cells (no variable entry)
//     void pins(PinList& p) {
//       p.out(LAG, "LAG");
//       p.out(DERIV, "DERIV", PIN_OPTIONAL);      // named only where an instance asks
//       p.in(LAG_TAU, "LAG_TAU", PIN_REDERIVE);   // a write re-derives k
//       p.in(IN, "IN");
//       p.hidden(k, "K");
//       p.hidden(x_prev, "X_PREV");
//     }
//     void init();       // block initialisation, after the saved values are loaded
//     void rederive();   // after a service write of one of its PIN_REDERIVE pins
//     void pass();       // one pass of its rate group
//   };
//
// A type with several PIN_REDERIVE pins may take the address just written
// instead: `void rederive(const void* written)` (it is preferred over
// rederive() when a type has both).
//
// END OF PASS. A type registers what the end of pass of its group does for it
// (executive/end_of_pass.h), in pins():
//   p.unit_delay(IN, ZMINUS1);          // unit delay: input and output of one type
//                                       // (real, boolean or integer); the link gives
//                                       // it an element of _zblock/_zblockb/_zblocki
//   p.chart_step(SFC_STEP, STAY, TRAN); // chart step: its state word, its stay flag
//                                       // and its TRAN_k words in priority order
// and each step instance names on its sheet where its transitions lead and
// whether it is its chart's initial step:
//   s.step(a00, false, {"Z00_STEP", "A01_STEP", "A00ASTEP"});  // TRAN_1 -> Z00_STEP ...
// A sampled tunable marks itself with p.sampled_tune(TUNE, EN_ENT_OUT) (real) or
// p.sampled_itune(TUNE) (integer): its init() runs before every other block's
// (integers first, then reals).
//
// TRANSFER SLOTS. A wired input whose source belongs to another rate group (both
// blocks in a rate group) reads a transfer slot, not the source
// (executive/transfers.h). A read that must bypass the slot is declared with
// SheetDecl::wire_direct. Tables of pointers (point tables of curves, pointer
// lists of latched lists) are declared as arrays of input pins and wired like
// any input, so they follow the same rule.
//
// Roles of a pin:
//   out     written by the block; named (has a variable entry) unless the type
//           marks it PIN_OPTIONAL and the instance does not name it;
//   in      read by the block. Per instance it is one of: wired to a source
//           (SheetDecl::wire, no cell of its own), a tunable (SheetDecl::tune),
//           a named pin written from outside (SheetDecl::named, e.g. the input of a
//           momentary command), or, when the instance says nothing, an unnamed
//           constant cell holding its preset (0 unless preset);
//   hidden  block state with no variable entry.
//
// SHEETS are functions over an AppDecl:
//
//   void declare_ACCEL(AppDecl& app) {
//     SheetDecl& s = app.sheet("ACCEL");
//     auto& hold = s.block<Hss>("ACCEL_HOLD", RateGroup::R10);
//     s.wire(hold.IN_1, "MPU.TURB_SPD.A_NAME");   // other sheet: SHEET.BLOCK.PIN
//     s.wire(hold.IN_2, "ACCEL_REF.RAMP");        // same sheet: BLOCK.PIN
//     s.tune(hold.HI_LIM, {.init = 100, .min = 0, .max = 110, .saved = true,
//                          .write_level = 2, .item = "QT_ACCEL_MAX"});
//     s.run(hold, 12, 3);                          // task function 12, position 3
//   }
//
// A run of blocks placed one after another in one task function is declared
// through a PassSeq, which gives each block its rate group and its next
// position, so neither is written per block:
//
//     PassSeq q{RateGroup::R10, 12, 3};
//     auto& hold = s.block<Hss<2>>("ACCEL_HOLD", q);   // R10, task 12, position 3
//     auto& peak = s.block<AMax<2>>("A_MAX", q);       // R10, task 12, position 4
//
// USER BLOCKS are C++ functions (or templates) over a SheetDecl, instantiated per
// path with SheetDecl::instance; the instance is a category of its own, named
// `_ub<N>` at link in the byte order of the paths. Interface pins are declared
// with SheetDecl::alias:
//
//   void ALARM_LEVELS(SheetDecl& ub, const std::string& pv) {
//     auto& c = ub.block<Compare>("ALM_SP1", RateGroup::R40);
//     ub.wire(c.A, pv);
//     ub.alias("ALM_SP1_OUT", c.A_COMPARE);
//   }
//   ALARM_LEVELS(s.instance("EXH_PRESS"), "AI_EVENT.PV_SEL.A_NAME");
//
// Source names: "BLOCK.PIN" names a pin of the same category (of the instance,
// inside a user block); "SHEET.BLOCK.PIN" a pin of another sheet; a name below
// an instance path ("AI_EVENT.EXH_PRESS.ALM_SP1.A" or the interface form
// "AI_EVENT.EXH_PRESS.ALM_SP1_OUT") a pin of that instance. Block names may
// hold ':' or '!' but never '.'.
#pragma once
#include <cstdint>
#include <functional>
#include <memory>
#include <span>
#include <stdexcept>
#include <string>
#include <typeinfo>
#include <unordered_map>
#include <vector>

#include "executive/app_types.h"
#include "executive/pin.h"

// Options of a pin in its type's list.
enum PinOpt : unsigned {
  PIN_NONE = 0,
  PIN_OPTIONAL = 1u << 0,  // output: hidden unless the instance names it
  PIN_REDERIVE = 1u << 1,  // a write of the pin is followed by the block's rederive() (mode 'S')
};

// What the service protocol needs of a pin besides its value.
struct ServiceInfo {
  std::string item = {};         // name the service interface publishes ("" = the pin's own name)
  std::string enumeration = {};  // enumeration of the item, if any
  std::int16_t read_level = 0;
  std::int16_t write_level = 0;
};

// A tunable: a named input whose working value the service tool writes within
// [min, max]. For a boolean, min and max are ignored; a text takes `text`.
struct Tune {
  double init = 0.0;
  double min = 0.0;
  double max = 0.0;
  bool saved = false;
  std::int16_t read_level = 0;
  std::int16_t write_level = 0;
  std::string item = {};
  std::string enumeration = {};
  std::string text = {};
};

enum class PinRole : std::uint8_t { Output, Input, Hidden };
// Where a pin's value lives: its own element of the application memory, the
// element of its source (wired input), or an address given by the declaration.
enum class Binding : std::uint8_t { Cell, Wired, External };

// Less common facts of a pin, kept apart so that a plain pin stays small.
struct PinExtra {
  double min = 0.0, max = 0.0;
  std::string init_text;
  ServiceInfo service;
  void* external = nullptr;
};

struct PinDecl {
  const char* name;  // pin name (hidden cells: a name for messages only)
  PinBase* handle;
  VarType type;
  PinRole role;
  Binding binding = Binding::Cell;
  bool named = false;
  bool tunable = false;
  bool saved = false;
  bool rederive = false;
  bool written_outside = false;  // a named input that code outside the block writes
  bool direct = false;           // wired input that reads its source even from another rate group
  double init = 0.0;
  std::string source;  // wired input: the source name as written
  std::unique_ptr<PinExtra> extra;
  std::int32_t cell = -1;  // element index in its array (set by the link)

  PinExtra& more() {
    if (!extra) extra = std::make_unique<PinExtra>();
    return *extra;
  }
};

class SheetDecl;
class AppDecl;

// Consecutive positions in one task function of a rate group, from `position`
// on: the place of each block or piece of code declared through it.
struct PassSeq {
  RateGroup group;
  int task_fn;
  int position;
  int next() { return position++; }
};

struct BlockDecl {
  std::string name;
  RateGroup group;
  const char* type_name;
  const std::type_info* cpp_type;  // the block type, for block_object<T>
  SheetDecl* sheet;
  std::vector<PinDecl> pins;  // in the type's order
  std::shared_ptr<void> object;
  std::function<void()> init;                     // block initialisation hook, if the type has one
  std::function<void(const void*)> rederive;      // re-derivation hook (argument: the address written)
  std::function<void()> pass;                     // one pass, if the type has one
  int sampled_tune = -1;                          // real sampled tunable: index of TUNE ...
  int sampled_enter = -1;                         // ... and of EN_ENT_OUT
  int sampled_itune = -1;                         // integer sampled tunable: index of TUNE
  int delay_in = -1, delay_out = -1;              // unit delay: input and output pins
  int step_state = -1, step_stay = -1;            // chart step: SFC_STEP and the stay flag ...
  std::vector<int> step_tran;                     // ... and TRAN_1..n in priority order
  bool step_declared = false;                     // SheetDecl::step gave ...
  bool step_initial = false;                      // ... the initial state ...
  std::vector<std::string> step_enters;           // ... and the step each transition enters
};

// The list a block type fills in pins(): its pins in their fixed order.
class PinList {
 public:
  explicit PinList(BlockDecl& b) : b_(b) {}

  template <VarType K> void out(Pin<K>& p, const char* name, unsigned opts = PIN_NONE) {
    add(p, name, K, PinRole::Output, opts).named = !(opts & PIN_OPTIONAL);
  }
  template <VarType K> void in(Pin<K>& p, const char* name, unsigned opts = PIN_NONE) {
    add(p, name, K, PinRole::Input, opts);
  }
  template <VarType K> void hidden(Pin<K>& p, const char* name, double init = 0.0) {
    add(p, name, K, PinRole::Hidden, PIN_NONE).init = init;
  }
  // Type-wide initial value of a pin already listed (an instance may override).
  void preset(PinBase& p, double value);
  // Marks the block as a real sampled tunable: its TUNE tunable and EN_ENT_OUT.
  void sampled_tune(PinR& tune, PinB& enter);
  // Marks the block as an integer sampled tunable (TUNE).
  void sampled_itune(PinI& tune);
  // Marks the block as a unit delay from `in` to `out` (same type: real,
  // boolean or integer).
  template <VarType K> void unit_delay(Pin<K>& in, Pin<K>& out) {
    static_assert(K == VarType::Real || K == VarType::Bool || K == VarType::Int,
                  "a unit delay carries a real, a boolean or an integer");
    set_unit_delay(in, out);
  }
  // Marks the block as a chart step: its state word, its stay flag and its
  // leaving-transition words in priority order (at least one).
  void chart_step(PinB& state, PinB& stay, std::span<PinB> tran);

 private:
  PinDecl& add(PinBase& p, const char* name, VarType t, PinRole role, unsigned opts);
  int index_of(const PinBase& p) const;
  void set_unit_delay(PinBase& in, PinBase& out);
  BlockDecl& b_;
};

// The block object of a declaration if it is of type T, else null (lets the
// executive gather the blocks of one type, e.g. the unit delays of a group).
template <class T> T* block_object(const BlockDecl& b) {
  return b.cpp_type && *b.cpp_type == typeid(T) ? static_cast<T*>(b.object.get()) : nullptr;
}

// One piece of a rate group's pass: runs at (task function, position).
struct PassStep {
  RateGroup group;
  int task_fn;
  int position;
  std::function<void()> fn;
  std::string what;  // for messages
};

// A variable of `_SYS_VARS` or `_APP_VARS`: a value of the runtime with a name
// without a dot.
struct InfoVar {
  std::string name;
  VarType type;
  void* address;
};

// A pin written by code outside its block (a dispatcher, the scheduler's
// status-word exchange); the link checks it has no other writer.
struct ExternalWriter {
  std::string pin;  // full name
  std::string who;
};

class SheetDecl {
 public:
  SheetDecl(AppDecl& app, std::string name, SheetDecl* parent);
  SheetDecl(const SheetDecl&) = delete;
  SheetDecl& operator=(const SheetDecl&) = delete;

  // Sheet name, or the instance path ("AI_EVENT.EXH_PRESS") of a user block.
  const std::string& path() const { return path_; }
  bool is_instance() const { return parent_ != nullptr; }
  SheetDecl* parent() const { return parent_; }
  AppDecl& app() const { return app_; }

  // Declares a block of type T named `name` in rate group g (None: run by no
  // rate-group task). The object lives as long as the linked application.
  template <class T> T& block(std::string name, RateGroup g) {
    auto obj = std::make_shared<T>();
    T* t = obj.get();
    BlockDecl& b = add_block(std::move(name), g, T::type_name, obj);
    b.cpp_type = &typeid(T);
    PinList list(b);
    t->pins(list);
    if constexpr (requires { t->init(); }) b.init = [t] { t->init(); };
    if constexpr (requires(const void* w) { t->rederive(w); })
      b.rederive = [t](const void* w) { t->rederive(w); };
    else if constexpr (requires { t->rederive(); })
      b.rederive = [t](const void*) { t->rederive(); };
    if constexpr (requires { t->pass(); }) b.pass = [t] { t->pass(); };
    register_pins(b);
    return *t;
  }

  // Declares a block of type T in the sequence's rate group and places its
  // pass at the sequence's next position.
  template <class T> T& block(std::string name, PassSeq& at) {
    T& t = block<T>(std::move(name), at.group);
    run(t, at.task_fn, at.next());
    return t;
  }

  // A user-block instance named `name` on this sheet: a category of its own
  // whose path is this path, a dot and the name. Declaring it again (another
  // piece of the same instance) answers the one already declared.
  SheetDecl& instance(const std::string& name);

  // Per-instance settings of a pin of a block of this sheet.
  void wire(PinBase& in, std::string source);  // read from SHEET.BLOCK.PIN or BLOCK.PIN
  // As wire, but the input reads the source itself even when the source's block
  // is in another rate group (no transfer slot): only for the few reads that the
  // system makes that way.
  void wire_direct(PinBase& in, std::string source);
  void tune(PinBase& in, const Tune& t);      // tunable ('*', or 'S' if PIN_REDERIVE)
  void named(PinBase& p);                     // give the pin a variable entry
  void unnamed(PinBase& p);                   // drop the pin's variable entry
  void saved(PinBase& p);                     // a saved value that is not tunable
  // A saved constant pin: an input that no block writes, named, kept with the
  // saved values and given `value` at start.
  void constant(PinBase& p, double value);
  void preset(PinBase& p, double value);      // initial value
  void preset_text(PinBase& p, std::string text);
  void service(PinBase& p, ServiceInfo info);  // service metadata of a non-tunable pin
  void external(PinBase& p, void* address);    // value lives outside the memory (constant texts ...)

  // Interface pin `pin` of this user-block instance: the instance path, a dot
  // and `pin` name the inner pin.
  void alias(std::string pin, PinBase& inner);

  // Chart step instance: whether it is its chart's initial step, and for each
  // leaving transition in priority order the step it enters ("BLOCK" on this
  // sheet, or "SHEET.BLOCK").
  template <class T> void step(T& block, bool initial, std::vector<std::string> enters) {
    step_block(&block, initial, std::move(enters));
  }

  // Places a block's pass at (task function, position) of the block's group.
  template <class T> void run(T& block, int task_fn, int position) { run_block(&block, task_fn, position); }
  // Places other sheet code (enables, copies) at (task function, position).
  void code(RateGroup g, int task_fn, int position, std::function<void()> fn, std::string what = "");

  struct Alias {
    std::string pin;
    PinDecl* inner;
    BlockDecl* block;
  };
  const std::vector<std::unique_ptr<BlockDecl>>& blocks() const { return blocks_; }
  const std::vector<Alias>& aliases() const { return aliases_; }

 private:
  BlockDecl& add_block(std::string name, RateGroup g, const char* type_name, std::shared_ptr<void> obj);
  void register_pins(BlockDecl& b);
  void run_block(const void* object, int task_fn, int position);
  void step_block(const void* object, bool initial, std::vector<std::string> enters);
  PinDecl& pin_of(PinBase& p, BlockDecl** block = nullptr);

  AppDecl& app_;
  std::string path_;
  SheetDecl* parent_;
  std::vector<std::unique_ptr<BlockDecl>> blocks_;
  std::vector<Alias> aliases_;
};

class AppDecl {
 public:
  AppDecl() = default;
  AppDecl(const AppDecl&) = delete;
  AppDecl& operator=(const AppDecl&) = delete;

  // The sheet named `name`; declaring the same sheet from several functions
  // adds to one category.
  SheetDecl& sheet(const std::string& name);
  // A value of `_SYS_VARS` (system = true) or `_APP_VARS`.
  void info_var(bool system, std::string name, VarType type, void* address);
  // Declares that `who` writes pin `pin` (full name) from outside its block.
  void writer(std::string pin, std::string who);

  const std::vector<std::unique_ptr<SheetDecl>>& categories() const { return categories_; }
  const std::vector<InfoVar>& sys_vars() const { return sys_vars_; }
  const std::vector<InfoVar>& app_vars() const { return app_vars_; }
  const std::vector<PassStep>& steps() const { return steps_; }
  const std::vector<ExternalWriter>& writers() const { return writers_; }

 private:
  friend class SheetDecl;
  struct PinRef {
    BlockDecl* block;
    int index;
  };
  std::vector<std::unique_ptr<SheetDecl>> categories_;
  std::unordered_map<std::string, SheetDecl*> sheets_by_name_;
  std::unordered_map<const PinBase*, PinRef> pins_;  // handle -> pin
  std::unordered_map<const void*, BlockDecl*> blocks_by_object_;
  std::vector<InfoVar> sys_vars_, app_vars_;
  std::vector<PassStep> steps_;
  std::vector<ExternalWriter> writers_;
};

// A sheet, as the application lists them.
using SheetFn = void (*)(AppDecl&);
