// A group of blocks evaluated only while EN is 1; while it is 0 they are
// skipped and keep their outputs. The group runs at its own place in the pass;
// its blocks (declared with SheetDecl::add(name, group.members, ...)) run in
// the order they joined.
#pragma once
#include "blocks/block_support.h"

struct EnabledGroup {
  static constexpr const char* type_name = "ENABLE";
  PinB EN;
  BlockGroup members;
  void pins(PinList& p) { p.in(EN, "EN"); }
  void pass() {
    if (on(*EN)) members.run();
  }
};
