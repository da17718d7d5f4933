// Pins of the application that runtime code (the scheduler, the dispatchers,
// the I/O gathers, the board processes, the logs) reads or writes by name.
//
// Such a pin is declared once, where the code that uses it lives, as an object
// of static lifetime:
//
//   AppReader<VarType::Real> tss_1{"VANTAT92_IO.TSS_01.TSS_VANTA", "speed channel 1 gather"};
//   ... *tss_1 ...
//
// Every declared runtime pin takes part in each link like a block input: the
// link resolves its name, checks its type, gives it a stub cell of the
// application memory (listed in the link report) while the sheet that owns it
// is not built, and, for a writer, checks that nothing else writes the pin.
// The code then reads and writes through it with no lookup. Before the first
// link, and after an object is declared while an application is loaded, it
// points nowhere: runtime code runs only in a started application.
#pragma once
#include <string>
#include <vector>

#include "executive/declare.h"

class RuntimePinBase {
 public:
  RuntimePinBase(std::string name, VarType type, bool writes, const char* who, Where at);
  ~RuntimePinBase();
  RuntimePinBase(const RuntimePinBase&) = delete;
  RuntimePinBase& operator=(const RuntimePinBase&) = delete;

  const std::string& name() const { return name_; }
  bool bound() const { return raw_ != nullptr; }
  // Whether the last link gave the pin a stub (its sheet is not built): code
  // that must not act on a value nobody computes tests this.
  bool stubbed() const { return stubbed_; }

 protected:
  void* raw_ = nullptr;
  bool stubbed_ = false;

 private:
  friend void declare_runtime_pins(AppDecl& app);
  friend void unbind_runtime_pins();
  std::string name_;
  VarType type_;
  bool writes_;
  const char* who_;
  Where at_;
};

template <VarType K> class RuntimePin : public RuntimePinBase {
 public:
  using value_type = typename CellOf<K>::type;
  RuntimePin(std::string name, bool writes, const char* who, SrcLoc loc = SrcLoc::current())
      : RuntimePinBase(std::move(name), K, writes, who, Where::of(loc)) {}
  value_type& operator*() const { return *static_cast<value_type*>(raw_); }
  value_type* get() const { return static_cast<value_type*>(raw_); }
};

template <VarType K> struct AppReader : RuntimePin<K> {
  AppReader(std::string name, const char* who, SrcLoc loc = SrcLoc::current())
      : RuntimePin<K>(std::move(name), false, who, loc) {}
};
template <VarType K> struct AppWriter : RuntimePin<K> {
  AppWriter(std::string name, const char* who, SrcLoc loc = SrcLoc::current())
      : RuntimePin<K>(std::move(name), true, who, loc) {}
};

// Adds every runtime pin declared in this program to the application's
// declaration (the link calls it).
void declare_runtime_pins(AppDecl& app);
// Points every runtime pin nowhere (a link that leaves them out, for a bench of
// a few sheets that runs no runtime code).
void unbind_runtime_pins();
