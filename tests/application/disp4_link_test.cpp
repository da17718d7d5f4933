// The data-log sheets and the redundancy delay as linked: placement, pins,
// tunables and the stubs they still read.
#include <gtest/gtest.h>

#include "tests/application/disp4_bench.h"

namespace {

TEST(Disp4Link, Dump) {
  Disp4Bench b(false, {.allow_stubs = true, .runtime_pins = false});
  for (const StubCell& s : b.bench().report().stubs) std::printf("STUB %s\n", s.source.c_str());
  for (const std::string& w : b.bench().report().warnings) std::printf("WARN %s\n", w.c_str());
  std::printf("%s", link_listing_pass_order().c_str());
}

}  // namespace
