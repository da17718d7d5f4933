// Declaration of the application: sheets, blocks, pins, tunables, user blocks.
//
// A sheet (category) is a C++ function that declares its blocks into an
// AppDecl; it registers itself under its name and area (executive/registry.h)
// and the loader links every registered sheet. Nothing about a block is written
// twice: its name, rate group and place in the pass are given once; every table
// (variable table, tunable descriptors, saved values, aliases, pass order) is
// derived by the link step (executive/link.h). Every declaration records the
// file and line it was written at (std::source_location), and every link error
// and warning quotes it.
//
// BLOCK TYPES (the block library) are plain structs holding pin handles
// (executive/pin.h). A type lists its pins once, in its own fixed order, in a
// member `void pins(PinList&)`; that order is the order of the block's entries
// in the variable table and the order in which the short form wires inputs.
// Optional members, found by the declaration:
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
//   p.chart_step(SFC_STEP, STAY, TRAN); // chart step: state word, stay flag, TRAN_k
// and each step instance names on its sheet where its transitions lead and
// whether it is its chart's initial step:
//   s.step(a00, false, {"Z00_STEP", "A01_STEP", "A00ASTEP"});  // TRAN_1 -> Z00_STEP ...
// A sampled tunable marks itself with p.sampled_tune(TUNE, EN_ENT_OUT) (real) or
// p.sampled_itune(TUNE) (integer): its init() runs before every other block's.
//
// TRANSFER SLOTS. A wired input whose source belongs to another rate group reads
// a transfer slot, not the source (executive/transfers.h). A read that must
// bypass the slot is declared with SheetDecl::wire_direct.
//
// PLACEMENT. A rate group's pass runs its task functions in number order; a
// task function runs its blocks in the order of their keys. A sheet's file
// writes, next to its blocks, the task-function number and the blocks' order
// within it, through a PassSeq:
//
//   PassSeq q{RateGroup::R10, 2, 100};   // _R10_TASK_2, keys 100, 101, ...
//   auto& a = s.add<ACompare>("MON01_LO", q, {"VANTAT92_IO.TSS_01.TSS_VANTA", "X.Y"});
//
// Keys are sparse: several files place into one task function without editing
// each other (each takes its own range). Where a piece of one sheet must run
// right after a block of another, the sequence says so instead of a number:
//
//   PassSeq q = PassSeq::after(RateGroup::R40, "OPTI_RATIO.ENBL_BOTH_NOT");
//
// A key used twice is a link error; the link lists each task function's
// resolved order (link_listing) and reports a read of a pin written later in
// the same task function, unless the read is marked as a previous-pass read
// (prev("BLOCK.PIN")).
//
// THE SHORT FORM covers the common cases:
//   s.add<T>(name, q, {sources...})   block placed at q, inputs wired in the
//                                     type's pin order; a source is a pin name,
//                                     prev(name), or a number (the input's
//                                     constant value)
//   s.tunable(pin, init, min, max)    saved tunable ({.item = ...} for service names)
//   s.tunable(bool_pin, init)         saved boolean tunable
//   s.text_tunable(pin, "text")       saved text tunable
//   s.add<T>(name, group.members, {...})
//                                     a block run by a group block (one that
//                                     holds a BlockGroup `members`, such as
//                                     blocks/enabled_group.h) instead of a key
//
// USER BLOCKS are C++ functions (or templates) over a SheetDecl, instantiated per
// path with SheetDecl::instance; the instance is a category of its own, named
// `_ub<N>` at link in the byte order of the paths. Interface pins are declared
// with SheetDecl::alias.
//
// Source names: "BLOCK.PIN" names a pin of the same category (of the instance,
// inside a user block); "SHEET.BLOCK.PIN" a pin of another sheet; a name below
// an instance path ("AI_EVENT.EXH_PRESS.ALM_SP1.A" or the interface form
// "AI_EVENT.EXH_PRESS.ALM_SP1_OUT") a pin of that instance. Block names may
// hold ':' or '!' but never '.'.
#pragma once
#include <cstddef>
#include <cstdint>
#include <functional>
#include <initializer_list>
#include <memory>
#include <memory_resource>
#include <new>
#include <source_location>
#include <span>
#include <stdexcept>
#include <string>
#include <string_view>
#include <type_traits>
#include <typeinfo>
#include <unordered_map>
#include <utility>
#include <vector>

#include "executive/app_types.h"
#include "executive/block_arena.h"
#include "executive/pin.h"

// Where a declaration was written: the file relative to the project and the line.
struct Where {
  const char* file = "";
  std::uint32_t line = 0;
  static Where of(const std::source_location& l) { return {l.file_name(), static_cast<std::uint32_t>(l.line())}; }
};
// "file:line", or "?" for a declaration with no location.
std::string where_text(const Where& w);
using SrcLoc = std::source_location;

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
  bool secret = false;  // a secret (a password): the interface definition gives no initial value
  // A value the interface definition states as this constant text instead of
  // reading the pin ("" = the pin's value is read as usual).
  std::string constant = {};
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
  bool secret = false;  // see ServiceInfo::secret
};

// An enumeration of the service interface: the texts of an integer value's
// elements and the text of any other value.
struct EnumDecl {
  std::string name;
  std::vector<std::pair<std::int32_t, std::string>> elements;
  std::string else_text;
};

// The source of an input in the short form: a pin name, a pin read as it
// stood at the end of the previous pass of its group, or a constant.
//
// A plain value, neither copied nor destroyed by code of its own: a sheet
// builds thousands of these in initializer lists, and a string member would
// give every element a call to destroy it and a path to clean up after an
// error, which make up much of a declaring function's size and compile time.
// The name it refers to is kept in a table of distinct names that lives as
// long as the program.
struct Src {
  enum class Kind : std::uint8_t { Pin, Previous, Constant };
  std::string_view name;
  double value = 0.0;
  Kind kind = Kind::Pin;
  Src(const char* n);         // out of line: keeps the name
  Src(const std::string& n);  // out of line: keeps the name
  Src(double v) : value(v), kind(Kind::Constant) {}
  Src(int v) : value(v), kind(Kind::Constant) {}
};
// A read of a pin written later in the same task function, on purpose: it
// sees the value of the previous pass.
inline Src prev(Src s) {
  s.kind = Src::Kind::Previous;
  return s;
}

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
  bool previous_pass = false;    // wired input that reads its source's previous-pass value on purpose
  double init = 0.0;
  std::string source;  // wired input: the source name as written
  std::unique_ptr<PinExtra> extra;
  std::int32_t cell = -1;  // element index in its array (set by the link)
  Where at;                // where the instance set it (wire, tune ...), else nowhere

  PinExtra& more() {
    if (!extra) extra = std::make_unique<PinExtra>();
    return *extra;
  }
};

class SheetDecl;
class AppDecl;

// Consecutive keys in one task function of a rate group, from `position` on:
// the place of each block declared through it. A sequence made by after()
// follows the named step in its task function instead.
struct PassSeq {
  RateGroup group;
  int task_fn;
  int position;
  std::string anchor = {};  // "SHEET.BLOCK" (or an instance path and block) this sequence follows
  int next() { return position++; }
  static PassSeq after(RateGroup g, std::string step) { return {g, 0, 1, std::move(step)}; }
};

// One pass of a block: the type's pass() on its object.
using PassFn = void (*)(void*);
// A run of consecutive steps of one block type in a dispatcher's plan
// (executive/dispatch_plan.h), whose block objects lie one after another in
// memory, each sizeof(type) past the one before. The plan is one table of
// words, read once front to back: each run is a head word and one word for
// its objects. The head holds the run's function (the low 48 bits: a code
// address of a Linux process on the platforms the controller runs on), the
// number of steps of the run (bits 48 ... 61), whether a hand-over point comes
// before the run (bit 62) and whether the run ends its chain (bit 63); the
// word after it the run's first object (the low 48 bits) and the distance from
// one object to the next (the high 16). A run's function passes each block of
// the run in order and then, unless the run ends a chain, goes on to the next
// run through that run's function: each block type hands over from its own
// call site, rather than every step from the one loop of a dispatcher. It
// answers where the dispatcher goes on: the word after the chain's last run.
using PassWord = std::uintptr_t;
static_assert(sizeof(PassWord) == 8, "a plan word holds a code address and a count");
using PassRunFn = const PassWord* (*)(const PassWord* run);
inline constexpr int kPassRunCountShift = 48;
inline constexpr PassWord kPassRunFnMask = (PassWord{1} << kPassRunCountShift) - 1;
inline constexpr PassWord kPassRunCountMask = (PassWord{1} << 14) - 1;
inline constexpr PassWord kPassRunPreemptBefore = PassWord{1} << 62;
inline constexpr PassWord kPassRunEndsChain = PassWord{1} << 63;
inline constexpr int kPassRunStrideShift = 48;
inline constexpr PassWord kPassRunObjectMask = (PassWord{1} << kPassRunStrideShift) - 1;
inline PassRunFn pass_run_fn(PassWord head) { return reinterpret_cast<PassRunFn>(head & kPassRunFnMask); }
// The steps of the run.
inline std::uint32_t pass_run_count(const PassWord* run) {
  return static_cast<std::uint32_t>((run[0] >> kPassRunCountShift) & kPassRunCountMask);
}
// The address of the run's first object.
inline std::uintptr_t pass_run_first(const PassWord* run) { return run[1] & kPassRunObjectMask; }
// After a run of `words` words past its head: the next run of the chain, if
// `run` does not end it, and where the dispatcher goes on.
inline const PassWord* pass_run_next(const PassWord* run, std::uint32_t words) {
  const PassWord* next = run + 1 + words;
  if (run[0] & kPassRunEndsChain) return next;
  return pass_run_fn(next[0])(next);
}

// A run of blocks of type T: each block's pass in order, then the next run of
// the chain. Marked hot so that the linker keeps every type's run function
// together, apart from the code that runs only at start or on a request.
template <class T> [[gnu::hot]] const PassWord* pass_run_of(const PassWord* r) {
  const std::uint32_t n = pass_run_count(r);
  const std::uintptr_t first = pass_run_first(r);
  for (std::uint32_t k = 0; k < n; ++k) reinterpret_cast<T*>(first + k * sizeof(T))->pass();
  return pass_run_next(r, 1);
}

// The blocks a group block runs in its own pass, in the order they joined
// (e.g. only while an enable is on). The group's rate group is theirs.
struct BlockGroup {
  RateGroup group = RateGroup::None;
  std::vector<std::pair<PassFn, void*>> members;
  void run() const {
    for (const auto& [fn, object] : members) fn(object);
  }
};

struct BlockDecl {
  std::string name;
  RateGroup group;
  const char* type_name;
  const std::type_info* cpp_type;  // the block type, for block_object<T>
  SheetDecl* sheet;
  std::vector<PinDecl> pins;  // in the type's order
  std::shared_ptr<void> object;
  Where at;                                       // where the block was declared
  void (*init)(void* object) = nullptr;           // block initialisation hook, if the type has one
  void (*rederive)(void* object, const void* written) = nullptr;  // re-derivation hook
  PassFn pass = nullptr;                          // one pass, if the type has one
  PassRunFn pass_run = nullptr;                   // a run of blocks of the type, with pass
  std::uint32_t object_size = 0;                  // sizeof the block type: the stride of a run
  const BlockGroup* members = nullptr;            // the blocks it runs, for a group block
  bool placed = false;                            // run by a task function or an enabled group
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

// A pin and the name it is listed under; TC_PINS(A, B) lists members by their
// own names: {NamedPin(A, "A"), NamedPin(B, "B")}.
struct NamedPin {
  template <VarType K> NamedPin(Pin<K>& p, const char* n) : pin(&p), type(K), name(n) {}
  PinBase* pin;
  VarType type;
  const char* name;
};
#define TC_PINS(...) {__VA_OPT__(TC_PINS_EXPAND(TC_PINS_EACH(__VA_ARGS__)))}
#define TC_PINS_EACH(a, ...) NamedPin(a, #a) __VA_OPT__(, TC_PINS_AGAIN TC_PINS_PARENS(__VA_ARGS__))
#define TC_PINS_PARENS ()
#define TC_PINS_AGAIN() TC_PINS_EACH
#define TC_PINS_EXPAND(...) TC_PINS_EXPAND3(TC_PINS_EXPAND3(TC_PINS_EXPAND3(TC_PINS_EXPAND3(__VA_ARGS__))))
#define TC_PINS_EXPAND3(...) TC_PINS_EXPAND2(TC_PINS_EXPAND2(TC_PINS_EXPAND2(TC_PINS_EXPAND2(__VA_ARGS__))))
#define TC_PINS_EXPAND2(...) TC_PINS_EXPAND1(TC_PINS_EXPAND1(TC_PINS_EXPAND1(TC_PINS_EXPAND1(__VA_ARGS__))))
#define TC_PINS_EXPAND1(...) __VA_ARGS__

// The list a block type fills in pins(): its pins in their fixed order.
class PinList {
 public:
  explicit PinList(BlockDecl& b) : b_(b) {}

  // Several pins of one role at once, in the order given: p.out(TC_PINS(A, B)).
  void out(std::initializer_list<NamedPin> pins) {
    for (const NamedPin& n : pins) add(*n.pin, n.name, n.type, PinRole::Output, PIN_NONE).named = true;
  }
  void in(std::initializer_list<NamedPin> pins) {
    for (const NamedPin& n : pins) add(*n.pin, n.name, n.type, PinRole::Input, PIN_NONE);
  }
  void hidden(std::initializer_list<NamedPin> pins) {
    for (const NamedPin& n : pins) add(*n.pin, n.name, n.type, PinRole::Hidden, PIN_NONE);
  }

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

// One piece of a rate group's pass: runs at (task function, key), or right
// after the step named by `anchor`.
struct PassStep {
  RateGroup group;
  int task_fn;
  int position;
  std::string anchor;
  PassFn fn;
  void* object;
  const BlockDecl* block;  // null for other code
  std::string what;        // "SHEET.BLOCK" (or the code's name) for messages and listings
  Where at;
};

// A variable of `_SYS_VARS` or `_APP_VARS`: a value of the runtime with a name
// without a dot.
struct InfoVar {
  std::string name;
  VarType type;
  void* address;
};

// A pin that code outside the blocks (a dispatcher, a gather, a board process,
// the scheduler's status-word exchange) reads or writes by name. The link
// resolves it like a block input (a stub while its sheet is not built) and
// points `*slot` at the pin's element; a writer is checked for a second writer.
struct RuntimeAccess {
  std::string pin;  // full name
  VarType type;
  bool writes;
  std::string who;
  void** slot;  // where the link stores the element's address (may be null)
  Where at;
  bool* stubbed = nullptr;  // where the link records whether the pin is a stub (may be null)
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
  // rate-group task), not placed in the pass. The object lives as long as the
  // linked application.
  template <class T> T& block(std::string_view name, RateGroup g, SrcLoc loc = SrcLoc::current()) {
    return make<T>(name, g, 0, loc);
  }

  // Declares a block of type T in the sequence's rate group and places its
  // pass at the sequence's next key.
  template <class T> T& block(std::string_view name, PassSeq& at, SrcLoc loc = SrcLoc::current()) {
    T& t = make<T>(name, at.group, at.anchor.empty() ? at.task_fn : 0, loc);
    place(&t, at, loc);
    return t;
  }
  // Declares a block of type T run by a group block.
  template <class T> T& block(std::string_view name, BlockGroup& group, SrcLoc loc = SrcLoc::current()) {
    T& t = block<T>(name, group.group, loc);
    join(&t, group, loc);
    return t;
  }

  // The short form: a block placed at the sequence's next key (or run by an
  // enabled group), its inputs wired in the type's pin order to `sources`.
  template <class T> T& add(std::string_view name, PassSeq& at, std::initializer_list<Src> sources = {},
                            SrcLoc loc = SrcLoc::current()) {
    T& t = block<T>(name, at, loc);
    wire_in_order(&t, sources, loc);
    return t;
  }
  template <class T> T& add(std::string_view name, BlockGroup& group, std::initializer_list<Src> sources = {},
                            SrcLoc loc = SrcLoc::current()) {
    T& t = block<T>(name, group, loc);
    wire_in_order(&t, sources, loc);
    return t;
  }

  // A user-block instance named `name` on this sheet: a category of its own
  // whose path is this path, a dot and the name. Declaring it again (another
  // piece of the same instance) answers the one already declared.
  SheetDecl& instance(const std::string& name);

  // Per-instance settings of a pin of a block of this sheet.
  // Wires an input to SHEET.BLOCK.PIN or BLOCK.PIN, or gives it a constant.
  void wire(PinBase& in, Src source, SrcLoc loc = SrcLoc::current());
  // As wire, but the input reads the source itself even when the source's block
  // is in another rate group (no transfer slot): only for the few reads that the
  // system makes that way.
  void wire_direct(PinBase& in, std::string source, SrcLoc loc = SrcLoc::current());
  // A saved tunable with its initial value and limits (and service names).
  void tunable(PinBase& in, double init, double min, double max, ServiceInfo info = {},
               SrcLoc loc = SrcLoc::current());
  // A saved boolean tunable.
  void tunable(PinB& in, bool init, ServiceInfo info = {}, SrcLoc loc = SrcLoc::current());
  // A saved text tunable.
  void text_tunable(PinC& in, std::string text, SrcLoc loc = SrcLoc::current());
  // The general form of a tunable ('*', or 'S' if PIN_REDERIVE).
  void tune(PinBase& in, const Tune& t, SrcLoc loc = SrcLoc::current());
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
  // The enumeration the service interface shows for the pin's values.
  void enumeration(PinBase& p, const EnumDecl& e);

  // Interface pin `pin` of this user-block instance: the instance path, a dot
  // and `pin` name the inner pin.
  void alias(std::string pin, PinBase& inner);

  // Chart step instance: whether it is its chart's initial step, and for each
  // leaving transition in priority order the step it enters ("BLOCK" on this
  // sheet, or "SHEET.BLOCK").
  template <class T> void step(T& block, bool initial, std::vector<std::string> enters) {
    step_block(&block, initial, std::move(enters));
  }

  // Places a block's pass at (task function, key) of the block's group.
  template <class T> void run(T& block, int task_fn, int position, SrcLoc loc = SrcLoc::current()) {
    PassSeq at{RateGroup::None, task_fn, position};
    place(&block, at, loc);
  }
  // Places other sheet code at (task function, key).
  void code(RateGroup g, int task_fn, int position, std::function<void()> fn, std::string what = "",
            SrcLoc loc = SrcLoc::current());

  struct Alias {
    std::string pin;
    PinDecl* inner;
    BlockDecl* block;
  };
  const std::vector<std::unique_ptr<BlockDecl>>& blocks() const { return blocks_; }
  const std::vector<Alias>& aliases() const { return aliases_; }

 private:
  // Makes the object of a block of type T in rate group g, placed in task
  // function task_fn (0: not by a numbered sequence) as far as the
  // declaration knows, and declares it. Only the object's construction and
  // destruction are the type's own code here; its memory and ownership are
  // made out of line (this template is made for every block type of every
  // sheet file).
  template <class T> T& make(std::string_view name, RateGroup g, int task_fn, const SrcLoc& loc) {
    T* t = ::new (block_storage(sizeof(T), alignof(T), g, task_fn)) T();
    void (*destroy)(void*) = nullptr;
    if constexpr (!std::is_trivially_destructible_v<T>) destroy = [](void* o) { static_cast<T*>(o)->~T(); };
    BlockDecl& b = add_block(name, g, T::type_name, t, destroy, Where::of(loc));
    b.cpp_type = &typeid(T);
    static_assert(sizeof(T) < (std::size_t{1} << (64 - kPassRunStrideShift)), "a run's stride holds sizeof(T)");
    b.object_size = sizeof(T);
    PinList list(b);
    t->pins(list);
    if constexpr (requires { t->init(); }) b.init = [](void* o) { static_cast<T*>(o)->init(); };
    if constexpr (requires(const void* w) { t->rederive(w); })
      b.rederive = [](void* o, const void* w) { static_cast<T*>(o)->rederive(w); };
    else if constexpr (requires { t->rederive(); })
      b.rederive = [](void* o, const void*) { static_cast<T*>(o)->rederive(); };
    if constexpr (requires { t->pass(); }) {
      b.pass = [](void* o) { static_cast<T*>(o)->pass(); };
      b.pass_run = &pass_run_of<T>;
    }
    if constexpr (requires { t->members; }) {
      t->members.group = g;
      b.members = &t->members;
    }
    register_pins(b);
    return *t;
  }

  // Declares the block whose object (made in block_storage()) is `obj`;
  // `destroy` (null when there is nothing to do) ends the object with the
  // declaration.
  BlockDecl& add_block(std::string_view name, RateGroup g, const char* type_name, void* obj,
                       void (*destroy)(void*), Where at);
  void register_pins(BlockDecl& b);
  BlockDecl& decl_of(const void* object, const char* what);
  // Memory for a block object, taken from the application's block arena of
  // (group, task function).
  void* block_storage(std::size_t size, std::size_t align, RateGroup g, int task_fn);
  void place(const void* object, PassSeq& at, const SrcLoc& loc);
  void join(const void* object, BlockGroup& group, const SrcLoc& loc);
  void wire_in_order(const void* object, std::initializer_list<Src> sources, const SrcLoc& loc);
  void step_block(const void* object, bool initial, std::vector<std::string> enters);
  PinDecl& pin_of(PinBase& p, BlockDecl** block = nullptr);
  [[noreturn]] void fail(const std::string& text, const SrcLoc& loc) const;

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
  // Declares that `who` writes pin `pin` (full name) from outside its block;
  // the link points *slot (if given) at the pin's element.
  void writer(std::string pin, std::string who, VarType type = VarType::Bool, void** slot = nullptr,
              SrcLoc loc = SrcLoc::current());
  // Declares that `who` reads pin `pin` from outside the blocks.
  void reader(std::string pin, std::string who, VarType type, void** slot, SrcLoc loc = SrcLoc::current());
  // Either of the above, as runtime_pins.h declares them.
  void access(RuntimeAccess a) { runtime_.push_back(std::move(a)); }
  // An enumeration by name; declaring the same name again with other texts is an error.
  void enumeration(const EnumDecl& e);

  const std::vector<std::unique_ptr<SheetDecl>>& categories() const { return categories_; }
  const std::vector<InfoVar>& sys_vars() const { return sys_vars_; }
  const std::vector<InfoVar>& app_vars() const { return app_vars_; }
  const std::vector<PassStep>& steps() const { return steps_; }
  const std::vector<RuntimeAccess>& runtime() const { return runtime_; }
  const std::vector<EnumDecl>& enumerations() const { return enums_; }

 private:
  friend class SheetDecl;
  struct PinRef {
    BlockDecl* block;
    int index;
  };
  // The block objects (executive/block_arena.h), apart from everything
  // else the declaration allocates, and the ownership records of the
  // objects. Declared before the categories so that both outlive every block.
  BlockArenas block_arenas_;
  std::pmr::monotonic_buffer_resource block_memory_;
  std::vector<std::unique_ptr<SheetDecl>> categories_;
  std::unordered_map<std::string, SheetDecl*> sheets_by_name_;
  std::unordered_map<const PinBase*, PinRef> pins_;  // handle -> pin
  std::unordered_map<const void*, BlockDecl*> blocks_by_object_;
  std::vector<InfoVar> sys_vars_, app_vars_;
  std::vector<PassStep> steps_;
  std::vector<RuntimeAccess> runtime_;
  std::vector<EnumDecl> enums_;
  std::vector<std::unique_ptr<std::function<void()>>> code_;  // bodies of SheetDecl::code
};

// A sheet, as the registry lists it.
using SheetFn = void (*)(AppDecl&);
