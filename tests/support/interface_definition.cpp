/*
 * Reads the XML one line at a time without a parser: a stack holds the names of the open
 * namespaces, a DataItem line starts a fresh item, later lines fill it and its closing line stores
 * it.
 */
#include "support/interface_definition.h"

namespace test_support {

std::string xml_attribute(const std::string& line, const std::string& name) {
  // The leading space keeps Name from matching the tail of a longer attribute such as BrowseName.
  const std::string key = " " + name + "=\"";
  const std::size_t at = line.find(key);
  if (at == std::string::npos) return {};
  const std::size_t start = at + key.size();
  return line.substr(start, line.find('"', start) - start);
}

std::map<std::string, DefinitionItem> definition_items(const std::string& xml) {
  std::map<std::string, DefinitionItem> items;
  std::vector<std::string> stack;
  std::string name;
  DefinitionItem item;
  std::istringstream in(xml);
  for (std::string raw; std::getline(in, raw);) {
    // On a blank line the search gives npos, which std::min cuts to the line's size; substr would
    // throw on npos.
    const std::string line = raw.substr(std::min(raw.size(), raw.find_first_not_of(' ')));
    if (line.rfind("<Namespace ", 0) == 0) {
      stack.push_back(xml_attribute(line, "Name"));
    } else if (line.rfind("</Namespace>", 0) == 0) {
      if (!stack.empty()) stack.pop_back();
    } else if (line.rfind("<DataItem ", 0) == 0) {
      name.clear();
      // Namespaces A and B with item C give A.B.C.
      for (const std::string& s : stack) name += s + ".";
      name += xml_attribute(line, "Name");
      item = DefinitionItem{};
    } else if (line.rfind("<CommunicationProperties>", 0) == 0) {
      item.handle = static_cast<std::uint32_t>(std::stoul(xml_attribute(line, "Handle")));
    } else if (line.rfind("<InitialValue>", 0) == 0) {
      item.has_initial = true;
      // The opening tag is 14 characters long, so the value starts there.
      item.initial = line.substr(14, line.find('<', 14) - 14);
    } else if (line.rfind("<Security Operation=\"Read\"", 0) == 0) {
      item.read_level = std::stoi(xml_attribute(line, "Level"));
    } else if (line.rfind("<Security Operation=\"Write\"", 0) == 0) {
      item.write_level = std::stoi(xml_attribute(line, "Level"));
    } else if (line.rfind("</DataItem>", 0) == 0) {
      // emplace keeps the first item when a full name repeats.
      items.emplace(name, item);
    }
  }
  return items;
}

}  // namespace test_support
