// The data items of the controller's interface definition (its XML as the
// controller writes it, one element per line), by full dotted name: the
// namespaces' names, then the item's.
#pragma once
#include <cstdint>
#include <algorithm>
#include <map>
#include <sstream>
#include <string>
#include <vector>

namespace test_support {

struct DefinitionItem {
  std::uint32_t handle = 0;
  bool has_initial = false;
  std::string initial;
  int read_level = -1, write_level = -1;
};

// The value of attribute `name` on one element's line; "" when absent.
std::string xml_attribute(const std::string& line, const std::string& name);

std::map<std::string, DefinitionItem> definition_items(const std::string& xml);

}  // namespace test_support
