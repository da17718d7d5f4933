// The controller program as the plant runs it: the loader links every sheet
// that exists, serves the linked values to a service tool on TCP, keeps the
// tuned values in its save file across a restart, and starts with the strict
// link, which refuses any missing sheet. The interface definition is checked with the
// system's own gzip and xmllint; the tool is an independent Python client.
#include <arpa/inet.h>
#include <gtest/gtest.h>
#include <netinet/in.h>
#include <poll.h>
#include <signal.h>
#include <sys/socket.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <climits>
#include <cstdint>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <iostream>
#include <map>
#include <memory>
#include <regex>
#include <set>
#include <sstream>
#include <string>
#include <vector>

#include "executive/link.h"
#include "executive/registry.h"
#include "executive/service_names.h"
#include "support/command.h"
#include "support/controller_process.h"
#include "support/interface_definition.h"

namespace {

using test_support::python;
using test_support::run;

namespace fs = std::filesystem;

std::string shell_quoted(const std::string& s) {
  std::string q = "'";
  for (const char c : s) q += c == '\'' ? std::string("'\\''") : std::string(1, c);
  return q + "'";
}

std::string read_file(const std::string& path) {
  std::ifstream in(path, std::ios::binary);
  std::ostringstream s;
  s << in.rdbuf();
  return s.str();
}

std::vector<std::string> split(const std::string& text, char sep) {
  std::vector<std::string> parts;
  std::string part;
  std::istringstream in(text);
  while (std::getline(in, part, sep)) parts.push_back(part);
  return parts;
}

using test_support::free_port_offset;

// The loader program as a child process; its standard output is collected.
// The loader on a root folder and a port offset; stop() signals it and
// answers its exit status.
class Controller : public test_support::Controller {
 public:
  Controller(const std::string& root, int port_offset, const std::vector<std::string>& extra)
      : test_support::Controller(arguments(root, port_offset, extra)), port_(666 + port_offset) {}

  int stop(int sig) {
    if (sig) kill(pid(), sig);
    return wait_exit();
  }
  int port() const { return port_; }

 private:
  static std::vector<std::string> arguments(const std::string& root, int port_offset,
                                            const std::vector<std::string>& extra) {
    std::vector<std::string> args = {"--root", root, "--port-offset", std::to_string(port_offset)};
    args.insert(args.end(), extra.begin(), extra.end());
    return args;
  }
  int port_;
};

// The figures of the loader's state line after the link.
struct LinkFigures {
  bool found = false;
  int sheets = 0, variables = 0, saved = 0, stubs = 0, warnings = 0, errors = 0;
};

LinkFigures link_figures(const std::string& output) {
  static const std::regex line(
      R"(application linked[^:]*: (\d+) sheets, (\d+) variables, (\d+) saved values, (\d+) stubs, (\d+) warnings, (\d+) errors)");
  std::smatch m;
  LinkFigures f;
  if (!std::regex_search(output, m, line)) return f;
  f.found = true;
  f.sheets = std::stoi(m[1]);
  f.variables = std::stoi(m[2]);
  f.saved = std::stoi(m[3]);
  f.stubs = std::stoi(m[4]);
  f.warnings = std::stoi(m[5]);
  f.errors = std::stoi(m[6]);
  return f;
}

// One pin of the link's listing: "SHEET.BLOCK.PIN<tab>type<tab>group<tab>file:line",
// in declaration order.
struct ListedPin {
  std::string name;
  char type = 0;
};

std::vector<ListedPin> listed_pins(const std::string& listing) {
  std::vector<ListedPin> pins;
  for (const std::string& line : split(listing, '\n')) {
    const std::vector<std::string> f = split(line, '\t');
    if (f.size() < 4 || f[0].rfind("_R", 0) == 0) continue;  // pass-order lines
    pins.push_back({f[0], f[1].empty() ? '?' : f[1][0]});
  }
  return pins;
}

// A DataItem of the interface definition: its full dotted name (Namespaces
// and Name), the Namespace path it stands in, and what it declares.
struct Item {
  std::string space;
  std::string leaf;
  std::uint32_t handle = 0;
  bool has_initial = false;
  std::string initial;
  int write_level = -1;
  int read_level = -1;
  std::string full() const { return space.empty() ? leaf : space + "." + leaf; }
};

struct Definition {
  std::vector<Item> items;
  std::vector<std::string> spaces;  // full paths of the Namespace elements
  std::size_t depth = 0;            // deepest nesting of Namespaces
};

using test_support::xml_attribute;

// Reads the document as the controller writes it (one element per line); it
// has passed xmllint before this runs.
Definition parse_definition(const std::string& xml) {
  Definition d;
  std::vector<std::string> stack;
  std::unique_ptr<Item> item;
  const auto path = [&stack] {
    std::string p;
    for (const std::string& s : stack) p += (p.empty() ? "" : ".") + s;
    return p;
  };
  for (const std::string& raw : split(xml, '\n')) {
    const std::string line = raw.substr(std::min(raw.size(), raw.find_first_not_of(' ')));
    if (line.rfind("<Namespace ", 0) == 0) {
      stack.push_back(xml_attribute(line, "Name"));
      d.spaces.push_back(path());
      d.depth = std::max(d.depth, stack.size());
    } else if (line.rfind("</Namespace>", 0) == 0) {
      if (!stack.empty()) stack.pop_back();
    } else if (line.rfind("<DataItem ", 0) == 0) {
      item = std::make_unique<Item>();
      item->space = path();
      item->leaf = xml_attribute(line, "Name");
    } else if (item && line.rfind("<CommunicationProperties>", 0) == 0) {
      item->handle = static_cast<std::uint32_t>(std::stoul(xml_attribute(line, "Handle")));
    } else if (item && line.rfind("<InitialValue>", 0) == 0) {
      item->has_initial = true;
      item->initial = line.substr(14, line.find('<', 14) - 14);
    } else if (item && line.rfind("<Security Operation=\"Read\"", 0) == 0) {
      item->read_level = std::stoi(xml_attribute(line, "Level"));
    } else if (item && line.rfind("<Security Operation=\"Write\"", 0) == 0) {
      item->write_level = std::stoi(xml_attribute(line, "Level"));
    } else if (item && line.rfind("</DataItem>", 0) == 0) {
      d.items.push_back(*item);
      item.reset();
    }
  }
  return d;
}

std::string xpath(const std::string& file, const std::string& expression) {
  std::string out;
  run("xmllint --xpath " + shell_quoted(expression) + " " + shell_quoted(file), &out);
  while (!out.empty() && (out.back() == '\n' || out.back() == ' ')) out.pop_back();
  return out;
}

// Downloads the interface definition from a running controller into `dir`,
// checks the archive and the document with the system's tools, and returns the
// document's file name ("" after a failure, which the test has reported).
std::string download_definition(const Controller& c, const std::string& dir) {
  const std::string blob = dir + "/sid.gz", xml = dir + "/sid.xml";
  std::string out;
  EXPECT_EQ(run(python() + " " TC_SOURCE_DIR "/tests/service/peer_client.py " + std::to_string(c.port()) +
                    " sid out=" + shell_quoted(blob),
                &out),
            0)
      << out;
  EXPECT_EQ(run("gzip -t " + shell_quoted(blob), &out), 0) << out;
  EXPECT_EQ(run("gzip -dc " + shell_quoted(blob) + " > " + shell_quoted(xml), &out), 0) << out;
  EXPECT_EQ(run("xmllint --noout " + shell_quoted(xml), &out), 0) << out;
  return ::testing::Test::HasFailure() ? std::string() : xml;
}

// Runs the service tool's value client: `action` on `handle` (see
// controller_client.py); its output in `out`.
int tool(const Controller& c, const std::string& args, std::string* out) {
  return run(python() + " " TC_SOURCE_DIR "/tests/peers/controller_client.py " + std::to_string(c.port()) + " " + args,
             out);
}

// The real in a line "value <real>" of the tool's output.
double tool_value(const std::string& out) {
  const std::size_t at = out.rfind("value ");
  return at == std::string::npos ? -1.0 : std::stod(out.substr(at + 6));
}

// A temporary folder of the test, removed at the end.
struct TempDir {
  std::string dir;
  TempDir() {
    char tmpl[] = "/tmp/controller_app_XXXXXX";
    if (mkdtemp(tmpl)) dir = tmpl;
  }
  ~TempDir() {
    if (!dir.empty()) fs::remove_all(dir);
  }
};

const char kPilotTunable[] = "MPU.SPD_MONTOR.LAG_TAU";

// One controller started on the sheets that exist, shared by the cases that
// look at its first start: the state line, the listing, the downloaded
// definition and the save file it wrote.
struct FirstStart {
  TempDir tmp;
  std::string root, listing, accounts, xml_file;
  std::unique_ptr<Controller> controller;
  LinkFigures figures;
  std::vector<ListedPin> pins;
  Definition definition;
  std::string start_output;

  FirstStart() {
    root = tmp.dir + "/run";
    listing = tmp.dir + "/listing.txt";
    accounts = tmp.dir + "/accounts";
    std::string out;
    // The account file as the service tool's tests make it.
    EXPECT_EQ(run(python() + " " TC_SOURCE_DIR "/tests/service/peer_client.py accounts " + shell_quoted(accounts), &out), 0)
        << out;
    controller = std::make_unique<Controller>(
        root, free_port_offset(), std::vector<std::string>{"--accounts", accounts, "--listing", listing});
    const bool running = controller->wait_for("state 9: Application is running");
    start_output = controller->output();
    EXPECT_TRUE(running) << start_output;
    if (!running) return;
    figures = link_figures(start_output);
    pins = listed_pins(read_file(listing));
    xml_file = download_definition(*controller, tmp.dir);
    if (!xml_file.empty()) definition = parse_definition(read_file(xml_file));
  }
};

FirstStart& first_start() {
  static FirstStart s;
  return s;
}

// The save file under the root folder (the only "*.ee" file there).
std::string save_file(const std::string& root) {
  std::error_code ec;
  for (const auto& e : fs::recursive_directory_iterator(root, ec))
    if (e.is_regular_file() && e.path().extension() == ".ee") return e.path().string();
  return {};
}

// Offset of `name`'s value in a save file: two heading lines, the 28-byte build
// date, then every saved value in declaration order, a real, integer, boolean
// or timer in 4 bytes and a text in 40. The saved values are the listed pins
// that the definition gives an initial value (one item per handle).
struct SaveLayout {
  std::size_t offset = 0;  // from the end of the heading lines; 0: not found
  int saved = 0;           // saved values found
  std::size_t values_bytes = 0;
};

SaveLayout save_layout(const std::string& name) {
  // The saved values in the order the link lays them out: the program links
  // the same registered sheets the controller links. A text takes 40 bytes,
  // any other value 4, after the 28 bytes of the date.
  SaveLayout l;
  if (!link_application(declare_sheets(all_sheets()), {.allow_stubs = true}).ok() || !loaded_app()) return l;
  std::size_t at = 28;
  for (const SavedValue& v : loaded_app()->saved) {
    if (v.name == name) l.offset = at;
    at += v.type == VarType::Text ? 40 : 4;
    ++l.saved;
  }
  l.values_bytes = at - 28;
  return l;
}

// The real at `offset` after the two heading lines of a save file, big-endian.
bool saved_real(const std::string& file, std::size_t offset, float* value) {
  const std::string bytes = read_file(file);
  std::size_t body = bytes.find('\n');
  if (body == std::string::npos || (body = bytes.find('\n', body + 1)) == std::string::npos) return false;
  body += 1;
  if (bytes.size() < body + offset + 4) return false;
  std::uint32_t w = 0;
  for (int k = 0; k < 4; ++k) w = (w << 8) | static_cast<unsigned char>(bytes[body + offset + k]);
  std::memcpy(value, &w, 4);
  return true;
}

const Item* find_item(const Definition& d, const std::string& name) {
  for (const Item& i : d.items)
    if (i.full() == name) return &i;
  return nullptr;
}

TEST(ControllerApp, ServesTheLinkedApplication) {
  FirstStart& s = first_start();
  ASSERT_FALSE(s.xml_file.empty()) << s.start_output;
  ASSERT_TRUE(s.figures.found) << s.start_output;
  EXPECT_EQ(s.figures.errors, 0) << s.start_output;
  EXPECT_GT(s.figures.sheets, 0);
  ASSERT_FALSE(s.pins.empty());
  // Each stub is listed once, in the file the state line names.
  const std::vector<std::string> stubs = split(read_file(s.root + "/link_stubs.txt"), '\n');
  EXPECT_EQ(static_cast<int>(stubs.size()), s.figures.stubs);
  EXPECT_EQ(static_cast<int>(std::set<std::string>(stubs.begin(), stubs.end()).size()), s.figures.stubs);
  EXPECT_EQ(static_cast<int>(split(read_file(s.root + "/link_warnings.txt"), '\n').size()), s.figures.warnings);

  // One item per linked variable but those the definition states as constant
  // texts, and an extra item on the same handle for each interface pin of a
  // user-block instance and each display name an interface sheet gathers.
  const Definition& d = s.definition;
  std::map<std::uint32_t, std::vector<const Item*>> by_handle;
  for (const Item& i : d.items) by_handle[i.handle].push_back(&i);
  const int constants = std::stoi(xpath(s.xml_file, "count(//Namespace/Constant[contains(@Name,'.')])"));
  EXPECT_EQ(constants, 1) << "the system date";
  EXPECT_EQ(static_cast<int>(by_handle.size()), s.figures.variables - constants);
  std::set<std::string> display_names;
  for (const ServiceName& n : registered_service_names()) display_names.insert(n.name);
  const std::set<std::string> spaces(d.spaces.begin(), d.spaces.end());
  std::set<std::string> instance_paths;
  for (const ListedPin& p : s.pins) {
    const std::vector<std::string> c = split(p.name, '.');
    std::string path = c[0];
    for (std::size_t k = 1; k + 2 < c.size(); ++k) instance_paths.insert(path += "." + c[k]);
  }
  std::set<std::string> listed;
  for (const ListedPin& p : s.pins) listed.insert(p.name);
  int aliases = 0;
  for (const auto& [handle, items] : by_handle) {
    // A service item of a wired input stands on its source's handle, beside
    // the source's own item: on a handle that carries a listed pin, another
    // item named after a block is such an item.
    const bool has_listed_pin =
        std::any_of(items.begin(), items.end(), [&](const Item* i) { return listed.count(i->full()) > 0; });
    int values = 0;
    for (const Item* i : items) {
      // Pins carry a dot; the information values stand in their own two spaces.
      if (i->leaf.find('.') != std::string::npos || i->space.empty() || i->space == "_SYS_VARS" ||
          i->space == "_APP_VARS") {
        if (has_listed_pin && !listed.count(i->full()) && i->leaf.find('.') != std::string::npos)
          ++aliases;
        else
          ++values;
        continue;
      }
      // An interface pin: named in its instance's Namespace, beside its
      // value; or a display name in its interface sheet's Namespace.
      ++aliases;
      EXPECT_TRUE(instance_paths.count(i->space) || display_names.count(i->full())) << i->full();
    }
    EXPECT_EQ(values, 1) << items.front()->full() << " handle " << handle;
  }
  EXPECT_EQ(std::stoi(xpath(s.xml_file, "count(//DataItem)")), s.figures.variables - constants + aliases);
  EXPECT_EQ(static_cast<int>(d.items.size()), s.figures.variables - constants + aliases);

  // Namespaces: the categories holding values and the instance paths, at most
  // three deep, none for a block.
  std::set<std::string> categories, blocks;
  for (const Item& i : d.items)
    if (!i.space.empty()) categories.insert(i.space.substr(0, i.space.find('.')));
  for (const ListedPin& p : s.pins) blocks.insert(p.name.substr(0, p.name.rfind('.')));
  std::set<std::string> expected = categories;
  for (const std::string& path : instance_paths)
    if (std::count(path.begin(), path.end(), '.') < 3) expected.insert(path);
  EXPECT_EQ(spaces, expected);
  EXPECT_EQ(d.spaces.size(), spaces.size()) << "a Namespace written twice";
  EXPECT_EQ(std::stoi(xpath(s.xml_file, "count(//Namespace)")), static_cast<int>(expected.size()));
  EXPECT_EQ(xpath(s.xml_file, "count(//Namespace/Namespace/Namespace/Namespace)"), "0");
  EXPECT_LE(d.depth, 3u);
  for (const std::string& space : spaces) EXPECT_FALSE(blocks.count(space)) << "Namespace for block " << space;
  // No value stands outside the Namespace of its category.
  for (const Item& i : d.items) EXPECT_FALSE(i.space.empty() && i.leaf.find('.') == std::string::npos) << i.leaf;

  // The pilot tunable: under its category, the rest of its path as its name.
  const Item* tau = find_item(d, kPilotTunable);
  ASSERT_NE(tau, nullptr);
  EXPECT_EQ(tau->space, "MPU");
  EXPECT_EQ(tau->leaf, "SPD_MONTOR.LAG_TAU");
  EXPECT_EQ(tau->initial, "0.8");
  EXPECT_EQ(xpath(s.xml_file, "string(//Namespace[@Name='MPU']/DataItem[@Name='SPD_MONTOR.LAG_TAU']"
                              "/CommunicationProperties/*/@Handle)"),
            std::to_string(tau->handle));

  std::cout << "[ figures  ] " << s.figures.sheets << " sheets, " << s.figures.variables << " variables, " << aliases
            << " aliases, " << d.items.size() << " items, " << spaces.size() << " namespaces, " << s.figures.saved
            << " saved values, " << s.figures.stubs << " stubs, " << s.figures.warnings << " warnings, "
            << s.pins.size() << " listed pins\n";
}

// The application stops only with the stop permissive (turbine stopped and
// tripped); with the trip sheets not built yet the unit never trips, so the
// test overrides the tripped condition (CALMODE.UNIT_OFF.IN_1) before a stop.
void permit_stop(const Controller& c, const Definition& d) {
  const Item* unit_off = find_item(d, "CALMODE.UNIT_OFF.IN_1");
  ASSERT_NE(unit_off, nullptr);
  std::string out;
  ASSERT_EQ(run(python() + " " TC_SOURCE_DIR "/tests/peers/seq1_password_client.py set " + std::to_string(c.port()) +
                    " " + std::to_string(unit_off->handle) + " 1",
                &out),
            0)
      << out;
  usleep(1000000);  // through the 80 ms and 160 ms passes and the permissive's watch
}

TEST(ControllerApp, KeepsATunedValueAcrossARestart) {
  FirstStart& s = first_start();
  ASSERT_FALSE(s.xml_file.empty()) << s.start_output;
  const Item* tau = find_item(s.definition, kPilotTunable);
  ASSERT_NE(tau, nullptr);
  ASSERT_GE(tau->write_level, 0);

  // Where the value lies in the save file the first start wrote.
  const SaveLayout layout = save_layout(kPilotTunable);
  EXPECT_EQ(layout.saved, s.figures.saved);
  ASSERT_GT(layout.offset, 0u);
  const std::string file = save_file(s.root);
  ASSERT_FALSE(file.empty());
  float on_disk = 0;
  ASSERT_TRUE(saved_real(file, layout.offset, &on_disk));
  EXPECT_FLOAT_EQ(on_disk, 0.8f);
  // Values, six 2-byte passwords and six 32-byte identifiers after the date.
  const std::string before = read_file(file);
  EXPECT_EQ(before.size() - (before.find('\n', before.find('\n') + 1) + 1), 28 + layout.values_bytes + 12 + 192);

  // Read 0.8, write 0.5 at the value's level and save.
  const std::string handle = std::to_string(tau->handle);
  std::string out;
  ASSERT_EQ(tool(*s.controller, "read " + handle, &out), 0) << out;
  EXPECT_FLOAT_EQ(static_cast<float>(tool_value(out)), 0.8f);
  ASSERT_EQ(tool(*s.controller, "tune " + handle + " " + std::to_string(tau->write_level) + " 0.5 " + s.accounts, &out),
            0)
      << out;
  EXPECT_FLOAT_EQ(static_cast<float>(tool_value(out)), 0.5f);
  EXPECT_NE(out.find("saved"), std::string::npos) << out;
  ASSERT_TRUE(saved_real(file, layout.offset, &on_disk));
  EXPECT_FLOAT_EQ(on_disk, 0.5f);

  permit_stop(*s.controller, s.definition);
  EXPECT_EQ(s.controller->stop(SIGINT), 0) << s.controller->output();
  EXPECT_NE(s.controller->output().find("state 10: Application is stopped"), std::string::npos);

  // The restart on the same root serves the saved value.
  Controller again(s.root, free_port_offset(), {"--accounts", s.accounts});
  ASSERT_TRUE(again.wait_for("state 9: Application is running")) << again.output();
  EXPECT_EQ(link_figures(again.output()).saved, s.figures.saved);
  ASSERT_EQ(tool(again, "read " + handle, &out), 0) << out;
  EXPECT_FLOAT_EQ(static_cast<float>(tool_value(out)), 0.5f);
  ASSERT_TRUE(saved_real(save_file(s.root), layout.offset, &on_disk));
  EXPECT_FLOAT_EQ(on_disk, 0.5f);
  permit_stop(again, s.definition);
  EXPECT_EQ(again.stop(SIGINT), 0) << again.output();
}

TEST(ControllerApp, StrictStartRunsTheFullApplication) {
  // Every sheet is built: the strict link finds no stub, no missing task
  // function and no error, and the full application starts.
  FirstStart& s = first_start();
  ASSERT_TRUE(s.figures.found) << s.start_output;
  EXPECT_EQ(s.figures.stubs, 0);
  EXPECT_EQ(s.figures.warnings, 0);
  EXPECT_EQ(read_file(s.root + "/link_stubs.txt"), "");

  TempDir tmp;
  Controller c(tmp.dir + "/run", free_port_offset(), {"--strict"});
  ASSERT_TRUE(c.wait_for("Application is running")) << c.output();
  const LinkFigures f = link_figures(c.output());
  ASSERT_TRUE(f.found) << c.output();
  EXPECT_EQ(f.stubs, 0);
  EXPECT_EQ(f.errors, 0);
  EXPECT_EQ(f.sheets, s.figures.sheets);
  EXPECT_EQ(f.variables, s.figures.variables);
  permit_stop(c, s.definition);  // same application, same handles
  EXPECT_EQ(c.stop(SIGINT), 0) << c.output();
  std::cout << "[ figures  ] strict start: " << f.sheets << " sheets, " << f.variables << " variables, " << f.saved
            << " saved values\n";
}

}  // namespace
