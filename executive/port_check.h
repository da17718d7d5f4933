// The check of a port that the loader fills: a struct of function and word
// addresses, every one of which must be bound before the start.
#pragma once
#include <cstdint>
#include <cstring>
#include <string>
#include <string_view>
#include <vector>

// Adds "<what>: hook <n> of <count> is empty" to `out` for every hook of `port`
// that holds no address (n counts from 1, in the order of the struct's fields).
template <class Port> void port_unbound(std::string_view what, const Port& port, std::vector<std::string>& out) {
  static_assert(sizeof(Port) % sizeof(void*) == 0 && alignof(Port) == alignof(void*),
                "a port holds function and word addresses only");
  constexpr std::size_t kHooks = sizeof(Port) / sizeof(void*);
  const auto* bytes = reinterpret_cast<const unsigned char*>(&port);
  for (std::size_t i = 0; i < kHooks; ++i) {
    std::uintptr_t hook = 0;
    std::memcpy(&hook, bytes + i * sizeof(void*), sizeof hook);
    if (hook == 0)
      out.push_back(std::string(what) + ": hook " + std::to_string(i + 1) + " of " + std::to_string(kHooks) +
                    " is empty");
  }
}
