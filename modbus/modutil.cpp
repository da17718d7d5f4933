// Modbus utilities.
#include "modbus/modutil.h"

#include "modbus/modbus_support.h"

namespace {

constexpr std::array<std::uint16_t, 256> make_crctab() {
  std::array<std::uint16_t, 256> t{};
  for (std::uint32_t i = 0; i < 256; ++i) {
    std::uint32_t v = i;
    for (int k = 0; k < 8; ++k) v = (v & 1u) ? (v >> 1) ^ 0xA001u : v >> 1;
    t[i] = static_cast<std::uint16_t>(v);
  }
  return t;
}

constexpr char kHex[] = "0123456789ABCDEF";

std::uint8_t nibble(char c) {
  if (c >= '0' && c <= '9') return static_cast<std::uint8_t>(c - '0');
  return static_cast<std::uint8_t>((c & ~0x20) - 55);
}

}  // namespace

const std::array<std::uint16_t, 256> crctab = make_crctab();

std::uint16_t ModCrc16(const std::uint8_t* bytes, std::size_t n) {
  std::uint16_t crc = 0xFFFF;
  for (std::size_t i = 0; i < n; ++i) crc = static_cast<std::uint16_t>(crctab[(crc ^ bytes[i]) & 0xFFu] ^ (crc >> 8));
  return crc;
}

void btoh(char* dest, std::uint32_t* sum, std::uint8_t byte) {
  dest[0] = kHex[byte >> 4];
  dest[1] = kHex[byte & 0x0F];
  *sum += byte;
}

std::uint8_t htob(const char* src, std::uint32_t* sum) {
  const auto byte = static_cast<std::uint8_t>((nibble(src[0]) << 4) | (nibble(src[1]) & 0x0F));
  *sum += byte;
  return byte;
}

bool ModIsHex(char c) {
  return (c >= '0' && c <= '9') || (c >= 'A' && c <= 'F') || (c >= 'a' && c <= 'f');
}

std::int32_t fetchreg(const std::uint16_t* first, std::int32_t quantity, std::uint8_t* dest, std::int32_t left) {
  if (quantity < 1) return 0;
  for (std::int32_t i = 0; i < quantity; ++i) ModPut16(dest + 2 * i, i < left ? first[i] : std::uint16_t{0});
  return 2 * quantity;
}

std::int32_t fetchdig(const std::uint32_t* first, std::int32_t quantity, std::uint8_t* dest, std::int32_t left) {
  if (quantity < 1) return 0;
  const std::int32_t bytes = (quantity + 7) / 8;
  for (std::int32_t k = 0; k < bytes; ++k) {
    std::uint8_t b = 0;
    for (std::int32_t i = 0; i < 8; ++i) {
      const std::int32_t w = 8 * k + i;
      if (w < left && first[w] == 1u) b = static_cast<std::uint8_t>(b | (1u << i));
    }
    dest[k] = b;
  }
  return bytes;
}

void storereg(std::uint16_t* first, std::int32_t quantity, const std::uint8_t* src, std::int32_t instance,
              std::int32_t first_index, std::int32_t force) {
  for (std::int32_t i = 0; i < quantity; ++i) {
    const std::uint16_t value = ModGet16(src + 2 * i);
    if (value == first[i] && force != 1) continue;
    if (ModOffer(kModMsgElement, static_cast<std::uint32_t>(instance), 0x60000u + value,
                 static_cast<std::uint32_t>(first_index + i)))
      first[i] = value;
  }
}

void storedig(std::uint32_t* first, std::int32_t quantity, const std::uint8_t* src, std::int32_t instance,
              std::int32_t first_index, std::int32_t force) {
  for (std::int32_t i = 0; i < quantity; ++i) {
    const bool on = (src[i / 8] >> (i % 8)) & 1u;
    const auto index = static_cast<std::uint32_t>(first_index + i);
    if (on) {
      if ((first[i] != 1u || force == 1) &&
          ModOffer(kModMsgElement, static_cast<std::uint32_t>(instance), 0x50001u, index))
        first[i] = 1;
    } else if (first[i] != 0u || force == 1) {
      if (ModOffer(kModMsgElement, static_cast<std::uint32_t>(instance), 0x50000u, index)) first[i] = 0;
    }
  }
}
