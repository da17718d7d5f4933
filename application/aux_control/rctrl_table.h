// The control-mode transition conditions: one row per leaving transition of
// the speed-control chart's steps B00 ... B09 (Bnn_Ck: the k-th transition of
// step Bnn), with the inputs of which any sets the condition and those of
// which any resets it. A term stands for all of its pins.
#pragma once
#include <string>
#include <vector>

namespace rctrl {

struct Row {
  const char* name;
  std::vector<const char*> set;    // terms, pins, "!PIN" (inverted), "IN_n" (saved tunable), "IN_n-" (tunable taking no part)
  std::vector<const char*> reset;  // terms, pins, "RST_n" (saved tunable)
};

// The 67 conditions in their order.
const std::vector<Row>& rows();
// The pins a term stands for ("inhibit", "stop", "remote speed on", ...); a
// pin or a tunable stands for itself.
std::vector<std::string> pins_of(const std::string& term);

}  // namespace rctrl
