// Fuzz target: the loader's argument values that are parsed (the first input
// byte chooses which): an address route of --map, the --listen address, and
// the --operator-password-file's contents.
#include <cstddef>
#include <cstdint>
#include <string>

#include "fuzz_root.h"
#include "loader/loader_settings.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  if (size < 1) return 0;
  const std::string text(reinterpret_cast<const char*>(data + 1), size - 1);
  switch (data[0] % 3) {
    case 0: {
      loader::AddressRoute route{};
      loader::parse_address_route(text, &route);
      break;
    }
    case 1: {
      std::uint32_t address = 0;
      loader::parse_listen_address(text, &address);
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
