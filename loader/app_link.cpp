#include "loader/app_link.h"

#include <cstdio>
#include <stdexcept>
#include <string>
#include <vector>

#include "executive/link.h"
#include "executive/registry.h"
#include "executive/service_names.h"
#include "host/console.h"
#include "loader/loader_files.h"
#include "loader/loader_settings.h"
#include "service/TwSid.h"

namespace loader {

namespace {

void link_line(const std::string& text) {
  std::printf("%s loader: %s\n", host::time_stamp().c_str(), text.c_str());
  std::fflush(stdout);
}

// Writes one of the link's files; a path that holds anything but a regular
// file (a FIFO, a device) is refused, never waited on: the start goes on
// without the file, and the line says why.
void write_link_file(const std::string& path, const std::string& what, const std::string& text) {
  std::string why;
  if (!write_regular_file(path, what, text, &why)) link_line(why);
}

}  // namespace

std::int32_t link_registered_sheets() {
  const Settings s = settings();
  std::unique_ptr<AppDecl> decl;
  std::vector<ServiceName> service_names;
  std::size_t sheets = 0;
  try {
    sheets = registered_sheets().size();
    service_names = registered_service_names();
    decl = declare_sheets(all_sheets());
  } catch (const std::exception& e) {
    link_line(std::string("application not declared: ") + e.what());
    return -1;
  }
  const LinkReport r = link_application(std::move(decl), {.allow_stubs = !s.strict, .complete_pass_order = s.strict, .allow_runtime_stubs = !s.strict});
  std::string stubs, warnings;
  for (const StubCell& c : r.stubs) {
    stubs += c.source + "\t" + std::string(1, static_cast<char>(c.type));
    for (const std::string& reader : c.readers) stubs += "\t" + reader;
    stubs += "\n";
  }
  for (const std::string& w : r.warnings) warnings += w + "\n";
  write_link_file(s.root + "/link_stubs.txt", "the link's stub list", stubs);
  write_link_file(s.root + "/link_warnings.txt", "the link's warning list", warnings);
  const LoadedApp* app = loaded_app();
  const bool ok = r.ok() && app;
  link_line("application linked" + std::string(ok ? "" : " with errors") + ": " + std::to_string(sheets) +
            " sheets, " + std::to_string(ok ? app->vars.size() - 2 : 0) + " variables, " +
            std::to_string(ok ? app->saved.size() : 0) + " saved values, " + std::to_string(r.stubs.size()) +
            " stubs, " + std::to_string(r.warnings.size()) + " warnings, " + std::to_string(r.errors.size()) +
            " errors (stubs in " + s.root + "/link_stubs.txt, warnings in " + s.root + "/link_warnings.txt)");
  if (!ok) {
    for (const std::string& e : r.errors) link_line("link error: " + e);
    return -1;
  }
  TwSetEnumerations(app->decl->enumerations());
  TwSetServiceNames(std::move(service_names));
  if (!s.listing_file.empty())
    write_link_file(s.listing_file, "the listing", link_listing_pins() + link_listing_pass_order());
  return 0;
}

}  // namespace loader
