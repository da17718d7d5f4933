// Fuzz target: the loader's argument values that are parsed (the first input
// byte chooses which): an address route of --map, the --listen address, the
// --operator-password-file's contents, the --port-offset, and a whole command
// line (its words split at NUL bytes).
#include <cstddef>
#include <algorithm>
#include <cstdint>
#include <string>
#include <vector>

#include "fuzz_root.h"
#include "loader/loader_args.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  if (size < 1) return 0;
  const std::string text(reinterpret_cast<const char*>(data + 1), size - 1);
  switch (data[0] % 5) {
    case 0: {
      loader::AddressRoute route{};
      loader::parse_address_route(text, &route);
      break;
    }
    case 1: {
      std::uint32_t address = 0;
      std::string why;
      if (loader::parse_listen_address(text, &address, &why) &&
          (address == 0xFFFFFFFFu || (address & 0xF0000000u) == 0xE0000000u))
        __builtin_trap();  // broadcast and multicast are never listened on
      break;
    }
    case 3: {
      int offset = -1;
      if (loader::parse_port_offset(text, &offset) &&
          (text.empty() || text.find_first_not_of("0123456789") != std::string::npos || offset < 0 ||
           offset > loader::kLargestPortOffset))
        __builtin_trap();  // taken only as digits, within the range
      break;
    }
    case 4: {
      std::vector<std::string> words = {"controller"};
      for (std::size_t at = 0; at <= text.size();) {
        const std::size_t end = std::min(text.find('\0', at), text.size());
        words.push_back(text.substr(at, end - at));
        at = end + 1;
      }
      std::vector<const char*> argv;
      for (const std::string& w : words) argv.push_back(w.c_str());
      loader::Arguments args;
      loader::ArgumentError error;
      if (loader::parse_arguments(static_cast<int>(argv.size()), argv.data(), &args, &error)) {
        if (args.settings.root.empty() || args.settings.port_offset < 0 ||
            args.settings.port_offset > loader::kLargestPortOffset)
          __builtin_trap();  // taken: a root to make, an offset within its range
      } else if (error.text.empty()) {
        __builtin_trap();  // refused without a reason
      }
      break;
    }
    default: {
      fuzzroot::put_file("operator_password", data + 1, size - 1);
      std::string password;
      if (loader::read_operator_password(fuzzroot::app_dir() + "/operator_password", &password) &&
          password.size() > 39)
        __builtin_trap();  // longer than its 39-character slot
      break;
    }
  }
  return 0;
}
