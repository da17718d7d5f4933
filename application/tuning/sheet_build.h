// Declaration helpers of the tuning sheet pieces: blocks placed one after the
// other in a task function, with their inputs wired in pin order.
#pragma once
#include <functional>
#include <initializer_list>
#include <string>
#include <vector>

#include "application/speed/task_order.h"
#include "blocks/block_support.h"
#include "executive/declare.h"

namespace tuning_build {

// Places the blocks of one sheet at consecutive positions of a task function.
struct Place {
  SheetDecl& s;
  RateGroup g;
  task_order::Seq q;

  template <class T> T& add(const std::string& name) { return s.block<T>(name, g); }
  template <class T> T& run(T& b) {
    s.run(b, q.task_fn, q.next());
    return b;
  }
  // A block whose inputs IN_1 ... IN_N (or IN for a single-input type) read
  // `sources` in order, run at the next position.
  template <class T> T& gate(const std::string& name, std::initializer_list<std::string> sources) {
    T& b = add<T>(name);
    int k = 0;
    for (const std::string& src : sources) {
      if constexpr (requires { b.IN_1; }) {
        s.wire(k == 0 ? static_cast<PinBase&>(b.IN_1) : static_cast<PinBase&>(b.IN_2), src);
      } else if constexpr (requires { b.IN[0]; }) {
        s.wire(b.IN[static_cast<std::size_t>(k)], src);
      } else {
        s.wire(b.IN, src);
      }
      ++k;
    }
    return run(b);
  }
};

// A group of blocks evaluated only while EN is 1; while it is 0 they are
// skipped and keep their outputs. The group runs at one position; its blocks
// run in the order they were added.
struct EnabledGroup {
  static constexpr const char* type_name = "ENABLE";
  PinB EN;
  std::vector<std::function<void()>> passes;
  void pins(PinList& p) { p.in(EN, "EN"); }
  template <class T> T& add(T& block) {
    passes.push_back([&block] { block.pass(); });
    return block;
  }
  void pass() {
    if (!on(*EN)) return;
    for (auto& f : passes) f();
  }
};

// A saved tunable with its initial value and limits.
inline void tunable(SheetDecl& s, PinBase& pin, double init, double min = 0, double max = 0) {
  s.tune(pin, {.init = init, .min = min, .max = max, .saved = true});
}

}  // namespace tuning_build
