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

#include "loader/loader_files.h"
#include "loader/loader_settings.h"

namespace loader {

inline constexpr const char* kUsage =
    "usage: controller [--root DIR] [--port-offset N] [--sim]\n"
    "                  [--map ADDRESS[:PORT]=LOOPBACK_PORT]... [--part-number TEXT]\n"
    "                  [--accounts FILE] [--strict] [--listing FILE] [--listen ADDRESS]\n"
    "                  [--operator-password-file FILE] [--tick-record FILE] [--help]\n"
    "a value follows its option, or is joined to it as --OPTION=VALUE (a value that\n"
    "begins with \"--\" must be given so)\n";

// The longest operator password: its saved text cell holds 39 characters and a zero.
inline constexpr std::size_t kOperatorPasswordLimit = 39;

// The operator password from its file: the first line, without its line end.
// Only a regular file is read (anything else is refused before it is opened,
// and the open never waits); false, with the reason in *why, when it cannot be
// read or its first line is empty, longer than kOperatorPasswordLimit or holds
// a NUL byte.
inline bool read_operator_password(const std::string& path, std::string* text, std::string* why = nullptr) {
  std::string reason;
  const std::string what = "the operator password file";
  const int fd = open_regular_file(path, what, false, &reason);
  auto refuse = [&](const std::string& r) {
    if (why) *why = r;
    return false;
  };
  if (fd < 0) return refuse(reason);
  // The first line and its line end fit in this many bytes, or it is too long.
  char bytes[kOperatorPasswordLimit + 3] = {};
  std::size_t got = 0;
  bool failed = false;
  while (got < sizeof bytes) {
    const ssize_t n = ::read(fd, bytes + got, sizeof bytes - got);
    if (n < 0 && errno == EINTR) continue;
    if (n < 0) failed = true;
    if (n <= 0) break;
    got += static_cast<std::size_t>(n);
  }
  const int read_errno = errno;
  close(fd);
  if (failed) return refuse("cannot read " + what + " '" + path + "': " + std::strerror(read_errno));
  std::string line(bytes, got);
  const auto end = line.find('\n');
  const auto too_long = [&] {
    return refuse(what + " '" + path + "': its first line is longer than the " +
                  std::to_string(kOperatorPasswordLimit) + " characters an operator password may have");
  };
  // A first line that fills the buffer without its end is too long.
  if (end == std::string::npos && got == sizeof bytes) return too_long();
  if (end != std::string::npos) line.resize(end);
  if (!line.empty() && line.back() == '\r') line.pop_back();
  if (line.find('\0') != std::string::npos)
    return refuse(what + " '" + path + "': its first line holds a NUL byte");
  if (line.size() > kOperatorPasswordLimit) return too_long();
  if (line.empty()) return refuse(what + " '" + path + "' holds no password on its first line");
  *text = line;
  return true;
}

struct Arguments {
  Settings settings;
  std::string part_number;  // "": the platform's own
  std::string tick_record;  // "": none
  std::string operator_password_file;  // "": the built-in default
  bool help = false;
};

// Why a command line was refused: the text for "controller: ...", and whether
// the usage text helps (an option unknown, without its value or with a value
// it does not take).
struct ArgumentError {
  std::string text;
  bool show_usage = false;
};

// Reads the command line into *args. Each option may be given once (--map as
// often as there are routes); every value must be there and not empty (an
// unset shell variable gives an empty one, which would otherwise read as the
// option left out). A value follows its option as the next word, or in the
// same word after '=' ("--root=DIR"); as the next word it may not begin with
// "--", which is the next option when the value was left out ("--root --sim"
// would make a root folder named "--sim"): such a value is given with '='.
// Nothing is opened or written here (check_option_files reads the files).
inline bool parse_arguments(int argc, const char* const* argv, Arguments* args, ArgumentError* error) {
  Settings& s = args->settings;
  std::set<std::string> given;
  for (int i = 1; i < argc; ++i) {
    const std::string word = argv[i];
    const auto equals = word.rfind("--", 0) == 0 ? word.find('=') : std::string::npos;
    const std::string option = word.substr(0, equals);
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
      if (equals != std::string::npos) {
        *error = {"option '" + option + "' takes no value ('" + word + "')", true};
        return false;
      }
      if (option == "--sim") s.simulation_environment = true;
      if (option == "--strict") s.strict = true;
      if (option == "--help") args->help = true;
      continue;
    }
    std::string value;
    if (equals != std::string::npos) {
      value = word.substr(equals + 1);
    } else if (i + 1 >= argc) {
      *error = {"option '" + option + "' needs a value", true};
      return false;
    } else if (std::string(argv[i + 1]).rfind("--", 0) == 0) {
      *error = {"option '" + option + "' needs a value: the next word, '" + argv[i + 1] +
                    "', begins with \"--\" and is taken for an option (give such a value as " + option + "=VALUE)",
                true};
      return false;
    } else {
      value = argv[++i];
    }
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
      args->operator_password_file = value;
    } else {
      args->tick_record = value;
    }
  }
  return true;
}

// The files the options name, looked at before anything is prepared: the
// operator password read from its file, and the tick record and the listing
// either not there yet or regular files (each is written later, the listing
// at every start; a FIFO or a device there is refused now, not waited on
// then). Nothing is written.
inline bool check_option_files(Arguments* args, ArgumentError* error) {
  std::string why;
  if (!args->operator_password_file.empty() &&
      !read_operator_password(args->operator_password_file, &args->settings.operator_password, &why)) {
    *error = {why, false};
    return false;
  }
  if (!args->tick_record.empty() && !path_is_a_file_or_free(args->tick_record, "the tick record", &why)) {
    *error = {why, false};
    return false;
  }
  if (!args->settings.listing_file.empty() &&
      !path_is_a_file_or_free(args->settings.listing_file, "the listing", &why)) {
    *error = {why, false};
    return false;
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
