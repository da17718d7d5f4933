#include "host/accounts.h"

#include <unistd.h>

#include <algorithm>
#include <array>
#include <cstring>
#include <fstream>
#include <mutex>
#include <vector>

#include "host/platform_services.h"

namespace {

// ---- SHA-256 -------------------------------------------------------------------

constexpr std::array<std::uint32_t, 64> kRound = {
    0x428a2f98, 0x71374491, 0xb5c0fbcf, 0xe9b5dba5, 0x3956c25b, 0x59f111f1, 0x923f82a4, 0xab1c5ed5,
    0xd807aa98, 0x12835b01, 0x243185be, 0x550c7dc3, 0x72be5d74, 0x80deb1fe, 0x9bdc06a7, 0xc19bf174,
    0xe49b69c1, 0xefbe4786, 0x0fc19dc6, 0x240ca1cc, 0x2de92c6f, 0x4a7484aa, 0x5cb0a9dc, 0x76f988da,
    0x983e5152, 0xa831c66d, 0xb00327c8, 0xbf597fc7, 0xc6e00bf3, 0xd5a79147, 0x06ca6351, 0x14292967,
    0x27b70a85, 0x2e1b2138, 0x4d2c6dfc, 0x53380d13, 0x650a7354, 0x766a0abb, 0x81c2c92e, 0x92722c85,
    0xa2bfe8a1, 0xa81a664b, 0xc24b8b70, 0xc76c51a3, 0xd192e819, 0xd6990624, 0xf40e3585, 0x106aa070,
    0x19a4c116, 0x1e376c08, 0x2748774c, 0x34b0bcb5, 0x391c0cb3, 0x4ed8aa4a, 0x5b9cca4f, 0x682e6ff3,
    0x748f82ee, 0x78a5636f, 0x84c87814, 0x8cc70208, 0x90befffa, 0xa4506ceb, 0xbef9a3f7, 0xc67178f2};

std::uint32_t rotr(std::uint32_t x, int n) { return (x >> n) | (x << (32 - n)); }

void compress(std::array<std::uint32_t, 8>& h, const std::uint8_t* block) {
  std::uint32_t w[64];
  for (int t = 0; t < 16; ++t)
    w[t] = (std::uint32_t{block[4 * t]} << 24) | (std::uint32_t{block[4 * t + 1]} << 16) |
           (std::uint32_t{block[4 * t + 2]} << 8) | block[4 * t + 3];
  for (int t = 16; t < 64; ++t) {
    const std::uint32_t s0 = rotr(w[t - 15], 7) ^ rotr(w[t - 15], 18) ^ (w[t - 15] >> 3);
    const std::uint32_t s1 = rotr(w[t - 2], 17) ^ rotr(w[t - 2], 19) ^ (w[t - 2] >> 10);
    w[t] = w[t - 16] + s0 + w[t - 7] + s1;
  }
  std::uint32_t a = h[0], b = h[1], c = h[2], d = h[3], e = h[4], f = h[5], g = h[6], k = h[7];
  for (int t = 0; t < 64; ++t) {
    const std::uint32_t t1 = k + (rotr(e, 6) ^ rotr(e, 11) ^ rotr(e, 25)) + ((e & f) ^ (~e & g)) + kRound[t] + w[t];
    const std::uint32_t t2 = (rotr(a, 2) ^ rotr(a, 13) ^ rotr(a, 22)) + ((a & b) ^ (a & c) ^ (b & c));
    k = g;
    g = f;
    f = e;
    e = d + t1;
    d = c;
    c = b;
    b = a;
    a = t1 + t2;
  }
  h[0] += a, h[1] += b, h[2] += c, h[3] += d, h[4] += e, h[5] += f, h[6] += g, h[7] += k;
}

// ---- Accounts ------------------------------------------------------------------

struct Account {
  std::string user;
  std::int32_t level;
  std::uint32_t iterations;
  std::string salt;
  std::string key;
};

std::mutex accounts_mutex;
std::vector<Account> accounts;

bool from_hex(const std::string& hex, std::string* out) {
  if (hex.empty() || hex.size() % 2 != 0) return false;
  out->clear();
  for (std::size_t k = 0; k < hex.size(); k += 2) {
    int v = 0;
    for (int m = 0; m < 2; ++m) {
      const char c = hex[k + static_cast<std::size_t>(m)];
      const int d = c >= '0' && c <= '9' ? c - '0' : c >= 'a' && c <= 'f' ? c - 'a' + 10 : c >= 'A' && c <= 'F' ? c - 'A' + 10 : -1;
      if (d < 0) return false;
      v = v * 16 + d;
    }
    out->push_back(static_cast<char>(v));
  }
  return true;
}

bool to_number(const std::string& text, std::uint32_t max, std::uint32_t* out) {
  if (text.empty() || text.size() > 9 || text.find_first_not_of("0123456789") != std::string::npos) return false;
  *out = static_cast<std::uint32_t>(std::stoul(text));
  return *out <= max;
}

bool parse_line(const std::string& line, Account* a) {
  std::vector<std::string> f;
  std::size_t start = 0;
  for (;;) {
    const std::size_t colon = line.find(':', start);
    f.push_back(line.substr(start, colon - start));
    if (colon == std::string::npos) break;
    start = colon + 1;
  }
  std::uint32_t level = 0, iterations = 0;
  if (f.size() != 5 || f[0].empty() || !to_number(f[1], 255, &level) || !to_number(f[2], 10000000, &iterations) ||
      iterations == 0 || !from_hex(f[3], &a->salt) || !from_hex(f[4], &a->key) || a->key.size() != 32)
    return false;
  a->user = f[0];
  a->level = static_cast<std::int32_t>(level);
  a->iterations = iterations;
  return true;
}

// Compares in a time that does not depend on where the keys differ.
bool same_key(const std::string& a, const std::string& b) {
  if (a.size() != b.size()) return false;
  unsigned diff = 0;
  for (std::size_t k = 0; k < a.size(); ++k) diff |= static_cast<unsigned char>(a[k] ^ b[k]);
  return diff == 0;
}

}  // namespace

namespace host {

std::string sha256(const std::string& data) {
  std::array<std::uint32_t, 8> h = {0x6a09e667, 0xbb67ae85, 0x3c6ef372, 0xa54ff53a,
                                    0x510e527f, 0x9b05688c, 0x1f83d9ab, 0x5be0cd19};
  std::string m = data;
  const std::uint64_t bits = static_cast<std::uint64_t>(data.size()) * 8;
  m.push_back(static_cast<char>(0x80));
  while (m.size() % 64 != 56) m.push_back('\0');
  for (int k = 7; k >= 0; --k) m.push_back(static_cast<char>(bits >> (8 * k)));
  for (std::size_t k = 0; k < m.size(); k += 64) compress(h, reinterpret_cast<const std::uint8_t*>(m.data() + k));
  std::string out;
  for (std::uint32_t v : h)
    for (int k = 3; k >= 0; --k) out.push_back(static_cast<char>(v >> (8 * k)));
  return out;
}

namespace {

std::string hmac_sha256(const std::string& key, const std::string& message) {
  std::string k = key.size() > 64 ? sha256(key) : key;
  k.resize(64, '\0');
  std::string inner(64, '\0'), outer(64, '\0');
  for (int i = 0; i < 64; ++i) {
    inner[static_cast<std::size_t>(i)] = static_cast<char>(k[static_cast<std::size_t>(i)] ^ 0x36);
    outer[static_cast<std::size_t>(i)] = static_cast<char>(k[static_cast<std::size_t>(i)] ^ 0x5c);
  }
  return sha256(outer + sha256(inner + message));
}

}  // namespace

std::string pbkdf2_sha256(const std::string& password, const std::string& salt, std::uint32_t iterations,
                          std::size_t bytes) {
  std::string out;
  for (std::uint32_t block = 1; out.size() < bytes; ++block) {
    std::string counter;
    for (int k = 3; k >= 0; --k) counter.push_back(static_cast<char>(block >> (8 * k)));
    std::string u = hmac_sha256(password, salt + counter);
    std::string t = u;
    for (std::uint32_t i = 1; i < iterations; ++i) {
      u = hmac_sha256(password, u);
      for (std::size_t k = 0; k < t.size(); ++k) t[k] = static_cast<char>(t[k] ^ u[k]);
    }
    out += t;
  }
  out.resize(bytes);
  return out;
}

bool accounts_load(const std::string& path, std::string* error) {
  std::ifstream in(path);
  if (!in) {
    *error = "cannot read account file '" + path + "'";
    return false;
  }
  std::vector<Account> loaded;
  std::string line;
  for (int number = 1; std::getline(in, line); ++number) {
    if (!line.empty() && line.back() == '\r') line.pop_back();
    if (line.empty() || line[0] == '#') continue;
    Account a;
    if (!parse_line(line, &a)) {
      *error = "account file '" + path + "' line " + std::to_string(number) +
               ": expected user:level(0-255):iterations:salt-hex:key-hex(32 bytes)";
      return false;
    }
    loaded.push_back(std::move(a));
  }
  {
    std::lock_guard<std::mutex> lk(accounts_mutex);
    accounts = std::move(loaded);
  }
  sym_register("ZTPMGetAccountLevel", reinterpret_cast<void*>(&ZTPMGetAccountLevel));
  return true;
}

void accounts_clear() {
  sym_unregister("ZTPMGetAccountLevel");
  std::lock_guard<std::mutex> lk(accounts_mutex);
  accounts.clear();
}

}  // namespace host

const char* ZTPMGetAccountLevel(const char* user, const char* password, std::int32_t* level) {
  if (!user || !password || !level) return nullptr;
  Account found{"", 0, 1, "", std::string(32, '\0')};
  bool known = false;
  {
    std::lock_guard<std::mutex> lk(accounts_mutex);
    for (const Account& a : accounts) {
      if (a.user == user) {
        found = a;
        known = true;
        break;
      }
    }
    // An unknown user costs the same work as a known one.
    if (!known && !accounts.empty()) found.iterations = accounts.front().iterations;
  }
  const bool match = same_key(host::pbkdf2_sha256(password, found.salt, found.iterations, 32), found.key);
  if (!known) return "8";
  if (!match) return "7";
  *level = found.level;
  return "0";
}

int ZTGetTargetName(char* text) {
  char name[256] = {};
  if (gethostname(name, sizeof name - 1) != 0 || name[0] == '\0') std::strcpy(name, "controller");
  // At most 31 characters and the terminator.
  const std::size_t n = std::min<std::size_t>(std::strlen(name), 31);
  std::memcpy(text, name, n);
  text[n] = '\0';
  return 0;
}
