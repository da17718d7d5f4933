// The loader's command line: every option read and checked at once, before
// the program prepares anything, so that a refusal costs nothing and touches
// no file; and the check of the root folder, which reads the file system only.
#pragma once
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>
#include <set>
#include <string>

#include "loader/loader_settings.h"

namespace loader {

inline constexpr const char* kUsage =
    "usage: controller [--root DIR] [--port-offset N] [--sim]\n"
    "                  [--map ADDRESS[:PORT]=LOOPBACK_PORT]... [--part-number TEXT]\n"
    "                  [--accounts FILE] [--strict] [--listing FILE] [--listen ADDRESS]\n"
    "                  [--operator-password-file FILE] [--tick-record FILE] [--help]\n";

struct Arguments {
  Settings settings;
  std::string part_number;  // "": the platform's own
  std::string tick_record;  // "": none
  bool help = false;
};

// Why a command line was refused: the text for "controller: ...", and whether
// the usage text helps (an option unknown or without its value).
struct ArgumentError {
  std::string text;
  bool show_usage = false;
};

// Reads the command line into *args. Each option may be given once (--map as
// often as there are routes); every value must be there and not empty (an
// unset shell variable gives an empty one, which would otherwise read as the
// option left out). The operator password's file is read here; nothing is
// written.
inline bool parse_arguments(int argc, const char* const* argv, Arguments* args, ArgumentError* error) {
  Settings& s = args->settings;
  std::set<std::string> given;
  for (int i = 1; i < argc; ++i) {
    const std::string option = argv[i];
    static const std::set<std::string> flags = {"--sim", "--strict", "--help"};
    static const std::set<std::string> valued = {"--root",    "--port-offset", "--map",
                                                 "--part-number", "--accounts", "--listing",
                                                 "--listen",  "--operator-password-file", "--tick-record"};
    const bool flag = flags.count(option) != 0;
    if (!flag && valued.count(option) == 0) {
      *error = {"unknown option '" + option + "'", true};
      return false;
    }
    if (option != "--map" && !given.insert(option).second) {
      *error = {"option '" + option + "' is given twice; give it once" +
                    (flag ? std::string() : std::string(", with the value meant")),
                false};
      return false;
    }
    if (flag) {
      if (option == "--sim") s.simulation_environment = true;
      if (option == "--strict") s.strict = true;
      if (option == "--help") args->help = true;
      continue;
    }
    if (i + 1 >= argc) {
      *error = {"option '" + option + "' needs a value", true};
      return false;
    }
    const std::string value = argv[++i];
    if (option == "--port-offset") {
      if (!parse_port_offset(value, &s.port_offset)) {
        *error = {"bad port offset '" + value + "': give a whole number from 0 to " +
                      std::to_string(kLargestPortOffset) + " in decimal digits",
                  false};
        return false;
      }
      continue;
    }
    if (value.empty()) {
      *error = {"option '" + option + "' has an empty value (an unset shell variable?); give " +
                    (option == "--part-number" ? "the part number" : option == "--listen" ? "an address" : "a path"),
                false};
      return false;
    }
    if (option == "--root") {
      s.root = value;
    } else if (option == "--map") {
      AddressRoute route;
      if (!parse_address_route(value, &route)) {
        *error = {"bad address map entry '" + value + "': give ADDRESS[:PORT]=LOOPBACK_PORT", false};
        return false;
      }
      s.address_map.push_back(route);
    } else if (option == "--part-number") {
      args->part_number = value;
    } else if (option == "--accounts") {
      s.accounts_file = value;
    } else if (option == "--listing") {
      s.listing_file = value;
    } else if (option == "--listen") {
      std::string why;
      if (!parse_listen_address(value, &s.listen_address, &why)) {
        *error = {"bad listen address '" + value + "': " + why, false};
        return false;
      }
    } else if (option == "--operator-password-file") {
      if (!read_operator_password(value, &s.operator_password)) {
        *error = {"cannot read an operator password of at most 39 characters from '" + value + "'", false};
        return false;
      }
    } else {
      args->tick_record = value;
    }
  }
  return true;
}

// Whether the controller can keep its files under `root`: an existing folder
// it may make files in, or a path it can make, whose nearest existing folder
// it may make folders in. Reads the file system only; false with the reason.
inline bool check_root(const std::string& root, std::string* why) {
  struct stat st {};
  if (stat(root.c_str(), &st) == 0) {
    if (!S_ISDIR(st.st_mode)) {
      *why = "root folder '" + root + "' exists and is not a folder";
      return false;
    }
    if (faccessat(AT_FDCWD, root.c_str(), W_OK | X_OK, AT_EACCESS) != 0) {
      *why = "cannot make files in the root folder '" + root + "': " + std::strerror(errno);
      return false;
    }
    return true;
  }
  if (errno != ENOENT && errno != ENOTDIR) {
    *why = "cannot use the root folder '" + root + "': " + std::strerror(errno);
    return false;
  }
  // The nearest part of the path that exists.
  std::string above = root;
  for (;;) {
    while (above.size() > 1 && above.back() == '/') above.pop_back();
    const auto slash = above.rfind('/');
    above = slash == std::string::npos ? "." : slash == 0 ? "/" : above.substr(0, slash);
    if (stat(above.c_str(), &st) == 0) break;
    if ((errno != ENOENT && errno != ENOTDIR) || above == "." || above == "/") {
      *why = "cannot make the root folder '" + root + "': '" + above + "': " + std::strerror(errno);
      return false;
    }
  }
  if (!S_ISDIR(st.st_mode)) {
    *why = "cannot make the root folder '" + root + "': '" + above + "' is not a folder";
    return false;
  }
  if (faccessat(AT_FDCWD, above.c_str(), W_OK | X_OK, AT_EACCESS) != 0) {
    *why = "cannot make the root folder '" + root + "' in '" + above + "': " + std::strerror(errno);
    return false;
  }
  return true;
}

// Whether a listen address can be reached from another machine: every
// address but the loopback ones (127.0.0.0/8).
inline bool reachable_from_network(std::uint32_t address) { return (address & 0xFF000000u) != 0x7F000000u; }

}  // namespace loader
