// Fuzz target: the loader's argument values that are parsed (the first input
// byte chooses which): an address route of --map, the --listen address, the
// --operator-password-file's contents, and the --port-offset.
#include <cstddef>
#include <cstdint>
#include <string>

#include "fuzz_root.h"
#include "loader/loader_settings.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  if (size < 1) return 0;
  const std::string text(reinterpret_cast<const char*>(data + 1), size - 1);
  switch (data[0] % 4) {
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
