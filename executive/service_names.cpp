#include "executive/service_names.h"

#include <stdexcept>
#include <string>
#include <unordered_map>

namespace {

struct Table {
  std::span<const ServiceName> names;
  Where at;
};

std::vector<Table>& tables() {
  static std::vector<Table> t;
  return t;
}

}  // namespace

ServiceNameRegistration::ServiceNameRegistration(std::span<const ServiceName> names, SrcLoc loc) {
  tables().push_back({names, Where::of(loc)});
}

std::vector<ServiceName> registered_service_names() {
  std::vector<ServiceName> all;
  std::unordered_map<std::string, const Table*> by_name;
  for (const Table& t : tables())
    for (const ServiceName& n : t.names) {
      const auto [it, fresh] = by_name.emplace(n.name, &t);
      if (!fresh)
        throw std::logic_error(std::string("service name ") + n.name + " registered twice: " +
                               where_text(it->second->at) + " and " + where_text(t.at));
      all.push_back(n);
    }
  return all;
}
