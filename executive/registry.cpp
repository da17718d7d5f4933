#include "executive/registry.h"

#include <algorithm>
#include <cstring>
#include <stdexcept>

#include "platform/kernel.h"

namespace {

std::vector<SheetEntry>& entries() {
  static std::vector<SheetEntry> list;
  return list;
}

}  // namespace

SheetRegistration::SheetRegistration(const char* name, const char* area, SheetFn declare, SrcLoc loc) {
  entries().push_back({name, area, declare, Where::of(loc)});
}

std::vector<SheetEntry> registered_sheets() {
  std::vector<SheetEntry> list = entries();
  std::sort(list.begin(), list.end(),
            [](const SheetEntry& a, const SheetEntry& b) { return std::strcmp(a.name, b.name) < 0; });
  for (std::size_t k = 1; k < list.size(); ++k)
    if (!std::strcmp(list[k - 1].name, list[k].name))
      throw std::logic_error(std::string("sheet ") + list[k].name + " registered twice: " +
                             where_text(list[k - 1].at) + " and " + where_text(list[k].at));
  return list;
}

std::vector<SheetFn> all_sheets() {
  std::vector<SheetFn> out;
  for (const SheetEntry& e : registered_sheets()) out.push_back(e.declare);
  return out;
}

std::vector<SheetFn> sheets_named(std::initializer_list<std::string_view> names) {
  const std::vector<SheetEntry> list = registered_sheets();
  for (std::string_view n : names)
    if (std::none_of(list.begin(), list.end(), [n](const SheetEntry& e) { return n == e.name; }))
      throw std::out_of_range("no sheet " + std::string(n) + " is registered");
  std::vector<SheetFn> out;
  for (const SheetEntry& e : list)
    if (std::find(names.begin(), names.end(), std::string_view(e.name)) != names.end()) out.push_back(e.declare);
  return out;
}

std::vector<SheetFn> sheets_in_area(std::initializer_list<std::string_view> areas) {
  std::vector<SheetFn> out;
  for (const SheetEntry& e : registered_sheets())
    if (std::find(areas.begin(), areas.end(), std::string_view(e.area)) != areas.end()) out.push_back(e.declare);
  return out;
}

std::unique_ptr<AppDecl> declare_sheets(const std::vector<SheetFn>& sheets) {
  platform::preempt_point();
  auto app = std::make_unique<AppDecl>();
  // The declaration runs at start-up while the platform's tasks and the clock
  // run: it gives them the CPU between sheets.
  for (SheetFn f : sheets) {
    f(*app);
    platform::preempt_point();
  }
  return app;
}
